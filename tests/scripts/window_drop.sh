#!/usr/bin/env bash
# Files dropped on the viewer's window from another program: a picture is opened and shown
# with its caption as if chosen in the open dialog (a name with a blank and Cyrillic letters,
# sent as a percent-encoded file: URI, from FLTK's drag source and from one that offers it
# as text/uri-list only over XDND); a file that is not a picture gives the dialog's
# message and leaves the window empty; rorezivi --open FILE opens a file the same way.
source "$(dirname "$0")/lib.bash"
[ -x "$VIEWER" ] || { echo "SKIP: no desktop viewer built"; exit 0; }
SOURCE_TOOL="$BUILD/drag-source"
URI_SOURCE="$BUILD/uri-drag-source"
require_tools "$SOURCE_TOOL" "$URI_SOURCE" python3

start_x
start_viewer

# drag URI_TEXT [xdnd]: drags the text from the source window at the top-left corner into
# the viewer's client area and waits for the source to see the drag end. The source is FLTK's
# (drag-source, offering text), or with xdnd our own speaker of the protocol offering the
# text as text/uri-list only (uri-drag-source, which ends by itself with its outcome).
drag() {
  local n tool=$SOURCE_TOOL class=DragSource ends=dragged
  [ "${2:-}" = xdnd ] && tool=$URI_SOURCE class=UriDragSource ends='finished|rejected|refused|timeout'
  n=$(count '^drop ')
  "$tool" "$1" >"$WORK/source.out" 2>"$WORK/source.err" &
  local src_pid=$! i sid=""
  for i in $(seq 100); do
    sid=$(xdotool search --onlyvisible --classname "^$class\$" 2>/dev/null | head -1)
    [ -n "$sid" ] && break
    sleep 0.1
  done
  [ -n "$sid" ] || die "the drag source did not appear"
  eval "$(xdotool getwindowgeometry --shell "$WID")"
  local tx=$((X + 200)) ty=$((Y + CLIENT_TOP + 200))
  xdotool mousemove 60 60 sleep 0.2 mousedown 1 sleep 0.2
  for i in 1 2 3 4 5 6 7 8; do
    xdotool mousemove $((60 + (tx - 60) * i / 8)) $((60 + (ty - 60) * i / 8)) sleep 0.1
  done
  xdotool sleep 0.3 mouseup 1
  for i in $(seq 100); do
    grep -q -E "^($ends)\$" "$WORK/source.out" && break
    sleep 0.1
  done
  # The source hands the text over when the viewer asks for it, then is no longer needed.
  wait_for '^drop ' $((n + 1)) 10
  kill "$src_pid" 2>/dev/null
  wait "$src_pid" 2>/dev/null
}

uri_of() {  # the file: URI of a path, percent-encoded as file managers send it
  python3 -c 'import sys, pathlib; print(pathlib.Path(sys.argv[1]).as_uri())' "$1"
}

name="картинка с пробелом.zo"
cp "$SRC/examples/vga_showcase.zo" "$WORK/$name"
drag "$(uri_of "$WORK/$name")"$'\r'
expect_line "the drop names one file" '^drop 1$'
wait_for "^caption RoRezivi - $name\$" 1 10
ok "a dropped picture: caption names it"
eval "$(xdotool getwindowgeometry --shell "$WID")"
w=$(sed -n 's/^create \([0-9]*\) \([0-9]*\) .*/\1/p' "$RECORD" | head -1)
h=$(sed -n 's/^create \([0-9]*\) \([0-9]*\) .*/\2/p' "$RECORD" | head -1)
check_client dropped "$w" "$h" "$SRC/examples/vga_showcase.zo"

# Some file managers name this machine in the URI (file://HOST/path): the same file.
cp "$SRC/examples/ega_palette.zo" "$WORK/host.zo"
drag "file://$(hostname)$WORK/host.zo"$'\r'
wait_for '^caption RoRezivi - host\.zo$' 1 10
ok "a URI naming this machine opens the file"

# The same from a source that offers the list only as text/uri-list, as file managers do,
# speaking XDND itself: the viewer takes it, and tells the source it has.
name2="звезда и круг.zo"
cp "$SRC/examples/cga_star.zo" "$WORK/$name2"
drag "$(uri_of "$WORK/$name2")"$'\r\n' xdnd
wait_for "^caption RoRezivi - $name2\$" 1 10
ok "a text/uri-list drop over XDND opens the file"
[ "$(tail -1 "$WORK/source.out")" = finished ] && ok "the XDND source is told the drop is done" ||
  fail "the XDND source ended with: $(tail -1 "$WORK/source.out" | tr -cd '[:print:]')"

printf 'not a picture' >"$WORK/bad.zo"
drag "$(uri_of "$WORK/bad.zo")"$'\r'
wait_for '^box stop ' 1 10
expect_line "a dropped file that is not a picture: the open dialog's message" \
  '^box stop RoRezivi: Ошибка \| Файл\\nbad\.zo\\nне является верным ZO-файлом$'
[ "$(count '^beep ')" -ge 1 ] && ok "with the error beep" || fail "no beep before the box"
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
xdotool windowfocus "$id"
press Return
wait_for '^box_closed$'
wait_for '^caption RoRezivi$' 1 10
ok "the caption names no picture"
press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer" || fail "exit status $EXIT_STATUS"

# rorezivi --open FILE, as the menu entry runs it: a name with blanks (and a relative one)
# opens whole, without the preset, and the caption names the file as after a drop.
cd "$WORK" || die "no work folder"
start_viewer --open "$name"
cd - >/dev/null || die "cannot go back"
wait_for "^caption RoRezivi - $name\$" 1 10
ok "--open: a name with blanks opens whole"
check_client open "$w" "$h" "$SRC/examples/vga_showcase.zo"
press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "--open: F10 ends the viewer" || fail "--open: exit status $EXIT_STATUS"
# The menu entry without a file: a lone --open is the empty window, no message.
start_viewer --open
wait_for '^present ' 1 10
[ "$(count '^box ')" -eq 0 ] && ok "a lone --open: no message" || fail "a lone --open: $(last_line 'box ')"
press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "a lone --open: F10 ends the viewer" || fail "a lone --open: exit $EXIT_STATUS"
# A file that cannot be read: the open dialog's message, with the full path.
start_viewer --open "$WORK/missing file.zo"
wait_for '^box stop ' 1 10
expect_line "--open of a missing file: the open dialog's message" \
  "^box stop RoRezivi: Ошибка \\| Не могу прочитать файл\\\\n$WORK/missing file\\.zo\$"
finish
