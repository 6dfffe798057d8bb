#!/usr/bin/env bash
# The tool in the user's language: its faults, usage errors and help in Russian under a
# Russian locale, the information text in English under an English one, its own texts in a
# plain locale; and the catalogues themselves: each a valid .po file, the template what the
# sources give, every message of the tool translated into Russian.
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

# ---- usage errors: the same words in English in the plain locale (as they have always been
# written) and in Russian under a Russian one, with the line that points to the help.
: >"$WORK/t.txt"
# What                 | arguments                               | English (C)                                                                 | Russian
while IFS='|' read -r what args english russian; do
  [ -z "$what" ] && continue
  what=$(echo $what); english=$(echo $english); russian=$(echo $russian)
  read -ra argv <<<"$args"
  for lang in C ru_RU.UTF-8; do
    (cd "$WORK" && in_locale $lang - - - "$CLI" "${argv[@]}" >/dev/null 2>"$WORK/err" </dev/null)
    status=$?
    [ "$status" = 2 ] || fail "$what ($lang): exit $status"
    got=$(head -1 "$WORK/err")
    [ $lang = C ] && want=$english || want=$russian
    [ "$got" = "$want" ] && ok "$what ($lang)" || fail "$what ($lang): '$got', expected '$want'"
  done
done <<'CASES'
no command             |                                         | rorezivi-cli: no command given                                              | rorezivi-cli: не указана команда
unknown command        | rendr                                   | rorezivi-cli: unknown command 'rendr'; did you mean render?                 | rorezivi-cli: неизвестная команда 'rendr'; может быть, render?
help of one command    | help render dump                        | rorezivi-cli: help tells of one command; extra: 'dump'                      | rorezivi-cli: help рассказывает об одной команде; лишнее: 'dump'
--help among others    | --help check                            | rorezivi-cli: --help is answered only when given alone; extra: 'check'      | rorezivi-cli: --help принимается только без других аргументов; лишнее: 'check'
unknown option         | render t.txt -o x.png --widht 9         | rorezivi-cli render: unknown option '--widht'; did you mean --width?        | rorezivi-cli render: неизвестный параметр '--widht'; может быть, --width?
a letter in the other case | render t.txt -o x.png -w 9          | rorezivi-cli render: unknown option '-w'; did you mean -W?                  | rorezivi-cli render: неизвестный параметр '-w'; может быть, -W?
a missing value        | check --jobs                            | rorezivi-cli check: --jobs wants a number of processes, 1..1024             | rorezivi-cli check: --jobs ждёт число процессов, 1..1024
a bad value            | render t.txt -o x.png --aspect 1        | rorezivi-cli render: --aspect wants X:Y, each 1..32767: '1'                 | rorezivi-cli render: --aspect ждёт X:Y, каждое 1..32767: '1'
the words of --format  | render t.txt -o x.png --format gif      | rorezivi-cli render: --format wants png, svg or pdf: 'gif'                  | rorezivi-cli render: --format ждёт png, svg или pdf: 'gif'
a flag with a value    | check --json=1 t.txt                    | rorezivi-cli check: --json takes no value: '1'                              | rorezivi-cli check: --json не принимает значения: '1'
-h among others        | render t.txt -h 600                     | rorezivi-cli render: -h shows the help only when given alone (rorezivi-cli render --help); did you mean -H (height)? | rorezivi-cli render: -h показывает справку только без других аргументов (rorezivi-cli render --help); может быть, -H (height)?
a missing operand      | dump                                    | rorezivi-cli dump: no file named                                            | rorezivi-cli dump: не указан файл
an extra operand       | dump t.txt u.txt                        | rorezivi-cli dump: one file at a time: 'u.txt'                              | rorezivi-cli dump: только один файл за раз: 'u.txt'
options that clash     | render t.txt -o x.png -d out            | rorezivi-cli render: -o and -d do not go together                           | rorezivi-cli render: -o и -d вместе не задаются
a format by name       | render t.txt -o x.gif                   | rorezivi-cli render: cannot tell the format of 'x.gif' from its name; the formats are png (.png), svg (.svg), pdf (.pdf), or give --format | rorezivi-cli render: по имени 'x.gif' нельзя определить формат; форматы: png (.png), svg (.svg), pdf (.pdf), или укажите --format
a colour misspelt      | render t.txt -o x.png --background redd | rorezivi-cli render: --background wants none (or transparent), #rgb, #rrggbb, rgb(R, G, B) or a CSS colour name: 'redd'; did you mean red? | rorezivi-cli render: --background ждёт none (или transparent), #rgb, #rrggbb, rgb(R, G, B) или имя цвета CSS: 'redd'; может быть, red?
salvage's output       | salvage t.txt                           | rorezivi-cli salvage: no output named (-o GOOD.zo or -d OUTDIR)             | rorezivi-cli salvage: не указано, куда писать (-o GOOD.zo или -d OUTDIR)
thumbnail's operands   | thumbnail t.txt                         | rorezivi-cli thumbnail: give the picture file and the output OUT.png        | rorezivi-cli thumbnail: задайте файл рисунка и выходной OUT.png
glyphs' arguments      | glyphs extra -o x.png                   | rorezivi-cli glyphs: unexpected argument 'extra'                            | rorezivi-cli glyphs: неожиданный аргумент 'extra'
CASES
# The line that points to the help, for the tool and for a command.
for lang in C ru_RU.UTF-8; do
  in_locale $lang - - - "$CLI" 2>"$WORK/err" >/dev/null
  in_locale $lang - - - "$CLI" check 2>>"$WORK/err" >/dev/null
  sed -n '2p;4p' "$WORK/err" >"$WORK/try.$lang"
done
printf "%s\n" "Try 'rorezivi-cli --help'." "Try 'rorezivi-cli check --help'." | cmp -s - "$WORK/try.C" &&
  ok "the pointer to the help in English" || fail "the pointer to the help (C): $(cat "$WORK/try.C")"
printf "%s\n" "Подробнее: 'rorezivi-cli --help'." "Подробнее: 'rorezivi-cli check --help'." |
  cmp -s - "$WORK/try.ru_RU.UTF-8" && ok "the pointer to the help in Russian" ||
  fail "the pointer to the help (ru): $(cat "$WORK/try.ru_RU.UTF-8")"

# ---- the help of the tool and of every command: in Russian under a Russian locale, naming
# the same options as the English one, its columns still in line (counted in characters,
# not bytes) and no line past 80 characters; in the plain locale the same English bytes
# whether the locale is C, POSIX or unset.
cat >"$WORK/help_check.py" <<'PY'
import re, sys
text = open(sys.argv[1], encoding="utf-8").read()
lines, bad = text.split("\n"), []
for n, l in enumerate(lines, 1):
    if len(l) > 80:
        bad.append(f"line {n} is {len(l)} characters")
# The usage's further lines begin under its first "rorezivi-cli".
first = next((i for i, l in enumerate(lines) if "rorezivi-cli" in l), None)
if first is not None:
    col = lines[first].index("rorezivi-cli")
    for l in lines[first + 1:]:
        if not l.strip():
            break
        if l.lstrip().startswith("rorezivi-cli") and l.index("rorezivi-cli") != col:
            bad.append(f"usage line not under the first: {l!r}")
# An option's description, and each line it goes on in, start at the column of its block.
col = None
for n, l in enumerate(lines, 1):
    m = re.match(r"^  (-\S(?:\S| (?! ))*)( {2,})(\S)", l)
    if m:
        if col is not None and m.start(3) != col:
            bad.append(f"line {n}: description at {m.start(3)}, its block's at {col}: {l!r}")
        col = m.start(3) if col is None else col
    elif col is not None and l.startswith("   "):
        if len(l) - len(l.lstrip(" ")) != col:
            bad.append(f"line {n}: goes on at {len(l) - len(l.lstrip(' '))}, its block's at {col}: {l!r}")
    else:
        col = None
print("; ".join(bad))
sys.exit(1 if bad else 0)
PY
options_of() { grep -oE '(^|[ ,(;[])--?[a-zA-Z][a-z-]*' "$1" | sed 's/^[ ,(;[]//' | sort -u; }
for command in "" check info render dump build salvage thumbnail glyphs; do
  what=${command:-the tool}
  in_locale ru_RU.UTF-8 - - - "$CLI" $command --help >"$WORK/help.ru" 2>&1 || fail "$what --help (ru): exit $?"
  in_locale C - - - "$CLI" $command --help >"$WORK/help.C" 2>&1 || fail "$what --help (C): exit $?"
  in_locale POSIX - - - "$CLI" $command --help >"$WORK/help.posix" 2>&1
  in_locale - - - - "$CLI" $command --help >"$WORK/help.unset" 2>&1
  grep -qP '\p{Cyrillic}{4}' "$WORK/help.ru" && ok "$what --help in Russian" || fail "$what --help (ru): no Russian"
  grep -qP '\p{Cyrillic}' "$WORK/help.C" && fail "$what --help (C): Cyrillic in it" || ok "$what --help in English"
  cmp -s "$WORK/help.C" "$WORK/help.posix" && cmp -s "$WORK/help.C" "$WORK/help.unset" &&
    ok "$what --help: C, POSIX and unset alike" || fail "$what --help: C, POSIX and unset differ"
  [ "$(options_of "$WORK/help.ru")" = "$(options_of "$WORK/help.C")" ] && ok "$what --help (ru): the same options" ||
    fail "$what --help (ru): other options: $(diff <(options_of "$WORK/help.C") <(options_of "$WORK/help.ru") | tr '\n' ' ')"
  for lang in C ru; do
    why=$(python3 "$WORK/help_check.py" "$WORK/help.$lang") && ok "$what --help ($lang): columns in line" ||
      fail "$what --help ($lang): $why"
  done
done

# The catalogues: gettext's own check of each (formats included), and the template fresh.
require_tools msgfmt
for po in "$SRC"/po/*.po; do
  msgfmt --check -o /dev/null "$po" 2>"$WORK/msgfmt.err" && ok "msgfmt accepts $(basename "$po")" \
    || fail "msgfmt: $(cat "$WORK/msgfmt.err")"
done
python3 "$SRC/scripts/make-pot" --check && ok "po/rorezivi.pot is what the sources give" \
  || fail "po/rorezivi.pot is stale"
# Every message of the tool has its Russian: ru.po holds every entry of the template, and
# none of the tool's (those of src/ the viewer does not show) is left empty or fuzzy; the
# viewer's and the web page's are Russian already.
require_tools msgcmp msgattrib
msgcmp --use-untranslated "$SRC/po/ru.po" "$SRC/po/rorezivi.pot" 2>"$WORK/msgcmp.err" &&
  ok "ru.po holds every text of the template" || fail "ru.po lags behind the template: $(head -5 "$WORK/msgcmp.err")"
for which in --untranslated --only-fuzzy; do
  msgattrib $which --no-obsolete "$SRC/po/ru.po" 2>/dev/null | python3 -c '
import sys
left = [b for b in sys.stdin.read().split("\n\n")
        if "\n#: src/" in "\n" + b and "The viewer shows it" not in b]
print("\n\n".join(left)); sys.exit(1 if left else 0)' >"$WORK/left" &&
    ok "ru.po: no message of the tool $which" || fail "ru.po: messages of the tool $which: $(head -c 400 "$WORK/left")"
done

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
