#!/usr/bin/env bash
# rorezivi-cli thumbnail: the picture area of the proportional paint, pixel for pixel, at
# every size a file manager asks for; nothing written for a bad file; the argument errors.
source "$(dirname "$0")/lib.bash"
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }

# size asked, picture, the image it gives (square pixels: a 4:3 area across the whole width)
while read -r size sample want; do
  out="$WORK/thumb-$sample-$size.png"
  if [ "$size" = default ]; then
    expect 0 "thumbnail $sample" "$CLI" thumbnail "$SRC/examples/$sample.zo" "$out"
  else
    expect 0 "thumbnail -s $size $sample" "$CLI" thumbnail -s "$size" "$SRC/examples/$sample.zo" "$out"
  fi
  got=$(size_of "$out")
  [ "$got" = "$want" ] || fail "$sample at $size: $got, expected $want"
  # The same pixels as the viewer's proportional paint of a client area of exactly that size,
  # where the picture area is the whole client area.
  "$CLI" render "$SRC/examples/$sample.zo" --propor --size "$want" -o "$WORK/expect.png"
  d=$(compare -metric AE "$out" "$WORK/expect.png" null: 2>&1)
  [ "$d" = 0 ] || fail "$sample at $size: $d pixels differ from the proportional paint"
done <<'CASES'
default vga_showcase 128x96
256 vga_showcase 256x192
64 cga_star 64x48
100 ega_roses 100x75
4 ega_palette 4x3
1024 vga_charset 1024x768
CASES

# Standard input works as for the other commands.
expect 0 "thumbnail of standard input" sh -c "'$CLI' thumbnail - '$WORK/stdin.png' < '$SRC/examples/cga_frames.zo'"
[ "$(size_of "$WORK/stdin.png")" = 128x96 ] || fail "standard input: $(size_of "$WORK/stdin.png")"

# A bad file: its exit status, a message naming the file, and no output; an output that was
# there before stays as it was.
printf 'not a picture' >"$WORK/bad.zo"
: >"$WORK/empty.zo"
while read -r status what file; do
  rm -f "$WORK/none.png"
  expect "$status" "$what" "$CLI" thumbnail "$file" "$WORK/none.png"
  contains "$WORK/err" "$file" "$what: message names the file"
  [ ! -e "$WORK/none.png" ] || fail "$what: an output file was written"
  ls "$WORK" | grep -q '^\.\?none\.png.' && fail "$what: a temporary file was left behind"
done <<CASES
1 not-a-picture $WORK/bad.zo
1 empty-file $WORK/empty.zo
2 missing-file $WORK/missing.zo
2 a-directory $WORK
CASES
cp "$SRC/docs/glyphs.png" "$WORK/kept.png"
expect 1 "bad file over an existing output" "$CLI" thumbnail "$WORK/bad.zo" "$WORK/kept.png"
cmp -s "$WORK/kept.png" "$SRC/docs/glyphs.png" || fail "an existing output was changed"
expect 2 "an output that cannot be written" "$CLI" thumbnail "$SRC/examples/cga_star.zo" "$WORK/no/such/dir.png"
contains "$WORK/err" "$WORK/no/such/dir.png" "unwritable output: message names it"

# An empty output that the caller made and holds open (as tumbler does) is written in place:
# the PNG is read back through the caller's own handle. A failed run leaves it empty.
: >"$WORK/held.png"
exec 7<"$WORK/held.png"
expect 0 "thumbnail into an empty file held open" "$CLI" thumbnail "$SRC/examples/cga_star.zo" "$WORK/held.png"
cat <&7 >"$WORK/through-handle.png"
exec 7<&-
[ "$(size_of "$WORK/through-handle.png")" = 128x96 ] || fail "the held handle read $(wc -c <"$WORK/through-handle.png") bytes, no thumbnail"
: >"$WORK/held-bad.png"
expect 1 "bad file into an empty output" "$CLI" thumbnail "$WORK/bad.zo" "$WORK/held-bad.png"
[ -f "$WORK/held-bad.png" ] && [ ! -s "$WORK/held-bad.png" ] || fail "a failed run into an empty output did not leave it empty"

# The limits: a picture of the most commands, each a line across the whole picture, is
# painted at the default size quickly and at the largest size within the deadline; one
# command more, or a file longer than the limit, is refused at once with the limit named.
make_lines_picture "$WORK/most.zo" 500000
make_lines_picture "$WORK/over.zo" 500001
head -c 16777217 /dev/zero >"$WORK/long.zo"
# A sanitized build paints several times slower: there even the default size may reach the
# deadline, so it is checked with the largest size below.
either_sizes=2048
grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt" && either_sizes="128 2048"
while read -r status size file words; do
  [ "$file" = most.zo ] && [ "$either_sizes" != 2048 ] && continue
  rm -f "$WORK/limit.png"
  start=$(date +%s%N)
  expect "$status" "limits: $file at $size" "$CLI" thumbnail -s "$size" "$WORK/$file" "$WORK/limit.png"
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$ms" -le 3500 ] || fail "limits: $file at $size took $ms ms"
  if [ "$status" = 0 ]; then
    [ "$(size_of "$WORK/limit.png")" = "${size}x$((size * 3 / 4))" ] || fail "limits: $file at $size: no thumbnail"
  else
    contains "$WORK/err" "$words" "limits: $file at $size"
    [ ! -e "$WORK/limit.png" ] || fail "limits: $file at $size: an output was written"
  fi
done <<CASES
0 128 most.zo -
1 128 over.zo not thumbnailed: more than 500000 commands (500001)
1 128 long.zo not thumbnailed: longer than 16777216 bytes
CASES
# At the largest size the same picture is painted in about a quarter of the deadline, so it
# gives a thumbnail; in a sanitized build, either a thumbnail or the deadline's words. Never
# past the bound.
for size in $either_sizes; do
  rm -f "$WORK/largest.png"
  start=$(date +%s%N)
  "$CLI" thumbnail -s "$size" "$WORK/most.zo" "$WORK/largest.png" 2>"$WORK/err"
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  [ "$ms" -le 3500 ] || fail "limits: most.zo at $size took $ms ms"
  if [ "$status" = 0 ]; then
    [ "$(size_of "$WORK/largest.png")" = "${size}x$((size * 3 / 4))" ] || fail "limits: most.zo at $size wrote no thumbnail"
  elif [ "$either_sizes" = 2048 ]; then
    fail "limits: most.zo at $size: no thumbnail within the limits ($(head -c 200 "$WORK/err"))"
  else
    [ "$status" = 1 ] || fail "limits: most.zo at $size: exit $status"
    contains "$WORK/err" "not thumbnailed: painting took longer than 2000 ms" "limits: deadline at $size"
    [ ! -e "$WORK/largest.png" ] || fail "limits: a thumbnail was written past the deadline"
  fi
done

# Arguments.
while read -r what; do
  # shellcheck disable=SC2086
  expect 2 "arguments: $what" "$CLI" thumbnail $what
done <<CASES
$SRC/examples/cga_star.zo
-s 3 $SRC/examples/cga_star.zo $WORK/x.png
-s 2049 $SRC/examples/cga_star.zo $WORK/x.png
-s 12a $SRC/examples/cga_star.zo $WORK/x.png
-s
--bogus $SRC/examples/cga_star.zo $WORK/x.png
$SRC/examples/cga_star.zo $WORK/x.png extra
CASES
expect 0 "thumbnail --help" "$CLI" thumbnail --help
contains "$WORK/out" "usage: rorezivi-cli thumbnail [-s SIZE] FILE OUT.png" "--help"

# Every command answers --help on standard output with its usage line, and the tool its version.
for command in check info render thumbnail glyphs; do
  expect 0 "$command --help" "$CLI" "$command" --help
  contains "$WORK/out" "usage: rorezivi-cli $command" "$command --help"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
expect 0 "--version" "$CLI" --version
[ "$(head -1 "$WORK/out")" = "rorezivi-cli $version" ] || fail "--version said '$(cat "$WORK/out")', project $version"

finish
