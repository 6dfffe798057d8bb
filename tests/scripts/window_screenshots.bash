#!/usr/bin/env bash
# Screenshots of the viewer under a private X server, for looking at and for the docs:
#   bash tests/scripts/window_screenshots.bash BUILD_DIR SOURCE_DIR OUT_DIR
BUILD=$1
SRC=$2
OUT=$(mkdir -p "$3" && cd "$3" && pwd)
source "$SRC/tests/scripts/window_lib.bash"

start_x
file="$SRC/examples/vga_showcase.zo"
cd "$SRC/examples"
start_viewer vga_showcase.zo
wait_for '^present 640 480$'
eval "$(xdotool getwindowgeometry --shell "$WID")"
screen_part() {  # screen_part OUT.png: the main window and what lies over it
  xwd -root -silent | "$CONVERT" xwd:- -crop "$((WIDTH + 40))x$((HEIGHT + 40))+$((X - 20))+$((Y - 20))" +repage "$1"
}
shot "$WID" "$OUT/main.png"
press_and_paint Insert; sleep 0.3
shot "$WID" "$OUT/inverse.png"
press_and_paint Insert
xdotool mousemove $((X + 117)) $((Y + 12)) click 1; sleep 0.5
screen_part "$OUT/menu.png"
xdotool mousemove $((X + 140)) $((Y + 57)) click 1; sleep 0.5   # Пропорционально
xdotool windowsize "$WID" 760 $((440 + CLIENT_TOP)); wait_for '^present 760 440$'; sleep 0.3
shot "$WID" "$OUT/proportional.png"
xdotool mousemove $((X + 117)) $((Y + 12)) click 1; sleep 0.5
screen_part "$OUT/menu-greyed.png"
press Escape; sleep 0.3
xdotool windowsize "$WID" 640 $((480 + CLIENT_TOP)); wait_for '^present 640 480$' 2
press F11; sleep 0.5
shot "$WID" "$OUT/preset.png"
xdotool mousemove $((X + 117)) $((Y + 12)) click 1; sleep 0.5
screen_part "$OUT/menu-preset.png"
press Escape; sleep 0.3
xdotool mousemove $((X + 20)) $((Y + 60))
press F2; wait_for '^box information '; sleep 0.3; screen_part "$OUT/info-box.png"; press Return; sleep 0.3
press F7; wait_for '^dialog 402'; sleep 0.3; screen_part "$OUT/pen-width.png"; press Escape; sleep 0.3
press alt+question; sleep 0.3; screen_part "$OUT/help-menu.png"; press Down Return
wait_for '^dialog 401'; sleep 0.3; screen_part "$OUT/about.png"; press Escape; sleep 0.3
press ctrl+o; wait_for '^open_dialog '; sleep 0.3; screen_part "$OUT/open.png"
xdotool type --delay 10 broken.zo; press Return; sleep 0.5
press ctrl+a; xdotool type --delay 10 "$WORK/broken.zo"; printf 'no picture' >"$WORK/broken.zo"; press Return
wait_for '^box stop '; sleep 0.3; screen_part "$OUT/error-box.png"; press Return; sleep 0.3
press F10
viewer_exit
echo "screenshots in $OUT"
