#!/usr/bin/env bash
# Screenshots of other programs showing ZO pictures through our loader, for the docs: pcmanfm
# with a folder of the samples and their thumbnails, and eog showing one sample.
#   bash tests/scripts/desktop_screenshots.bash BUILD_DIR SOURCE_DIR OUT_DIR
# Writes OUT_DIR/pcmanfm-thumbnails.png and OUT_DIR/eog.png.
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
[ -f "$PIXBUF_LOADER" ] || die "no gdk-pixbuf loader built"
require_tools pcmanfm eog dbus-daemon
make_zo_data
make_pixbuf_cache
export XDG_DATA_HOME="$ZO_DATA" GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache"
export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/.config" XDG_CACHE_HOME="$WORK/home/.cache"
mkdir -p "$XDG_CONFIG_HOME/libfm" "$XDG_CONFIG_HOME/pcmanfm/default"
printf '[config]\nshow_thumbnail=1\nthumbnail_local=1\nthumbnail_max=65536\n\n[ui]\nthumbnail_size=128\n' \
  >"$XDG_CONFIG_HOME/libfm/libfm.conf"
printf '[ui]\nwin_width=900\nwin_height=460\nview_mode=thumbnail\nside_pane_mode=places\nsort=name;ascending;\n' \
  >"$XDG_CONFIG_HOME/pcmanfm/default/pcmanfm.conf"
# The samples from a folder of their own, so the window shows a plain path.
SHOTS=/tmp/rorezivi-examples
rm -rf "$SHOTS"; mkdir -p "$SHOTS"; cp "$SRC"/examples/*.zo "$SHOTS"/

start_x 1280x1024
start_wm
BUS_PID="" APP_PID=""
trap 'kill $APP_PID $BUS_PID 2>/dev/null; cleanup' EXIT
bus=$(timeout 10 dbus-daemon --session --fork --nopidfile --print-address=1 --print-pid=1) || die "no session bus"
DBUS_SESSION_BUS_ADDRESS=$(sed -n 1p <<<"$bus")
export DBUS_SESSION_BUS_ADDRESS
BUS_PID=$(sed -n 2p <<<"$bus")

# window_shot NAME OUT.png: waits for a window of that name, lets it paint, and takes it in
# its frame.
window_shot() {
  local wid
  wid=$(timeout 15 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -1)
  [ -n "$wid" ] || die "no window named '$1'"
  sleep 4
  window_geometry "$wid"
  frame_extents "$wid"
  xwd -root -silent | "$CONVERT" xwd:- -crop \
    "$((WIDTH + FRAME_LEFT + FRAME_RIGHT))x$((HEIGHT + FRAME_TOP + FRAME_BOTTOM))+$((X - FRAME_LEFT))+$((Y - FRAME_TOP))" \
    +repage "$2"
}

pcmanfm "$SHOTS" >"$WORK/pcmanfm.log" 2>&1 &
APP_PID=$!
window_shot '^rorezivi-examples$' "$OUT/pcmanfm-thumbnails.png"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null

eog --new-instance "$SHOTS/vga_showcase.zo" >"$WORK/eog.log" 2>&1 &
APP_PID=$!
window_shot 'vga_showcase.zo' "$OUT/eog.png"
kill "$APP_PID"; wait "$APP_PID" 2>/dev/null
APP_PID=""
rm -rf "$SHOTS"
finish
