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

# A name longer than the 128 bytes the viewer holds is refused whole: the cannot-read box
# names all of it, even when its first 128 bytes name a picture, and no picture is opened.
# A name of 128 bytes is held whole and opened.
cd "$WORK" || die "no $WORK"
n128=$(printf 'n%.0s' $(seq 128))
n200=$(printf 'n%.0s' $(seq 200))
n300=$(printf 'n%.0s' $(seq 300))
cp "$SRC/examples/cga_star.zo" "$n128"  # what a name cut to 128 bytes would open
cp "$SRC/examples/cga_star.zo" "$n200"
#     description                      name    opened
long_cases=(
  "an existing file of a 200-byte name|$n200|no"
  "a missing 300-byte name|$n300|no"
  "a 128-byte name|$n128|yes"
)
for row in "${long_cases[@]}"; do
  IFS='|' read -r what name opened <<<"$row"
  launch_viewer "$name"
  if [ "$opened" = yes ]; then
    attach_window
    wait_for '^present ' 1 10
    # The caption holds the start of the name.
    caption=$(last_line 'caption ')
    caption=${caption#caption }
    [ "${#caption}" -gt 11 ] && [ "${caption}" = "$(cut -c "1-${#caption}" <<<"RoRezivi - $name")" ] &&
      [ "$(count '^box ')" -eq 0 ] && ok "$what: opened" ||
      fail "$what: caption '$caption', $(count '^box ') boxes"
  else
    wait_for '^box stop ' 1 10
    expect_line "$what: the cannot-read box names it whole" \
      "^box stop RoRezivi: Ошибка \\| Не могу прочитать файл\\\\n$name\$"
    id=$(window_named 'RoRezivi: Ошибка') || die "$what: no error box window"
    xdotool windowfocus "$id"
    press Return
    wait_for '^box_closed$'
    attach_window
    [ "$(count '^caption RoRezivi - ')" -eq 0 ] && ok "$what: no picture opened" ||
      fail "$what: opened $(last_line 'caption ')"
  fi
  press F10
  viewer_exit
  [ "$EXIT_STATUS" = "0" ] && ok "$what: F10, status 0" || fail "$what: exit status $EXIT_STATUS"
done
finish
