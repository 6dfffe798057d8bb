#!/usr/bin/env bash
# Starting the viewer: without a display it says so; a name that cannot be read gives the
# error box without a beep and an empty grey window; a small screen gets the small window.
source "$(dirname "$0")/lib.bash"
[ -x "$VIEWER" ] || { echo "SKIP: no desktop viewer built"; exit 0; }

set +e
env -u DISPLAY "$VIEWER" "$SRC/examples/vga_showcase.zo" >"$WORK/out.txt" 2>"$WORK/err.txt"
rc=$?
set +e
[ "$rc" -ne 0 ] && ok "no display: exit status $rc" || fail "no display: exit status 0"
grep -q 'no display' "$WORK/err.txt" && ok "no display: says so" || fail "no display: said '$(cat "$WORK/err.txt")'"

# A lone --help is answered without a window; the text names the usage and the keys.
env -u DISPLAY "$VIEWER" --help >"$WORK/help.txt" 2>&1
rc=$?
[ "$rc" -eq 0 ] && ok "--help: exit status 0" || fail "--help: exit status $rc"
grep -q '^usage: rorezivi \[OPTION\] FILE' "$WORK/help.txt" && grep -q 'F11 preset' "$WORK/help.txt" \
  && ok "--help: usage and keys" || fail "--help: said '$(cat "$WORK/help.txt")'"

# --version: the project's version, without a window.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
said=$(env -u DISPLAY "$VIEWER" --version 2>&1)
[ "$said" = "rorezivi $version" ] && ok "--version: rorezivi $version" \
  || fail "--version said '$said', project $version"

# A screen too low for 640 x 480 with a caption gets the 320 x 240 client area.
start_x 640x480
missing="$WORK/missing.zo"
launch_viewer "$missing"
wait_for '^box stop ' 1 10
expect_line "small screen: 320 x 240" '^create 320 240 RoRezivi$'
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
xdotool windowfocus "$id"
expect_line "unreadable name: the error box" \
  "^box stop RoRezivi: Ошибка \\| Не могу прочитать файл\\\\n$WORK/missing\\.zo\$"
[ "$(count '^beep ')" -eq 0 ] && ok "unreadable name: no beep" || fail "unreadable name: a beep"
press Return
wait_for '^box_closed$'
attach_window
wait_for '^present 320 240$'
sleep 0.2
client_shot 320 240 "$WORK/empty.png"
colours=$("$CONVERT" "$WORK/empty.png" -unique-colors txt:- | grep -c -v '^#')
grey=$("$CONVERT" "$WORK/empty.png" -unique-colors txt:- | grep -c -i '#808080')
[ "$colours" -eq 1 ] && [ "$grey" -eq 1 ] && ok "no picture: the client area is plain grey" \
  || fail "no picture: $colours colours in the client area"
[ "$(last_line 'caption')" = "" ] || [ "$(last_line caption)" = "caption RoRezivi" ] \
  && ok "no picture: caption RoRezivi" || fail "caption '$(last_line caption)'"
press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer with status 0" || fail "F10: exit status $EXIT_STATUS"
finish
