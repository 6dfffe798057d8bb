#!/usr/bin/env bash
# Screenshots of the viewer under a private X server with a window manager, for looking at
# and for the docs:
#   bash tests/scripts/window_screenshots.bash BUILD_DIR SOURCE_DIR OUT_DIR [SCREEN]
# SCREEN is the screen size, 1280x1024 unless given (say 640x480 or 1920x1080). With
# RZ_DOCS=1 the pictures the README shows are copied into docs/ as well.
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
SCREEN=${4:-1280x1024}
source "$(dirname "$0")/lib.bash"

start_x "$SCREEN"
start_wm
SCREEN_W=${SCREEN%x*}
# The samples are shown from a folder of their own, so the open dialog shows a plain path
# rather than wherever the source tree happens to be.
SHOTS=/tmp/rorezivi-examples
rm -rf "$SHOTS"; mkdir -p "$SHOTS"; cp "$SRC"/examples/*.zo "$SHOTS"/
cd "$SHOTS"
start_viewer vga_showcase.zo
wait_for '^present '
sleep 0.5
window_geometry "$WID"
frame_extents "$WID"
client_w=$(last_line 'present ' | cut -d' ' -f2)
client_h=$(last_line 'present ' | cut -d' ' -f3)
# The main window in its frame and what lies over it; on a small screen the whole screen.
screen_part() {  # screen_part OUT.png
  if [ "$SCREEN_W" -le 800 ]; then
    xwd -root -silent | "$CONVERT" xwd:- "$1"
    return
  fi
  xwd -root -silent | "$CONVERT" xwd:- -crop \
    "$((WIDTH + FRAME_LEFT + FRAME_RIGHT))x$((HEIGHT + FRAME_TOP + FRAME_BOTTOM))+$((X - FRAME_LEFT))+$((Y - FRAME_TOP))" \
    +repage "$1"
}
menu() {  # menu X: clicks the menu bar at X pixels from the window's left edge
  xdotool mousemove $((X + $1)) $((Y + 12)) click 1
  sleep 0.5
}
screen_part "$OUT/main.png"
press_and_paint Insert; sleep 0.3
screen_part "$OUT/inverse.png"
press_and_paint Insert
menu 20; screen_part "$OUT/menu-file.png"; press Escape; sleep 0.3
menu 117; screen_part "$OUT/menu.png"
xdotool mousemove $((X + 140)) $((Y + 57)) click 1; sleep 0.5   # Пропорционально
wait_for '^present ' 4
sleep 0.3
screen_part "$OUT/proportional.png"
# Wider than 4:3 at a height where the raster font does not fit: its item is greyed. On a
# small screen a size that stays on it.
wide_w=760 wide_h=440
[ "$SCREEN_W" -le 800 ] && wide_w=560 wide_h=300
xdotool windowsize "$WID" $wide_w $((wide_h + CLIENT_TOP)); wait_for "^present $wide_w $wide_h\$"; sleep 0.3
window_geometry "$WID"
menu 117; screen_part "$OUT/menu-greyed.png"; press Escape; sleep 0.3
xdotool windowsize "$WID" "$client_w" $((client_h + CLIENT_TOP))
wait_for "^present $client_w $client_h\$" 2; sleep 0.3
window_geometry "$WID"
press F11; sleep 0.5
screen_part "$OUT/preset.png"
menu 117; screen_part "$OUT/menu-preset.png"; press Escape; sleep 0.3
xdotool mousemove $((X + 20)) $((Y + 60))
press F2; wait_for '^box information '; sleep 0.3; screen_part "$OUT/info-box.png"; press Return; sleep 0.3
press F7; wait_for '^dialog 402'; sleep 0.3; screen_part "$OUT/pen-width.png"
xdotool type --delay 30 x; sleep 0.3; screen_part "$OUT/pen-width-letters.png"; press Escape; sleep 0.3
press alt+question; sleep 0.3; screen_part "$OUT/help-menu.png"; press Down Return
wait_for '^dialog 401'; sleep 0.3; screen_part "$OUT/about.png"; press Escape; sleep 0.3
press ctrl+o; wait_for '^open_dialog '; sleep 0.3; screen_part "$OUT/open.png"
press Tab Tab; sleep 0.2; press BackSpace; sleep 0.3; screen_part "$OUT/open-up.png"
press Escape; sleep 0.3
printf 'no picture' >"$WORK/broken.zo"
press ctrl+o; wait_for '^open_dialog ' 2; sleep 0.3
xdotool type --delay 10 missing.zo; press Return; sleep 0.5; screen_part "$OUT/open-not-found.png"
press ctrl+a; xdotool type --delay 10 "$WORK/broken.zo"; press Return
wait_for '^box stop '; sleep 0.3; screen_part "$OUT/error-box.png"; press Return; sleep 0.3
press F2; wait_for '^box information ' 2; sleep 0.3; screen_part "$OUT/info-box-empty.png"; press Return; sleep 0.3
press F10
viewer_exit

# A name far longer than a line: the error box at start.
long="$WORK/$(printf 'a-picture-with-a-very-long-name-%.0s' 1 2 3).zo"
launch_viewer "$long"
wait_for '^box stop '
sleep 0.5
xwd -root -silent | "$CONVERT" xwd:- "$OUT/long-name-box.png"
press Return
wait_for '^box_closed$'
press F10
viewer_exit
# Under an English locale: the information box over the picture, in English.
LANG=en_US.UTF-8 launch_viewer vga_showcase.zo
attach_window
wait_for '^present '
sleep 0.5
window_geometry "$WID"
xdotool mousemove $((X + 20)) $((Y + 60))
press F2; wait_for '^box information '; sleep 0.3; screen_part "$OUT/english-info-box.png"; press Return; sleep 0.3
press F10
viewer_exit
if [ -n "${RZ_DOCS:-}" ]; then
  cp "$OUT/main.png" "$SRC/docs/viewer.png"
  cp "$OUT/menu-preset.png" "$SRC/docs/viewer-menu.png"
  cp "$OUT/pen-width.png" "$SRC/docs/viewer-pen-width.png"
  cp "$OUT/open.png" "$SRC/docs/viewer-open.png"
  cp "$OUT/info-box.png" "$SRC/docs/viewer-info.png"
  cp "$OUT/english-info-box.png" "$SRC/docs/viewer-english.png"
  echo "README pictures copied into $SRC/docs"
fi
echo "screenshots in $OUT"
