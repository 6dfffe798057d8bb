#!/usr/bin/env bash
# The viewer in a real window: what its client area shows equals rorezivi-cli render of the
# same file and view options, pixel for pixel, at start, after Insert, after resizing and
# after the presentation preset; F10 ends it with exit status 0.
source "$(dirname "$0")/lib.bash"

start_x
file="$SRC/examples/vga_showcase.zo"
start_viewer "$file"

expect_line "caption names the file" "^caption RoRezivi - $file\$"
wait_for '^present 640 480$'
check_client start 640 480 "$file"

n=$(count '^present ')
press Insert
wait_for '^present ' $((n + 1))
check_client inverse 640 480 "$file" --invers
expect_line "Insert checks the inverse item" '^menuitem +Инверсия \\tIns #314 checked$'

# A larger window: the new client size reaches the program and all of it is painted again.
n=$(count '^present ')
xdotool windowsize "$WID" 800 $((600 + CLIENT_TOP))
wait_for '^resize 800 600$'
wait_for '^present 800 600$'
check_client larger 800 600 "$file" --invers

# A smaller one, and back.
xdotool windowsize "$WID" 500 $((360 + CLIENT_TOP))
wait_for '^present 500 360$'
check_client smaller 500 360 "$file" --invers
xdotool windowsize "$WID" 640 $((480 + CLIENT_TOP))
wait_for '^present 640 480$' 2
check_client "back at 640x480" 640 480 "$file" --invers

n=$(count '^present ')
press F11
wait_for '^present ' $((n + 1))
check_client preset 640 480 "$file" --preset
# The preset's marks: proportional, inverse, thin lines, and the raster font that this
# VGA picture at its own size allows.
sed -n '/^menu$/h; /^menu$/!H; ${x;p}' "$RECORD" >"$WORK/menu.txt"
for item in 'Пропорционально #312 checked' 'Инверсия \\tIns #314 checked' 'Тонкие #307 checked' \
            'Растровый шрифт #315 checked'; do
  grep -q -E -- "$item\$" "$WORK/menu.txt" && ok "preset: $item" || fail "preset: no '$item' in the menu"
done

press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer with status 0" || fail "F10: exit status $EXIT_STATUS"
finish
