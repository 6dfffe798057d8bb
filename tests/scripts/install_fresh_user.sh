#!/usr/bin/env bash
# A new user's desktop over one per-user install: in an empty home with no XDG folders set,
# cmake --install --prefix ~/.local, then only the environment the install prints, on a
# private X server and session bus as a session has them. Tumbler, started by the bus as
# Thunar gets it, is asked for the thumbnails of the pictures with the file types GLib
# gives them (as Thunar asks): each appears in ~/.cache/thumbnails/normal with the pixels of
# `rorezivi-cli thumbnail -s 128`, and a damaged picture gets an Error and no thumbnail; Thunar
# opened on another folder gets those of its pictures the same way. eog shows a picture: its
# window holds the tool's render of it, pixel for pixel.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
TUMBLERD=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/tumbler-1/tumblerd
skip_without "tumbler" "$TUMBLERD"
skip_without "dbus-daemon" dbus-run-session
skip_without "python3-gi" /usr/lib/python3/dist-packages/gi
skip_without "eog" eog
skip_without "thunar" thunar
skip_without "python3-pil" /usr/lib/python3/dist-packages/PIL
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built"; exit 0; }

export HOME="$WORK/home"
unset XDG_DATA_HOME XDG_DATA_DIRS XDG_CONFIG_HOME XDG_CACHE_HOME XDG_RUNTIME_DIR \
  GDK_PIXBUF_MODULE_FILE QT_PLUGIN_PATH IMLIB2_LOADER_PATH MAGIC MAGICK_CODER_MODULE_PATH \
  MAGICK_CONFIGURE_PATH DBUS_SESSION_BUS_ADDRESS
mkdir -p "$HOME"
cmake --install "$BUILD" --prefix "$HOME/.local" >"$WORK/install.log" 2>&1 \
  || die "cmake --install --prefix ~/.local: $(tail -3 "$WORK/install.log")"
grep '^export ' "$WORK/install.log" >"$WORK/env.sh"
# shellcheck disable=SC1091
source "$WORK/env.sh"

pictures="$HOME/Pictures"
mkdir -p "$pictures"
cp "$SRC/examples/vga_showcase.zo" "$SRC/examples/cga_star.zo" "$SRC/examples/ega_roses.zo" "$pictures/"
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$pictures/zero-word.zo"


# In the session: the thumbnails through the bus's own tumbler, then eog on one picture (its
# window captured once it has painted), then Thunar.
cat >"$WORK/session.sh" <<'SH'
timeout 30 /usr/bin/python3 "$SRC/tests/scripts/tumbler_queue.py" "$pictures"/*.zo >"$WORK/signals" 2>"$WORK/queue.err"
echo "queue $?" >"$WORK/session.status"
eog --new-instance "$pictures/vga_showcase.zo" >"$WORK/eog.log" 2>&1 &
eog=$!
wid=$(timeout 20 xdotool search --sync --onlyvisible --name '^vga_showcase\.zo' 2>/dev/null | head -1)
if [ -n "$wid" ]; then
  # eog paints the picture after mapping its window: a few tries for it to be there.
  for i in $(seq 10); do
    sleep 1
    xwd -id "$wid" -silent | "$CONVERT" xwd:- "$WORK/eog.png"
    /usr/bin/python3 "$WORK/find.py" "$WORK/eog.png" "$WORK/expect-eog.png" >"$WORK/eog.found" && break
  done
fi
kill "$eog" 2>/dev/null
wait "$eog" 2>/dev/null
# Thunar on a folder of other pictures: it asks tumbler for their thumbnails itself; it
# ends once they are all in place (at most 20 s).
thunar "$folder" >"$WORK/thunar.log" 2>&1 &
thunar=$!
for i in $(seq 100); do
  [ "$(ls "$HOME/.cache/thumbnails/normal" 2>/dev/null | grep -cxF -f "$WORK/thunar.want")" = 2 ] && break
  sleep 0.2
done
kill "$thunar" 2>/dev/null
wait "$thunar" 2>/dev/null
SH

# find.py SHOT PICTURE: prints "at X Y" where PICTURE lies in SHOT pixel for pixel, else
# fails: a row of the picture with many colour changes is looked for in every row of SHOT,
# and each place it is found is compared whole.
cat >"$WORK/find.py" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("RGB")
pic = Image.open(sys.argv[2]).convert("RGB")
sw, sh = shot.size
pw, ph = pic.size
srows = [shot.crop((0, y, sw, y + 1)).tobytes() for y in range(sh)]
prows = [pic.crop((0, y, pw, y + 1)).tobytes() for y in range(ph)]
def changes(row):
    return sum(row[i:i + 3] != row[i + 3:i + 6] for i in range(0, len(row) - 3, 3))
key = max(range(ph), key=lambda y: changes(prows[y]))
for y in range(key, sh - (ph - key) + 1):
    at = srows[y].find(prows[key])
    while at >= 0:
        if at % 3 == 0:
            x, top = at // 3, y - key
            if all(srows[top + r][3 * x:3 * (x + pw)] == prows[r] for r in range(ph)):
                print("at", x, top)
                sys.exit(0)
        at = srows[y].find(prows[key], at + 1)
sys.exit(1)
PY

# The freedesktop thumbnail of FILE: named by the MD5 of its URI.
uri() { /usr/bin/python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$1"; }
thumb_of() { echo "$HOME/.cache/thumbnails/normal/$(printf '%s' "$(uri "$1")" | md5sum | cut -d' ' -f1).png"; }
render_expected "$pictures/vga_showcase.zo" 640x480 "$WORK/expect-eog.png"
folder="$HOME/Drawings"
mkdir -p "$folder"
cp "$SRC/examples/cga_frames.zo" "$SRC/examples/ega_palette.zo" "$folder/"
for f in "$folder"/*.zo; do basename "$(thumb_of "$f")"; done >"$WORK/thunar.want"
start_x 1280x1024
start_wm
export WORK pictures folder CONVERT SRC
start=$(date +%s)
timeout 90 dbus-run-session -- bash "$WORK/session.sh" >"$WORK/bus.out" 2>"$WORK/bus.log"
took=$(($(date +%s) - start))
[ "$(cat "$WORK/session.status" 2>/dev/null)" = "queue 0" ] \
  || fail "tumbler's request did not finish: $(cat "$WORK/queue.err" "$WORK/signals" | head -c 300)"
grep -qx "types image/x-zo image/x-zo image/x-zo image/x-zo" "$WORK/signals" \
  || fail "GLib's file types: $(grep '^types' "$WORK/signals")"

for f in vga_showcase cga_star ega_roses; do
  grep -qx "ready $(uri "$pictures/$f.zo")" "$WORK/signals" || fail "no Ready for $f: $(tr '\n' ' ' <"$WORK/signals")"
  png=$(thumb_of "$pictures/$f.zo")
  [ -f "$png" ] || { fail "no thumbnail of $f at $png"; continue; }
  "$CLI" thumbnail -s 128 "$pictures/$f.zo" "$WORK/expect.png" || die "rorezivi-cli thumbnail $f"
  d=$(pixels_differ "$png" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "thumbnail of $f: $d pixels differ from rorezivi-cli thumbnail -s 128"
done
grep -qx "error $(uri "$pictures/zero-word.zo")" "$WORK/signals" || fail "no Error for the damaged picture"
[ ! -e "$(thumb_of "$pictures/zero-word.zo")" ] || fail "a thumbnail of the damaged picture"

for f in "$folder"/*.zo; do
  png=$(thumb_of "$f")
  [ -f "$png" ] || { fail "Thunar: no thumbnail of $(basename "$f") at $png"; continue; }
  "$CLI" thumbnail -s 128 "$f" "$WORK/expect.png" || die "rorezivi-cli thumbnail $f"
  d=$(pixels_differ "$png" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "Thunar: thumbnail of $(basename "$f"): $d pixels differ from rorezivi-cli thumbnail -s 128"
done

if [ -s "$WORK/eog.found" ]; then
  ok "eog shows the render $(cat "$WORK/eog.found") in its window"
else
  [ -f "$WORK/eog.png" ] && cp "$WORK/eog.png" "$WORK/eog-failed.png"
  fail "eog's window does not hold the render of vga_showcase.zo: $(head -c 300 "$WORK/eog.log")"
fi
ok "the session took $took s"
finish
