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

# ---- the messages of a run (the output plan's refusals, an output that is an input, read
# errors, what salvage did, a refused size, the version's formats, build's errors in the text
# it reads): each provoked in a fresh folder, the exact English line under C, as the tool has
# always written it, and the exact Russian one under a Russian locale, looked for among the
# lines the run printed. The summary line's words stay as they are in both, as scripts read
# them.
fresh_run_folder() {
  rm -rf "$WORK/run" && mkdir -p "$WORK/run/d1" "$WORK/run/d2" "$WORK/run/d3/sub" "$WORK/run/out" &&
    cd "$WORK/run" && cp "$good" star.zo && printf 'A\0\0' >bad.zo &&
    head -c 300 "$SRC/examples/vga_showcase.zo" >cut.zo && cp star.zo d1/x.zo && cp star.zo d2/x.zo &&
    cp star.zo d3/sub/x.zo && : >file
}
# What | set up in the folder | arguments | the English line (C) | the Russian line
while IFS='|' read -r what setup args english russian; do
  [ -z "$what" ] && continue
  what=$(echo $what); english=$(echo $english); russian=$(echo $russian)
  read -ra argv <<<"$args"
  for lang in C ru_RU.UTF-8; do
    # The set-up may name another standard output: out=/dev/full.
    : >"$WORK/all"
    (out= && fresh_run_folder && eval "$setup" &&
      in_locale $lang - - - "$CLI" "${argv[@]}" >>"${out:-$WORK/all}" 2>>"$WORK/all" </dev/null)
    [ $lang = C ] && want=$english || want=$russian
    grep -qFx -- "$want" "$WORK/all" && ok "$what ($lang)" ||
      fail "$what ($lang): expected '$want', got: $(head -c 600 "$WORK/all")"
    [ $lang = C ] && grep -qP '\p{Cyrillic}' "$WORK/all" && fail "$what (C): Cyrillic in it"
  done
done <<'CASES'
two FILEs, one output | : | render d1/x.zo d2/x.zo -d out | rorezivi-cli render: 'd1/x.zo' and 'd2/x.zo' would both be written to 'out/x.png'; nothing was written | rorezivi-cli render: 'd1/x.zo' и 'd2/x.zo' оба были бы записаны в 'out/x.png'; ничего не записано
two DIRs, one output | : | render d1 d2 -d out | rorezivi-cli render: 'd1/x.zo' and 'd2/x.zo' would both be written to 'out/x.png'; nothing was written (the pictures of each folder named go into OUTDIR itself: --keep-top puts each folder's below a folder of its name; or give each folder its own -d, or name the folder that holds them) | rorezivi-cli render: 'd1/x.zo' и 'd2/x.zo' оба были бы записаны в 'out/x.png'; ничего не записано (рисунки каждой указанной папки попадают прямо в OUTDIR: --keep-top кладёт рисунки каждой папки в папку с её именем; или задайте каждой папке свой -d, или укажите папку, в которой они лежат)
an output folder under a file | : | render star.zo -d file/sub | rorezivi-cli render: cannot make the folder file/sub: Not a directory | rorezivi-cli render: не могу создать папку file/sub: Not a directory
a link at an output | ln -s ../star.zo out/star.png | render star.zo -d out | rorezivi-cli render: cannot write out/star.png: a symbolic link stands at the output's name; it is not followed (for star.zo) | rorezivi-cli render: не могу записать out/star.png: на месте выходного файла стоит символическая ссылка; по ней не переходим (для star.zo)
a FIFO at an output | mkfifo out/star.png | render star.zo -d out | rorezivi-cli render: cannot write out/star.png: something other than a regular file stands at the output's name (for star.zo) | rorezivi-cli render: не могу записать out/star.png: на месте выходного файла стоит не обычный файл (для star.zo)
a file for a folder | : >out/sub | render d3 -d out | rorezivi-cli render: cannot write out/sub/x.png: sub: a symbolic link or a file stands in the place of a folder (for d3/sub/x.zo) | rorezivi-cli render: не могу записать out/sub/x.png: sub: на месте папки стоит символическая ссылка или файл (для d3/sub/x.zo)
an input as render's output | ln star.zo out/star.png | render star.zo -d out | rorezivi-cli render: out/star.png is a picture being rendered; it is never overwritten (nothing is written for star.zo) | rorezivi-cli render: out/star.png — один из рисуемых рисунков; он никогда не перезаписывается (для star.zo ничего не записано)
an input as salvage's output | cp star.zo out/p.zo | salvage out/p.zo -d out | rorezivi-cli salvage: out/p.zo is a picture being salvaged; it is never overwritten (nothing is written for out/p.zo) | rorezivi-cli salvage: out/p.zo — один из спасаемых рисунков; он никогда не перезаписывается (для out/p.zo ничего не записано)
render onto its picture | : | render star.zo -o star.zo --format png | rorezivi-cli render: star.zo is the picture itself; it is never overwritten: choose another output | rorezivi-cli render: star.zo — это сам рисунок; он никогда не перезаписывается: выберите другой выходной файл
build onto its text | printf x >t.txt | build t.txt -o t.txt | rorezivi-cli build: t.txt is the text itself; choose another output | rorezivi-cli build: t.txt — это сам текст; выберите другой выходной файл
thumbnail onto its picture | cp star.zo p.png | thumbnail p.png p.png | rorezivi-cli thumbnail: p.png is the picture itself; it is never overwritten | rorezivi-cli thumbnail: p.png — это сам рисунок; он никогда не перезаписывается
salvage onto its file | : | salvage cut.zo -o cut.zo | rorezivi-cli salvage: cut.zo is the damaged file itself; it is never overwritten: choose another output | rorezivi-cli salvage: cut.zo — это сам повреждённый файл; он никогда не перезаписывается: выберите другой выходной файл
salvage's painting onto its file | cp cut.zo cut.png | salvage cut.png -o good.zo --render cut.png | rorezivi-cli salvage: cut.png is the damaged file or the rescued picture; choose another name for the painting | rorezivi-cli salvage: cut.png — это повреждённый файл или спасённый рисунок; выберите для изображения другое имя
a catalogue onto a picture | cp star.zo l.pdf | render l.pdf star.zo -o l.pdf | rorezivi-cli render: l.pdf is a picture of the list; it is never overwritten: choose another output | rorezivi-cli render: l.pdf — рисунок из списка; он никогда не перезаписывается: выберите другой выходной файл
a catalogue of nothing | : | render bad.zo bad.zo -o c.pdf | rorezivi-cli render: no picture to put in c.pdf; nothing written | rorezivi-cli render: нет ни одного рисунка для c.pdf; ничего не записано
an image too tall | : | render star.zo -o o.png -W 8192 --aspect 32767:1 | rorezivi-cli render: the image's height would be 201320448 pixels; it must be 1..8192 | rorezivi-cli render: высота изображения была бы 201320448 пикселей; допустимо 1..8192
an image too wide | : | render star.zo -o o.png -H 8192 --aspect 1:32767 | rorezivi-cli render: the image's width would be 357903018 pixels; it must be 1..8192 | rorezivi-cli render: ширина изображения была бы 357903018 пикселей; допустимо 1..8192
an output that cannot be written | : | render star.zo -o nodir/x.png | rorezivi-cli render: cannot write nodir/x.png: No such file or directory | rorezivi-cli render: не могу записать nodir/x.png: No such file or directory
build without its text | : | build none.txt -o x.zo | rorezivi-cli build: none.txt: cannot read: No such file or directory | rorezivi-cli build: none.txt: не могу прочитать: No such file or directory
dump of a bad picture | : | dump bad.zo | rorezivi-cli dump: bad.zo: not a valid ZO picture: the file is 3 bytes long, shorter than the smallest header (4 bytes) | rorezivi-cli dump: bad.zo: неверный ZO-рисунок: длина файла 3 байт, меньше самого короткого заголовка (4 байта)
a device to check | : | check /dev/null | rorezivi-cli check: /dev/null: cannot read: not a regular file or a pipe | rorezivi-cli check: /dev/null: не могу прочитать: не обычный файл и не канал
a FIFO in a folder | mkfifo d1/f.zo | check d1 | rorezivi-cli check: d1/f.zo: cannot read: not a regular file | rorezivi-cli check: d1/f.zo: не могу прочитать: не обычный файл
a thumbnail without its file | : | thumbnail none.zo o.png | rorezivi-cli thumbnail: none.zo: cannot read: No such file or directory | rorezivi-cli thumbnail: none.zo: не могу прочитать: No such file or directory
a thumbnail of a long file | truncate -s 17M big.zo | thumbnail big.zo o.png | rorezivi-cli thumbnail: big.zo: not thumbnailed: longer than 16777216 bytes | rorezivi-cli thumbnail: big.zo: миниатюра не сделана: длиннее 16777216 байт
a full standard output | out=/dev/full | dump star.zo | rorezivi-cli dump: cannot write standard output: No space left on device | rorezivi-cli dump: не могу писать в стандартный вывод: No space left on device
salvage: the fault | : | salvage cut.zo -o good.zo | rorezivi-cli salvage: cut.zo: not a valid ZO picture: the file ends at offset 300 before the code byte of the character command at offset 296 | rorezivi-cli salvage: cut.zo: неверный ZO-рисунок: файл кончается на смещении 300 до байта кода символьной команды на смещении 296
salvage: what was kept | : | salvage cut.zo -o good.zo | rorezivi-cli salvage: cut.zo: kept 296 of 300 bytes in place and 54 commands; dropped 4 bytes from offset 296 (the command at the fault and all that follows it) | rorezivi-cli salvage: cut.zo: сохранено на месте байт: 296 из 300 и команд: 54; отброшено байт: 4, начиная со смещения 296 (команда на месте ошибки и всё, что за ней)
salvage: what was written | : | salvage cut.zo -o good.zo | rorezivi-cli salvage: cut.zo: wrote good.zo (296 bytes) | rorezivi-cli salvage: cut.zo: записан good.zo (байт: 296)
salvage: a header mended | printf '\173\0' >h.zo && tail -c +3 star.zo >>h.zo | salvage h.zo -o good.zo | rorezivi-cli salvage: h.zo: header: the screen height code 123 at offset 0 is not valid: written as 479 (VGA) | rorezivi-cli salvage: h.zo: заголовок: неверный код высоты экрана 123 на смещении 0: записан 479 (VGA)
salvage: bytes changed | printf '\173\0' >h.zo && tail -c +3 star.zo >>h.zo | salvage h.zo -o good.zo | rorezivi-cli salvage: h.zo: kept 1241 of 1241 bytes in place (2 of them changed) and 336 commands; dropped 0 bytes | rorezivi-cli salvage: h.zo: сохранено на месте байт: 1241 из 1241 (из них изменено: 2) и команд: 336; отброшено байт: 0
salvage of a valid picture | : | salvage star.zo -o good.zo | rorezivi-cli salvage: star.zo: is a valid picture: copied unchanged (1241 bytes, 336 commands) to good.zo | rorezivi-cli salvage: star.zo: верный рисунок: скопирован без изменений (байт: 1241, команд: 336) в good.zo
salvage keeping nothing | : | salvage bad.zo -o good.zo | rorezivi-cli salvage: bad.zo: nothing could be kept (no valid command before the fault); nothing written | rorezivi-cli salvage: bad.zo: сохранить нечего (до ошибки нет ни одной верной команды); ничего не записано
salvage -d, rescued | : | salvage cut.zo bad.zo -d out | rorezivi-cli salvage: cut.zo: not a valid ZO picture: the file ends at offset 300 before the code byte of the character command at offset 296; kept 54 commands, wrote out/cut.zo | rorezivi-cli salvage: cut.zo: неверный ZO-рисунок: файл кончается на смещении 300 до байта кода символьной команды на смещении 296; сохранено команд: 54, записан out/cut.zo
salvage -d, nothing kept | : | salvage cut.zo bad.zo -d out | rorezivi-cli salvage: bad.zo: not a valid ZO picture: the file is 3 bytes long, shorter than the smallest header (4 bytes); nothing could be kept, nothing written | rorezivi-cli salvage: bad.zo: неверный ZO-рисунок: длина файла 3 байт, меньше самого короткого заголовка (4 байта); сохранить нечего, ничего не записано
the summary, for scripts | : | salvage cut.zo bad.zo star.zo -d out | 3 files: 1 valid, copied, 1 rescued, 1 with nothing to keep, 0 not valid ZO pictures, 0 could not be read | 3 files: 1 valid, copied, 1 rescued, 1 with nothing to keep, 0 not valid ZO pictures, 0 could not be read
the version's formats | : | --version | output formats: png, svg, pdf | форматы вывода: png, svg, pdf
build: a number out of range | printf 'format old\nheight 479\ndraw 32000 0\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:6: x of the draw is 32000, out of range: expected 0..31999 | rorezivi-cli build: t.txt:3:6: координата x команды draw равна 32000, вне диапазона: допустимо 0..31999
build: a number not there | printf 'format old\nheight 479\ncolour\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:7: expected the colour index (0..15), found the end of the line | rorezivi-cli build: t.txt:3:7: ожидается номер цвета (0..15), найдено: конец строки
build: a word for a number | printf 'format old\nheight 479\nmove 0 q\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:8: expected y of the move (0..24000), found 'q' | rorezivi-cli build: t.txt:3:8: ожидается координата y команды move (0..24000), найдено: 'q'
build: a header item twice | printf 'format new\nformat old\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:1: a second 'format' line; the first is line 1 | rorezivi-cli build: t.txt:2:1: вторая строка 'format'; первая — строка 1
build: a format neither old nor new | printf 'format medium\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:8: expected old or new, found 'medium' | rorezivi-cli build: t.txt:1:8: ожидается old или new, найдено: 'medium'
build: a height by an unknown name | printf 'format old\nheight xga\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:8: expected 199, 349, 479, cga, ega or vga, found 'xga' | rorezivi-cli build: t.txt:2:8: ожидается 199, 349, 479, cga, ega или vga, найдено: 'xga'
build: a height of no screen | printf 'format old\nheight 200\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:8: the screen height code 200 is not one of 199 (CGA), 349 (EGA) and 479 (VGA) | rorezivi-cli build: t.txt:2:8: код высоты экрана 200 — не один из 199 (CGA), 349 (EGA) и 479 (VGA)
build: a name in the old format | printf 'format old\nheight 479\nprogram x\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:1: an old-format picture has no names; write 'format new' (line 1) to give it names | rorezivi-cli build: t.txt:3:1: у рисунка старого формата нет имён; напишите 'format new' (строка 1), чтобы дать ему имена
build: a zero byte in a name | printf 'format new\nheight 479\nprogram "a\\x00b"\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:9: the program name holds a zero byte, which would end it early | rorezivi-cli build: t.txt:3:9: в имени программы есть нулевой байт, который оборвал бы его раньше времени
build: a name too long | printf 'format new\nheight 479\nprogram abcdefghij\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:9: the program name is 10 bytes long: at most 9 | rorezivi-cli build: t.txt:3:9: длина имени программы 10 байт: допустимо не больше 9
build: a quote not closed | printf 'format new\nheight 479\nname "abc\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:6: the closing " of the picture name is missing | rorezivi-cli build: t.txt:3:6: у имени рисунка нет закрывающей кавычки "
build: a character without a code | printf 'format old\nheight 479\nchar 0 0 \047€\047\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:11: '€' has no code in the code page of the character (write its byte as \xHH) | rorezivi-cli build: t.txt:3:11: у '€' нет кода в кодовой странице символа (запишите его байт как \xHH)
build: two characters in quotes | printf 'format old\nheight 479\nchar 0 0 \047ab\047\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:10: expected one character between the quotes | rorezivi-cli build: t.txt:3:10: между кавычками ожидается ровно один символ
build: a code and a character apart | printf 'format old\nheight 479\nchar 0 0 66 \047A\047\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:10: the code 66 and the character (code 65) disagree | rorezivi-cli build: t.txt:3:10: код 66 и символ (код 65) не совпадают
build: a bad escape | printf 'format new\nheight 479\nname "a\\q"\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:8: expected an escape \\, \", \' or \xHH (two hex digits), found '\q"' | rorezivi-cli build: t.txt:3:8: ожидается управляющая последовательность \\, \", \' или \xHH (две шестнадцатеричные цифры), найдено: '\q"'
build: bytes not UTF-8 | printf 'format new\nheight 479\nname "a\377"\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:3:8: the text is not UTF-8 here | rorezivi-cli build: t.txt:3:8: здесь текст не в UTF-8
build: more after the values | printf 'format old x\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:12: expected the end of the line, found 'x' | rorezivi-cli build: t.txt:1:12: ожидается конец строки, найдено: 'x'
build: a dump's fault line | printf 'format old\nheight 479\ncolour 1\nfault at offset 3: x\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:4:1: the dumped file was not valid from here on; a faulty picture is not built (delete this line to build what comes before it) | rorezivi-cli build: t.txt:4:1: выведенный командой dump файл с этого места был неверен; неверный рисунок не собирается (удалите эту строку, чтобы собрать то, что стоит до неё)
build: a header item after a command | printf 'format old\nheight 479\ncolour 1\ncharset 1\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:4:1: 'charset' belongs to the header, before the first command (line 3) | rorezivi-cli build: t.txt:4:1: строка 'charset' относится к заголовку: её место до первой команды (строка 3)
build: a header item before the format | printf 'height 479\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:1: expected 'format old' or 'format new' before 'height' | rorezivi-cli build: t.txt:1:1: перед 'height' ожидается 'format old' или 'format new'
build: a command before the format | printf 'colour 1\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:1: expected 'format old' or 'format new' before the first command | rorezivi-cli build: t.txt:1:1: перед первой командой ожидается 'format old' или 'format new'
build: a command before the height | printf 'format old\ncolour 1\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:1: the header has no 'height' line (199, 349 or 479) before the first command | rorezivi-cli build: t.txt:2:1: в заголовке перед первой командой нет строки 'height' (199, 349 или 479)
build: no keyword | printf 'format old\n12\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:1: expected a keyword (format, height, charset, program, name, colour, move, draw or char), found '12' | rorezivi-cli build: t.txt:2:1: ожидается ключевое слово (format, height, charset, program, name, colour, move, draw или char), найдено: '12'
build: an unknown keyword | printf 'format old\nfrob 1\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:2:1: unknown keyword 'frob': expected format, height, charset, program, name, colour, move, draw or char | rorezivi-cli build: t.txt:2:1: неизвестное ключевое слово 'frob': ожидается format, height, charset, program, name, colour, move, draw или char
build: a text without a format | printf '# nothing\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:1: the text has no 'format old' or 'format new' line | rorezivi-cli build: t.txt:1:1: в тексте нет строки 'format old' или 'format new'
build: a header without a height | printf 'format old\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:1: the header has no 'height' line (199, 349 or 479) | rorezivi-cli build: t.txt:1:1: в заголовке нет строки 'height' (199, 349 или 479)
build: an old header alone | printf 'format old\nheight 479\n' >t.txt | build t.txt -o x.zo | rorezivi-cli build: t.txt:1:1: an old-format picture needs at least one command (its header alone is too short to be a valid file) | rorezivi-cli build: t.txt:1:1: рисунку старого формата нужна хотя бы одна команда (один его заголовок слишком короток для верного файла)
CASES

# The progress line on a dumb terminal, in both languages: the count of files in the words
# of each, and the blanks that clear it as many as its characters (a Russian line has more
# bytes than characters).
require_tools script
mkdir -p "$WORK/many"
for i in 1 2 3 4 5 6 7 8 9 10 11 12; do cp "$good" "$WORK/many/p$i.zo"; done
for row in "C|12/12 files" "ru_RU.UTF-8|файлов: 12/12"; do
  lang=${row%%|*} want=${row#*|}
  in_locale $lang - - - env TERM=dumb script -qec "$CLI check $WORK/many -j 2" /dev/null \
    </dev/null >"$WORK/tty"
  why=$(python3 - "$WORK/tty" "$want" <<'PY'
import sys
parts = open(sys.argv[1], encoding="utf-8", newline="").read().split("\r")
want = sys.argv[2]
def wrong(why):
    print(why)
    sys.exit(1)
if want not in parts:
    wrong(f"no line {want!r} in {parts!r}")
# The blanks that clear the line follow the last line drawn.
clear = next((i for i, p in enumerate(parts) if p and not p.strip(" ")), None)
if clear is None:
    wrong(f"nothing clears the line: {parts!r}")
drawn = parts[clear - 1].rstrip(" ")
if len(parts[clear]) != len(drawn):
    wrong(f"{len(parts[clear])} blanks clear {drawn!r}, of {len(drawn)} characters")
PY
  ) && ok "the progress line ($lang)" || fail "the progress line ($lang): $why"
done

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
