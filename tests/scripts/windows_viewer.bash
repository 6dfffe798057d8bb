# The viewer rorezivi.exe under wine on a private X server, sourced by windows_port.sh: it
# opens a sample named with a drive and backslashes with a client area equal, pixel for
# pixel, to rorezivi-cli's rendering, and Page Up and Page Down browse its folder (a
# picture on a network share too); F2 shows the information box and Enter closes it; F7
# takes a width typed into the dialog; the About dialog opens from the menu and Escape
# closes it; Ctrl+O opens a file named in the system's open dialog; a new size of the
# window is painted whole; F10 ends it. The boxes and dialogs are checked by the record the
# viewer writes (RZ_RECORD), since screenshots of windows over windows come out black under
# wine on Xvfb.

t=$SECONDS
VIEWER="$WIN/rorezivi.exe"  # start_x looks for it
start_x 1280x1024
mkdir -p "$WORK/view"
cp "$SRC/examples/vga_showcase.zo" "$SRC/examples/cga_star.zo" "$WORK/view/"
: >"$RECORD"
# The file's name as Windows writes it, with a drive and backslashes (a path of Linux would
# name a file on drive C:).
START_NAME=$(winepath -w "$WORK/view/vga_showcase.zo" 2>/dev/null)
[[ $START_NAME == ?:\\* ]] || die "viewer: no Windows name for $WORK/view/vga_showcase.zo: '$START_NAME'"
(cd "$WORK/view" && RZ_RECORD="$RECORD" exec wine "$VIEWER" "$START_NAME" \
  >"$WORK/viewer.out" 2>"$WORK/viewer.err") &
VIEWER_PID=$!
wait_for '^present 640 480$' 1 90
# The client area's place and size with the frame just shown (the place recorded at show
# time can be the system's first guess).
read -r _ CX CY CW CH <<<"$(last_line 'client ')"
[ "$CW x $CH" = "640 x 480" ] || fail "viewer: a client area of $CW x $CH, not 640 x 480"

# The client area on the screen against rorezivi-cli render, with a few tries for a paint on
# its way to the screen.
check_windows_client() {  # check_windows_client WHAT FILE [render options]
  local what=$1 file=$2 i d=""
  shift 2
  "$CLI" render "$WORK/view/$file" -o "$WORK/expect.png" --size "${CW}x$CH" "$@" || die "render failed"
  for i in $(seq 30); do
    xwd -root -silent | "$CONVERT" xwd:- -crop "${CW}x$CH+$CX+$CY" +repage "$WORK/actual.png"
    d=$(differing "$WORK/actual.png" "$WORK/expect.png")
    [ "$d" = 0 ] && { ok "viewer: $what: the client area equals the rendering"; return 0; }
    sleep 0.2
  done
  cp "$WORK/actual.png" "$WORK/actual-$what.png"
  fail "viewer: $what: $d pixels differ from 'render $* --size ${CW}x$CH'"
}
check_windows_client "vga_showcase.zo opened" vga_showcase.zo
# The caption names the file as it was given, in the one form of the program's paths ('/').
shown_name=$(printf '%s' "${START_NAME//\\//}" | sed 's/[][\.*^$]/\\&/g')
expect_line "viewer: the caption names the file as given, with '/'" "^caption RoRezivi - $shown_name\$"
expect_line "viewer: the window wears the icon DoDudiZeza" '^icon DoDudiZeza 32x32$'
expect_line "viewer: the menu bar" '^menuitem     Открыть\.\.\. \\tCtrl\+O #306$'

# The keys go to the window that has the focus: a click in the client area gives it.
xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
sleep 0.5

# The folder of a name written with backslashes is browsed: Page Up gives the picture
# before (cga_star.zo), Page Down the one after, back to vga_showcase.zo.
press Prior
wait_for '^caption RoRezivi - cga_star\.zo$' 1 20
check_windows_client "Page Up to cga_star.zo" cga_star.zo
presents=$(count '^present ') shown=$(count '^caption RoRezivi - vga_showcase\.zo$')
press Next
wait_for '^caption RoRezivi - vga_showcase\.zo$' $((shown + 1)) 20
wait_for '^present ' $((presents + 1)) 20
check_windows_client "Page Down back to vga_showcase.zo" vga_showcase.zo

press F2
wait_for '^box information ' 1 20
size=$(stat -c %s "$WORK/view/vga_showcase.zo")
expect_line "viewer: F2 shows the information box" \
  "^box information О файле vga_showcase\.zo \| .*Длина файла - $size"
press Return
wait_for '^box_closed$' 1 20
ok "viewer: Enter closes the information box"

press F7
wait_for '^dialog 402 RoRezivi: Ширина пера$' 1 20
ok "viewer: F7 opens the pen-width dialog"
# The width is selected in its edit box: a typed 5 replaces it, Enter takes it.
press 5
sleep 0.3
presents=$(count '^present ')
press Return
wait_for '^dialog_closed$' 1 20
wait_for '^present ' $((presents + 1)) 20
check_windows_client "a width of 5 from the F7 dialog" vga_showcase.zo --line-width 5

# The one mnemonic of the menu bar opens "?" with its first item lit: Enter gives the About
# dialog, Escape closes it.
press alt+question
sleep 0.5
press Return
wait_for '^dialog 401 О программе RoRezivi$' 1 20
press Escape
wait_for '^dialog_closed$' 2 20
ok "viewer: the About dialog opens from the menu and Escape closes it"

press ctrl+o
wait_for '^open_dialog ' 1 20
expect_line "viewer: Ctrl+O opens the open dialog with the program's filters" \
  '^open_dialog filter_index=1 file=.* filters=Zo files \(\*\.zo\);All files \(\*\.\*\);$'
sleep 1
xdotool type --delay 20 cga_star.zo
press Return
wait_for '^open_done ' 1 20
expect_line "viewer: the file named in the open dialog is chosen" '^open_done chosen 1 .*/cga_star\.zo$'
wait_for '^caption RoRezivi - .*cga_star\.zo$' 1 20
check_windows_client "cga_star.zo from the open dialog" cga_star.zo --line-width 5

# A new size given to the window from outside: the program is told the new client area and
# paints all of it as render paints that size; then back to 640 x 480. Without a window
# manager the X window wine makes holds the menu bar above the client area.
VIEWER_WIN=$(xdotool search --onlyvisible --name 'cga_star\.zo$' | head -1)
[ -n "$VIEWER_WIN" ] || die "viewer: no window named after cga_star.zo"
menu_height=$(($(xwininfo -id "$VIEWER_WIN" | sed -n 's/^ *Height: //p') - CH))
for size in 800x600 480x360 640x480; do
  w=${size%x*} h=${size#*x}
  resizes=$(count "^resize $w $h\$") presents=$(count "^present $w $h\$")
  xdotool windowsize "$VIEWER_WIN" "$w" $((h + menu_height))
  wait_for "^resize $w $h\$" $((resizes + 1)) 20
  wait_for "^present $w $h\$" $((presents + 1)) 20
  read -r _ CX CY CW CH <<<"$(last_line 'client ')"
  if [ "$CW x $CH" = "$w x $h" ]; then
    check_windows_client "resized to $size" cga_star.zo --line-width 5
  else
    fail "viewer: resized to $size: a client area of $CW x $CH"
  fi
done

# Files dropped on the client area from another program. Wine turns only a drag offering
# text/uri-list into a drop of files (WM_DROPFILES), so the source is our own speaker of the
# protocol (uri-drag-source); the file: URI of the Linux path reaches the viewer as a path on
# drive Z:.
URI_SOURCE="$BUILD/uri-drag-source"
require_tools "$URI_SOURCE" python3
uri_of() {  # the file: URI of a path, percent-encoded as file managers send it
  python3 -c 'import sys, pathlib; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"
}
# drag_list URI_LIST X Y [X Y ...]: drags the list from the source's window at the screen's
# top-left corner through the points given, releases it at the last and waits for the
# source to end; DRAG_END is its last word.
drag_list() {
  local list=$1 i src_pid x=60 y=60
  shift
  "$URI_SOURCE" "$list" >"$WORK/source.out" 2>"$WORK/source.err" &
  src_pid=$!
  for i in $(seq 100); do
    grep -q '^ready$' "$WORK/source.out" && break
    sleep 0.1
  done
  grep -q '^ready$' "$WORK/source.out" || die "viewer: the drag source did not start: $(head -c 200 "$WORK/source.err")"
  xdotool mousemove $x $y sleep 0.2 mousedown 1 sleep 0.2
  while [ $# -ge 2 ]; do
    for i in 1 2 3 4 5 6 7 8; do
      xdotool mousemove $((x + ($1 - x) * i / 8)) $((y + ($2 - y) * i / 8)) sleep 0.1
    done
    x=$1 y=$2
    shift 2
  done
  xdotool sleep 0.3 mouseup 1
  # The source ends by itself (after 30 s at most) once the target has had its say.
  for i in $(seq 400); do
    kill -0 "$src_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill "$src_pid" 2>/dev/null
  wait "$src_pid" 2>/dev/null
  DRAG_END=$(tail -1 "$WORK/source.out" | tr -cd '[:print:]')
}

# drop_on_viewer URI_LIST: drops the list in the middle of the client area and waits for
# the drop in the record.
drop_on_viewer() {
  local n
  n=$(count '^drop ')
  drag_list "$1" $((CX + CW / 2)) $((CY + CH / 2))
  [ "$DRAG_END" = finished ] || fail "viewer: the drag source ended with: $DRAG_END"
  wait_for '^drop ' $((n + 1)) 20
}

# A drag that crosses the window and is released outside it: the window is told the drag
# left it, and nothing is dropped.
drops=$(count '^drop ')
drag_list "$(uri_of "$WORK/view/vga_showcase.zo")"$'\r\n' $((CX + CW / 2)) $((CY + CH / 2)) 1200 1000
if [ "$DRAG_END" = refused ] && grep -q '^status accept$' "$WORK/source.out" &&
   grep -q '^leave$' "$WORK/source.out" && [ "$(count '^drop ')" = "$drops" ]; then
  ok "viewer: a drag taken out of the window again drops nothing"
else
  fail "viewer: a drag taken out again: the source said $(tr '\n' ' ' <"$WORK/source.out" | tr -cd '[:print:]'), $(($(count '^drop ') - drops)) drop(s)"
fi

dropped="картинка с пробелом.zo"
cp "$SRC/examples/ega_roses.zo" "$WORK/view/$dropped"
boxes=$(count '^box stop ') closed=$(count '^box_closed$')
drop_on_viewer "$(uri_of "$WORK/view/$dropped")"$'\r\n'
expect_line "viewer: the drop names one file" '^drop 1$'
wait_for "^caption RoRezivi - $dropped\$" 1 20
ok "viewer: a dropped picture: the caption names it"
check_windows_client "a dropped picture" "$dropped" --line-width 5
[ "$(count '^box stop ')" = "$boxes" ] && ok "viewer: a dropped picture: no message" ||
  fail "viewer: a dropped picture: $(last_line 'box ')"

printf 'not a picture' >"$WORK/view/bad.zo"
drop_on_viewer "$(uri_of "$WORK/view/bad.zo")"$'\r\n'
wait_for '^box stop ' $((boxes + 1)) 20
expect_line "viewer: a dropped file that is not a picture: the open dialog's message" \
  '^box stop RoRezivi: Ошибка \| Файл\\nbad\.zo\\nне является верным ZO-файлом$'
press Return
wait_for '^box_closed$' $((closed + 1)) 20
wait_for '^caption RoRezivi$' 1 20
ok "viewer: after the message the caption names no picture"

press F10
wait_for '^destroy$' 1 20
status=running
for i in $(seq 100); do
  kill -0 "$VIEWER_PID" 2>/dev/null || { wait "$VIEWER_PID"; status=$?; break; }
  sleep 0.1
done
VIEWER_PID=""
[ "$status" = 0 ] && ok "viewer: F10 ends it with status 0" || fail "viewer: F10: exit status $status"

# A picture on a network share (\\rzhost\share, served by wine from the folder its link
# under dosdevices/unc names): opened by that name, and Page Down browses the share's folder.
mkdir -p "$WORK/view/pics" "$WINEPREFIX/dosdevices/unc/rzhost"
cp "$SRC/examples/cga_star.zo" "$WORK/view/pics/a.zo"
cp "$SRC/examples/ega_roses.zo" "$WORK/view/pics/b.zo"
ln -sfn "$WORK/view" "$WINEPREFIX/dosdevices/unc/rzhost/share"
: >"$RECORD"
(cd "$WORK/view" && RZ_RECORD="$RECORD" exec wine "$VIEWER" '\\rzhost\share\pics\a.zo' \
  >"$WORK/viewer.out" 2>"$WORK/viewer.err") &
VIEWER_PID=$!
wait_for '^present 640 480$' 1 90
read -r _ CX CY CW CH <<<"$(last_line 'client ')"
expect_line "viewer: the caption names the picture on the share, with '/'" '^caption RoRezivi - //rzhost/share/pics/a\.zo$'
check_windows_client "a picture on a share" pics/a.zo
xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
sleep 0.5
presents=$(count '^present ')
press Next
wait_for '^caption RoRezivi - b\.zo$' 1 20
wait_for '^present ' $((presents + 1)) 20
check_windows_client "Page Down on the share to b.zo" pics/b.zo
press F10
wait_for '^destroy$' 1 20
for i in $(seq 100); do kill -0 "$VIEWER_PID" 2>/dev/null || break; sleep 0.1; done
wait "$VIEWER_PID" 2>/dev/null
VIEWER_PID=""

# The user's language: LANG names it; without any of the variables the user's interface
# language does (wine's is English), so both show the English menus and box.
for how in "LANG=en_US.UTF-8" "no locale variables"; do
  : >"$RECORD"
  if [ "$how" = "no locale variables" ]; then environment=(env -u LANG -u LC_ALL -u LC_MESSAGES -u LANGUAGE)
  else environment=(env "$how"); fi
  (cd "$WORK/view" && RZ_RECORD="$RECORD" exec "${environment[@]}" wine "$VIEWER" vga_showcase.zo \
    >"$WORK/viewer.out" 2>"$WORK/viewer.err") &
  VIEWER_PID=$!
  wait_for '^present 640 480$' 1 90
  expect_line "viewer, $how: the menu in English" '^menuitem     Open\.\.\. \\tCtrl\+O #306$'
  xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
  sleep 0.5
  press F2
  wait_for '^box information ' 1 20
  expect_line "viewer, $how: the information box in English" \
    '^box information About the file vga_showcase\.zo \| +SCREEN PROPERTIES'
  press Return
  wait_for '^box_closed$' 1 20
  press F10
  wait_for '^destroy$' 1 20
  for i in $(seq 100); do kill -0 "$VIEWER_PID" 2>/dev/null || break; sleep 0.1; done
  wait "$VIEWER_PID" 2>/dev/null
  VIEWER_PID=""
done
ok "viewer under wine in $((SECONDS - t)) s"
