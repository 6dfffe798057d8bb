#!/usr/bin/env bash
# The open dialog in a real window: its Russian labels and the program's filter texts, the
# end of a long current folder with an ellipsis, long file names cut in the middle, and a
# file chosen with the keyboard alone (Tab, Backspace, type-ahead, Enter; Home, End and the
# page keys in a long list); a double-click enters a folder and opens a file.
source "$(dirname "$0")/lib.bash"

start_x
long_dir="$WORK/a-folder-whose-name-is-much-too-long-to-be-shown-whole-above-the-list"
deep="$long_dir/deeper"
mkdir -p "$deep/inner"
cp "$SRC/examples/ega_palette.zo" "$SRC/examples/vga_showcase.zo" "$deep/"
long_file="a-picture-whose-name-is-far-longer-than-the-list-is-wide-in-this-dialog.zo"
cp "$SRC/examples/cga_star.zo" "$deep/$long_file"
cp "$SRC/examples/ega_roses.zo" "$deep/inner/roses.zo"
cd "$deep"
start_viewer "$SRC/examples/vga_showcase.zo"
wait_for '^present 640 480$'

press ctrl+o
wait_for '^open_dialog '
wait_for '^open_files '
window_named 'Открыть' >/dev/null && ok "the dialog's title is Открыть" || fail "no window titled Открыть"
expect_line "Russian labels" '^open_window Открыть \| Имя файла: \| Папки: \| Тип файлов: \| OK \| Отмена$'
expect_line "the program's filter texts" 'filters=Zo files \(\*\.zo\);All files \(\*\.\*\);$'

# The folder's end is shown, with "…" where its start is cut, within the width it has.
folder_ok() {  # folder_ok WHAT LINE ENDING
  local line=$1 ending=$2 shown width room
  shown=${line#open_folder }
  shown=${shown%% | *}
  width=$(sed -E 's/^open_folder .* \| ([0-9]+) of ([0-9]+) \| .*$/\1/' <<<"$line")
  room=$(sed -E 's/^open_folder .* \| ([0-9]+) of ([0-9]+) \| .*$/\2/' <<<"$line")
  case "$shown" in
    …*"$ending") ;;
    *) echo "shown as '$shown'"; return 1 ;;
  esac
  [ "$width" -le "$room" ] || { echo "'$shown' is $width pixels wide in $room"; return 1; }
}
line=$(last_line 'open_folder ')
why=$(folder_ok "$line" "/deeper") && ok "long folder: its end with an ellipsis" || fail "long folder: $why"
[ "${line##* | }" = "$deep" ] && ok "the folder is the current directory" || fail "folder line '$line'"

# Long names are cut in the middle, keeping their start and their extension.
files=$(last_line 'open_files ')
echo "$files" | grep -q -E '(^open_files |\| )a-picture-whose[^|]*…[^|]*\.zo \|' && ok "a long file name is cut with an ellipsis" \
  || fail "file list: '$files'"
echo "$files" | grep -q -F "| ega_palette.zo |" && ok "short names stay whole" || fail "file list: '$files'"

# Keyboard alone: Tab to the folder list, Backspace goes up, type-ahead picks "deeper/",
# Enter enters it; Shift+Tab back to the files, type-ahead "eg" and Enter opens the file.
press Tab Tab
press BackSpace
wait_for '^open_folder ' 2
line=$(last_line 'open_folder ')
[ "${line##* | }" = "$long_dir" ] && ok "Backspace in the folder list goes up" || fail "after Backspace: '$line'"
why=$(folder_ok "$line" "-above-the-list") && ok "the parent's end with an ellipsis" || fail "parent folder: $why"
expect_line "the parent lists deeper/" '^open_dirs \.\. \| deeper/$'
xdotool type --delay 50 de
press Return
wait_for '^open_folder ' 3
[ "$(last_line 'open_folder ')" = "$(grep '^open_folder ' "$RECORD" | head -1)" ] \
  && ok "type-ahead and Enter enter the folder" || fail "after Enter: '$(last_line 'open_folder ')'"
press shift+Tab
xdotool type --delay 50 eg
press Return
wait_for '^open_done '
expect_line "keyboard alone opens the file" "^open_done chosen 1 $deep/ega_palette\\.zo\$"
wait_for '^caption RoRezivi - ega_palette\.zo$'
ok "the picture is loaded"

# Escape cancels from the lists as from the name box.
press ctrl+o
wait_for '^open_dialog ' 2
press Tab
press Escape
wait_for '^open_done cancelled' 1
ok "Escape in the file list cancels"


# The mouse: a double-click on a folder enters it, on a file opens it. The lists' places
# come from the dialog's window and the record of the lines.
press ctrl+o
wait_for '^open_dialog ' 3
id=$(window_named 'Открыть') || die "no open dialog"
window_geometry "$id"
geometry=$(last_line 'open_lists ')
read -r _ fx fy _ _ dx dy _ _ line_h <<<"$geometry"
n=$(count '^open_folder ')
# deeper/ holds "..", "inner/": the second line.
xdotool mousemove $((X + dx + 20)) $((Y + dy + line_h + line_h / 2)) click --repeat 2 --delay 80 1
wait_for '^open_folder ' $((n + 1))
[ "$(last_line 'open_folder ' | sed 's/.* | //')" = "$deep/inner" ] && ok "a double-click enters the folder" \
  || fail "after a double-click: '$(last_line 'open_folder ')'"
xdotool mousemove $((X + fx + 20)) $((Y + fy + line_h / 2)) click --repeat 2 --delay 80 1
wait_for '^open_done chosen' 2
expect_line "a double-click opens the file" "^open_done chosen 1 $deep/inner/roses\\.zo\$"

# A folder of more names than the list shows: Page Down goes a page on, End to the last,
# Home back to the first; Enter opens the line the key went to.
many="$WORK/many"
mkdir -p "$many"
for i in $(seq -w 0 39); do cp "$SRC/examples/cga_star.zo" "$many/p$i.zo"; done
# GOT: the name of the file the last dialog opened.
opened_name() { last_line 'open_done chosen' | sed 's|.*/||'; }
open_by_keys() {  # open_by_keys KEY...: Ctrl+O, Tab to the files, the keys, Enter; sets GOT
  local dialogs chosen
  dialogs=$(count '^open_dialog ') chosen=$(count '^open_done chosen')
  press ctrl+o
  wait_for '^open_dialog ' $((dialogs + 1))
  press Tab "$@" Return
  wait_for '^open_done chosen' $((chosen + 1))
  GOT=$(opened_name)
}
# The folder typed into the name box; the next dialogs start where the file was opened.
dialogs=$(count '^open_dialog ') chosen=$(count '^open_done chosen')
press ctrl+o
wait_for '^open_dialog ' $((dialogs + 1))
press ctrl+a
xdotool type --delay 10 "$many"
press Return
wait_for "^open_folder .* \\| $many\$"
press Tab Next Return
wait_for '^open_done chosen' $((chosen + 1))
GOT=$(opened_name)
case "$GOT" in
  p0[2-9].zo | p[12][0-9].zo) ok "Page Down goes a page on ($GOT)" ;;
  *) fail "Page Down then Enter opened '$GOT'" ;;
esac
open_by_keys End
[ "$GOT" = p39.zo ] && ok "End goes to the last name" || fail "End then Enter opened '$GOT'"
open_by_keys End Prior Home
[ "$GOT" = p00.zo ] && ok "Home goes to the first name" || fail "Home then Enter opened '$GOT'"

# Names whose bytes sort otherwise: listed without regard to case, numbers by their value,
# the order Page Down goes through the folder.
order="$WORK/order"
mkdir -p "$order"
for f in b1.ZO A10.zo a2.zo B02.zo a1b.zo; do cp "$SRC/examples/cga_star.zo" "$order/$f"; done
dialogs=$(count '^open_dialog ')
press ctrl+o
wait_for '^open_dialog ' $((dialogs + 1))
press ctrl+a
xdotool type --delay 10 "$order"
press Return
wait_for "^open_folder .* \\| $order\$"
files=$(last_line 'open_files ')
[ "$files" = "open_files a1b.zo | a2.zo | A10.zo | b1.ZO | B02.zo" ] \
  && ok "the dialog lists a2.zo before A10.zo before b1.ZO" || fail "file list: '$files'"
cancelled=$(count '^open_done cancelled')
press Escape
wait_for '^open_done cancelled' $((cancelled + 1))

press F10
viewer_exit
[ "$EXIT_STATUS" = "0" ] && ok "F10 ends the viewer with status 0" || fail "F10: exit status $EXIT_STATUS"
finish
