# Shared by the script tests of rorezivi-cli: run as `bash SCRIPT BUILD_DIR SOURCE_DIR`.
# Sets build, src, cli and a temporary folder tmp (removed at exit); fail counts failures.
set -uo pipefail
build=$1
src=$2
cli="$build/rorezivi-cli"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fails=0
fail() { echo "FAIL: $*"; fails=$((fails + 1)); }

# expect STATUS DESCRIPTION COMMAND... : runs the command with its output in $tmp/out, $tmp/err
expect() {
  local want=$1 what=$2; shift 2
  timeout 60 "$@" >"$tmp/out" 2>"$tmp/err" </dev/null
  local got=$?
  [ "$got" = "$want" ] || fail "$what: exit $got, expected $want (stderr: $(head -c 300 "$tmp/err"))"
}
contains() {  # contains FILE TEXT DESCRIPTION
  grep -qF -- "$2" "$1" || fail "$3: '$2' not in $(basename "$1"): $(head -c 300 "$1")"
}
