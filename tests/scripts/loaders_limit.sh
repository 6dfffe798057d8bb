#!/usr/bin/env bash
# The largest picture the loaders take, of the slowest kind (every command a line corner to
# corner, at the loaders' one line width): exactly the command limit. Each client shows it
# with the tool's render's pixels, so none ran into the paint deadline (a loader refuses a
# paint past it): gdk-pixbuf at the largest side, 2048 x 1536, Geeqie, feh and nsxiv at
# their natural 640 x 480. The times are printed; on a loaded machine they are given slack,
# but a refusal fails.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
source "$(dirname "$0")/viewers.bash"
skip_if_sanitized
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built (libgdk-pixbuf-2.0-dev missing)"; exit 0; }
[ -f "$BUILD/loaders/imlib2/zo.so" ] || { echo "SKIP: no imlib2 loader built (libimlib2-dev missing)"; exit 0; }
skip_without "python3-gi with gir1.2-gdkpixbuf-2.0" /usr/lib/python3/dist-packages/gi \
  /usr/lib/x86_64-linux-gnu/girepository-1.0/GdkPixbuf-2.0.typelib
skip_without "geeqie" geeqie
skip_without "feh" feh
skip_without "nsxiv" nsxiv
make_zo_data
make_pixbuf_cache
private_home
make_imlib2_loaders
export XDG_DATA_HOME="$ZO_DATA" GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache" IMLIB2_LOADER_PATH="$IMLIB2_LOADERS"

picture="$WORK/limit.zo"
make_lines_picture "$picture" 500000
expect 0 "the tool's check of the picture at the limit" "$CLI" check "$picture"
render_expected "$picture" 640x480 "$WORK/expect-640.png"
render_expected "$picture" 2048x1536 "$WORK/expect-2048.png"

ms_since() { echo $((($(date +%s%N) - $1) / 1000000)); }
# Whatever the machine's load, a client that needs more than this has a fault of its own.
SLACK_MS=20000

# gdk-pixbuf, asked for the largest side: the time of the load alone.
timeout 60 /usr/bin/python3 - "$picture" "$WORK/pixbuf.png" >"$WORK/out" 2>"$WORK/err" <<'PY'
import sys, time, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf, GLib
start = time.monotonic()
try:
    p = GdkPixbuf.Pixbuf.new_from_file_at_size(sys.argv[1], 2048, 2048)
except GLib.Error as e:
    print(e.message, file=sys.stderr)
    sys.exit(1)
took = int((time.monotonic() - start) * 1000)
p.savev(sys.argv[2], "png", [], [])
print("%dx%d %d" % (p.get_width(), p.get_height(), took))
PY
read -r size took <"$WORK/out"
if [ "${size:-}" != 2048x1536 ]; then
  fail "gdk-pixbuf at 2048: ${size:-refused}: $(head -c 300 "$WORK/err")"
else
  d=$(pixels_differ "$WORK/pixbuf.png" "$WORK/expect-2048.png")
  if [ "$d" != 0 ]; then fail "gdk-pixbuf at 2048: $d pixels differ from the render"
  elif [ "$took" -gt "$SLACK_MS" ]; then fail "gdk-pixbuf at 2048: $took ms"
  else ok "gdk-pixbuf loads the picture at the limit at 2048 x 1536 in $took ms"; fi
fi

start_x 1024x768
x_resources "Nsxiv.window.background: $BORDER"
geeqie_settings

# client WHAT NAME COMMAND...: starts the client, waits for its window (instance NAME) to
# show the render, and says how long that took from the start.
client() {
  local what=$1 name=$2 start wid
  shift 2
  start=$(date +%s%N)
  "$@" >"$WORK/$name.log" 2>&1 &
  local pid=$!
  if ! wid=$(window_of "^$name\$"); then
    fail "$what showed no window: $(head -c 300 "$WORK/$name.log")"
  elif shows_render "$what" "$wid" "$WORK/expect-640.png" $((SLACK_MS / 1000)); then
    ok "$what shows the picture at the limit $(ms_since "$start") ms after its start"
  fi
  grep -F "zo loader" "$WORK/$name.log" && fail "$what: the loader refused"
  kill "$pid" 2>/dev/null
}
client Geeqie geeqie geeqie -n -t --geometry=760x580+0+0 "$picture"
timeout 20 geeqie -r --quit >/dev/null 2>&1
client nsxiv rz-nsxiv nsxiv -b -N rz-nsxiv -z 100 -g 720x560+0+0 "$picture"
# feh paints no border of a colour of ours: its window is the image's size.
start=$(date +%s%N)
feh -x -g 640x480+0+0 --title "limit in feh" "$picture" >"$WORK/feh.log" 2>&1 &
FEH_PID=$!
if ! wid=$(window_named "limit in feh"); then
  fail "feh showed no window: $(head -c 300 "$WORK/feh.log")"
else
  d=-
  for i in $(seq $((SLACK_MS / 200))); do
    shot "$wid" "$WORK/feh.png"
    d=$(pixels_differ "$WORK/feh.png" "$WORK/expect-640.png")
    [ "$d" = 0 ] && break
    sleep 0.2
  done
  if [ "$d" = 0 ]; then ok "feh shows the picture at the limit $(ms_since "$start") ms after its start"
  else fail "feh: $d pixels differ from the render: $(head -c 300 "$WORK/feh.log")"; fi
fi
kill "$FEH_PID" 2>/dev/null
kill "$RESOURCE_HOLDER" 2>/dev/null
finish
