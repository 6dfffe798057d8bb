#!/usr/bin/env bash
# pcmanfm, LXDE's file manager, showing a folder of pictures under a private X server: it
# makes its thumbnails of image types with gdk-pixbuf alone, so with our loader in the cache
# every picture's thumbnail is on the screen, pixel for pixel the tool's render at 640 x 480
# as gdk-pixbuf scales it to 128 pixels. Damaged and hostile files beside them leave the
# file manager running and answering.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built (libgdk-pixbuf-2.0-dev missing)"; exit 0; }
skip_without "pcmanfm" pcmanfm
skip_without "python3-gi with gir1.2-gdkpixbuf-2.0" /usr/lib/python3/dist-packages/gi
skip_without "dbus-daemon" dbus-run-session
make_zo_data
make_pixbuf_cache
export XDG_DATA_HOME="$ZO_DATA" GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
# Thumbnails on, at 128 pixels, in the thumbnail view; no limit of file size that our
# pictures could reach.
mkdir -p "$XDG_CONFIG_HOME/libfm" "$XDG_CONFIG_HOME/pcmanfm/default"
cat >"$XDG_CONFIG_HOME/libfm/libfm.conf" <<'CONF'
[config]
show_thumbnail=1
thumbnail_local=1
thumbnail_max=65536

[ui]
thumbnail_size=128
CONF
cat >"$XDG_CONFIG_HOME/pcmanfm/default/pcmanfm.conf" <<'CONF'
[ui]
win_width=1100
win_height=700
view_mode=thumbnail
sort=name;ascending;
CONF
samples="cga_star ega_roses vga_charset vga_showcase"
pictures="$WORK/pictures"
mkdir -p "$pictures"
for s in $samples; do cp "$SRC/examples/$s.zo" "$pictures/"; done
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$pictures/damaged.zo"
make_lines_picture "$pictures/many.zo" 2000002

# What each thumbnail should be: the tool's render at the loader's natural size, scaled as
# the file manager scales it (bilinear, keeping the shape, to 128 pixels across).
for s in $samples; do render_expected "$pictures/$s.zo" 640x480 "$WORK/$s-640.png"; done

start_x 1280x1024
start_wm
# pcmanfm talks to a session bus; it gets one of its own.
BUS_PID=""
PCMANFM_PID=""
trap 'kill $PCMANFM_PID $BUS_PID 2>/dev/null; cleanup' EXIT
bus=$(timeout 10 dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1 2>/dev/null) \
  || die "could not start a session bus"
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
BUS_PID=$(sed -n 2p <<<"$bus")
pcmanfm "$pictures" >"$WORK/pcmanfm.log" 2>&1 &
PCMANFM_PID=$!

# find_thumbnails: looks for every expected thumbnail on the screen, exactly; prints
# "found NAME X Y" or "missing NAME".
cat >"$WORK/find.py" <<'PY'
import sys
import gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
def rgb_rows(p):
    if p.get_has_alpha():
        p = p.composite_color_simple(p.get_width(), p.get_height(), GdkPixbuf.InterpType.NEAREST, 255, 1, 0, 0)
    data, stride, w = p.get_pixels(), p.get_rowstride(), p.get_width()
    return [data[y * stride : y * stride + w * 3] for y in range(p.get_height())]
screen = rgb_rows(GdkPixbuf.Pixbuf.new_from_file(sys.argv[1]))
for name in sys.argv[2:]:
    src = GdkPixbuf.Pixbuf.new_from_file(name + "-640.png")
    want = rgb_rows(src.scale_simple(128, 96, GdkPixbuf.InterpType.BILINEAR))
    at = None
    for y in range(len(screen) - len(want) + 1):
        x = screen[y].find(want[0])
        while x >= 0 and at is None:
            if x % 3 == 0 and all(screen[y + i][x : x + len(want[i])] == want[i] for i in range(len(want))):
                at = (x // 3, y)
            x = screen[y].find(want[0], x + 1)
        if at:
            break
    print("found %s %d %d" % (name.rsplit("/", 1)[1], at[0], at[1]) if at else "missing " + name.rsplit("/", 1)[1])
PY
names=""
for s in $samples; do names="$names $WORK/$s"; done
found=0
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ]; do
  sleep 0.5
  kill -0 "$PCMANFM_PID" 2>/dev/null || die "pcmanfm ended: $(tail -5 "$WORK/pcmanfm.log")"
  xwd -root -silent | "$CONVERT" xwd:- "$WORK/screen.png" 2>/dev/null || continue
  # shellcheck disable=SC2086
  timeout 10 /usr/bin/python3 "$WORK/find.py" "$WORK/screen.png" $names >"$WORK/found" 2>"$WORK/find.err"
  found=$(grep -c '^found' "$WORK/found")
  [ "$found" = 4 ] && break
done
[ "$found" = 4 ] || fail "thumbnails on the screen: $(tr '\n' ' ' <"$WORK/found") $(head -c 200 "$WORK/find.err")"

# After the damaged and hostile files the file manager still runs and answers: its window
# takes a new size.
wid=$(timeout 5 xdotool search --sync --onlyvisible --name '^pictures$' 2>/dev/null | head -1)
[ -n "$wid" ] || fail "no pcmanfm window named after the folder"
if [ -n "$wid" ]; then
  timeout 5 xdotool windowsize "$wid" 1000 650 || fail "pcmanfm's window did not take a new size"
  sleep 0.5
  kill -0 "$PCMANFM_PID" 2>/dev/null || fail "pcmanfm ended after the damaged files"
  xwininfo -id "$wid" 2>/dev/null | grep -q 'Width: 1000' || fail "pcmanfm did not answer: $(xwininfo -id "$wid" | grep -E 'Width|Height' | tr '\n' ' ')"
fi
grep -E 'CRITICAL|segfault' "$WORK/pcmanfm.log" && fail "pcmanfm complained: $(grep -E 'CRITICAL' "$WORK/pcmanfm.log" | head -3)"
kill "$PCMANFM_PID" 2>/dev/null
finish
