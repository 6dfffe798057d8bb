#!/usr/bin/env bash
# rorezivi-cli check and info: exit statuses, messages and outputs.
source "$(dirname "$0")/cli_lib.bash"

printf '\xDF\x01\x02\x10\x7D' >"$tmp/colour15.zo"
printf '\x00\x00\xC7\x00\x00\x00\x00' >"$tmp/empty_new.zo"
printf '\xC7\x00\x00' >"$tmp/short.zo"
printf '\xDF\x01\x00\x01\x7D\x00\x00\x05\x00' >"$tmp/zero_word.zo"   # first word 0 at offset 5
printf '\xDF\x01\x00\x01\x7D\x07' >"$tmp/trailing.zo"               # lone byte at offset 5
: >"$tmp/empty.zo"
mkdir "$tmp/folder.zo"
# New format with names that need escaping in JSON: program a"b\, picture "Дом" in 866 + tab
printf '\x00\x00\x5D\x01\x01a"b\\\x00\x84\xAE\xAC\x09\x00\x01\x7D\x02\x7D\x02\x7D' >"$tmp/named.zo"

# check
expect 0 "check valid files" "$cli" check "$src/examples/vga_showcase.zo" "$tmp/colour15.zo" "$tmp/empty_new.zo"
[ -s "$tmp/out" ] && fail "check prints nothing for valid files"
expect 1 "check an invalid file" "$cli" check "$tmp/colour15.zo" "$tmp/zero_word.zo"
contains "$tmp/out" "zero_word.zo: not a valid ZO picture: the first word of the command at offset 5 is 0" "check message"
[ "$(wc -l <"$tmp/out")" = 1 ] || fail "check prints one line per invalid file"
expect 1 "check a trailing byte" "$cli" check "$tmp/trailing.zo"
contains "$tmp/out" "a single byte is left at offset 5" "trailing byte message"
expect 1 "check a short file" "$cli" check "$tmp/short.zo"
contains "$tmp/out" "3 bytes long" "short file message"
expect 1 "check an empty file" "$cli" check "$tmp/empty.zo"
contains "$tmp/out" "0 bytes long" "empty file message"
expect 1 "check -q invalid" "$cli" check -q "$tmp/zero_word.zo" "$tmp/short.zo"
[ -s "$tmp/out" ] || [ -s "$tmp/err" ] && fail "check -q prints nothing"
expect 2 "check a missing file" "$cli" check "$tmp/colour15.zo" "$tmp/missing.zo" "$tmp/zero_word.zo"
contains "$tmp/err" "missing.zo: cannot read" "missing file message"
contains "$tmp/out" "zero_word.zo" "files after an unreadable one are still checked"
expect 0 "check a folder without pictures" "$cli" check "$tmp/folder.zo"
contains "$tmp/err" "0 files: 0 valid" "summary of an empty folder"
expect 2 "check a device" "$cli" check /dev/zero
expect 2 "check -q missing" "$cli" check -q "$tmp/missing.zo"
[ -s "$tmp/err" ] && fail "check -q prints nothing for an unreadable file"
expect 2 "check without files" "$cli" check
expect 2 "check a bad option" "$cli" check --frobnicate "$tmp/colour15.zo"
contains "$tmp/err" "unknown option '--frobnicate'" "bad option message"
expect 0 "check --help" "$cli" check --help
contains "$tmp/out" "usage: rorezivi-cli check" "check help"
expect 0 "check a file named like an option after --" "$cli" check -- "$tmp/colour15.zo"

# pipes are read to their end
timeout 20 "$cli" check /dev/stdin <"$tmp/colour15.zo" >/dev/null 2>&1 || fail "check /dev/stdin from a file"
cat "$tmp/zero_word.zo" | timeout 20 "$cli" check - >"$tmp/out" 2>&1
[ $? = 1 ] || fail "check - from a pipe"
mkfifo "$tmp/fifo"
(cat "$tmp/colour15.zo" >"$tmp/fifo") &
timeout 20 "$cli" check "$tmp/fifo" >"$tmp/out" 2>&1 || fail "check a FIFO: $(cat "$tmp/out")"
wait

# a file longer than a 32-bit length (sparse, so it takes no space)
if truncate -s 5G "$tmp/huge.zo" 2>/dev/null; then
  expect 2 "check a file over 4 GiB" "$cli" check "$tmp/huge.zo"
  contains "$tmp/err" "too long for a 32-bit length" "huge file message"
  rm -f "$tmp/huge.zo"
fi

# info
expect 0 "info of an old file" "$cli" info "$tmp/colour15.zo"
printf '   СВОЙСТВА ФАЙЛА\n\nСистема создавшая файл - VOTM(старый формат)\nИмя рисунка - Экран VGA\nДлина файла - 5\nКоличество цветов - 1\nЧисло команд - 1\n' >"$tmp/want"
cmp -s "$tmp/out" "$tmp/want" || fail "info text: $(cat "$tmp/out")"
expect 0 "info --json of an old file" "$cli" info --json "$tmp/colour15.zo"
want='{"file_length": 5, "format": "old", "screen_height": 479, "charset": 2, "program": "VOTM(старый формат)", "picture_name": "Экран VGA", "colours": 1, "commands": 1, "stream_offset": 3}'
[ "$(cat "$tmp/out")" = "$want" ] || fail "info --json: $(cat "$tmp/out")"
expect 0 "info --json with names to escape" "$cli" info --json "$tmp/named.zo"
want='{"file_length": 21, "format": "new", "screen_height": 349, "charset": 1, "program": "a\"b\\", "picture_name": "Дом\t", "colours": 2, "commands": 3, "stream_offset": 15}'
[ "$(cat "$tmp/out")" = "$want" ] || fail "info --json escaping: $(cat "$tmp/out")"
if command -v python3 >/dev/null; then
  python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); assert sorted(d)==sorted(["file_length","format","screen_height","charset","program","picture_name","colours","commands","stream_offset"]), d' "$tmp/out" \
    || fail "info --json is not the expected JSON object"
fi
expect 0 "info of the showcase" "$cli" info "$src/examples/vga_showcase.zo"
contains "$tmp/out" "Имя рисунка - Витрина RoRezivi" "showcase picture name"
contains "$tmp/out" "Количество цветов - 16" "showcase colours"
expect 1 "info of an invalid file" "$cli" info "$tmp/zero_word.zo"
contains "$tmp/err" "the first word of the command at offset 5 is 0" "info diagnostic"
[ -s "$tmp/out" ] && fail "info prints nothing on stdout for an invalid file"
expect 2 "info of a missing file" "$cli" info "$tmp/missing.zo"
expect 0 "info of a folder without pictures" "$cli" info "$tmp/folder.zo"
contains "$tmp/err" "0 files: 0 described" "summary of an empty folder"
expect 2 "info without a file" "$cli" info
expect 0 "info of two files" "$cli" info "$tmp/colour15.zo" "$tmp/colour15.zo"
[ "$(grep -c "^$tmp/colour15.zo:\$" "$tmp/out")" = 2 ] || fail "info of two files names each: $(cat "$tmp/out")"
[ "$(grep -c "СВОЙСТВА ФАЙЛА" "$tmp/out")" = 2 ] || fail "info of two files: two boxes"
expect 2 "info with a bad option" "$cli" info --xml "$tmp/colour15.zo"
expect 0 "info --help" "$cli" info --help
contains "$tmp/out" "usage: rorezivi-cli info" "info help"

if [ $fails -gt 0 ]; then echo "$fails failure(s)"; exit 1; fi
echo "all passed"
