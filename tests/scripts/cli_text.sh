#!/usr/bin/env bash
# rorezivi-cli dump, build and salvage end to end: exit statuses, messages, outputs written
# whole or not at all, and inputs that are never overwritten.
source "$(dirname "$0")/cli_lib.bash"

# dump then build gives back every sample byte for byte
for f in "$src"/examples/*.zo; do
  name=$(basename "$f")
  expect 0 "dump $name" "$cli" dump "$f"
  cp "$tmp/out" "$tmp/$name.txt"
  expect 0 "build $name" "$cli" build "$tmp/$name.txt" -o "$tmp/$name"
  cmp -s "$f" "$tmp/$name" || fail "dump + build of $name is not the same file"
done
head -n 8 "$tmp/vga_showcase.zo.txt" >"$tmp/head"
contains "$tmp/head" 'name "Витрина RoRezivi"     # 12' "dump shows the picture name in UTF-8"
contains "$tmp/head" "format new" "dump names the format"

# build from standard input to standard output
"$cli" dump "$src/examples/cga_star.zo" | "$cli" build - -o - >"$tmp/star.zo" 2>"$tmp/err" \
  || fail "build - -o -: $(cat "$tmp/err")"
cmp -s "$tmp/star.zo" "$src/examples/cga_star.zo" || fail "build - -o - gives the same bytes"

# a hand-written text
cat >"$tmp/hand.txt" <<'TEXT'
# a house
format new
height vga
program   RZTEXT
name      Домик

colour 14
move 4000 20000     # the walls
draw 4000 10000
draw 12000 10000
TEXT
expect 0 "build a hand-written text" "$cli" build "$tmp/hand.txt" -o "$tmp/hand.zo"
expect 0 "check what build wrote" "$cli" check "$tmp/hand.zo"
expect 0 "info of what build wrote" "$cli" info --json "$tmp/hand.zo"
contains "$tmp/out" '"program": "RZTEXT", "picture_name": "Домик", "colours": 1, "commands": 4' "built picture's summary"

# the README's example builds into a valid picture
expect 0 "build docs/house.txt" "$cli" build "$src/docs/house.txt" -o "$tmp/house.zo"
expect 0 "the house is valid" "$cli" check "$tmp/house.zo"
expect 0 "the house renders" "$cli" render "$tmp/house.zo" -o "$tmp/house.png"

# errors in texts: line and column, no output file, an existing output left alone
printf 'format new\nheight 479\n\ndraw 32000 5\n' >"$tmp/bad.txt"
expect 1 "build a text with a value out of range" "$cli" build "$tmp/bad.txt" -o "$tmp/bad.zo"
contains "$tmp/err" "bad.txt:4:6: x of the draw is 32000, out of range: expected 0..31999" "build error message"
[ -e "$tmp/bad.zo" ] && fail "build writes no file for a bad text"
cp "$src/examples/cga_star.zo" "$tmp/keep.zo"
expect 1 "build over an existing file with a bad text" "$cli" build "$tmp/bad.txt" -o "$tmp/keep.zo"
cmp -s "$tmp/keep.zo" "$src/examples/cga_star.zo" || fail "a failed build leaves an existing output as it was"
printf 'format old\nheight 479\n' >"$tmp/old_empty.txt"
expect 1 "build an old header alone" "$cli" build "$tmp/old_empty.txt" -o "$tmp/old_empty.zo"
contains "$tmp/err" "old_empty.txt:1:1: an old-format picture needs at least one command" "old header alone"
[ -e "$tmp/old_empty.zo" ] && fail "no file for an old header alone"
expect 2 "build a missing text" "$cli" build "$tmp/missing.txt" -o "$tmp/x.zo"
contains "$tmp/err" "missing.txt: cannot read" "missing text message"
expect 2 "build without -o" "$cli" build "$tmp/hand.txt"
expect 2 "build with -o and no name" "$cli" build "$tmp/hand.txt" -o
expect 2 "build over its own text" "$cli" build "$tmp/hand.txt" -o "$tmp/hand.txt"
contains "$tmp/hand.txt" "# a house" "build never writes over its text"
expect 2 "build into a missing folder" "$cli" build "$tmp/hand.txt" -o "$tmp/no/such/dir/x.zo"
if [ -w /dev/full ]; then
  expect 2 "build onto a full device" "$cli" build "$tmp/hand.txt" -o /dev/full
  contains "$tmp/err" "cannot write /dev/full" "full device message"
  expect 2 "salvage onto a full device" "$cli" salvage "$src/examples/cga_star.zo" -o /dev/full
fi
expect 0 "build --help" "$cli" build --help
contains "$tmp/out" "usage: rorezivi-cli build" "build help"

# dump of damaged files: everything before the fault, then the fault; exit 1
printf '\xDF\x01\x00\x01\x7D\x00\x00\x05\x00' >"$tmp/zero_word.zo"
expect 1 "dump a damaged file" "$cli" dump "$tmp/zero_word.zo"
contains "$tmp/out" "colour 0                    # 3" "dump shows the commands before the fault"
contains "$tmp/out" "fault at offset 5: the first word of the command at offset 5 is 0" "dump names the fault"
[ "$(tail -n 1 "$tmp/out")" = "fault at offset 5: the first word of the command at offset 5 is 0" ] \
  || fail "the fault is the last line of the dump"
contains "$tmp/err" "zero_word.zo: not a valid ZO picture" "dump tells the fault on stderr too"
printf '\x00\x00\xC8\x00\x00' >"$tmp/bad_height.zo"
expect 1 "dump a file with a bad height" "$cli" dump "$tmp/bad_height.zo"
[ "$(grep -vc '^#' "$tmp/out")" = 2 ] || fail "dump stops at a header fault: $(cat "$tmp/out")"
contains "$tmp/out" "fault at offset 2: the screen height code at offset 2 is 200" "header fault"
expect 2 "dump a missing file" "$cli" dump "$tmp/missing.zo"
expect 2 "dump two files" "$cli" dump "$tmp/zero_word.zo" "$tmp/zero_word.zo"
expect 2 "dump without a file" "$cli" dump

# salvage
head -c 5000 "$src/examples/vga_showcase.zo" >"$tmp/cut.zo"
cp "$tmp/cut.zo" "$tmp/cut.orig"
expect 0 "salvage a cut file" "$cli" salvage "$tmp/cut.zo" -o "$tmp/good.zo"
contains "$tmp/out" "cut.zo: not a valid ZO picture: the file ends inside the coordinate pair of the command at offset 4998" "salvage names the fault"
contains "$tmp/out" "kept 4998 of 5000 bytes in place and 1140 commands; dropped 2 bytes from offset 4998" "salvage tells what it kept"
expect 0 "what salvage wrote is valid" "$cli" check "$tmp/good.zo"
cmp -s "$tmp/good.zo" <(head -c 4998 "$src/examples/vga_showcase.zo") || fail "salvage keeps the prefix"
cmp -s "$tmp/cut.zo" "$tmp/cut.orig" || fail "salvage leaves its input alone"
expect 0 "render what salvage wrote" "$cli" render "$tmp/good.zo" -o "$tmp/good.png"
expect 0 "salvage a valid file" "$cli" salvage "$src/examples/cga_star.zo" -o "$tmp/star2.zo"
contains "$tmp/out" "is a valid picture: copied unchanged (1241 bytes, 336 commands)" "salvage of a valid file"
cmp -s "$tmp/star2.zo" "$src/examples/cga_star.zo" || fail "a valid file is copied unchanged"
printf '\xC8\x00\x07\x01\x7D' >"$tmp/bad_head.zo"
expect 0 "salvage a bad header" "$cli" salvage "$tmp/bad_head.zo" -o "$tmp/bad_head_good.zo"
contains "$tmp/out" "header: the screen height code 200 at offset 0 is not valid: written as 479 (VGA)" "header repair told"
contains "$tmp/out" "header: the character-set byte 7 at offset 2 is not valid: written as 0" "second header repair told"
contains "$tmp/out" "kept 5 of 5 bytes in place (3 of them changed) and 1 command; dropped 0 bytes" "changed bytes told"
expect 0 "a repaired header is valid" "$cli" check "$tmp/bad_head_good.zo"
# the input is never overwritten, under any name
expect 2 "salvage onto its input" "$cli" salvage "$tmp/cut.zo" -o "$tmp/cut.zo"
contains "$tmp/err" "is the damaged file itself" "salvage refuses its input"
ln "$tmp/cut.zo" "$tmp/cut_link.zo"
ln -s "$tmp/cut.zo" "$tmp/cut_sym.zo"
expect 2 "salvage onto a hard link of its input" "$cli" salvage "$tmp/cut.zo" -o "$tmp/cut_link.zo"
expect 2 "salvage onto a symbolic link to its input" "$cli" salvage "$tmp/cut.zo" -o "$tmp/cut_sym.zo"
expect 2 "salvage onto its input by another path" "$cli" salvage "$tmp/cut.zo" -o "$tmp/../$(basename "$tmp")/cut.zo"
timeout 20 "$cli" salvage - -o "$tmp/cut.zo" <"$tmp/cut.zo" >"$tmp/out" 2>"$tmp/err"
[ $? = 2 ] || fail "salvage of standard input onto the file it comes from"
cmp -s "$tmp/cut.zo" "$tmp/cut.orig" || fail "the input is never overwritten"
# salvage from a pipe to standard output, the report on standard error
cat "$tmp/cut.zo" | timeout 20 "$cli" salvage - -o - >"$tmp/piped.zo" 2>"$tmp/err" || fail "salvage - -o -"
cmp -s "$tmp/piped.zo" "$tmp/good.zo" || fail "salvage to standard output writes the same picture"
contains "$tmp/err" "kept 4998 of 5000 bytes" "report on stderr when the picture goes to stdout"
expect 2 "salvage a missing file" "$cli" salvage "$tmp/missing.zo" -o "$tmp/x.zo"
[ -e "$tmp/x.zo" ] && fail "no output for a missing input"
expect 2 "salvage without -o" "$cli" salvage "$tmp/cut.zo"
expect 0 "salvage --help" "$cli" salvage --help
contains "$tmp/out" "usage: rorezivi-cli salvage" "salvage help"

# salvage of a sample cut at many offsets: always a valid picture
for n in 0 1 2 3 4 5 6 11 12 28 29 30 31 33 34 35 100 101 1000 3081; do
  head -c $n "$src/examples/vga_charset.zo" >"$tmp/c.zo"
  "$cli" salvage "$tmp/c.zo" -o "$tmp/c_good.zo" >/dev/null 2>&1 || fail "salvage of vga_charset cut at $n"
  "$cli" check -q "$tmp/c_good.zo" || fail "salvage of vga_charset cut at $n is not valid"
done

expect 0 "the usage lists the new commands" "$cli" --help
contains "$tmp/out" "dump FILE" "usage lists dump"
contains "$tmp/out" "salvage FILE -o GOOD.zo" "usage lists salvage"

if [ $fails -gt 0 ]; then echo "$fails failure(s)"; exit 1; fi
echo "all passed"
