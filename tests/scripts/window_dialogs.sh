#!/usr/bin/env bash
# The viewer's modal windows in a real window: the information box (F2), the pen-width
# dialog (F7) with its live check, the About dialog from the menu's mnemonic, the open
# dialog (Ctrl+O) cancelled and used, and the error box of a file that is no picture.
source "$(dirname "$0")/lib.bash"

start_x
file="$SRC/examples/vga_showcase.zo"
start_viewer "$file"
wait_for '^present 640 480$'

# F2: the information box, with the information icon, over the main window.
press F2
wait_for '^box information '
box=$(last_line 'box information ')
caption="О файле $file"
case "$box" in
  "box information $caption | "*) ok "F2: the box's caption" ;;
  *) fail "F2: unexpected box '$box'" ;;
esac
commands=$("$CLI" info "$file" | sed -n 's/^commands: *//p')
for part in 'Размеры внутренней области окна - 640\*480' "Длина файла - $(stat -c %s "$file")" \
            'Количество цветов - 16'; do
  echo "$box" | grep -q -E -- "$part" && ok "F2: '$part'" || fail "F2: no '$part' in '$box'"
done
id=$(window_named "$caption") || die "F2: no window titled '$caption'"
# The box shows its blue sign: some pixels of that colour are there (looked for again for a
# moment, since a box may be on the screen before its first paint).
blue=$(colour_pixels "$id" "$WORK/info-box.png" 'rgb(20,70,200)' 200)
[ "$blue" -gt 200 ] && ok "F2: the information sign is drawn" || fail "F2: only $blue sign pixels"
press Return
wait_for '^box_closed$'
if xwininfo -root -tree | grep -q -F -- " \"$caption\": ("; then
  fail "F2: the box is still on the screen after Enter"
else
  ok "F2: Enter closes the box"
fi

# F7: the pen-width dialog; a typed width reaches the picture after Enter.
press F7
wait_for '^dialog 402 RoRezivi: Ширина пера$'
id=$(window_named 'RoRezivi: Ширина пера') || die "F7: no dialog window"
# Every redraw gives the pixels of the first draw: a letter (OK greyed) and a digit typed and
# deleted again leave the dialog exactly as it was, labels included.
press End
sleep 0.3
shot "$id" "$WORK/pen-before.png"
for typed in x 5; do
  press "$typed"
  sleep 0.2
  press BackSpace
  d=""
  for i in $(seq 20); do
    sleep 0.1
    shot "$id" "$WORK/pen-after.png"
    d=$(differing "$WORK/pen-before.png" "$WORK/pen-after.png")
    [ "$d" = "0" ] && break
  done
  [ "$d" = "0" ] && ok "F7: '$typed' typed and deleted leaves the same pixels" \
    || { cp "$WORK/pen-after.png" "$WORK/pen-after-$typed.png"; fail "F7: '$typed' typed and deleted: $d pixels differ"; }
done
n=$(count '^present ')
press BackSpace
xdotool type --delay 30 150
press Return
wait_for '^dialog_closed$'
wait_for '^present ' $((n + 1))
check_client "pen width 150" 640 480 "$file" --line-width 150
expect_line "F7: the mark is on the specific width" '^menuitem +Конкретно\.\.\. \\tF7 #316 checked$'

# Letters disable OK: Enter does nothing, Escape cancels and the width stays.
press F7
wait_for '^dialog 402 ' 2
xdotool type --delay 30 abc
press Return
sleep 0.5
[ "$(count '^dialog_closed$')" -eq 1 ] && ok "F7: Enter with letters keeps the dialog open" \
  || fail "F7: the dialog closed with letters in it"
n=$(count '^present ')
press Escape
wait_for '^dialog_closed$' 2
wait_for '^present ' $((n + 1))
check_client "pen width after cancel" 640 480 "$file" --line-width 150

# The one mnemonic of the menu bar opens "?"; its first item is the About dialog.
press alt+question
sleep 0.3
press Down Return
wait_for '^dialog 401 О программе RoRezivi$'
id=$(window_named 'О программе RoRezivi') || die "About: no dialog window"
shot "$id" "$WORK/about.png"
press Escape
wait_for '^dialog_closed$' 3

# Ctrl+O and Escape: nothing changes but the repaint.
n=$(count '^present ')
press ctrl+o
wait_for '^open_dialog '
expect_line "open dialog: the two filters, the first shown" \
  '^open_dialog filter_index=1 file= filters=Zo files \(\*\.zo\);All files \(\*\.\*\);$'
window_named 'Открыть' >/dev/null || die "open dialog: no window"
press Escape
wait_for '^open_done cancelled'
wait_for '^present ' $((n + 1))
check_client "after a cancelled open" 640 480 "$file" --line-width 150
[ "$(last_line caption)" = "caption RoRezivi - $file" ] && ok "cancel keeps the caption" \
  || fail "cancel: caption now '$(last_line caption)'"

# Ctrl+O, a full name typed over the proposed pattern, Enter: that picture is shown and the
# caption names its title.
other="$SRC/examples/ega_palette.zo"
press ctrl+o
wait_for '^open_dialog ' 2
xdotool type --delay 10 "$other"
press Return
wait_for "^open_done chosen 1 $other\$"
wait_for '^caption RoRezivi - ega_palette\.zo$'
sleep 0.2
check_client "opened through the dialog" 640 480 "$other" --line-width 150

# The next dialog starts with that full path; a file that is no picture gives the error box
# with the stop sign, after a beep.
printf 'not a picture' >"$WORK/broken.zo"
press ctrl+o
wait_for '^open_dialog ' 3
expect_line "the next dialog proposes the last path" "^open_dialog filter_index=1 file=$other "
press ctrl+a
xdotool type --delay 10 "$WORK/broken.zo"
press Return
wait_for '^box stop '
expect_line "error box text" '^box stop RoRezivi: Ошибка \| Файл\\nbroken\.zo\\nне является верным ZO-файлом$'
grep -B3 '^box stop ' "$RECORD" | grep -q '^beep 16$' && ok "a beep before the error box" \
  || fail "no beep before the error box"
id=$(window_named 'RoRezivi: Ошибка') || die "no error box window"
red=$(colour_pixels "$id" "$WORK/error-box.png" 'rgb(200,0,0)' 200)
[ "$red" -gt 200 ] && ok "the stop sign is drawn" || fail "only $red stop sign pixels"
press Return
wait_for '^box_closed$' 2
wait_for '^caption RoRezivi$'
ok "after a faulty file the caption is RoRezivi"

press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer with status 0" || fail "F10: exit status $EXIT_STATUS"
finish
