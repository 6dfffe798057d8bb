#!/usr/bin/env bash
# rorezivi-cli check and info: exit statuses, messages and outputs.
source "$(dirname "$0")/lib.bash"

printf '\xDF\x01\x02\x10\x7D' >"$WORK/colour15.zo"
printf '\x00\x00\xC7\x00\x00\x00\x00' >"$WORK/empty_new.zo"
printf '\xC7\x00\x00' >"$WORK/short.zo"
printf '\xDF\x01\x00\x01\x7D\x00\x00\x05\x00' >"$WORK/zero_word.zo"   # first word 0 at offset 5
printf '\xDF\x01\x00\x01\x7D\x07' >"$WORK/trailing.zo"               # lone byte at offset 5
: >"$WORK/empty.zo"
mkdir "$WORK/folder.zo"
# New format with names that need escaping in JSON: program a"b\, picture "Дом" in 866 + tab
printf '\x00\x00\x5D\x01\x01a"b\\\x00\x84\xAE\xAC\x09\x00\x01\x7D\x02\x7D\x02\x7D' >"$WORK/named.zo"

# One case a line: exit status | description | arguments | checks. @W stands for the scratch
# folder, @S for the source tree. Checks, separated by ';': out:TEXT or err:TEXT (the stream
# holds TEXT), out:= or err:= (it is empty), out:lines=N.
check_cases() {
  local status what args checks word check c stream text
  while IFS='|' read -r status what args checks; do
    [ -z "$status" ] || [ "${status#\#}" != "$status" ] && continue
    local argv=()
    for word in $args; do
      word=${word//@W/$WORK}
      argv+=("${word//@S/$SRC}")
    done
    expect "$status" "$what" "$CLI" "${argv[@]}"
    IFS=';' read -ra check <<<"$checks"
    for c in ${check[@]+"${check[@]}"}; do
      stream=${c%%:*} text=${c#*:}
      case $text in
        =) [ -s "$WORK/$stream" ] && fail "$what: std$stream is not empty: $(head -c 300 "$WORK/$stream")" ;;
        lines=*) [ "$(wc -l <"$WORK/$stream")" = "${text#lines=}" ] ||
                   fail "$what: std$stream has not ${text#lines=} line(s)" ;;
        *) contains "$WORK/$stream" "$text" "$what" ;;
      esac
    done
  done
}

check_cases <<'CASES'
0|check valid files|check @S/examples/vga_showcase.zo @W/colour15.zo @W/empty_new.zo|out:=
1|check an invalid file|check @W/colour15.zo @W/zero_word.zo|out:zero_word.zo: not a valid ZO picture: the first word of the command at offset 5 is 0;out:lines=1
1|check a trailing byte|check @W/trailing.zo|out:a single byte is left at offset 5
1|check a short file|check @W/short.zo|out:3 bytes long
1|check an empty file|check @W/empty.zo|out:0 bytes long
1|check -q invalid|check -q @W/zero_word.zo @W/short.zo|out:=;err:=
2|check a missing file|check @W/colour15.zo @W/missing.zo @W/zero_word.zo|err:missing.zo: cannot read;out:zero_word.zo
0|check a folder without pictures|check @W/folder.zo|err:0 files: 0 valid
2|check a device|check /dev/zero|
2|check -q missing|check -q @W/missing.zo|err:=
2|check without files|check|
2|check a bad option|check --frobnicate @W/colour15.zo|err:unknown option '--frobnicate'
0|check --help|check --help|out:usage: rorezivi-cli check
0|check a file named like an option after --|check -- @W/colour15.zo|
CASES

# pipes are read to their end
timeout 20 "$CLI" check /dev/stdin <"$WORK/colour15.zo" >/dev/null 2>&1 || fail "check /dev/stdin from a file"
cat "$WORK/zero_word.zo" | timeout 20 "$CLI" check - >"$WORK/out" 2>&1
[ $? = 1 ] || fail "check - from a pipe"
mkfifo "$WORK/fifo"
(cat "$WORK/colour15.zo" >"$WORK/fifo") &
timeout 20 "$CLI" check "$WORK/fifo" >"$WORK/out" 2>&1 || fail "check a FIFO: $(cat "$WORK/out")"
wait

# a file longer than a 32-bit length (sparse, so it takes no space)
if truncate -s 5G "$WORK/huge.zo" 2>/dev/null; then
  expect 2 "check a file over 4 GiB" "$CLI" check "$WORK/huge.zo"
  contains "$WORK/err" "too long for a 32-bit length" "huge file message"
  rm -f "$WORK/huge.zo"
fi

# info
expect 0 "info of an old file" "$CLI" info "$WORK/colour15.zo"
printf '   СВОЙСТВА ФАЙЛА\n\nСистема создавшая файл - VOTM(старый формат)\nИмя рисунка - Экран VGA\nДлина файла - 5\nКоличество цветов - 1\nЧисло команд - 1\n' >"$WORK/want"
cmp -s "$WORK/out" "$WORK/want" || fail "info text: $(cat "$WORK/out")"
expect 0 "info --json of an old file" "$CLI" info --json "$WORK/colour15.zo"
want='{"file": "'"$WORK"'/colour15.zo", "file_base64": null, "valid": true, "error": null, "file_length": 5, "format": "old", "screen_height": 479, "charset": 2, "program": null, "program_shown": "VOTM(старый формат)", "picture_name": null, "picture_name_shown": "Экран VGA", "colours": 1, "commands": 1, "stream_offset": 3}'
[ "$(cat "$WORK/out")" = "$want" ] || fail "info --json: $(cat "$WORK/out")"
expect 0 "info --json with names to escape" "$CLI" info --json "$WORK/named.zo"
want='{"file": "'"$WORK"'/named.zo", "file_base64": null, "valid": true, "error": null, "file_length": 21, "format": "new", "screen_height": 349, "charset": 1, "program": "a\"b\\", "program_shown": "a\"b\\", "picture_name": "Дом\t", "picture_name_shown": "Дом\t", "colours": 2, "commands": 3, "stream_offset": 15}'
[ "$(cat "$WORK/out")" = "$want" ] || fail "info --json escaping: $(cat "$WORK/out")"
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert list(d)==["file","file_base64","valid","error","file_length","format","screen_height","charset","program","program_shown","picture_name","picture_name_shown","colours","commands","stream_offset"], d' "$WORK/out" \
    || fail "info --json is not the expected JSON object"
fi
check_cases <<'CASES'
0|info of the showcase|info @S/examples/vga_showcase.zo|out:Имя рисунка - Витрина RoRezivi;out:Количество цветов - 16
1|info of an invalid file|info @W/zero_word.zo|err:the first word of the command at offset 5 is 0;out:=
2|info of a missing file|info @W/missing.zo|
0|info of a folder without pictures|info @W/folder.zo|err:0 files: 0 described
2|info without a file|info|
0|info of two files|info @W/colour15.zo @W/colour15.zo|
CASES
[ "$(grep -c "^$WORK/colour15.zo:\$" "$WORK/out")" = 2 ] || fail "info of two files names each: $(cat "$WORK/out")"
[ "$(grep -c "СВОЙСТВА ФАЙЛА" "$WORK/out")" = 2 ] || fail "info of two files: two boxes"

check_cases <<'CASES'
2|info with a bad option|info --xml @W/colour15.zo|
0|info --help|info --help|out:usage: rorezivi-cli info
CASES

finish
