#!/usr/bin/env bash
# The tool in the user's language: its faults in Russian under a Russian locale, the
# information text in English under an English one, its own texts in a plain locale; and the
# catalogues themselves: each a valid .po file, the template what the sources give.
source "$(dirname "$0")/lib.bash"

bad="$WORK/bad.zo"
printf 'A\0\0' >"$bad"
good="$SRC/examples/cga_star.zo"

# LANG, LC_MESSAGES, LC_ALL, LANGUAGE as the environment gives them; "-" leaves one unset.
in_locale() {  # in_locale LANG LC_MESSAGES LC_ALL LANGUAGE COMMAND...
  local vars=() names=(LANG LC_MESSAGES LC_ALL LANGUAGE) i
  for i in 0 1 2 3; do
    [ "$1" != - ] && vars+=("${names[$i]}=$1")
    shift
  done
  env -u LANG -u LC_MESSAGES -u LC_ALL -u LANGUAGE "${vars[@]}" "$@"
}

english_fault='bad.zo: not a valid ZO picture: the file is 3 bytes long, shorter than the smallest header (4 bytes)'
russian_fault='bad.zo: неверный ZO-рисунок: длина файла 3 байт, меньше самого короткого заголовка (4 байта)'
# What    LANG         LC_MESSAGES  LC_ALL       LANGUAGE  the fault's line
while IFS='|' read -r what lang messages all languages want; do
  [ -z "$what" ] && continue
  (cd "$WORK" && in_locale $lang $messages $all $languages "$CLI" check bad.zo >"$WORK/out" 2>"$WORK/err")
  got=$(cat "$WORK/out")
  case $want in russian) want_line=$russian_fault ;; *) want_line=$english_fault ;; esac
  [ "$got" = "$want_line" ] && ok "check, $what" || fail "check, $what: '$got'"
done <<'CASES'
nothing set|-|-|-|-|english
plain C|C|-|-|-|english
C.UTF-8|C.UTF-8|-|-|-|english
POSIX|POSIX|-|-|-|english
Russian LANG|ru_RU.UTF-8|-|-|-|russian
English LANG|en_US.UTF-8|-|-|-|english
Russian messages in an English locale|en_US.UTF-8|ru_RU.UTF-8|-|-|russian
LC_ALL before LC_MESSAGES|ru_RU.UTF-8|ru_RU.UTF-8|en_US.UTF-8|-|english
LANGUAGE picks Russian first|en_US.UTF-8|-|-|de:ru:en|russian
LANGUAGE ignored in the C locale|C|-|-|ru|english
a language without a catalogue|de_DE.UTF-8|-|-|-|english
CASES

# info: the viewer's information text, in English under an English locale, in the viewer's
# Russian otherwise, the file's own facts the same in both.
in_locale en_US.UTF-8 - - - "$CLI" info "$good" >"$WORK/en.txt" || fail "info in English: exit $?"
in_locale ru_RU.UTF-8 - - - "$CLI" info "$good" >"$WORK/ru.txt" || fail "info in Russian: exit $?"
in_locale - - - - "$CLI" info "$good" >"$WORK/plain.txt" || fail "info unset: exit $?"
contains "$WORK/en.txt" "   FILE PROPERTIES" "info in English"
contains "$WORK/en.txt" "Made by the system - VOTM (old format)" "info in English"
contains "$WORK/en.txt" "File length - $(stat -c %s "$good")" "info in English"
contains "$WORK/ru.txt" "   СВОЙСТВА ФАЙЛА" "info in Russian"
cmp -s "$WORK/ru.txt" "$WORK/plain.txt" && ok "info: Russian is the viewer's own text" \
  || fail "info: Russian and unset differ"
[ "$(grep -c . "$WORK/en.txt")" = "$(grep -c . "$WORK/ru.txt")" ] && ok "info: as many lines in both" \
  || fail "info: the English text has other lines"
grep -qP '\p{Cyrillic}' "$WORK/en.txt" && fail "info in English: Cyrillic left: $(cat "$WORK/en.txt")" \
  || ok "info in English: no Russian left"

# The catalogues: gettext's own check of each (formats included), and the template fresh.
require_tools msgfmt
for po in "$SRC"/po/*.po; do
  msgfmt --check -o /dev/null "$po" 2>"$WORK/msgfmt.err" && ok "msgfmt accepts $(basename "$po")" \
    || fail "msgfmt: $(cat "$WORK/msgfmt.err")"
done
python3 "$SRC/scripts/make-pot" --check && ok "po/rorezivi.pot is what the sources give" \
  || fail "po/rorezivi.pot is stale"

# The build's converter refuses a viewer translation outside code page 1251 and a changed
# format, naming the entry.
mkdir -p "$WORK/po"
sed 's/^msgstr "File"$/msgstr "Dätei"/' "$SRC/po/en.po" >"$WORK/po/de.po"
python3 "$SRC/cmake/po_tables.py" -o "$WORK/out.cpp" "$WORK/po/de.po" 2>"$WORK/err" \
  && fail "a character outside 1251 was taken" || contains "$WORK/err" "de.po:" "the converter names the entry"
sed 's/^msgstr "About the file %s"$/msgstr "About the file %d"/' "$SRC/po/en.po" >"$WORK/po/de.po"
python3 "$SRC/cmake/po_tables.py" -o "$WORK/out.cpp" "$WORK/po/de.po" 2>"$WORK/err" \
  && fail "a changed conversion was taken" || contains "$WORK/err" "conversions" "the converter refuses a changed format"
finish
