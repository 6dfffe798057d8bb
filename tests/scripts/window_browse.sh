#!/usr/bin/env bash
# Going through a folder and looking closer, in a real window: Page Down and Page Up (Space,
# BackSpace, Home, End) open the folder's pictures in the order a person expects, invalid ones
# with the open dialog's message, and only beep at either end; Ctrl+wheel, Ctrl++, Ctrl+-,
# the arrow keys and dragging zoom and pan, each zoomed frame a part of the rendering at the
# zoomed size, and Ctrl+0 gives back the normal view pixel for pixel; a picture rewritten by
# rorezivi-cli build shows the new picture, an invalid rewrite gives one message, a removal
# nothing. The time from a key to its new frame is reported (not judged).
source "$(dirname "$0")/lib.bash"

start_x 2560x1600

pics="$WORK/pics"
mkdir -p "$pics/e.zo"  # a folder whose name ends in .zo is no picture
cp "$SRC/examples/cga_star.zo" "$pics/a2.zo"
cp "$SRC/examples/ega_palette.zo" "$pics/A10.zo"
printf 'not a picture' >"$pics/b1.ZO"
cp "$SRC/examples/vga_showcase.zo" "$pics/c.zo"
printf 'text' >"$pics/d.txt"

start_viewer "$pics/a2.zo"
wait_for '^present 640 480$'
check_client "a2.zo" 640 480 "$pics/a2.zo"

# now_ms: a clock for the reported times.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# step KEY CAPTION: presses the key and waits for the caption and the frame after it.
step() {
  local n c
  n=$(count '^present ')
  c=$(count "^caption RoRezivi - $2\$")
  press "$1"
  wait_for "^caption RoRezivi - $2\$" $((c + 1)) 10
  wait_for '^present ' $((n + 1))
}

# The natural order: a2.zo, A10.zo, b1.ZO, c.zo.
step Next "A10.zo"
check_client "Page Down: A10.zo" 640 480 "$pics/A10.zo"

boxes=$(count '^box stop ')
beeps=$(count '^beep ')
press Next
wait_for '^box stop ' $((boxes + 1)) 10
expect_line "Page Down to an invalid picture: the open dialog's message" \
  '^box stop RoRezivi: Ошибка \| Файл\\nb1\.ZO\\nне является верным ZO-файлом$'
[ "$(count '^beep ')" -gt "$beeps" ] && ok "with the error beep" || fail "no beep before the box"
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
xdotool windowfocus "$id"
press Return
wait_for '^box_closed$'
wait_for '^caption RoRezivi$' 1 10
ok "an invalid picture leaves the window empty"
xdotool windowfocus "$WID"

step space "c.zo"
check_client "Space past the invalid one: c.zo" 640 480 "$pics/c.zo"

# at_end KEY WHAT: the key only beeps; caption and picture stay.
at_end() {
  local beeps captions presents
  beeps=$(count '^beep ')
  captions=$(count '^caption ')
  presents=$(count '^present ')
  press "$1"
  wait_for '^beep ' $((beeps + 1)) 10
  sleep 0.3
  if [ "$(count '^caption ')" = "$captions" ] && [ "$(count '^present ')" = "$presents" ]; then
    ok "$2: only the beep"
  else
    fail "$2: the caption or the picture changed"
  fi
}
at_end Next "Page Down at the last picture"
at_end End "End at the last picture"

step Home "a2.zo"
ok "Home: the first picture"
at_end Prior "Page Up at the first picture"
step End "c.zo"
ok "End: the last picture"

boxes=$(count '^box stop ')
press BackSpace
wait_for '^box stop ' $((boxes + 1)) 10
ok "BackSpace: the invalid picture before"
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
xdotool windowfocus "$id"
press Return
wait_for '^box_closed$' 2
xdotool windowfocus "$WID"
step Prior "A10.zo"
ok "Page Up: A10.zo"
step End "c.zo"

# ---- zoom and pan on c.zo in the 640x480 client area ---------------------------------------
file="$pics/c.zo"
check_client "before zooming" 640 480 "$file"

# zoomed WHAT AREA_W AREA_H VIEW_X VIEW_Y: the client area is the part at (VIEW_X, VIEW_Y) of
# the rendering in a client area of the zoomed size.
zoomed() {
  local what=$1 aw=$2 ah=$3 vx=$4 vy=$5 i d=""
  "$CLI" render "$file" -o "$WORK/zoomed.png" --size "${aw}x$ah" || die "render failed"
  "$CONVERT" "$WORK/zoomed.png" -crop "640x480+$vx+$vy" +repage "$WORK/expect.png"
  for i in $(seq 20); do
    client_shot 640 480 "$WORK/actual.png"
    d=$(differing "$WORK/actual.png" "$WORK/expect.png")
    [ "$d" = "0" ] && { ok "$what: the part at $vx,$vy of the ${aw}x$ah rendering"; return 0; }
    sleep 0.1
  done
  cp "$WORK/actual.png" "$WORK/actual-zoom.png"
  cp "$WORK/expect.png" "$WORK/expect-zoom.png"
  fail "$what: $d pixels differ from the part at $vx,$vy of the ${aw}x$ah rendering"
}

# Ctrl++ about the centre: 800x600, the view at (800*320/640-320, 600*240/480-240).
press_and_paint ctrl+plus
zoomed "Ctrl++" 800 600 80 60
# Ctrl+wheel up about the pointer at (20, 20) of the client area: 1000x750, the picture point
# under the pointer stays: ((80+20)*1000/800-20, (60+20)*750/600-20).
window_geometry "$WID"
xdotool mousemove $((X + 20)) $((Y + CLIENT_TOP + 20))
n=$(count '^present ')
xdotool keydown ctrl click 4 keyup ctrl
wait_for '^present ' $((n + 1))
zoomed "Ctrl+wheel" 1000 750 105 80
# Dragging with the left button: the picture follows the pointer by (-50, -40).
n=$(count '^present ')
xdotool mousemove $((X + 300)) $((Y + CLIENT_TOP + 300)) mousedown 1 sleep 0.1 \
  mousemove $((X + 280)) $((Y + CLIENT_TOP + 280)) sleep 0.1 \
  mousemove $((X + 250)) $((Y + CLIENT_TOP + 260)) sleep 0.1 mouseup 1
wait_for '^present ' $((n + 1))
zoomed "dragging" 1000 750 155 120
press_and_paint Right
zoomed "Right: an eighth of the client further" 1000 750 235 120
# Ctrl+- about the centre: ((235+320)*800/1000-320, (120+240)*600/750-240).
press_and_paint ctrl+minus
zoomed "Ctrl+-" 800 600 124 48
press_and_paint ctrl+0
check_client "Ctrl+0: the normal view again" 640 480 "$file"
n=$(count '^present ')
xdotool keydown ctrl click 5 keyup ctrl
sleep 0.3
[ "$(count '^present ')" = "$n" ] && ok "Ctrl+wheel down at the normal view changes nothing" \
  || fail "zooming out below the normal view painted"
# The information box tells the drawn size in proportional display (F11 sets it): the
# zoomed area.
press_and_paint F11
press_and_paint ctrl+plus
press F2
wait_for '^box information ' 1 10
expect_line "F2 tells the zoomed area" '^box information .*Размер изображенного рисунка - 800\*600'
press Return
wait_for '^box_closed$' 3
xdotool windowfocus "$WID"

# ---- the time from a key to its frame, 1920x1080 with the largest sample -----------------------
big="$WORK/big"
mkdir -p "$big"
cp "$SRC/examples/ega_roses.zo" "$big/a.zo"
cp "$SRC/examples/ega_roses.zo" "$big/b.zo"
press F10
viewer_exit
start_viewer "$big/a.zo"
xdotool windowsize "$WID" 1920 $((1080 + CLIENT_TOP))
wait_for '^present 1920 1080$'
timed() {  # timed WHAT KEY: the milliseconds from the key to the next frame
  local n t0 t1 i
  n=$(count '^present ')
  t0=$(now_ms)
  press "$2"
  for i in $(seq 2000); do
    [ "$(count '^present ')" -gt "$n" ] && break
    sleep 0.002
  done
  t1=$(now_ms)
  echo "time: $1: $((t1 - t0)) ms from the key to the frame (xdotool and polling included)"
}
timed "Page Down, 1920x1080, ega_roses" Next
timed "Page Up, 1920x1080, ega_roses" Prior
timed "Ctrl++, 1920x1080, ega_roses" ctrl+plus
timed "Ctrl++ again" ctrl+plus
timed "Ctrl+-" ctrl+minus
timed "Ctrl+0" ctrl+0
press F10
viewer_exit

# ---- a picture that follows its file -------------------------------------------------------
follow="$WORK/follow"
mkdir -p "$follow"
"$CLI" dump "$SRC/examples/cga_star.zo" >"$follow/star.txt" || die "dump failed"
"$CLI" dump "$SRC/examples/vga_charset.zo" >"$follow/charset.txt" || die "dump failed"
"$CLI" build "$follow/star.txt" -o "$follow/house.zo" || die "build failed"
start_viewer "$follow/house.zo"
wait_for '^present 640 480$'
check_client "the built picture" 640 480 "$follow/house.zo"
n=$(count '^present ')
"$CLI" build "$follow/charset.txt" -o "$follow/house.zo" || die "build failed"
wait_for '^caption RoRezivi - house\.zo$' 1 10
wait_for '^present ' $((n + 1)) 10
check_client "rewritten by build: the new picture" 640 480 "$SRC/examples/vga_charset.zo"

# Several writes in a row that leave an invalid file: one message once they settle.
boxes=$(count '^box stop ')
for i in 1 2 3 4 5; do
  printf 'broken %s' "$i" >"$follow/house.zo"
  sleep 0.05
done
wait_for '^box stop ' $((boxes + 1)) 10
sleep 1
[ "$(count '^box stop ')" = $((boxes + 1)) ] && ok "an invalid rewrite: one message" \
  || fail "an invalid rewrite: $(($(count '^box stop ') - boxes)) messages"
expect_line "naming the file" '^box stop RoRezivi: Ошибка \| Файл\\nhouse\.zo\\nне является верным ZO-файлом$'
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
xdotool windowfocus "$id"
press Return
wait_for '^box_closed$' 1 10
xdotool windowfocus "$WID"

"$CLI" build "$follow/star.txt" -o "$follow/house.zo" || die "build failed"
wait_for '^caption RoRezivi - house\.zo$' 2 10
check_client "valid again: shown again" 640 480 "$SRC/examples/cga_star.zo"

lines=$(wc -l <"$RECORD")
rm "$follow/house.zo"
sleep 1
"$CLI" build "$follow/charset.txt" -o "$follow/house.zo" || die "build failed"
sleep 1
[ "$(wc -l <"$RECORD")" = "$lines" ] && ok "removed: no longer followed, the picture stays" \
  || fail "after the removal the viewer did something: $(tail -n +$((lines + 1)) "$RECORD" | head -3)"
check_client "the picture after the removal" 640 480 "$SRC/examples/cga_star.zo"

press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer" || fail "exit status $EXIT_STATUS"
finish
