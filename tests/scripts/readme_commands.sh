#!/usr/bin/env bash
# The README's shell examples still run as shown. Every line of its ```sh blocks is taken in
# order: in a block with "$ " prompts the prompted lines are commands and the lines after one
# are what it prints; in a block without prompts every line is a command. The commands run
# in one scratch folder holding the samples (examples/) and docs/house.txt, with the built
# tool first on PATH and at build/release/rorezivi-cli. Each line falls under one rule:
#   the tool     a line that runs rorezivi-cli (or build/release/rorezivi-cli), first or
#                after a pipe: it must end with status 0, or with N where the line ends in
#                "# exit N", and every line shown after it must be a line of its output
#                (standard output and error together);
#   preparation  printf, head, mkdir, cp, ls: files for the tool lines; must succeed;
#   the viewer   rorezivi, build/release/rorezivi: skipped, it needs a display (the window
#                tests run it);
#   the machine  scripts/..., sudo, cmake, apt-get: skipped, they install or build (the
#                package and install tests cover them).
# A line under no rule fails, so that a new kind of example gets a rule of its own.
source "$(dirname "$0")/lib.bash"

README="$SRC/README.md"
RUN="$WORK/run"
mkdir -p "$RUN/docs" "$RUN/build/release" "$WORK/bin"
cp -r "$SRC/examples" "$RUN/examples"
cp "$SRC/docs/house.txt" "$RUN/docs/house.txt"
ln -s "$CLI" "$WORK/bin/rorezivi-cli"
ln -s "$CLI" "$RUN/build/release/rorezivi-cli"

# The examples as records: C LINE COMMAND or O LINE OUTPUT, tab-separated.
examples() {
  awk '
    function flush(   i, prompted) {
      prompted = 0
      for (i = 1; i <= n; i++) if (text[i] ~ /^\$ /) prompted = 1
      for (i = 1; i <= n; i++) {
        if (prompted && text[i] ~ /^\$ /) print "C\t" at[i] "\t" substr(text[i], 3)
        else if (prompted) print "O\t" at[i] "\t" text[i]
        else if (text[i] !~ /^[ \t]*$/) print "C\t" at[i] "\t" text[i]
      }
      n = 0
    }
    /^```/ {
      if (state == 1) flush()
      if (state) state = 0; else state = ($0 ~ /^```sh[ \t]*$/) ? 1 : 2
      next
    }
    state == 1 { n++; text[n] = $0; at[n] = NR }
  ' "$README"
}

TOOL_LINES=0
SHOWN_LINES=0
current=""      # the tool line whose shown output is being gathered
current_at=0
: >"$WORK/shown"

# Checks the shown output of the last tool line against what it printed.
check_shown() {
  [ -n "$current" ] || return 0
  local line
  while IFS= read -r line; do
    SHOWN_LINES=$((SHOWN_LINES + 1))
    grep -qxF -- "$line" "$WORK/printed" ||
      fail "README line $current_at: '$current' did not print '$line' (it printed: $(head -c 300 "$WORK/printed"))"
  done <"$WORK/shown"
  : >"$WORK/shown"
  current=""
}

run_line() {  # run_line COMMAND: runs it in the scratch folder; sets STATUS
  (cd "$RUN" && PATH="$WORK/bin:$PATH" timeout 60 bash -c "$1") >"$WORK/printed" 2>&1 </dev/null
  STATUS=$?
}

while IFS=$'\t' read -r kind at text; do
  if [ "$kind" = O ]; then
    [ -n "$current" ] && printf '%s\n' "$text" >>"$WORK/shown"
    continue
  fi
  check_shown
  first=${text%% *}
  if [[ "$text" =~ (^|[|;\&\(][[:space:]]*)(build/release/)?rorezivi-cli([[:space:]]|$) ]]; then
    want=0
    [[ "$text" =~ \#[[:space:]]*exit[[:space:]]+([0-9]+)[[:space:]]*$ ]] && want=${BASH_REMATCH[1]}
    run_line "$text"
    TOOL_LINES=$((TOOL_LINES + 1))
    if [ "$STATUS" = "$want" ]; then
      ok "README line $at: $text"
    else
      fail "README line $at: '$text' ended with $STATUS, shown as $want ($(head -c 300 "$WORK/printed"))"
    fi
    current=$text
    current_at=$at
    continue
  fi
  case $first in
    printf | head | mkdir | cp | ls)
      run_line "$text"
      [ "$STATUS" = 0 ] || fail "README line $at: preparation '$text' failed: $(head -c 300 "$WORK/printed")"
      ;;
    rorezivi | build/release/rorezivi)
      echo "skip: README line $at: the viewer needs a display: $text"
      ;;
    scripts/* | sudo | cmake | apt-get)
      echo "skip: README line $at: sets up the machine: $text"
      ;;
    *)
      fail "README line $at: no rule says how to test '$text' (add one to $(basename "$0"))"
      ;;
  esac
done < <(examples)
check_shown

# Enough was found that a broken extraction cannot pass quietly.
[ "$TOOL_LINES" -ge 10 ] || fail "only $TOOL_LINES tool lines found in the README"
[ "$SHOWN_LINES" -ge 5 ] || fail "only $SHOWN_LINES shown output lines found in the README"

# Links and pictures of the README and of docs/ point at files of the tree, and a link to a
# heading (FILE#heading) at a heading of that file.
slug() {  # a heading as its anchor: lower case, blanks as dashes, no punctuation
  tr '[:upper:]' '[:lower:]' <<<"$1" | sed -E 's/[^a-z0-9 _-]//g; s/ /-/g'
}
for page in "$README" "$SRC"/docs/*.md; do
  dir=$(dirname "$page")
  while IFS= read -r link; do
    target=${link%%#*}
    anchor=""
    [ "$target" != "$link" ] && anchor=${link#*#}
    file="$dir/$target"
    [ -n "$target" ] || file=$page
    if [ ! -e "$file" ]; then
      fail "$(basename "$page") links to $target, which does not exist"
    elif [ -n "$anchor" ]; then
      found=""
      while IFS= read -r heading; do
        [ "$(slug "$heading")" = "$anchor" ] && found=yes
      done < <(sed -n 's/^#\{1,6\} //p' "$file")
      [ -n "$found" ] || fail "$(basename "$page") links to $link: no such heading"
    fi
  done < <(grep -oE '\]\([^): ]+\)' "$page" | sed -E 's/^\]\((.*)\)$/\1/' | grep -v '^[a-z]*:')
done

finish
