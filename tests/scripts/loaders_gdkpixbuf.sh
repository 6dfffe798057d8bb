#!/usr/bin/env bash
# The gdk-pixbuf loader, as GTK programs use it: through python3-gi's GdkPixbuf and through
# gdk-pixbuf-thumbnailer, with our loader in the loader cache and our file type known. The
# pixels equal the tool's proportional render at the same size; a damaged or hostile file
# gives an error naming the fault, quickly, and no image.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built (libgdk-pixbuf-2.0-dev missing)"; exit 0; }
skip_without "python3-gi with gir1.2-gdkpixbuf-2.0" /usr/lib/python3/dist-packages/gi \
  /usr/lib/x86_64-linux-gnu/girepository-1.0/GdkPixbuf-2.0.typelib
require_tools gdk-pixbuf-thumbnailer
make_zo_data
make_pixbuf_cache
export XDG_DATA_HOME="$ZO_DATA" GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache"

# pixbuf PICTURE OUT.png [SIZE]: loads through GdkPixbuf (at SIZE x SIZE keeping the shape,
# or at the natural size) and saves what it got; prints the format's name and the size.
pixbuf() {
  timeout 30 /usr/bin/python3 - "$@" <<'PY'
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib
name, out = sys.argv[1], sys.argv[2]
try:
    if len(sys.argv) > 3:
        size = int(sys.argv[3])
        p = GdkPixbuf.Pixbuf.new_from_file_at_size(name, size, size)
    else:
        p = GdkPixbuf.Pixbuf.new_from_file(name)
except GLib.Error as e:
    print(e.message, file=sys.stderr)
    sys.exit(1)
fmt = GdkPixbuf.Pixbuf.get_file_info(name)[0]
p.savev(out, "png", [], [])
print(fmt.get_name(), "%dx%d" % (p.get_width(), p.get_height()))
PY
}

while read -r sample size want; do
  out="$WORK/pixbuf-$sample-$size.png"
  if [ "$size" = natural ]; then
    pixbuf "$SRC/examples/$sample.zo" "$out" >"$WORK/out" 2>"$WORK/err" || fail "$sample: $(cat "$WORK/err")"
  else
    pixbuf "$SRC/examples/$sample.zo" "$out" "$size" >"$WORK/out" 2>"$WORK/err" || fail "$sample at $size: $(cat "$WORK/err")"
  fi
  [ "$(cat "$WORK/out")" = "zo $want" ] || fail "$sample at $size: '$(cat "$WORK/out")', expected 'zo $want'"
  render_expected "$SRC/examples/$sample.zo" "$want" "$WORK/expect.png"
  d=$(pixels_differ "$out" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "$sample at $size: $d pixels differ from rorezivi-cli render"
done <<'CASES'
vga_showcase natural 640x480
cga_star natural 640x480
ega_roses 128 128x96
vga_charset 256 256x192
cga_frames 1024 1024x768
CASES

# Damaged and hostile files: an error in the check's words or naming the limit, in time.
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$WORK/zero-word.zo"
head -c 200 "$SRC/examples/vga_showcase.zo" >"$WORK/cut.zo"
printf '\xdf\x01\x00' >"$WORK/bare.zo"
make_lines_picture "$WORK/many.zo" 2000002
head -c 17000000 /dev/zero >"$WORK/long.zo"
while read -r file words; do
  rm -f "$WORK/none.png"
  start=$(date +%s)
  pixbuf "$WORK/$file" "$WORK/none.png" 256 >"$WORK/out" 2>"$WORK/err"
  status=$?
  took=$(($(date +%s) - start))
  [ "$status" = 1 ] || fail "$file: exit $status, expected an error (stderr: $(head -c 200 "$WORK/err"))"
  contains "$WORK/err" "$words" "$file"
  [ ! -e "$WORK/none.png" ] || fail "$file: an image was made"
  [ "$took" -le 10 ] || fail "$file: took $took s"
done <<'CASES'
zero-word.zo not a valid ZO picture: the first word of the command at offset 3 is 0
cut.zo not a valid ZO picture:
bare.zo not a valid ZO picture:
many.zo ZO picture more than 2000000 commands
long.zo ZO picture longer than 16777216 bytes
CASES

# gdk-pixbuf-thumbnailer, the thumbnailer GNOME runs for every type gdk-pixbuf reads: the
# same pixels, and for a damaged or a hostile file a failure in time and no thumbnail.
timeout 30 gdk-pixbuf-thumbnailer -s 128 "$SRC/examples/vga_showcase.zo" "$WORK/gpt.png" 2>"$WORK/err" \
  || fail "gdk-pixbuf-thumbnailer: $(cat "$WORK/err")"
render_expected "$SRC/examples/vga_showcase.zo" 128x96 "$WORK/expect.png"
d=$(pixels_differ "$WORK/gpt.png" "$WORK/expect.png")
[ "$d" = 0 ] || fail "gdk-pixbuf-thumbnailer: $d pixels differ from rorezivi-cli render"
while read -r file words; do
  rm -f "$WORK/none.png"
  start=$(date +%s)
  timeout 30 gdk-pixbuf-thumbnailer -s 128 "$WORK/$file" "$WORK/none.png" >"$WORK/out" 2>"$WORK/err"
  status=$?
  took=$(($(date +%s) - start))
  [ "$status" != 0 ] && [ "$status" != 124 ] \
    || fail "gdk-pixbuf-thumbnailer $file: exit $status, expected an error"
  contains "$WORK/err" "$words" "gdk-pixbuf-thumbnailer $file"
  [ ! -e "$WORK/none.png" ] || fail "gdk-pixbuf-thumbnailer $file: a thumbnail was made"
  [ "$took" -le 10 ] || fail "gdk-pixbuf-thumbnailer $file: took $took s"
done <<'CASES'
zero-word.zo not a valid ZO picture: the first word of the command at offset 3 is 0
many.zo ZO picture more than 2000000 commands
CASES

# The words the tool's check uses for the same file.
"$CLI" check "$WORK/zero-word.zo" >"$WORK/check.txt" 2>&1
contains "$WORK/check.txt" "the first word of the command at offset 3 is 0" "check's words"

finish
