#!/usr/bin/env bash
# The ImageMagick 6 coder, as convert and identify use it with the coder's folder before
# the system's on MAGICK_CODER_MODULE_PATH and its magic on MAGICK_CONFIGURE_PATH: pictures
# read as the format ZO (by the .zo ending, by content, the ZO: prefix, standard input) have the pixels of the tool's proportional
# render at -size, else at -density (640 x 480 at 72; 640 x 480 without either); identify
# tells the size; every size of at least 1 x 1 gives an image; damaged and hostile files are
# refused with our words, in time. vips, over the same MagickCore, reads them the same way
# (`vips copy`, found by content in both header forms, sized by magickload's density) with
# the coder's folder alone on the path, which holds the system's coders' libtool files too.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -f "$BUILD/loaders/imagemagick/zo.so" ] || { echo "SKIP: no ImageMagick coder built (libmagickcore-6.q16-dev missing)"; exit 0; }
require_tools "$CONVERT" identify
coders=$("$CONVERT" -list configure | sed -n 's/^CODER_PATH *//p')
export MAGICK_CODER_MODULE_PATH="$BUILD/loaders/imagemagick:$coders"
# The coder's magic, as installed beside ImageMagick's configuration.
mkdir -p "$WORK/config"
cp "$SRC/data/imagemagick-magic.xml" "$WORK/config/magic.xml"
export MAGICK_CONFIGURE_PATH="$WORK/config"

# SAMPLE OPTIONS WANT: the options before the picture ("-" for none, "_" for a space) and
# the image's size.
while read -r sample options want; do
  out="$WORK/im-$sample.png"
  [ "$options" = - ] && options="" || options=${options//_/ }
  # shellcheck disable=SC2086  # the options are words of the table
  expect 0 "convert $options $sample" "$CONVERT" $options "$SRC/examples/$sample.zo" "$out"
  same_as_render "convert $options $sample" "$out" "$SRC/examples/$sample.zo" "$want"
done <<'CASES'
vga_showcase - 640x480
ega_roses -size_256x256 256x192
cga_frames -size_1024x768 1024x768
cga_star -density_144 1280x960
ega_palette -density_36x72 320x240
vga_charset -density_1 9x6
cga_star -size_320x240_-density_144 320x240
CASES
# From standard input, named by the prefix; identify without painting.
"$CONVERT" zo:- "$WORK/stdin.png" <"$SRC/examples/cga_star.zo" 2>"$WORK/err" || fail "convert zo:-: $(cat "$WORK/err")"
render_expected "$SRC/examples/cga_star.zo" 640x480 "$WORK/expect.png"
[ "$(pixels_differ "$WORK/stdin.png" "$WORK/expect.png")" = 0 ] || fail "convert zo:-: pixels differ"
expect 0 "identify" identify "$SRC/examples/vga_showcase.zo"
contains "$WORK/out" "ZO 640x480" "identify"
# By content alone, in both header forms; other types keep their own.
for sample in cga_star cga_frames; do
  cp "$SRC/examples/$sample.zo" "$WORK/$sample"
  expect 0 "identify $sample by content" identify "$WORK/$sample"
  contains "$WORK/out" "$WORK/$sample ZO 640x480" "identify $sample by content"
done
"$CONVERT" -size 4x4 xc:red "$WORK/red.png"
expect 0 "identify a PNG" identify "$WORK/red.png"
contains "$WORK/out" "PNG 4x4" "identify a PNG"
# The smallest sizes.
for size in 1x1 1x2048 3x3; do
  expect 0 "convert at $size" "$CONVERT" -size "$size" "$SRC/examples/cga_star.zo" "$WORK/small.png"
  got=$(identify -format '%wx%h' "$WORK/small.png" 2>/dev/null)
  [ "$got" = "$([ "$size" = 3x3 ] && echo 3x2 || echo 1x1)" ] || fail "convert at $size: $got"
done

# vips: by content (magickload is its last resort, asked only when no loader of its own takes
# the file), at magickload's density, with the coder's folder alone on the path.
if command -v vips >/dev/null; then
  while read -r sample options want; do
    [ "$options" = - ] && options=""
    out="$WORK/vips-$sample.png"
    MAGICK_CODER_MODULE_PATH="$BUILD/loaders/imagemagick" expect 0 "vips copy $sample$options" \
      vips copy "$SRC/examples/$sample.zo$options" "$out"
    same_as_render "vips copy $sample$options" "$out" "$SRC/examples/$sample.zo" "$want"
  done <<'CASES'
vga_showcase - 640x480
cga_star - 640x480
ega_roses [density=144] 1280x960
cga_frames [density=36x72] 320x240
CASES
  # Another format still read through the folder's copies of the system's libtool files.
  "$CONVERT" -size 4x4 xc:red "$WORK/red.bmp"
  MAGICK_CODER_MODULE_PATH="$BUILD/loaders/imagemagick" expect 0 "vips copy a BMP" vips copy "$WORK/red.bmp" "$WORK/red-bmp.png"
  [ "$(identify -format '%wx%h' "$WORK/red-bmp.png" 2>/dev/null)" = 4x4 ] || fail "vips copy a BMP"
else
  fail "vips is not installed (scripts/install-deps installs libvips-tools)"
fi

make_refused_pictures "$WORK"
while read -r file words; do
  refuses_in_time "convert $file" "$words \`$WORK/$file'" "$CONVERT" "$WORK/$file" "$WORK/none.png"
  # vips sniffs no file of fewer than 11 bytes: the others are refused in our words too.
  [ "$(stat -c %s "$WORK/$file")" -gt 10 ] || continue
  MAGICK_CODER_MODULE_PATH="$BUILD/loaders/imagemagick" refuses_in_time "vips copy $file" \
    "$words \`$WORK/$file'" vips copy "$WORK/$file" "$WORK/none.png"
done <<'CASES'
zero-word.zo not a valid ZO picture: the first word of the command at offset 3 is 0
cut.zo not a valid ZO picture: the file ends at offset 200 before the code byte of the character command at offset 196
many.zo ZO picture more than 500000 commands (500002)
long.zo ZO picture longer than 16777216 bytes
CASES
finish
