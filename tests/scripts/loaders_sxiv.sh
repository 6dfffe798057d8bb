#!/usr/bin/env bash
# nsxiv and sxiv, the viewers over imlib2, open ZO pictures through our imlib2 loader in a
# real window under Xvfb: a picture shown at 100 % has the pixels of the tool's proportional
# render, one named without the suffix too (imlib2 asks every loader), and in the thumbnail
# mode (-t) a picture's cell holds its thumbnail: imlib2's own scaling of the loader's image,
# pixel for pixel, and close to the render scaled down. Damaged and hostile files are
# refused in our loader's words, and the next picture shown; given only such files, the
# viewers end.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
source "$(dirname "$0")/viewers.bash"
skip_if_sanitized
[ -f "$BUILD/loaders/imlib2/zo.so" ] || { echo "SKIP: no imlib2 loader built (libimlib2-dev missing)"; exit 0; }
skip_without "nsxiv" nsxiv
skip_without "sxiv" sxiv
require_tools xprop
private_home
make_imlib2_loaders
export IMLIB2_LOADER_PATH="$IMLIB2_LOADERS"
start_x 1024x768
x_resources "Nsxiv.window.background: $BORDER
Sxiv.background: $BORDER"

mkdir -p "$WORK/pictures"
cp "$SRC/examples/vga_showcase.zo" "$SRC/examples/ega_roses.zo" "$WORK/pictures/"
cp "$SRC/examples/cga_star.zo" "$WORK/pictures/cga_star"
for s in vga_showcase ega_roses cga_star; do
  render_expected "$SRC/examples/$s.zo" 640x480 "$WORK/expect-$s.png"
done

# viewer VIEWER NAME ARGS...: starts the viewer (its window's class NAME), sets VIEWER_WID.
viewer() {
  local program=$1 name=$2
  shift 2
  "$program" -b -N "$name" "$@" >"$WORK/$name.log" 2>&1 &
  CLIENT_PID=$!
  VIEWER_WID=$(window_of "^$name\$") || { fail "$program showed no window: $(head -c 300 "$WORK/$name.log")"; return 1; }
}

# One picture at 100 % in a window larger than it.
while read -r program file sample; do
  viewer "$program" "rz-$program-$sample" -z 100 -g 720x560+0+0 "$WORK/pictures/$file" || continue
  shows_render "$program $file" "$VIEWER_WID" "$WORK/expect-$sample.png" && ok "$program shows $file as the render"
  kill "$CLIENT_PID" 2>/dev/null
done <<'CASES'
nsxiv vga_showcase.zo vga_showcase
nsxiv cga_star cga_star
sxiv ega_roses.zo ega_roses
sxiv cga_star cga_star
CASES

# Refused files before a picture: our words for each, then the picture; refused files alone:
# the viewer ends in time, having nothing to show.
make_refused_pictures "$WORK/pictures"
for program in nsxiv sxiv; do
  viewer "$program" "rz-$program-refused" -z 100 -g 720x560+0+0 "$WORK/pictures/zero-word.zo" \
    "$WORK/pictures/many.zo" "$WORK/pictures/vga_showcase.zo" || continue
  shows_render "$program after refused files" "$VIEWER_WID" "$WORK/expect-vga_showcase.png" &&
    ok "$program shows vga_showcase.zo after refusing the others"
  kill "$CLIENT_PID" 2>/dev/null
  contains "$WORK/rz-$program-refused.log" "zo loader: $WORK/pictures/zero-word.zo: not a valid ZO picture: the first word of the command at offset 3 is 0" "$program"
  contains "$WORK/rz-$program-refused.log" "zo loader: $WORK/pictures/many.zo: more than 500000 commands (500002)" "$program"
  expect 1 "$program over refused files alone" timeout 20 "$program" -b "$WORK/pictures/zero-word.zo" "$WORK/pictures/many.zo"
  contains "$WORK/err" "no more files to display" "$program over refused files alone"
done

# What the viewers make of a picture for their thumbnail mode, with imlib2: the picture
# loaded through the loaders on IMLIB2_LOADER_PATH, scaled with anti-aliasing to each size
# in turn. scale IN OUT.png WxH...
cat >"$WORK/scale.c" <<'C'
#include <Imlib2.h>
#include <stdio.h>
int main(int argc, char** argv) {
  Imlib_Image image = imlib_load_image(argv[1]);
  if (!image) return 1;
  imlib_context_set_anti_alias(1);
  for (int i = 3; i < argc; ++i) {
    int w, h;
    if (sscanf(argv[i], "%dx%d", &w, &h) != 2) return 2;
    imlib_context_set_image(image);
    Imlib_Image smaller = imlib_create_cropped_scaled_image(
        0, 0, imlib_image_get_width(), imlib_image_get_height(), w, h);
    imlib_free_image();
    image = smaller;
  }
  imlib_context_set_image(image);
  imlib_image_set_format("png");
  imlib_save_image(argv[2]);
  return 0;
}
C
# shellcheck disable=SC2046
cc -o "$WORK/scale" "$WORK/scale.c" $(pkg-config --cflags --libs imlib2) 2>"$WORK/cc.err" ||
  die "the imlib2 scaler does not build: $(head -c 300 "$WORK/cc.err")"

# The thumbnail mode over two pictures, the first selected (framed): the other cell, the
# last of the row, is its thumbnail alone, 128 x 96 (the viewers' thumbnail size, 128,
# fitted to 4:3). The viewers scale a picture to their largest thumbnail size, 160 (the one
# they keep in their cache), and that to the size shown: the cell is imlib2's scaling of the
# loader's image the same way. Only our loader is on the path here, so that no cached
# thumbnail (saved as JPEG) comes between. imlib2's scaling is not ImageMagick's: the cell
# is compared closely with the render scaled down, and the other picture's, compared the
# same way, is far from it.
export IMLIB2_LOADER_PATH="$BUILD/loaders/imlib2"
IMLIB2_LOADER_PATH="$IMLIB2_LOADERS" "$WORK/scale" "$WORK/pictures/vga_showcase.zo" "$WORK/imlib2-thumb.png" 160x120 128x96 ||
  die "imlib2 did not scale vga_showcase.zo"
for s in vga_showcase ega_roses; do
  "$CONVERT" "$WORK/expect-$s.png" -filter triangle -resize 128x96 "$WORK/small-$s.png"
done
for program in nsxiv sxiv; do
  rm -rf "$XDG_CACHE_HOME"
  viewer "$program" "rz-$program-thumbs" -t -g 640x480+0+0 "$WORK/pictures/ega_roses.zo" "$WORK/pictures/vga_showcase.zo" || continue
  size=-
  for i in $(seq 30); do
    shot "$VIEWER_WID" "$WORK/thumbs.png"
    # The box of everything not the background: the framed cell, then the plain one.
    read -r w h x y < <("$CONVERT" "$WORK/thumbs.png" -bordercolor "$BORDER" -border 1 -trim \
      -format '%w %h %X %Y\n' info: | tr -d '+')
    if [ "${w:-0}" -ge 128 ]; then
      "$CONVERT" "$WORK/thumbs.png" -crop "128x$h+$((x - 1 + w - 128))+$((y - 1))" +repage \
        -bordercolor "$BORDER" -border 1 -trim +repage "$WORK/thumb.png"
      size=$("$CONVERT" "$WORK/thumb.png" -format '%wx%h' info:)
      [ "$size" = 128x96 ] && break
    fi
    sleep 0.2
  done
  kill "$CLIENT_PID" 2>/dev/null
  [ "$size" = 128x96 ] || { fail "$program -t: no 128 x 96 thumbnail in the last cell (found $size)"; continue; }
  d=$(pixels_differ "$WORK/thumb.png" "$WORK/imlib2-thumb.png")
  if [ "$d" = 0 ]; then ok "$program -t: the thumbnail is imlib2's scaling of the loader's image"
  else fail "$program -t: $d pixels of the thumbnail differ from imlib2's scaling of the loader's image"; fi
  near=$("$COMPARE" -metric RMSE "$WORK/thumb.png" "$WORK/small-vga_showcase.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  far=$("$COMPARE" -metric RMSE "$WORK/thumb.png" "$WORK/small-ega_roses.png" null: 2>&1 | sed 's/.*(\(.*\))/\1/')
  if awk -v n="$near" -v f="$far" 'BEGIN { exit !(n < 0.05 && f > 0.15) }'; then
    ok "$program -t: the thumbnail is the render scaled down (RMSE $near; the other picture's $far)"
  else
    cp "$WORK/thumb.png" "$WORK/thumb-$program.png"
    fail "$program -t: the thumbnail is off the render scaled down: RMSE $near (under 0.05 wanted), the other picture's $far"
  fi
done
kill "$RESOURCE_HOLDER" 2>/dev/null
finish
