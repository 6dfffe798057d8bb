#!/usr/bin/env bash
# rorezivi-thumbnailer, the program of the thumbnailer entry, a door over librorezivi: it loads
# librorezivi.so.1 and carries none of the program, and for every case of the table it does
# what `rorezivi-cli thumbnail` does: the same PNG bytes for every sample at every size, and
# for the files it refuses (damaged, past the bytes or commands bound, unreadable) and for bad
# arguments the same exit status, the same words after its own name, and no output.
source "$(dirname "$0")/lib.bash"
THUMBNAILER="$BUILD/rorezivi-thumbnailer"
[ -x "$THUMBNAILER" ] || { echo "SKIP: no rorezivi-thumbnailer in this build (the clang-sanitized builds leave out the library)"; exit 0; }
require_tools readelf nm cmp /usr/bin/python3

# A door over the library: its one library of ours, and no code of the program in it.
readelf -d "$THUMBNAILER" | grep -q 'NEEDED.*\[librorezivi\.so\.1\]' || fail "rorezivi-thumbnailer does not load librorezivi.so.1"
nm -C --defined-only "$THUMBNAILER" >"$WORK/symbols"
grep -E 'offscreen::|gdi::|tstZo|DrawLines| (rorezivi|png)_[a-z_]+$' "$WORK/symbols" >"$WORK/copied" &&
  fail "rorezivi-thumbnailer holds a copy of the program: $(head -5 "$WORK/copied" | tr '\n' ' ')"
[ "$(grep -c ' [Tt] ' "$WORK/symbols")" -le 30 ] ||
  fail "rorezivi-thumbnailer defines $(grep -c ' [Tt] ' "$WORK/symbols") functions, more than a door needs"

# The pictures both are given: the samples, and the refused ones of the loaders' tests.
mkdir -p "$WORK/in"
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$WORK/in/zero-word.zo"
printf 'not a picture' >"$WORK/in/text.zo"
head -c 200 "$SRC/examples/vga_showcase.zo" >"$WORK/in/cut.zo"
: >"$WORK/in/empty.zo"
make_lines_picture "$WORK/in/over.zo" 500001
{ printf '\xdf\x01\x00'; head -c 16777214 /dev/zero; } >"$WORK/in/long.zo"
cp "$SRC/examples/cga_star.zo" "$WORK/in/itself.png"
mkdir "$WORK/in/folder.zo"
# A sanitized build paints far slower; the deadline is its own concern (cli_thumbnail.sh).
grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" || make_lines_picture "$WORK/in/most.zo" 500000

# run_both WHAT ARGS...: the two programs with the same arguments, OUT standing for an output
# name of each one's own; their status, words and output compared.
run_both() {
  local what=$1 status_t status_c
  shift
  rm -f "$WORK/t.png" "$WORK/c.png"
  local t_args=() c_args=() a
  for a in "$@"; do
    t_args+=("${a//OUT/$WORK/t}")
    c_args+=("${a//OUT/$WORK/c}")
  done
  local start=$SECONDS
  timeout 20 "$THUMBNAILER" "${t_args[@]}" >"$WORK/t.out" 2>"$WORK/t.err"
  status_t=$?
  [ $((SECONDS - start)) -le 4 ] || fail "$what: took $((SECONDS - start)) s"
  timeout 20 "$CLI" thumbnail "${c_args[@]}" >"$WORK/c.out" 2>"$WORK/c.err"
  status_c=$?
  [ "$status_t" = "$status_c" ] || { fail "$what: exit $status_t, rorezivi-cli thumbnail's $status_c: $(head -c 300 "$WORK/t.err")"; return; }
  sed "s|$WORK/t|OUT|g; s|^rorezivi-thumbnailer: |NAME: |; s|'rorezivi-thumbnailer --help'|HELP|" "$WORK/t.err" >"$WORK/t.words"
  sed "s|$WORK/c|OUT|g; s|^rorezivi-cli thumbnail: |NAME: |; s|'rorezivi-cli thumbnail --help'|HELP|" "$WORK/c.err" >"$WORK/c.words"
  cmp -s "$WORK/t.words" "$WORK/c.words" ||
    fail "$what: says '$(tr '\n' ' ' <"$WORK/t.err")', rorezivi-cli thumbnail '$(tr '\n' ' ' <"$WORK/c.err")'"
  if [ "$status_t" = 0 ]; then
    [ -s "$WORK/t.png" ] || { fail "$what: no thumbnail written"; return; }
    cmp -s "$WORK/t.png" "$WORK/c.png" || fail "$what: other bytes than rorezivi-cli thumbnail's"
  else
    [ -s "$WORK/t.err" ] || fail "$what: exit $status_t without a word"
    [ ! -e "$WORK/t.png" ] || fail "$what: an output was left"
  fi
}

# Every sample at the sizes the services ask for, the smallest and largest, and an odd one;
# the size as the entry passes it (-s SIZE) and as the long option.
for f in "$SRC"/examples/*.zo; do
  for size in 4 128 256 333 2048; do
    run_both "$(basename "$f") at $size" -s "$size" "$f" OUT.png
  done
done
run_both "the default size" "$SRC/examples/ega_roses.zo" OUT.png
run_both "--size=" --size=64 "$SRC/examples/ega_roses.zo" OUT.png
[ -e "$WORK/in/most.zo" ] && run_both "the most commands" -s 128 "$WORK/in/most.zo" OUT.png

# The refused files and the bad arguments.
while read -r what args; do
  # shellcheck disable=SC2086  # the table's words are separate arguments
  run_both "$what" ${args//IN/$WORK/in}
done <<'CASES'
a zero command word      -s 128 IN/zero-word.zo OUT.png
not a picture            -s 128 IN/text.zo OUT.png
a cut command            -s 128 IN/cut.zo OUT.png
an empty file            -s 128 IN/empty.zo OUT.png
past the commands bound  -s 128 IN/over.zo OUT.png
past the bytes bound     -s 128 IN/long.zo OUT.png
a missing file           -s 128 IN/missing.zo OUT.png
a folder                 -s 128 IN/folder.zo OUT.png
an output in no folder   -s 128 IN/itself.png IN/nowhere/out.png
the picture itself       -s 128 IN/itself.png IN/itself.png
an output not PNG        -s 128 IN/text.zo OUT.jpg
a size too small         -s 3 IN/text.zo OUT.png
a size too large         -s 2049 IN/text.zo OUT.png
a size not a number      -s big IN/text.zo OUT.png
no size after -s         -s
no output                IN/text.zo
one name too many        IN/text.zo OUT.png OUT2.png
an unknown option        -x IN/text.zo OUT.png
CASES
# The refused file left the picture given as the output as it was.
cmp -s "$WORK/in/itself.png" "$SRC/examples/cga_star.zo" || fail "the picture given as the output was changed"

finish
