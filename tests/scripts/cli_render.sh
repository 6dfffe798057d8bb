#!/usr/bin/env bash
# rorezivi-cli render and glyphs: view options, traces, pixels, exit statuses and messages.
source "$(dirname "$0")/lib.bash"
lacks() {
  grep -qF -- "$2" "$1" && fail "$3: '$2' found in $(basename "$1")"
}
# pixel PNG X Y -> "#RRGGBB"
pixel() { /usr/bin/convert "$1" -crop "1x1+$2+$3" +repage -depth 8 txt:- | tail -1 | grep -o '#[0-9A-F]\{6\}'; }
size_of() { /usr/bin/identify -format '%wx%h' "$1"; }

# Old-format 480-row pictures: one draw to (500, 500); a character 'A' at (16000, 12000).
printf '\xDF\x01\x00\xF5\x01\xF5\x01' >"$WORK/draw.zo"
printf '\xDF\x01\x00\x7F\xC1\x1F\xD1\x41' >"$WORK/char.zo"
printf '\xC7\x00\x00\xF5\x01\xF5\x01' >"$WORK/cga.zo"
printf '\xDF\x01\x00\x00\x00' >"$WORK/bad.zo"
mkdir "$WORK/folder.zo"

# ---- the trace of a paint ---------------------------------------------------------------
expect 0 "trace of one draw" "$CLI" render "$WORK/draw.zo" --trace
printf 'P 1 000000\nB 000000\nR 0 0 640 480\nB ffffff\nP 0 000000\nP 1 ffffff\nL 10 10\nS 10 10 ffffff\nP 0 000000\n' >"$WORK/want"
cmp -s "$WORK/out" "$WORK/want" || fail "trace of one draw: $(cat "$WORK/out")"

expect 0 "proportional in a wide client" "$CLI" render "$WORK/draw.zo" --trace --propor --size 800x480
contains "$WORK/out" "R 80 0 720 480" "proportional area"
contains "$WORK/out" "L 90 10" "mapped into the area"
expect 0 "proportional with tall pixels" "$CLI" render "$WORK/draw.zo" --trace --propor --size 640x350 --aspect 38:48
contains "$WORK/out" "R 25 0 614 350" "tall-pixel area"
expect 0 "the aspect alone changes nothing without --propor" "$CLI" render "$WORK/draw.zo" --trace --size 640x350 --aspect 38:48
contains "$WORK/out" "R 0 0 640 350" "stretched area"
expect 0 "inverse" "$CLI" render "$WORK/draw.zo" --trace --invers
[ "$(head -1 "$WORK/out")" = "P 1 ffffff" ] || fail "inverse border pen: $(head -1 "$WORK/out")"
contains "$WORK/out" "S 10 10 000000" "colour 15 is black on white"
expect 0 "line width" "$CLI" render "$WORK/draw.zo" --trace --line-width 7
contains "$WORK/out" "P 7 ffffff" "pen of width 7"

# ---- raster font and the preset -----------------------------------------------------------
expect 0 "raster font at 640x480" "$CLI" render "$WORK/char.zo" --trace --raster
[ "$(grep -c '^S ' "$WORK/out")" = 39 ] || fail "raster A: $(grep -c '^S ' "$WORK/out") pixels, expected 39"
contains "$WORK/out" "S 323 242 ffffff" "first pixel of the raster A"
expect 0 "raster font refused at 320x240" "$CLI" render "$WORK/char.zo" --trace --raster --size 320x240
contains "$WORK/out" "P 0 ffffff" "stroke font's character pen"
expect 0 "raster font refused for CGA" "$CLI" render "$WORK/cga.zo" --trace --raster
lacks "$WORK/out" "S 323 242" "no raster glyph for CGA"
expect 0 "preset at 640x480" "$CLI" render "$WORK/char.zo" --trace --preset --line-width 9 --size 640x480
[ "$(head -1 "$WORK/out")" = "P 1 ffffff" ] || fail "preset is inverse"
contains "$WORK/out" "S 323 242 000000" "preset uses the raster font, black on white"
contains "$WORK/out" "P 1 000000" "preset's line width is 1"
lacks "$WORK/out" "P 9 " "preset overrides --line-width"
[ "$(grep -c '^R ' "$WORK/out")" = 1 ] || fail "the trace shows the last paint only"
# The first paint's 800x480 area fails the raster test, so the preset leaves the stroke font.
expect 0 "preset at 800x480" "$CLI" render "$WORK/char.zo" --trace --preset --size 800x480
contains "$WORK/out" "R 80 0 720 480" "preset is proportional"
# (the context's own pen, selected twice, is P 0 000000 too; the character pen makes a third)
[ "$(grep -c '^P 0 000000' "$WORK/out")" = 3 ] || fail "stroke font after the preset at 800x480"
# At 700x600 the first area passes, but the proportional one (700x525) does too.
expect 0 "preset at 700x600" "$CLI" render "$WORK/char.zo" --trace --preset --size 700x600
contains "$WORK/out" "R 0 37 700 562" "proportional 700x525"
contains "$WORK/out" "S 353 301 000000" "raster font kept at 700x600"
[ "$(grep -c '^P 0 000000' "$WORK/out")" = 2 ] || fail "no character pen at 700x600"

# ---- PNG output ---------------------------------------------------------------------------
expect 0 "PNG of one draw" "$CLI" render "$WORK/draw.zo" -o "$WORK/draw.png"
[ -s "$WORK/out" ] && fail "render -o prints nothing"
[ "$(size_of "$WORK/draw.png")" = 640x480 ] || fail "PNG size $(size_of "$WORK/draw.png")"
[ "$(pixel "$WORK/draw.png" 10 10)" = "#FFFFFF" ] || fail "end pixel $(pixel "$WORK/draw.png" 10 10)"
[ "$(pixel "$WORK/draw.png" 5 5)" = "#FFFFFF" ] || fail "line pixel"
[ "$(pixel "$WORK/draw.png" 11 10)" = "#000000" ] || fail "background beside the line"
expect 0 "PNG, proportional, with trace too" "$CLI" render "$WORK/draw.zo" -o "$WORK/prop.png" --propor --size 800x480 --trace
contains "$WORK/out" "R 80 0 720 480" "trace with -o"
[ "$(size_of "$WORK/prop.png")" = 800x480 ] || fail "proportional PNG size"
[ "$(pixel "$WORK/prop.png" 40 200)" = "#808080" ] || fail "the margin keeps the grey erase: $(pixel "$WORK/prop.png" 40 200)"
[ "$(pixel "$WORK/prop.png" 400 200)" = "#000000" ] || fail "the picture area is black"
expect 0 "from standard input" bash -c "\"$CLI\" render - -o \"$WORK/stdin.png\" <\"$WORK/draw.zo\""
cmp -s "$WORK/stdin.png" "$WORK/draw.png" || fail "standard input gives the same PNG"
for f in "$SRC"/examples/*.zo; do
  expect 0 "sample $(basename "$f")" "$CLI" render "$f" -o "$WORK/sample.png" --line-width 16 --propor --size 1000x500
done

# ---- errors: a message, the status, and nothing written -----------------------------------
bad() {  # bad STATUS DESCRIPTION ARGS...
  local want=$1 what=$2; shift 2
  rm -f "$WORK/none.png"
  expect "$want" "$what" "$CLI" render "$@"
  [ -e "$WORK/none.png" ] && fail "$what: a PNG was written"
  [ "$want" = 2 ] && { [ -s "$WORK/err" ] || fail "$what: no message"; }
}
bad 2 "line width 0" "$WORK/draw.zo" -o "$WORK/none.png" --line-width 0
bad 2 "line width 201" "$WORK/draw.zo" -o "$WORK/none.png" --line-width 201
bad 2 "line width not a number" "$WORK/draw.zo" -o "$WORK/none.png" --line-width 3x
bad 2 "line width missing" "$WORK/draw.zo" -o "$WORK/none.png" --line-width
bad 2 "size without x" "$WORK/draw.zo" -o "$WORK/none.png" --size 640
bad 2 "size without height" "$WORK/draw.zo" -o "$WORK/none.png" --size 640x
bad 2 "size with a sign" "$WORK/draw.zo" -o "$WORK/none.png" --size -640x480
bad 2 "size zero" "$WORK/draw.zo" -o "$WORK/none.png" --size 0x480
bad 2 "size too wide" "$WORK/draw.zo" -o "$WORK/none.png" --size 8193x100
bad 2 "size too high" "$WORK/draw.zo" -o "$WORK/none.png" --size 100x8193
bad 2 "aspect zero" "$WORK/draw.zo" -o "$WORK/none.png" --aspect 0:1
bad 2 "aspect zero below" "$WORK/draw.zo" -o "$WORK/none.png" --aspect 1:0
bad 2 "aspect malformed" "$WORK/draw.zo" -o "$WORK/none.png" --aspect 4x3
bad 2 "unknown option" "$WORK/draw.zo" -o "$WORK/none.png" --bold
bad 2 "neither -o nor --trace" "$WORK/draw.zo"
bad 2 "no file" -o "$WORK/none.png"
bad 2 "two files" "$WORK/draw.zo" "$WORK/char.zo" -o "$WORK/none.png"
bad 2 "missing file" "$WORK/nothing.zo" -o "$WORK/none.png"
contains "$WORK/err" "nothing.zo: cannot read" "missing file message"
bad 2 "a directory" "$WORK/folder.zo" -o "$WORK/none.png"
bad 1 "not a valid picture" "$WORK/bad.zo" -o "$WORK/none.png"
contains "$WORK/err" "rorezivi-cli render: $WORK/bad.zo: not a valid ZO picture: the first word of the command at offset 3 is 0" "invalid file message"
expect 1 "invalid with --trace prints no trace" "$CLI" render "$WORK/bad.zo" --trace
lacks "$WORK/out" "P 1" "no trace for an invalid file"
expect 0 "largest size" "$CLI" render "$WORK/draw.zo" --trace --size 8192x8192
contains "$WORK/out" "R 0 0 8192 8192" "largest area"
expect 2 "unwritable output" "$CLI" render "$WORK/draw.zo" -o "$WORK/folder.zo/sub/x.png"
[ -s "$WORK/err" ] || fail "unwritable output: no message"
expect 0 "render --help" "$CLI" render --help
contains "$WORK/out" "--preset" "help names the options"

# ---- glyphs -------------------------------------------------------------------------------
expect 0 "glyph sheet" "$CLI" glyphs -o "$WORK/glyphs.png"
[ -s "$WORK/glyphs.png" ] || fail "no glyph sheet"
expect 2 "glyphs without -o" "$CLI" glyphs
expect 2 "glyphs with a stray argument" "$CLI" glyphs -o "$WORK/g.png" extra
expect 0 "glyphs --help" "$CLI" glyphs --help

finish
