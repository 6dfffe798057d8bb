#!/usr/bin/env bash
# The shell completion of rorezivi-cli as installed: bash (through bash-completion, which
# finds it by the command's name), zsh (from its vendor completions, driven through a real
# line editor) and fish each load it without a word on standard error and complete a
# command, an option and a .zo picture.
source "$(dirname "$0")/lib.bash"
require_tools zsh fish
[ -f /usr/share/bash-completion/bash_completion ] ||
  { echo "FAIL: bash-completion is not installed (scripts/install-deps installs it)"; exit 1; }
root="$WORK/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 ||
  { echo "FAIL: cmake --install: $(tail -3 "$WORK/install.log")"; exit 1; }
share="$root/usr/share"
for f in bash-completion/completions/rorezivi-cli zsh/vendor-completions/_rorezivi-cli \
  fish/vendor_completions.d/rorezivi-cli.fish; do
  [ -f "$share/$f" ] || fail "not installed: $f"
done
pics="$WORK/pics"
mkdir -p "$pics/sub"
: >"$pics/star.zo"
: >"$pics/stone.txt"
: >"$pics/SHOUT.ZO"
# Names a shell must quote: blanks, quotes, $ and backquotes, a newline.
mkdir "$pics/A dir"
: >"$pics/My drawing.zo"
: >"$pics/it's \$HOME \`x\`.zo"
: >"$pics/two"$'\n'"lines.zo"
# The word as typed (bash's quoting; PICS the folder) and the one name it must offer.
#     typed                     offered
typed_cases=(
  "PICS/My\\ dr|My drawing.zo"
  "\"PICS/My dr|My drawing.zo"
  "'PICS/My dr|My drawing.zo"
  "PICS/it\\'s|it's \$HOME \`x\`.zo"
  "\"PICS/it's \\\$HOME|it's \$HOME \`x\`.zo"
  "\"PICS/A d|A dir"
)

# bash: bash-completion loads the script on demand from XDG_DATA_DIRS.
cat >"$WORK/complete.bash" <<'BASH'
source /usr/share/bash-completion/bash_completion
complete_line() {  # the words of a line; the last one is completed
  COMP_WORDS=("$@")
  COMP_CWORD=$(($# - 1))
  COMP_LINE="$*"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  __load_completion rorezivi-cli
  local registered
  registered=$(complete -p rorezivi-cli) || { echo "no completion for rorezivi-cli"; return; }
  local fn=${registered#*-F }
  fn=${fn%% *}
  "$fn" rorezivi-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}"
}
echo "== command"; complete_line rorezivi-cli ch
echo "== option"; complete_line rorezivi-cli render --upd
echo "== format"; complete_line rorezivi-cli render x.zo --format ""
echo "== picture"; complete_line rorezivi-cli check "$1/"
# Each typed word offers its one whole name; no word offers a name that does not exist.
pics=$1
shift
for row in "$@"; do
  IFS='|' read -r typed want <<<"$row"
  typed=${typed//PICS/$pics}
  got=$(complete_line rorezivi-cli check "$typed" | grep -v '^$')
  [ "$got" = "$pics/$want" ] || printf 'BAD %q offers %q\n' "$typed" "$got"
done
for typed in "$pics/" "$pics/two" "\$'$pics/two\\n" "\"$pics/"; do
  complete_line rorezivi-cli check "$typed" >/dev/null
  for name in "${COMPREPLY[@]}"; do [ -e "$name" ] || printf 'BAD %q offers %q\n' "$typed" "$name"; done
  [[ $typed == *two* ]] && [ "${#COMPREPLY[@]}" != 1 ] && printf 'BAD %q offers %s names\n' "$typed" "${#COMPREPLY[@]}"
done
BASH
XDG_DATA_DIRS="$share" bash --norc --noprofile "$WORK/complete.bash" "$pics" "${typed_cases[@]}" >"$WORK/bash.out" 2>"$WORK/bash.err"
[ -s "$WORK/bash.err" ] && fail "bash: told something: $(cat "$WORK/bash.err")"
grep -qx check "$WORK/bash.out" || fail "bash: no command completed: $(cat "$WORK/bash.out")"
grep -qx -- --update "$WORK/bash.out" || fail "bash: no option completed: $(cat "$WORK/bash.out")"
grep -qx svg "$WORK/bash.out" || fail "bash: no format completed"
grep -qx "$pics/star.zo" "$WORK/bash.out" && grep -qx "$pics/SHOUT.ZO" "$WORK/bash.out" &&
  grep -qx "$pics/sub" "$WORK/bash.out" || fail "bash: pictures and folders not completed: $(cat "$WORK/bash.out")"
grep -q "stone.txt" "$WORK/bash.out" && fail "bash: a text offered as a picture"
while read -r line; do fail "bash: ${line#BAD }"; done < <(grep "^BAD" "$WORK/bash.out")

# zsh: an interactive shell in a pseudo-terminal, its vendor completions on fpath, a Tab
# pressed after each line; what the line became is echoed back by the line editor.
cat >"$WORK/complete.zsh" <<'ZSH'
zmodload zsh/zpty
zpty z zsh -f -i
zpty -w z "PS1='> '; fpath=($1 \$fpath); autoload -Uz compinit; compinit -u -D; echo READY"
zpty -r z line '*READY*'
for typed in 'rorezivi-cli ch' 'rorezivi-cli render x.zo --upd' "rorezivi-cli check $2/st" \
  "rorezivi-cli check $2/My\\ dr" "rorezivi-cli check \"$2/it's" "rorezivi-cli check $2/tw"; do
  zpty -n -w z "$typed"$'\t'
  sleep 1
  zpty -n -w z $'\C-e\C-u'   # the line is shown as completed, then taken back
  zpty -w z "echo DONE"
  out=""
  while zpty -r -t z chunk; do out+=$chunk; [[ $out == *DONE*DONE* ]] && break; sleep 0.1; done
  print -r -- "$out" | tr -d '\033\b\r'
done
zpty -d z
ZSH
timeout 60 zsh -f "$WORK/complete.zsh" "$share/zsh/vendor-completions" "$pics" >"$WORK/zsh.out" 2>"$WORK/zsh.err"
[ -s "$WORK/zsh.err" ] && fail "zsh: told something: $(cat "$WORK/zsh.err")"
grep -q "rorezivi-cli check" "$WORK/zsh.out" || fail "zsh: no command completed: $(cat -v "$WORK/zsh.out" | tail -5)"
grep -q "rorezivi-cli render x.zo --update" "$WORK/zsh.out" || fail "zsh: no option completed"
grep -q "rorezivi-cli check $pics/star.zo" "$WORK/zsh.out" || fail "zsh: no picture completed"
grep -qF "rorezivi-cli check $pics/My\ drawing.zo" "$WORK/zsh.out" || fail "zsh: an escaped blank: $(tail -3 "$WORK/zsh.out")"
grep -qF "rorezivi-cli check \"$pics/it's \\\$HOME \\\`x\\\`.zo\"" "$WORK/zsh.out" ||
  fail "zsh: an opening quote: $(tail -3 "$WORK/zsh.out")"
grep -qF "rorezivi-cli check $pics/two\$'\\n'lines.zo" "$WORK/zsh.out" || fail "zsh: a newline in a name: $(tail -3 "$WORK/zsh.out")"
grep -qi "command not found\|no such\|error" "$WORK/zsh.out" && fail "zsh: an error: $(grep -i 'not found\|no such\|error' "$WORK/zsh.out")"

# fish: its vendor completions found in XDG_DATA_DIRS (with no user configuration), asked
# with complete -C; fish loads a completion only for a command on PATH: the one installed.
mkdir -p "$WORK/config"
(cd "$pics" && PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$share" HOME="$WORK" \
  XDG_CONFIG_HOME="$WORK/config" timeout 60 fish -c '
  complete -C "rorezivi-cli ch"; echo ==
  complete -C "rorezivi-cli render x.zo --upd"; echo ==
  complete -C "rorezivi-cli check st"' >"$WORK/fish.out" 2>"$WORK/fish.err")
# The same typed words as in bash (fish quotes the same way for these), then the newline.
for row in "${typed_cases[@]}"; do
  IFS='|' read -r typed want <<<"$row"
  [ -d "$pics/$want" ] && want="$want/"
  got=$(cd "$WORK" && PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$share" HOME="$WORK" \
    XDG_CONFIG_HOME="$WORK/config" timeout 60 fish -c 'complete -C "rorezivi-cli check $argv[1]"' \
    "${typed//PICS/pics}" 2>&1 | cut -f1)
  [ "$got" = "pics/$want" ] || fail "fish: $typed offers $got"
done
(cd "$WORK" && PATH="$root/usr/bin:$PATH" XDG_DATA_DIRS="$share" HOME="$WORK" \
  XDG_CONFIG_HOME="$WORK/config" timeout 60 fish -c 'complete -C "rorezivi-cli check pics/"
  complete -C "rorezivi-cli check pics/two"') | cut -f1 >"$WORK/fish.names"
while IFS= read -r name; do
  [ -e "$WORK/$name" ] || fail "fish: offers a name that does not exist: $name"
done <"$WORK/fish.names"
[ -s "$WORK/fish.err" ] && fail "fish: told something: $(cat "$WORK/fish.err")"
grep -q "^check"$'\t' "$WORK/fish.out" || fail "fish: no command completed: $(cat "$WORK/fish.out")"
grep -q "^--update" "$WORK/fish.out" || fail "fish: no option completed"
grep -q "^star.zo" "$WORK/fish.out" || fail "fish: no picture completed: $(cat "$WORK/fish.out")"
grep -q "stone.txt" "$WORK/fish.out" && fail "fish: a text offered as a picture"

finish
