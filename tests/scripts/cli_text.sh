#!/usr/bin/env bash
# rorezivi-cli dump, build and salvage end to end: exit statuses, messages, outputs written
# whole or not at all, and inputs that are never overwritten.
source "$(dirname "$0")/lib.bash"

# dump then build gives back every sample byte for byte
for f in "$SRC"/examples/*.zo; do
  name=$(basename "$f")
  expect 0 "dump $name" "$CLI" dump "$f"
  cp "$WORK/out" "$WORK/$name.txt"
  expect 0 "build $name" "$CLI" build "$WORK/$name.txt" -o "$WORK/$name"
  cmp -s "$f" "$WORK/$name" || fail "dump + build of $name is not the same file"
done
head -n 8 "$WORK/vga_showcase.zo.txt" >"$WORK/head"
contains "$WORK/head" 'name "Витрина RoRezivi"     # 12' "dump shows the picture name in UTF-8"
contains "$WORK/head" "format new" "dump names the format"

# build from standard input to standard output
(set -o pipefail; "$CLI" dump "$SRC/examples/cga_star.zo" | "$CLI" build - -o - >"$WORK/star.zo" 2>"$WORK/err") \
  || fail "build - -o -: $(cat "$WORK/err")"
cmp -s "$WORK/star.zo" "$SRC/examples/cga_star.zo" || fail "build - -o - gives the same bytes"

# a hand-written text
cat >"$WORK/hand.txt" <<'TEXT'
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
expect 0 "build a hand-written text" "$CLI" build "$WORK/hand.txt" -o "$WORK/hand.zo"
expect 0 "check what build wrote" "$CLI" check "$WORK/hand.zo"
expect 0 "info of what build wrote" "$CLI" info --json "$WORK/hand.zo"
contains "$WORK/out" '"program": "RZTEXT", "program_shown": "RZTEXT", "picture_name": "Домик", "picture_name_shown": "Домик", "colours": 1, "commands": 4' "built picture's summary"

# the README's example builds into a valid picture
expect 0 "build docs/house.txt" "$CLI" build "$SRC/docs/house.txt" -o "$WORK/house.zo"
expect 0 "the house is valid" "$CLI" check "$WORK/house.zo"
expect 0 "the house renders" "$CLI" render "$WORK/house.zo" -o "$WORK/house.png"

# errors in texts: line and column, no output file, an existing output left alone
printf 'format new\nheight 479\n\ndraw 32000 5\n' >"$WORK/bad.txt"
expect 1 "build a text with a value out of range" "$CLI" build "$WORK/bad.txt" -o "$WORK/bad.zo"
contains "$WORK/err" "bad.txt:4:6: x of the draw is 32000, out of range: expected 0..31999" "build error message"
[ -e "$WORK/bad.zo" ] && fail "build writes no file for a bad text"
cp "$SRC/examples/cga_star.zo" "$WORK/keep.zo"
expect 1 "build over an existing file with a bad text" "$CLI" build "$WORK/bad.txt" -o "$WORK/keep.zo"
cmp -s "$WORK/keep.zo" "$SRC/examples/cga_star.zo" || fail "a failed build leaves an existing output as it was"
printf 'format old\nheight 479\n' >"$WORK/old_empty.txt"
expect 1 "build an old header alone" "$CLI" build "$WORK/old_empty.txt" -o "$WORK/old_empty.zo"
contains "$WORK/err" "old_empty.txt:1:1: an old-format picture needs at least one command" "old header alone"
[ -e "$WORK/old_empty.zo" ] && fail "no file for an old header alone"
expect 2 "build a missing text" "$CLI" build "$WORK/missing.txt" -o "$WORK/x.zo"
contains "$WORK/err" "missing.txt: cannot read" "missing text message"
expect 2 "build without -o" "$CLI" build "$WORK/hand.txt"
expect 2 "build with -o and no name" "$CLI" build "$WORK/hand.txt" -o
expect 2 "build over its own text" "$CLI" build "$WORK/hand.txt" -o "$WORK/hand.txt"
contains "$WORK/hand.txt" "# a house" "build never writes over its text"
expect 2 "build into a missing folder" "$CLI" build "$WORK/hand.txt" -o "$WORK/no/such/dir/x.zo"
if [ -w /dev/full ]; then
  expect 2 "build onto a full device" "$CLI" build "$WORK/hand.txt" -o /dev/full
  contains "$WORK/err" "cannot write /dev/full" "full device message"
  expect 2 "salvage onto a full device" "$CLI" salvage "$SRC/examples/cga_star.zo" -o /dev/full
fi
expect 0 "build --help" "$CLI" build --help
contains "$WORK/out" "usage: rorezivi-cli build" "build help"

# dump of damaged files: everything before the fault, then the fault; exit 1
printf '\xDF\x01\x00\x01\x7D\x00\x00\x05\x00' >"$WORK/zero_word.zo"
expect 1 "dump a damaged file" "$CLI" dump "$WORK/zero_word.zo"
contains "$WORK/out" "colour 0                    # 3" "dump shows the commands before the fault"
contains "$WORK/out" "fault at offset 5: the first word of the command at offset 5 is 0" "dump names the fault"
[ "$(tail -n 1 "$WORK/out")" = "fault at offset 5: the first word of the command at offset 5 is 0" ] \
  || fail "the fault is the last line of the dump"
contains "$WORK/err" "zero_word.zo: not a valid ZO picture" "dump tells the fault on stderr too"
printf '\x00\x00\xC8\x00\x00' >"$WORK/bad_height.zo"
expect 1 "dump a file with a bad height" "$CLI" dump "$WORK/bad_height.zo"
[ "$(grep -vc '^#' "$WORK/out")" = 2 ] || fail "dump stops at a header fault: $(cat "$WORK/out")"
contains "$WORK/out" "fault at offset 2: the screen height code at offset 2 is 200" "header fault"
expect 2 "dump a missing file" "$CLI" dump "$WORK/missing.zo"
expect 2 "dump two files" "$CLI" dump "$WORK/zero_word.zo" "$WORK/zero_word.zo"
expect 2 "dump without a file" "$CLI" dump

# salvage
head -c 5000 "$SRC/examples/vga_showcase.zo" >"$WORK/cut.zo"
cp "$WORK/cut.zo" "$WORK/cut.orig"
expect 1 "salvage a cut file" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/good.zo"
contains "$WORK/err" "cut.zo: not a valid ZO picture: the file ends inside the coordinate pair of the command at offset 4998" "salvage names the fault"
contains "$WORK/err" "kept 4998 of 5000 bytes in place and 1140 commands; dropped 2 bytes from offset 4998" "salvage tells what it kept"
expect 0 "what salvage wrote is valid" "$CLI" check "$WORK/good.zo"
cmp -s "$WORK/good.zo" <(head -c 4998 "$SRC/examples/vga_showcase.zo") || fail "salvage keeps the prefix"
cmp -s "$WORK/cut.zo" "$WORK/cut.orig" || fail "salvage leaves its input alone"
expect 0 "render what salvage wrote" "$CLI" render "$WORK/good.zo" -o "$WORK/good.png"
expect 0 "salvage a valid file" "$CLI" salvage "$SRC/examples/cga_star.zo" -o "$WORK/star2.zo"
contains "$WORK/err" "is a valid picture: copied unchanged (1241 bytes, 336 commands)" "salvage of a valid file"
cmp -s "$WORK/star2.zo" "$SRC/examples/cga_star.zo" || fail "a valid file is copied unchanged"
printf '\xC8\x00\x07\x01\x7D' >"$WORK/bad_head.zo"
expect 1 "salvage a bad header" "$CLI" salvage "$WORK/bad_head.zo" -o "$WORK/bad_head_good.zo"
contains "$WORK/err" "header: the screen height code 200 at offset 0 is not valid: written as 479 (VGA)" "header repair told"
contains "$WORK/err" "header: the character-set byte 7 at offset 2 is not valid: written as 0" "second header repair told"
contains "$WORK/err" "kept 5 of 5 bytes in place (3 of them changed) and 1 command; dropped 0 bytes" "changed bytes told"
expect 0 "a repaired header is valid" "$CLI" check "$WORK/bad_head_good.zo"
# the input is never overwritten, under any name
expect 2 "salvage onto its input" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/cut.zo"
contains "$WORK/err" "is the damaged file itself" "salvage refuses its input"
ln "$WORK/cut.zo" "$WORK/cut_link.zo"
ln -s "$WORK/cut.zo" "$WORK/cut_sym.zo"
expect 2 "salvage onto a hard link of its input" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/cut_link.zo"
expect 2 "salvage onto a symbolic link to its input" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/cut_sym.zo"
expect 2 "salvage onto its input by another path" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/../$(basename "$WORK")/cut.zo"
timeout 20 "$CLI" salvage - -o "$WORK/cut.zo" <"$WORK/cut.zo" >"$WORK/out" 2>"$WORK/err"
[ $? = 2 ] || fail "salvage of standard input onto the file it comes from"
cmp -s "$WORK/cut.zo" "$WORK/cut.orig" || fail "the input is never overwritten"
# salvage from a pipe to standard output, the report on standard error
cat "$WORK/cut.zo" | timeout 20 "$CLI" salvage - -o - >"$WORK/piped.zo" 2>"$WORK/err"
[ "${PIPESTATUS[1]}" = 1 ] || fail "salvage - -o -: status ${PIPESTATUS[1]}, expected 1 (rescued)"
cmp -s "$WORK/piped.zo" "$WORK/good.zo" || fail "salvage to standard output writes the same picture"
contains "$WORK/err" "rorezivi-cli salvage: -: kept 4998 of 5000 bytes" "report on stderr when the picture goes to stdout"
expect 2 "salvage a missing file" "$CLI" salvage "$WORK/missing.zo" -o "$WORK/x.zo"
[ -e "$WORK/x.zo" ] && fail "no output for a missing input"
expect 2 "salvage without -o" "$CLI" salvage "$WORK/cut.zo"
expect 0 "salvage --help" "$CLI" salvage --help
contains "$WORK/out" "usage: rorezivi-cli salvage" "salvage help"
# rescued and seen in one command: the painting is what render makes of the rescued file
expect 1 "salvage --render" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/seen.zo" --render "$WORK/seen.png"
cmp -s "$WORK/seen.png" "$WORK/good.png" || fail "salvage --render paints as render does"
expect 1 "salvage --render an SVG" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/seen.zo" --render "$WORK/seen.SVG"
"$CLI" render "$WORK/good.zo" -o "$WORK/good.svg" || fail "render an SVG"
cmp -s "$WORK/seen.SVG" "$WORK/good.svg" || fail "salvage --render writes SVG for a .svg name"
expect 0 "salvage --render of a valid file" "$CLI" salvage "$SRC/examples/cga_star.zo" -o "$WORK/star3.zo" --render "$WORK/star3.png"
[ -s "$WORK/star3.png" ] || fail "a valid file is painted too"
expect 2 "salvage --render onto the input" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/seen2.zo" --render "$WORK/cut_sym.zo"
cmp -s "$WORK/cut.zo" "$WORK/cut.orig" || fail "--render never overwrites the input"
[ -e "$WORK/seen2.zo" ] && fail "nothing is written when the painting would replace the input"
expect 2 "salvage --render onto the rescued picture" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/seen.zo" --render "$WORK/seen.zo"
expect 2 "salvage --render with -o -" "$CLI" salvage "$WORK/cut.zo" -o - --render "$WORK/x.png"
contains "$WORK/err" "--render needs the picture in a file" "--render with standard output"
# Nor into a device or a FIFO, which cannot be read back (a FIFO would wait for ever).
mkfifo "$WORK/rescue.fifo"
for target in /dev/null "$WORK/rescue.fifo"; do
  expect 2 "salvage --render with -o $target" "$CLI" salvage "$WORK/cut.zo" -o "$target" --render "$WORK/x.png"
  contains "$WORK/err" "--render needs the picture in a file" "--render with -o $target"
done
[ -e "$WORK/x.png" ] && fail "--render without a file made a painting"
expect 2 "salvage --render without a name" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/x.zo" --render
contains "$WORK/err" "--render needs a file name" "--render without a name told"
expect 2 "salvage --render into a missing folder" "$CLI" salvage "$WORK/cut.zo" -o "$WORK/seen4.zo" --render "$WORK/none/x.png"
contains "$WORK/err" "cannot write $WORK/none/x.png" "an unwritable painting is told"

# salvage of a sample cut at many offsets: a cut that is itself valid is copied (status 0),
# else a valid picture when a command is left (status 1), nothing at all when none is
# (status 3)
for n in 0 1 2 3 4 5 6 11 12 28 29 30 31 33 34 35 100 101 1000 3081; do
  head -c $n "$SRC/examples/vga_charset.zo" >"$WORK/c.zo"
  rm -f "$WORK/c_good.zo"
  "$CLI" salvage "$WORK/c.zo" -o "$WORK/c_good.zo" >"$WORK/out" 2>&1
  got=$?
  commands=$(sed -n 's/.* and \([0-9]*\) commands\{0,1\};.*/\1/p' "$WORK/out")
  case $got in
    0) cmp -s "$WORK/c.zo" "$WORK/c_good.zo" || fail "salvage of vga_charset cut at $n: valid, yet changed" ;;
    1) [ "${commands:-0}" -gt 0 ] || fail "salvage of vga_charset cut at $n: rescued without a command"
       "$CLI" check -q "$WORK/c_good.zo" || fail "salvage of vga_charset cut at $n is not valid" ;;
    3) [ -e "$WORK/c_good.zo" ] && fail "salvage of vga_charset cut at $n: nothing kept, yet written"
       contains "$WORK/out" "nothing could be kept" "salvage of vga_charset cut at $n" ;;
    *) fail "salvage of vga_charset cut at $n: status $got: $(cat "$WORK/out")" ;;
  esac
  [ "$n" -ge 100 ] && [ "$got" = 3 ] && fail "salvage of vga_charset cut at $n keeps its commands"
done

expect 0 "the usage lists the new commands" "$CLI" --help
contains "$WORK/out" "dump FILE" "usage lists dump"
contains "$WORK/out" "salvage FILE -o GOOD.zo" "usage lists salvage"

finish
