#!/usr/bin/env bash
# Under a window manager on a small screen: the error box for a long name wraps to fit the
# screen, frame and all, and its OK button is on the screen and closes it; the main window's
# frame shows the caption the program sets, and follows it when it changes.
source "$(dirname "$0")/lib.bash"

start_x 640x480
start_wm
screen_w=640
screen_h=480
on_screen() {  # on_screen WHAT LEFT TOP RIGHT BOTTOM
  if [ "$2" -ge 0 ] && [ "$3" -ge 0 ] && [ "$4" -le "$screen_w" ] && [ "$5" -le "$screen_h" ]; then
    ok "$1 is on the screen ($2,$3)-($4,$5)"
  else
    fail "$1 leaves the screen: ($2,$3)-($4,$5) on ${screen_w}x$screen_h"
  fi
}

# A name of 100 characters that cannot be read: its error box at start.
name="$(printf 'long-picture-name-%.0s' 1 2 3 4 5)0123456.zo"
[ ${#name} -eq 100 ] || die "the name has ${#name} characters"
launch_viewer "$WORK/$name"
wait_for '^box_window '
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
sleep 0.3
window_geometry "$id"
frame_extents "$id"
[ "$FRAME_TOP" -gt 0 ] && ok "the box has a title bar ($FRAME_TOP pixels)" || fail "the box has no frame"
on_screen "the error box with its frame" $((X - FRAME_LEFT)) $((Y - FRAME_TOP)) \
  $((X + WIDTH + FRAME_RIGHT)) $((Y + HEIGHT + FRAME_BOTTOM))
read -r _ _ _ _ ok_x ok_y ok_w ok_h <<<"$(last_line 'box_window ')"
on_screen "its OK button" $((X + ok_x)) $((Y + ok_y)) $((X + ok_x + ok_w)) $((Y + ok_y + ok_h))
xdotool mousemove $((X + ok_x + ok_w / 2)) $((Y + ok_y + ok_h / 2)) click 1
wait_for '^box_closed$'
ok "a click on OK closes the box"

# The main window: framed, its caption the program's, on the screen.
attach_window
wait_for '^present 320 240$'
frame_extents "$WID"
[ "$FRAME_TOP" -gt 0 ] && ok "the main window has a title bar" || fail "the main window has no frame"
on_screen "the main window with its frame" $((X - FRAME_LEFT)) $((Y - FRAME_TOP)) \
  $((X + WIDTH + FRAME_RIGHT)) $((Y + HEIGHT + FRAME_BOTTOM))
title_shot() {  # title_shot OUT.png: the title bar above the window
  xwd -root -silent | "$CONVERT" xwd:- -crop "${WIDTH}x$FRAME_TOP+$X+$((Y - FRAME_TOP))" +repage "$1"
}
wm_name() { xprop -id "$WID" -notype _NET_WM_NAME | sed -n 's/^_NET_WM_NAME = "\(.*\)"$/\1/p'; }
[ "$(wm_name)" = "RoRezivi" ] && ok "the frame's name is the caption RoRezivi" || fail "_NET_WM_NAME '$(wm_name)'"
title_shot "$WORK/title-1.png"

# The window's icon for the title bar and task bars: the program's icon, the grey around its
# drawing transparent (its bottom-left corner), the drawing opaque (the screen's middle).
icon=$(xprop -id "$WID" -notype 32c _NET_WM_ICON | sed -n 's/^_NET_WM_ICON = //p' | tr -d ' ')
IFS=, read -r -a argb <<<"$icon"
if [ "${#argb[@]}" -lt 2 ] || [ "$((${argb[0]} * ${argb[1]} + 2))" -gt "${#argb[@]}" ]; then
  fail "the window has no icon: '${icon:0:80}'"
else
  iw=${argb[0]} ih=${argb[1]}
  corner=$((${argb[2 + (ih - 1) * iw]} >> 24)) middle=$((${argb[2 + ih / 2 * iw + iw / 2]} >> 24))
  [ "$corner" = 0 ] && [ "$middle" = 255 ] && ok "the window's ${iw}x$ih icon stands clear of its grey" \
    || fail "window icon: corner alpha $corner, middle alpha $middle (want 0 and 255)"
fi

# A picture opened: the caption names it, and the title bar shows something else.
press ctrl+o
wait_for '^open_dialog '
id=$(window_named 'Открыть') || die "no open dialog"
window_geometry "$id"
frame_extents "$id"
on_screen "the open dialog with its frame" $((X - FRAME_LEFT)) $((Y - FRAME_TOP)) \
  $((X + WIDTH + FRAME_RIGHT)) $((Y + HEIGHT + FRAME_BOTTOM))
xdotool windowfocus "$id"
xdotool type --delay 10 "$SRC/examples/ega_palette.zo"
press Return
wait_for '^caption RoRezivi - ega_palette\.zo$'
window_geometry "$WID"
frame_extents "$WID"
name=""
for i in $(seq 50); do
  name=$(wm_name)
  [ "$name" = "RoRezivi - ega_palette.zo" ] && break
  sleep 0.1
done
[ "$name" = "RoRezivi - ega_palette.zo" ] && ok "the frame's name follows the caption" || fail "_NET_WM_NAME '$name'"
sleep 0.3
title_shot "$WORK/title-2.png"
d=$(differing "$WORK/title-1.png" "$WORK/title-2.png")
[ "$d" != "0" ] && ok "the title bar shows the new caption ($d pixels changed)" \
  || fail "the title bar did not change with the caption"

press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer with status 0" || fail "F10: exit status $EXIT_STATUS"
finish
