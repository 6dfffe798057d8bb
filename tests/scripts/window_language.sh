#!/usr/bin/env bash
# The viewer in the user's language in a real window: under an English locale its menus,
# dialogs, boxes and open dialog speak English; in Russian and in the plain locale its own
# texts; in both, every text of dialogs 401 and 402 fits its control.
source "$(dirname "$0")/lib.bash"

start_x
file="$SRC/examples/vga_showcase.zo"
printf 'no picture' >"$WORK/broken.zo"

# fits LANGUAGE: every control line of the record shows a text no wider than its room.
fits() {
  local line id text width room n=0
  while IFS= read -r line; do
    n=$((n + 1))
    id=${line#control }; id=${id%% *}
    text=${line#control $id }; text=${text% | *}
    width=${line##* | }; room=${width#* }; width=${width% *}
    [ "$width" -le "$room" ] && ok "$1: dialog control $id '$text' fits ($width of $room)" \
      || fail "$1: dialog control $id '$text' is cut: $width pixels in $room"
  done < <(grep "^control " "$RECORD")
  [ "$n" -eq 5 ] && ok "$1: five texts in dialogs 401 and 402" || fail "$1: $n control texts recorded"
}

# walk LANGUAGE: opens each dialog and box once and closes it again.
walk() {
  press F2; wait_for '^box information '; press Return; wait_for '^box_closed$'
  press F7; wait_for '^dialog 402 '; press Escape; wait_for '^dialog_closed$'
  press alt+question; sleep 0.3; press Down Return
  wait_for '^dialog 401 '; press Escape; wait_for '^dialog_closed$' 2
  press ctrl+o; wait_for '^open_window '
  xdotool type --delay 10 "$WORK/broken.zo"; press Return
  wait_for '^box stop '; press Return; wait_for '^box_closed$' 2
  press F10
  viewer_exit
}

# The locale is the viewer's alone: the X tools keep the plain one.
LANG=en_US.UTF-8 launch_viewer "$file"
attach_window
wait_for '^present 640 480$'
walk
expect_line "English: the Options menu" '^menuitem +Options$'
expect_line "English: the specific width" '^menuitem +Custom\.\.\. \\tF7 #316$'
expect_line "English: the information box" "^box information About the file $file \\| +SCREEN PROPERTIES"
expect_line "English: the pen-width dialog" '^dialog 402 RoRezivi: Pen width$'
expect_line "English: the About dialog" '^dialog 401 About RoRezivi$'
expect_line "English: the open dialog" '^open_window Open \| File name: \| Folders: \| Files of type: \| OK \| Cancel$'
expect_line "English: the file types" '^open_dialog .*filters=ZO pictures \(\*\.zo\);All files \(\*\.\*\);$'
expect_line "English: the error box" '^box stop RoRezivi: Error \| The file\\nbroken\.zo\\nis not a valid ZO file$'
# The picture's own name is Russian; everything else the viewer says is English.
sed 's/Picture name - [^\\]*//' "$RECORD" >"$WORK/english.txt"
grep -qP '\p{Cyrillic}' "$WORK/english.txt" && fail "English: Russian left: $(grep -P '\p{Cyrillic}' "$WORK/english.txt" | head -3)" \
  || ok "English: no Russian text left"
fits English

for russian in ru_RU.UTF-8 C.UTF-8; do
  LANG=$russian launch_viewer "$file"
  attach_window
  wait_for '^present 640 480$'
  walk
  expect_line "$russian: the Параметры menu" '^menuitem +Параметры$'
  expect_line "$russian: the pen-width dialog" '^dialog 402 RoRezivi: Ширина пера$'
  expect_line "$russian: the open dialog" '^open_window Открыть \| Имя файла:'
  expect_line "$russian: the error box" '^box stop RoRezivi: Ошибка \| Файл'
  fits "$russian"
done
finish
