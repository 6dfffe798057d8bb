#!/usr/bin/env bash
# rorezivi-cli thumbnail: the picture area of the proportional paint, pixel for pixel, at
# every size a file manager asks for; nothing written for a bad file; the argument errors.
source "$(dirname "$0")/cli_lib.bash"
size_of() { identify -format '%wx%h' "$1" 2>/dev/null; }

# size asked, picture, the image it gives (square pixels: a 4:3 area across the whole width)
while read -r size sample want; do
  out="$tmp/thumb-$sample-$size.png"
  if [ "$size" = default ]; then
    expect 0 "thumbnail $sample" "$cli" thumbnail "$src/examples/$sample.zo" "$out"
  else
    expect 0 "thumbnail -s $size $sample" "$cli" thumbnail -s "$size" "$src/examples/$sample.zo" "$out"
  fi
  got=$(size_of "$out")
  [ "$got" = "$want" ] || fail "$sample at $size: $got, expected $want"
  # The same pixels as the viewer's proportional paint of a client area of exactly that size,
  # where the picture area is the whole client area.
  "$cli" render "$src/examples/$sample.zo" --propor --size "$want" -o "$tmp/expect.png"
  d=$(compare -metric AE "$out" "$tmp/expect.png" null: 2>&1)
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
expect 0 "thumbnail of standard input" sh -c "'$cli' thumbnail - '$tmp/stdin.png' < '$src/examples/cga_frames.zo'"
[ "$(size_of "$tmp/stdin.png")" = 128x96 ] || fail "standard input: $(size_of "$tmp/stdin.png")"

# A bad file: its exit status, a message naming the file, and no output; an output that was
# there before stays as it was.
printf 'not a picture' >"$tmp/bad.zo"
: >"$tmp/empty.zo"
while read -r status what file; do
  rm -f "$tmp/none.png"
  expect "$status" "$what" "$cli" thumbnail "$file" "$tmp/none.png"
  contains "$tmp/err" "$file" "$what: message names the file"
  [ ! -e "$tmp/none.png" ] || fail "$what: an output file was written"
  ls "$tmp" | grep -q '^\.\?none\.png.' && fail "$what: a temporary file was left behind"
done <<CASES
1 not-a-picture $tmp/bad.zo
1 empty-file $tmp/empty.zo
2 missing-file $tmp/missing.zo
2 a-directory $tmp
CASES
cp "$src/docs/glyphs.png" "$tmp/kept.png"
expect 1 "bad file over an existing output" "$cli" thumbnail "$tmp/bad.zo" "$tmp/kept.png"
cmp -s "$tmp/kept.png" "$src/docs/glyphs.png" || fail "an existing output was changed"
expect 2 "an output that cannot be written" "$cli" thumbnail "$src/examples/cga_star.zo" "$tmp/no/such/dir.png"
contains "$tmp/err" "$tmp/no/such/dir.png" "unwritable output: message names it"

# Arguments.
while read -r what; do
  # shellcheck disable=SC2086
  expect 2 "arguments: $what" "$cli" thumbnail $what
done <<CASES
$src/examples/cga_star.zo
-s 3 $src/examples/cga_star.zo $tmp/x.png
-s 2049 $src/examples/cga_star.zo $tmp/x.png
-s 12a $src/examples/cga_star.zo $tmp/x.png
-s
--bogus $src/examples/cga_star.zo $tmp/x.png
$src/examples/cga_star.zo $tmp/x.png extra
CASES
expect 0 "thumbnail --help" "$cli" thumbnail --help
contains "$tmp/out" "usage: rorezivi-cli thumbnail [-s SIZE] FILE OUT.png" "--help"

# Every command answers --help on standard output with its usage line, and the tool its version.
for command in check info render thumbnail glyphs; do
  expect 0 "$command --help" "$cli" "$command" --help
  contains "$tmp/out" "usage: rorezivi-cli $command" "$command --help"
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
expect 0 "--version" "$cli" --version
[ "$(cat "$tmp/out")" = "rorezivi-cli $version" ] || fail "--version said '$(cat "$tmp/out")', project $version"

[ "$fails" -eq 0 ] && echo "all passed" || { echo "$fails failure(s)"; exit 1; }
