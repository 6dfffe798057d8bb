#!/usr/bin/env bash
# rorezivi-cli against hostile files, names and surroundings, one table per class: signals
# and FIFOs, deep trees, links planted around output folders, names with control bytes,
# and large pictures under limits of memory and time. Each case runs the real tool.
source "$(dirname "$0")/lib.bash"

sample="$SRC/examples/cga_star.zo"
other="$SRC/examples/ega_roses.zo"

# A memory limit stops programs built with AddressSanitizer from starting at all; the cases
# that set one run only where the tool starts under it.
memory_cases=1
(ulimit -v 200000; "$CLI" --help >/dev/null 2>&1) 2>/dev/null || memory_cases=0

# Whether a FIFO still has a reader: a writer then gets through at once.
has_reader() { timeout 1 bash -c 'echo x >"$1"' - "$1" 2>/dev/null; }
# running_with WORD: whether a process of this user runs with WORD in its command line
# (a worker is a fork of the tool, so it has the tool's command line).
running_with() {
  local cmdline
  for cmdline in /proc/[0-9]*/cmdline; do
    [ "$cmdline" = "/proc/$$/cmdline" ] && continue
    tr '\0' ' ' <"$cmdline" 2>/dev/null | grep -qF -- "$1" && return 0
  done
  return 1
}

# --- Signals: a FIFO that is never read, or never written, does not hold the tool.
mkfifo "$WORK/out.fifo" "$WORK/in.zo.fifo"
ln -s in.zo.fifo "$WORK/in.zo"
#     signal  description                              command...
signal_cases=(
  "TERM|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo"
  "INT|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo"
  "HUP|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo --format svg"
  "TERM|salvage -o a FIFO without a reader|salvage $sample -o $WORK/out.fifo"
  "TERM|build -o a FIFO without a reader|build $WORK/text -o $WORK/out.fifo"
  "TERM|render -d: a worker waits for a FIFO's writer|render -d $WORK/sig-out $WORK/in.zo $sample -j 2"
  "INT|render -d: a worker waits for a FIFO's writer|render -d $WORK/sig-out $WORK/in.zo $sample -j 2"
  "TERM|check: a worker waits for a FIFO's writer|check $WORK/in.zo $sample -j 2"
)
"$CLI" dump "$sample" >"$WORK/text"
for row in "${signal_cases[@]}"; do
  IFS='|' read -r sig what command <<<"$row"
  start=$SECONDS
  # shellcheck disable=SC2086
  timeout -s "$sig" -k 4 1 "$CLI" $command >/dev/null 2>&1 </dev/null
  got=$?
  if [ "$got" != 124 ] || [ $((SECONDS - start)) -gt 5 ]; then
    fail "$what: SIG$sig after 1 s gave exit $got after $((SECONDS - start)) s"
  else
    ok "$what: SIG$sig ends it"
  fi
  # The kernel ends each worker when its parent ends, a moment after: up to 3 s is given for
  # that before the FIFO is tried (trying it feeds a waiting worker, so only once).
  for _ in $(seq 30); do running_with "$WORK/in.zo" || break; sleep 0.1; done
  has_reader "$WORK/in.zo.fifo" && fail "$what: a worker still waits on the FIFO after SIG$sig"
done

# A worker whose parent is killed outright (nothing can pass a signal on) ends by itself.
"$CLI" render -d "$WORK/sig-out" "$WORK/in.zo" "$sample" -j 2 >/dev/null 2>&1 </dev/null &
parent=$!
sleep 0.5
kill -KILL "$parent"
wait "$parent" 2>/dev/null
for i in $(seq 50); do
  has_reader "$WORK/in.zo.fifo" || break
  sleep 0.1
done
if has_reader "$WORK/in.zo.fifo"; then
  fail "a worker outlives its parent killed by SIGKILL"
else
  ok "a worker ends with its parent"
fi

# --- A deep tree: 2000 nested folders walked in little memory and with few descriptors open
# (a walk holding one per level would run out of them), every picture in it found.
deep=$(printf 'd/%.0s' $(seq 1 2000))
(cd "$WORK" && mkdir -p "deep/$deep" && cp "$sample" "deep/top.zo" &&
  cp "$sample" "deep/${deep:0:1000}mid.zo" && cp "$sample" "deep/${deep}bottom.zo") ||
  fail "could not make the deep tree"
limits="ulimit -n 32"
[ "$memory_cases" = 1 ] && limits="$limits; ulimit -v 200000"
expect 0 "check of 2000 nested folders" bash -c "$limits; exec \"\$@\"" - "$CLI" check -j 1 "$WORK/deep"
contains "$WORK/err" "3 files: 3 valid" "check of 2000 nested folders"
expect 0 "info --json of 2000 nested folders" bash -c "$limits; exec \"\$@\"" - "$CLI" info --json -j 2 "$WORK/deep"
[ "$(grep -c '"file"' "$WORK/out")" = 3 ] || fail "info --json of 2000 nested folders: $(wc -l <"$WORK/out") lines"
grep -qF "\"file\": \"$WORK/deep/${deep}bottom.zo\"" "$WORK/out" || fail "the bottom picture is not named in full"
ok "2000 nested folders walked"

# --- Links planted in and around output folders: render -d and salvage -d write only below
# their folder, never through a link they did not make, never over an input; the other
# pictures are still written and the refusal names the input and the output. render -d
# --update refuses them the same: what stands at an output's name is judged by the plan, so
# a link, a folder or a FIFO there is never counted as up to date.
links_case() {  # links_case WHAT: a fresh in/ (a.zo b.zo sub/c.zo) and an empty out/
  rm -rf "$WORK/l" && mkdir -p "$WORK/l/in/sub" "$WORK/l/out" "$WORK/l/elsewhere"
  cp "$sample" "$WORK/l/in/a.zo"; cp "$other" "$WORK/l/in/b.zo"; cp "$sample" "$WORK/l/in/sub/c.zo"
  echo keep >"$WORK/l/elsewhere/victim.png"
}
outside() { (cd "$WORK/l" && find in elsewhere -type f -exec md5sum {} + | sort); }
#     command  description                          setup (in $WORK/l)                    written  refused
link_cases=(
  "render|a link at an output to its input|ln -s ../in/a.zo out/a.png|b.png sub/c.png|out/a.png"
  "render|a link at an output to a file outside|ln -s ../elsewhere/victim.png out/b.png|a.png sub/c.png|out/b.png"
  "render|a folder link in the output folder|ln -s ../elsewhere out/sub|a.png b.png|out/sub/c.png"
  "render|a folder link to a folder holding the output|ln -s ../elsewhere out/sub && echo old >elsewhere/c.png|a.png b.png|out/sub/c.png"
  "render|a folder at an output|mkdir out/a.png|b.png sub/c.png|out/a.png"
  "render|a FIFO at an output|mkfifo out/a.png|b.png sub/c.png|out/a.png"
  "render|an output hard-linked to an input|ln in/b.zo out/b.png|a.png sub/c.png|out/b.png"
  "render|a dangling link at an output|ln -s ../nowhere/x out/a.png|b.png sub/c.png|out/a.png"
  "salvage|a link at an output to its input|ln -s ../in/a.zo out/a.zo|b.zo sub/c.zo|out/a.zo"
  "salvage|a link at an output to a file outside|ln -s ../elsewhere/victim.png out/b.zo|a.zo sub/c.zo|out/b.zo"
  "salvage|a folder link in the output folder|ln -s ../elsewhere out/sub|a.zo b.zo|out/sub/c.zo"
  "salvage|a folder at an output|mkdir out/a.zo|b.zo sub/c.zo|out/a.zo"
  "salvage|an output hard-linked to another input|ln in/b.zo out/a.zo|b.zo sub/c.zo|out/a.zo"
)
for row in "${link_cases[@]}"; do
  IFS='|' read -r command what setup written refused <<<"$row"
  updates=("")
  [ "$command" = render ] && updates+=(--update)
  for update in "${updates[@]}"; do
    w_what="$command -d${update:+ $update}: $what"
    links_case
    (cd "$WORK/l" && eval "$setup")
    before=$(outside)
    # shellcheck disable=SC2086
    expect 2 "$w_what" timeout -k 2 20 "$CLI" "$command" -d "$WORK/l/out" "$WORK/l/in" -j 2 $update
    [ "$before" = "$(outside)" ] || fail "$w_what: a file outside the output folder changed or was written"
    contains "$WORK/err" "$WORK/l/$refused" "$w_what: the refused output named"
    grep -q "for $WORK/l/in\|$WORK/l/in/" "$WORK/err" || fail "$w_what: the input is not named: $(cat "$WORK/err")"
    for w in $written; do
      [ -f "$WORK/l/out/$w" ] && [ ! -L "$WORK/l/out/$w" ] || fail "$w_what: $w was not written"
    done
    contains "$WORK/err" "3 files: 2 " "$w_what: the summary"
    contains "$WORK/err" "1 could not be written" "$w_what: the summary"
    grep -q "up to date" "$WORK/err" && fail "$w_what: counted as up to date: $(tail -1 "$WORK/err")"
  done
done
ok "links around output folders refused"

# The output folder inside the input tree, with a link planted in it: nothing outside.
links_case
mv "$WORK/l/out" "$WORK/l/in/out"
ln -s ../../elsewhere/victim.png "$WORK/l/in/out/b.png"
expect 2 "an output folder within the input tree" "$CLI" render -d "$WORK/l/in/out" "$WORK/l/in"
[ "$(cat "$WORK/l/elsewhere/victim.png")" = keep ] || fail "the file outside was replaced"
[ -f "$WORK/l/in/out/a.png" ] || fail "an output folder within the input tree: a.png not written"

# An output folder within its input is not walked: run twice (or three times), render -d and
# salvage -d give the same tree, the outputs of one run never read as inputs of the next.
for command in render salvage; do
  ending=png
  [ "$command" = salvage ] && ending=zo
  links_case
  rmdir "$WORK/l/out"
  for run in 1 2 3; do
    expect 0 "$command -d into a folder within its input, run $run" "$CLI" "$command" "$WORK/l/in" -d "$WORK/l/in/good"
    contains "$WORK/err" "3 files: 3 " "$command -d into a folder within its input, run $run"
    tree=$(cd "$WORK/l/in/good" && find . | sort | tr '\n' ' ')
    [ "$tree" = ". ./a.$ending ./b.$ending ./sub ./sub/c.$ending " ] ||
      fail "$command -d into a folder within its input, run $run: $tree"
  done
done
ok "an output folder within its input is not walked"

# Two inputs landing on one file through an alias of the output folder: both refused before
# anything is written, the others written. Only a second name of a folder makes such an
# alias: a link is refused on the way, Linux has no hard links to folders and the outputs'
# names are made of clean paths below one folder, so it takes a bind mount, made in a
# private mount namespace (by root, or by anyone in a user namespace of their own).
private_mount=""
if [ "$(id -u)" = 0 ] && unshare -m true 2>/dev/null; then
  private_mount="unshare -m"
elif unshare -Urm true 2>/dev/null; then
  private_mount="unshare -Urm"
fi
for command in render salvage; do
  ending=png
  [ "$command" = salvage ] && ending=zo
  if [ -z "$private_mount" ]; then
    echo "SKIP: $command -d, two inputs through an alias: no private mount namespace here"
    continue
  fi
  links_case
  mkdir -p "$WORK/l/in2/alias" "$WORK/l/out/sub" "$WORK/l/out/alias"
  cp "$other" "$WORK/l/in2/alias/c.zo"
  # shellcheck disable=SC2086
  expect 2 "$command -d: two inputs on one file through a bind mount" $private_mount bash -c \
    'mount --bind "$1/out/sub" "$1/out/alias" && exec "$2" "$3" -d "$1/out" "$1/in" "$1/in2" -j 2' - \
    "$WORK/l" "$CLI" "$command"
  contains "$WORK/err" "would both be written to one file" "$command -d: two inputs through an alias"
  contains "$WORK/err" "$WORK/l/in/sub/c.zo and $WORK/l/in2/alias/c.zo" "$command -d: the alias's inputs named"
  [ -e "$WORK/l/out/sub/c.$ending" ] && fail "$command -d: two inputs through an alias: one was written"
  [ -f "$WORK/l/out/a.$ending" ] || fail "$command -d: two inputs through an alias: the others were not written"
done

# Without a mount, two inputs reach one output only by one name: one folder or file given
# under two spellings, or two hard links to one picture named. Those are refused whole,
# before any folder is made, by their output's name.
#     command  inputs (below $WORK/l)
spelling_cases=(
  "render|in in/."
  "render|in ./in/"
  "salvage|in/. in"
  "salvage|in/b.zo in/sub/b.zo"
)
for row in "${spelling_cases[@]}"; do
  IFS='|' read -r command inputs <<<"$row"
  links_case
  ln "$WORK/l/in/b.zo" "$WORK/l/in/sub/b.zo"
  rmdir "$WORK/l/out"
  # shellcheck disable=SC2086
  expect 2 "$command -d $inputs" bash -c 'cd "$1" && shift && exec "$@"' - "$WORK/l" \
    "$CLI" "$command" -d out $inputs
  contains "$WORK/err" "would both be written to" "$command -d $inputs"
  [ -e "$WORK/l/out" ] && fail "$command -d $inputs: something was written"
done
ok "one input under two names refused"

# --- Names with control characters: nothing from a name or a file reaches a terminal raw,
# and one line per file stays one line. The output must be valid UTF-8 without C0 (but the
# line ends), DEL or C1 controls.
raw_controls() {  # raw_controls FILE: true when the file holds a control it should not
  LC_ALL=C grep -qa $'[\x01-\x09\x0b-\x1f\x7f]' "$1" && return 0
  LC_ALL=C grep -qa $'\xc2[\x80-\x9f]' "$1" && return 0
  ! iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1
}
mkdir "$WORK/names"
broken="$WORK/broken.zo"
printf '\xdf\x01\x02\x10\x00\x00\x00' >"$broken"
#     control range    the name's bytes (printf format)
name_cases=(
  "C0: newline|two\\nlines"
  "C0: title escape|\\033]0;owned\\007"
  "C0: clear screen|\\033[2J\\033[H"
  "C0: carriage return|over\\rwrite"
  "DEL|del\\177"
  "C1: CSI as UTF-8|csi\\302\\2332J"
  "C1: OSC as UTF-8|osc\\302\\2350;t\\302\\234"
  "C1 byte alone|c1\\233"
  "invalid UTF-8|bad\\377\\376\\303"
)
for row in "${name_cases[@]}"; do
  IFS='|' read -r what bytes <<<"$row"
  name="$WORK/names/$(printf "$bytes").zo"
  cp "$broken" "$name"
  cp "$sample" "$WORK/names/ok.zo"
  base=$(basename "$name")
  #     status  command (the name as NAME, the folder as DIR)
  runs=(
    "1|check NAME"
    "1|check -j 2 DIR"
    "1|info NAME"
    "2|info MISSING"
    "1|render NAME -o $WORK/never.png"
    "2|render $sample -o NOWHERE"
    "1|dump NAME"
    "3|salvage NAME -o $WORK/salvaged.zo"  # nothing of it can be kept
    "1|build NAME -o $WORK/never.zo"
    "1|thumbnail NAME $WORK/never.png"
  )
  for run in "${runs[@]}"; do
    IFS='|' read -r want args <<<"$run"
    words=()
    for w in $args; do
      case $w in
        NAME) words+=("$name") ;;
        DIR) words+=("$WORK/names") ;;
        MISSING) words+=("$WORK/nothing/$base") ;;
        NOWHERE) words+=("$WORK/nowhere/$base.png") ;;
        *) words+=("$w") ;;
      esac
    done
    timeout 30 "$CLI" "${words[@]}" >"$WORK/out" 2>"$WORK/err" </dev/null
    got=$?
    [ "$got" = "$want" ] || { fail "$what: $args: exit $got, expected $want"; continue; }
    for stream in out err; do
      raw_controls "$WORK/$stream" &&
        fail "$what: $args: a raw control on standard $stream: $(head -c 120 "$WORK/$stream" | od -c | head -2)"
    done
    # One line per faulty file, whatever the name holds.
    case $args in
      check*) [ "$(wc -l <"$WORK/out")" = 1 ] || fail "$what: $args: $(wc -l <"$WORK/out") lines for one file" ;;
    esac
  done
  expect 1 "$what: info --json" "$CLI" info --json "$WORK/names"
  jq -e . "$WORK/out" >/dev/null 2>&1 || fail "$what: info --json is not valid JSON"
  [ "$(jq -r .file "$WORK/out" | grep -c 'ok.zo$')" = 1 ] || fail "$what: info --json lost the other file"
  rm -f "$name" "$WORK/names/ok.zo"
done
ok "names with controls of every range shown escaped"

# The picture's own names, from the file, escaped too (in --json as JSON escapes).
printf 'format new\nheight 479\nprogram "\\x1b]0;x"\nname "\\x1b[2J\\x9b"\nmove 1 1\n' >"$WORK/evil.txt"
expect 0 "build of a picture with controls in its names" "$CLI" build "$WORK/evil.txt" -o "$WORK/evil.zo"
expect 0 "info of a picture with controls in its names" "$CLI" info "$WORK/evil.zo"
raw_controls "$WORK/out" && fail "info shows the picture's names raw"
contains "$WORK/out" '\033]0;x' "info shows the program's escape"
expect 0 "info --json of a picture with controls in its names" "$CLI" info --json "$WORK/evil.zo"
raw_controls "$WORK/out" && fail "info --json shows the picture's names raw"
[ "$(jq -j .program "$WORK/out" | od -An -tx1 | tr -d ' \n')" = 1b5d303b78 ] ||
  fail "info --json does not keep the program's name exactly"
# A newline in a name cannot forge a line of info's text: each name is escaped by itself,
# while the text keeps its own lines; --json keeps the name exactly.
forged='Число команд - 0'
printf 'format new\nheight 479\nprogram "p\\x0aforged"\nname "x\\x0a%s"\nmove 1 1\n' "$forged" >"$WORK/forge.txt"
expect 0 "build of a picture with a newline in its names" "$CLI" build "$WORK/forge.txt" -o "$WORK/forge.zo"
expect 0 "info of a picture with a newline in its names" "$CLI" info "$WORK/forge.zo"
[ "$(grep -c '^Число команд' "$WORK/out")" = 1 ] || fail "a name in info forged a line: $(cat "$WORK/out")"
grep -q '^forged' "$WORK/out" && fail "the program's name in info forged a line"
contains "$WORK/out" "Имя рисунка - x\\n$forged" "info shows the name's newline escaped"
contains "$WORK/out" 'Система создавшая файл - p\nforged' "info shows the program's newline escaped"
[ "$(wc -l <"$WORK/out")" = 7 ] || fail "info's text lost its own lines: $(wc -l <"$WORK/out") lines"
expect 0 "info --json of a picture with a newline in its names" "$CLI" info --json "$WORK/forge.zo"
[ "$(wc -l <"$WORK/out")" = 1 ] || fail "info --json of a newline in a name is not one line"
[ "$(jq -j .picture_name "$WORK/out")" = "x"$'\n'"$forged" ] ||
  fail "info --json does not keep the picture's name exactly: $(cat "$WORK/out")"
ok "the picture's names escaped on terminals, exact in JSON"

# --- Large pictures under limits of memory and time: dump writes its text while it walks
# the picture and holds nothing beyond the file's bytes, so `dump | head -1` answers at once
# and the whole text of 256 MiB fits in little more than 256 MiB; the thumbnailer refuses
# such a file unread. The memory limits are those of the file plus a little, or less.
large="$WORK/large.zo"
/usr/bin/python3 -c '
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"\0\0\xdf\x01\x00P\0N\0")
    f.write(b"\x02\x00\x02\x00" * (64 << 20))' "$large" || fail "could not make the large picture"
large_kb=$(($(stat -c %s "$large") / 1024))
# A sanitized build walks several times slower: its time bounds are four times as long, and
# the whole text, whose point is the memory limit it cannot run under, is left to the others.
sanitized=0
grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" && sanitized=1
#     description          memory KiB              s    sanitized status  command (LARGE, OUT) | piped to | standard output | standard error holds
large_cases=(
  "dump, the first line|$((large_kb + 100000))|5|yes|2|dump LARGE | head -1|# ZO picture of 268435465 bytes|"
  "dump, the whole text|$((large_kb + 100000))|60|no|0|dump LARGE | tail -n 1|draw 1 1                    # 268435461|"
  "thumbnail -s 256|100000|5|yes|1|thumbnail -s 256 LARGE OUT|||not thumbnailed: longer than 16777216 bytes"
)
for row in "${large_cases[@]}"; do
  IFS='|' read -r what memory seconds also_sanitized want cli_args filter out_want err_want <<<"$row"
  if [ "$sanitized" = 1 ]; then
    [ "$also_sanitized" = no ] && { echo "SKIP: large: $what: a sanitized build"; continue; }
    seconds=$((seconds * 4))
  fi
  limit=":"
  [ "$memory_cases" = 1 ] && limit="ulimit -v $memory"
  rm -f "$WORK/large.png"
  words=()
  for w in $cli_args; do
    case $w in
      LARGE) words+=("$large") ;;
      OUT) words+=("$WORK/large.png") ;;
      *) words+=("$w") ;;
    esac
  done
  # The pipe's far end, when there is one, with the tool's status kept (a closed pipe is 2).
  timeout -k 2 "$seconds" bash -c "set -o pipefail; $limit; \"\$@\" ${filter:+| $filter}" - \
    "$CLI" "${words[@]}" >"$WORK/out" 2>"$WORK/err" </dev/null
  got=$?
  [ "$got" = "$want" ] || { fail "large: $what: exit $got, expected $want (stderr: $(head -c 300 "$WORK/err"))"; continue; }
  [ "$(cat "$WORK/out")" = "$out_want" ] || fail "large: $what: standard output $(head -c 200 "$WORK/out")"
  if [ -n "$err_want" ]; then
    contains "$WORK/err" "$err_want" "large: $what"
  else
    [ -s "$WORK/err" ] && fail "large: $what: told something: $(head -c 300 "$WORK/err")"
  fi
  [ -e "$WORK/large.png" ] && fail "large: $what: an output was written"
  ok "large: $what"
done
rm -f "$large"

finish
