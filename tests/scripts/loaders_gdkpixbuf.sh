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

# A client of GdkPixbufLoader as image viewers are: it fills its buffer on area-prepared
# (as a viewer clears or takes it then) and shows what area-updated gives. The loader judges
# the file before it announces a size, makes the pixbuf before it paints, and paints into
# the buffer the client was handed: the events in that order, the pixels the render's. A
# damaged file announces no size at all.
# loader_client PICTURE OUT.png [WIDTH]: prints the events, saves the image.
cat >"$WORK/loader_client.py" <<'PY'
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib
name, out = sys.argv[1], sys.argv[2]
events = []
loader = GdkPixbuf.PixbufLoader()
def size_prepared(l, w, h):
    events.append("size %dx%d" % (w, h))
    if len(sys.argv) > 3:
        l.set_size(int(sys.argv[3]), int(sys.argv[3]) * 3 // 4)
def area_prepared(l):
    events.append("prepared")
    l.get_pixbuf().fill(0xFF00FFFF)
loader.connect("size-prepared", size_prepared)
loader.connect("area-prepared", area_prepared)
loader.connect("area-updated", lambda l, x, y, w, h: events.append("updated %dx%d" % (w, h)))
try:
    with open(name, "rb") as f:
        loader.write(f.read())
    loader.close()
except GLib.Error as e:
    print(" / ".join(events) or "-")
    print(e.message, file=sys.stderr)
    sys.exit(1)
loader.get_pixbuf().savev(out, "png", [], [])
print(" / ".join(events))
PY
while read -r sample width events; do
  out="$WORK/client-$sample.png"
  if [ "$width" = natural ]; then
    expect 0 "loader client $sample" /usr/bin/python3 "$WORK/loader_client.py" "$SRC/examples/$sample.zo" "$out"
  else
    expect 0 "loader client $sample" /usr/bin/python3 "$WORK/loader_client.py" "$SRC/examples/$sample.zo" "$out" "$width"
  fi
  [ "$(cat "$WORK/out")" = "$events" ] || fail "loader client $sample: events '$(cat "$WORK/out")', expected '$events'"
  render_expected "$SRC/examples/$sample.zo" "${events##* }" "$WORK/expect.png"
  d=$(pixels_differ "$out" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "loader client $sample: $d pixels differ from rorezivi-cli render"
done <<'CASES'
vga_showcase natural size 640x480 / prepared / updated 640x480
ega_roses 200 size 640x480 / prepared / updated 200x150
CASES
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$WORK/damaged.zo"
expect 1 "loader client, damaged file" /usr/bin/python3 "$WORK/loader_client.py" "$WORK/damaged.zo" "$WORK/none.png"
[ "$(cat "$WORK/out")" = "-" ] || fail "loader client, damaged file: events '$(cat "$WORK/out")' before the error"
contains "$WORK/err" "not a valid ZO picture: the first word of the command at offset 3 is 0" "loader client, damaged file"

# The smallest requests: every size of at least 1 x 1 gives an image, at most that size,
# and no critical warning in the host (G_DEBUG makes one fatal). A request that does not
# keep the shape gets the size asked for: gdk-pixbuf scales the loader's image to it.
while read -r width height shape want; do
  expect 0 "at $width x $height" env G_DEBUG=fatal-criticals /usr/bin/python3 -c '
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
p = GdkPixbuf.Pixbuf.new_from_file_at_scale(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4] == "keep")
print("%dx%d" % (p.get_width(), p.get_height()))' "$SRC/examples/vga_showcase.zo" "$width" "$height" "$shape"
  [ "$(cat "$WORK/out")" = "$want" ] || fail "at $width x $height ($shape): '$(cat "$WORK/out")', expected $want"
done <<'CASES'
1 1 keep 1x1
1 2048 free 1x2048
2048 1 free 2048x1
1 2048 keep 1x1
3 3 keep 3x2
4 3 free 4x3
CASES

# Damaged and hostile files: an error in the check's words or naming the limit, in time.
make_refused_pictures "$WORK"
printf '\xdf\x01\x00' >"$WORK/bare.zo"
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
many.zo ZO picture more than 500000 commands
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
many.zo ZO picture more than 500000 commands
CASES

# The words the tool's check uses for the same file.
"$CLI" check "$WORK/zero-word.zo" >"$WORK/check.txt" 2>&1
contains "$WORK/check.txt" "the first word of the command at offset 3 is 0" "check's words"

finish
