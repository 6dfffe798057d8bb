#!/usr/bin/env bash
# rorezivi-cli as power users type it: the help only alone, one channel for every message,
# "did you mean", batches as data, colours as CSS writes them, one PDF of many pictures.
# Each row of the table checks the status, which stream carries the words, and the words.
source "$(dirname "$0")/lib.bash"
require_tools pdfinfo pdftoppm pdftohtml jq "$CONVERT" "$COMPARE"

star="$SRC/examples/cga_star.zo"
bad="$WORK/bad.zo"
printf '\xdf\x01\x02\x10\x00\x00\x00' >"$bad"   # the first command is wrong
printf 'format new\nheight 479\ncharset 0\nprogram "T"\nname "Dot"\ncolour 15\nmove 16000 11000\ndraw 16001 11000\n' >"$WORK/dot.txt"
"$CLI" build "$WORK/dot.txt" -o "$WORK/dot.zo" || die "build of the fixture"
W=$WORK

# The streams: "out" the words on standard output; "err" on standard error with nothing on
# standard output; "err1" as err, and standard error is that one line; "err+" on standard
# error, standard output carrying the command's report; "none" nothing on either.
#  status|stream|words|arguments (@W is the scratch folder)
while IFS='|' read -r want stream words args; do
  [ -z "$want" ] && continue
  words=${words//@W/$W}
  # shellcheck disable=SC2086
  set -- ${args//@W/$W}
  expect "$want" "$args" "$CLI" "$@"
  what="rorezivi-cli $args"
  case $stream in
    out) contains "$WORK/out" "$words" "$what" ;;
    err | err1 | err+) contains "$WORK/err" "$words" "$what" ;;
    none) [ -s "$WORK/err" ] && fail "$what: told on stderr: $(head -c 200 "$WORK/err")" ;;
  esac
  case $stream in
    err | err1 | none) [ -s "$WORK/out" ] && fail "$what: standard output: $(head -c 200 "$WORK/out")" ;;
  esac
  [ "$stream" = err1 ] && [ "$(wc -l <"$WORK/err")" != 1 ] && fail "$what: not one line: $(cat "$WORK/err")"
  [ -e "$W/never.png" ] && { fail "$what: an output was written"; rm -f "$W/never.png"; }
done <<'CASES'
2|err1|rorezivi-cli render: -h shows the help only when given alone (rorezivi-cli render --help); did you mean -H (height)?|render @W/dot.zo -h 600 -o @W/never.png
2|err1|-h shows the help only when given alone (rorezivi-cli thumbnail --help); did you mean -H (height)?|thumbnail @W/dot.zo @W/never.png -h 64
2|err1|rorezivi-cli check: --help shows the help only when given alone (rorezivi-cli check --help)|check @W/dot.zo --help
2|err1|rorezivi-cli glyphs: -h shows the help only when given alone|glyphs -qh
2|err1|rorezivi-cli: --version is answered only when given alone; extra: 'check'|--version check
2|err1|rorezivi-cli: --help is answered only when given alone; extra: 'render'|--help render
0|out|usage: rorezivi-cli render|render -h
0|out|usage: rorezivi-cli info|info --help
0|out|output formats: png, svg, pdf|--version
0|out|output formats: png, svg, pdf|-V
0|out|output formats: png, svg, pdf|version
2|err|rorezivi-cli: unknown command 'rendr'; did you mean render?|rendr @W/dot.zo
2|err|unknown command 'chek'; did you mean check?|chek @W/dot.zo
2|err|rorezivi-cli render: unknown option '--widht'; did you mean --width?|render @W/dot.zo --widht 300 -o @W/never.png
2|err|unknown option '--inverse'; did you mean --invers?|render @W/dot.zo --inverse -o @W/never.png
2|err|unknown option '--invert'; did you mean --invers?|thumbnail @W/dot.zo @W/never.png --invert
2|err|unknown option '--prop'; did you mean --propor?|render @W/dot.zo --prop -o @W/never.png
2|err|unknown option '-w'; did you mean -W?|render @W/dot.zo -w 300 -o @W/never.png
2|err|unknown option '--jsn'; did you mean --json?|info --jsn @W/dot.zo
2|err|unknown option '--frobnicate'|check --frobnicate @W/dot.zo
1|err|rorezivi-cli render: @W/bad.zo: not a valid ZO picture: the second word of the command at offset 3 is 0|render @W/bad.zo -o @W/never.png
1|err|rorezivi-cli render: @W/bad.zo: not a valid ZO picture|render @W/bad.zo -o -
1|err|rorezivi-cli render: @W/bad.zo: not a valid ZO picture|render @W/bad.zo -d @W/d1
1|err|rorezivi-cli info: @W/bad.zo: not a valid ZO picture|info @W/bad.zo
1|err+|rorezivi-cli dump: @W/bad.zo: not a valid ZO picture|dump @W/bad.zo
1|err|rorezivi-cli thumbnail: @W/bad.zo: not a valid ZO picture|thumbnail @W/bad.zo @W/never.png
3|err|rorezivi-cli salvage: @W/bad.zo: not a valid ZO picture|salvage @W/bad.zo -o @W/never.zo
3|err|rorezivi-cli salvage: @W/bad.zo: nothing could be kept|salvage @W/bad.zo -o -
1|out|@W/bad.zo: not a valid ZO picture: the second word of the command at offset 3 is 0|check @W/bad.zo
2|err|rorezivi-cli check: @W/nosuch.zo: cannot read: No such file or directory|check @W/nosuch.zo
2|err|rorezivi-cli info: @W/nosuch.zo: cannot read: No such file or directory|info @W/nosuch.zo
2|err|rorezivi-cli render: @W/nosuch.zo: cannot read: No such file or directory|render @W/nosuch.zo -o @W/never.png
2|err|rorezivi-cli dump: @W/nosuch.zo: cannot read: No such file or directory|dump @W/nosuch.zo
2|err|rorezivi-cli salvage: @W/nosuch.zo: cannot read: No such file or directory|salvage @W/nosuch.zo -o @W/never.zo
2|err|rorezivi-cli build: @W/nosuch.zo: cannot read: No such file or directory|build @W/nosuch.zo -o @W/never.zo
2|err|rorezivi-cli thumbnail: @W/nosuch.zo: cannot read: No such file or directory|thumbnail @W/nosuch.zo @W/never.png
0|err|rorezivi-cli salvage: @W/dot.zo: is a valid picture: copied unchanged|salvage @W/dot.zo -o @W/copy.zo
1|none||check -q @W/bad.zo
1|none||info -q @W/bad.zo
1|none||render -q @W/bad.zo -o @W/never.png
1|none||render -q @W/bad.zo -d @W/d2
1|none||thumbnail -q @W/bad.zo @W/never.png
3|none||salvage -q @W/bad.zo -o @W/never.zo
2|none||build -q @W/nosuch.zo -o @W/never.zo
2|none||glyphs -q -o @W/nofolder/sheet.png
2|err|Try 'rorezivi-cli render --help'.|render -q @W/dot.zo --frobnicate -o @W/never.png
0|out|СВОЙСТВА ФАЙЛА|info -q @W/dot.zo
0|none||render @W/dot.zo -W 64 --background #fff -o @W/bg.png
0|none||render @W/dot.zo -W 64 --background White -o @W/bg.png
0|none||render @W/dot.zo -W 64 --background rgb(255,0,0) -o @W/bg.png
2|err|--background wants none (or transparent), #rgb, #rrggbb, rgb(R, G, B) or a CSS colour name: 'chartreux'; did you mean chartreuse?|render @W/dot.zo --background chartreux -o @W/never.png
2|err|the plain thumbnail is PNG alone: --format svg paints an SVG drawing|thumbnail @W/dot.zo @W/never.svg
2|err|several pictures are written into a folder: give -d OUTDIR; extra: '@W/bad.zo'|render @W/dot.zo @W/bad.zo -o @W/all.svg
2|err|several pictures are written into a folder|render @W/dot.zo @W/dot.zo -o @W/all.png
2|err|--json goes with -d OUTDIR|render @W/dot.zo --json -o @W/never.png
2|err|--json goes with -d OUTDIR|salvage @W/dot.zo --json -o @W/never.zo
CASES
ok "the table of commands"

# ---- the help among other words leaves nothing behind, and && stops ------------------------
if "$CLI" render "$W/dot.zo" -h 600 -o "$W/x.png" 2>/dev/null && [ -e "$W/x.png" ]; then :; fi
[ -e "$W/x.png" ] && fail "render -h 600 wrote an output"
ok "help among other words"

# ---- colours as CSS writes them: the corner of the picture area is colour 0 ----------------
corner() { "$CONVERT" "$1" -format '%[pixel:p{0,0}]' info: 2>/dev/null; }
while IFS='|' read -r colour want; do
  rm -f "$W/bg.png"
  "$CLI" render "$W/dot.zo" -W 64 --background "$colour" -o "$W/bg.png" 2>"$WORK/err" ||
    { fail "--background $colour: $(cat "$WORK/err")"; continue; }
  got=$(corner "$W/bg.png")
  [ "$got" = "$want" ] || fail "--background $colour: corner $got, expected $want"
done <<'COLOURS'
#fff|srgb(255,255,255)
#F00|srgb(255,0,0)
#1020a0|srgb(16,32,160)
White|srgb(255,255,255)
DarkGreen|srgb(0,100,0)
rgb(255,0,0)|srgb(255,0,0)
rgb(0 0 255)|srgb(0,0,255)
rgb(100%, 50%, 0%)|srgb(255,128,0)
rebeccapurple|srgb(102,51,153)
COLOURS
for word in transparent none TRANSPARENT; do
  "$CLI" render "$W/dot.zo" -W 64 --background "$word" -o "$W/clear.png" || fail "--background $word"
  [ "$("$CONVERT" "$W/clear.png" -format '%[fx:p{0,0}.a]' info:)" = 0 ] || fail "--background $word: the corner is not transparent"
done
ok "colours"

# ---- batches as data -----------------------------------------------------------------------
mkdir -p "$W/in/sub"
cp "$star" "$W/in/a.zo"; cp "$bad" "$W/in/sub/b.zo"; head -c 500 "$SRC/examples/vga_showcase.zo" >"$W/in/sub/c.zo"
expect 1 "render -d --json" "$CLI" render "$W/in" -d "$W/rj" --json -j 2
[ "$(wc -l <"$WORK/out")" = 3 ] || fail "render -d --json: $(wc -l <"$WORK/out") lines for 3 inputs"
grep -q 'not a valid' "$WORK/err" && fail "render -d --json also told the faults as lines: $(cat "$WORK/err")"
[ "$(jq -r '[.input, .output, .status, (.fault.kind // "-"), (.fault.offset // "-")] | join(" ")' "$WORK/out")" = \
"$W/in/a.zo $W/rj/a.png rendered - -
$W/in/sub/b.zo $W/rj/sub/b.png invalid second_word_zero 5
$W/in/sub/c.zo $W/rj/sub/c.png invalid code_cut 500" ] || fail "render -d --json lines: $(cat "$WORK/out")"
jq -e 'keys_unsorted == ["input","input_base64","output","output_base64","status","fault"]' "$WORK/out" >/dev/null ||
  fail "render -d --json keys: $(head -1 "$WORK/out")"
expect 0 "render -d --update --json" "$CLI" render "$W/in/a.zo" -d "$W/rj" --update --json
[ "$(jq -r .status "$WORK/out")" = up_to_date ] || fail "an output up to date: $(cat "$WORK/out")"
expect 3 "salvage -d --json" "$CLI" salvage "$W/in" -d "$W/sj" --json
[ "$(jq -r '[.status, (.output // "null")] | join(" ")' "$WORK/out")" = \
"valid $W/sj/a.zo
nothing_kept null
rescued $W/sj/sub/c.zo" ] || fail "salvage -d --json lines: $(cat "$WORK/out")"
[ "$(jq -r 'select(.status == "rescued") | .fault.kind' "$WORK/out")" = code_cut ] || fail "salvage -d --json: the fault's kind"
expect 3 "salvage -d -q" "$CLI" salvage -q "$W/in" -d "$W/sq"
[ -s "$WORK/out" ] || [ -s "$WORK/err" ] && fail "salvage -d -q told something: $(cat "$WORK/out" "$WORK/err")"
# A run whose report cannot be written says it stopped, and fails.
mkdir "$W/many"
for i in $(seq 1 300); do cp "$star" "$W/many/p$i.zo"; done
"$CLI" info --json "$W/many" 2>"$WORK/err" | head -1 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" = 2 ] || fail "info --json | head -1: status $status"
grep -q '^300 files, stopped after [0-9]*: cannot write standard output$' "$WORK/err" ||
  fail "the summary of a stopped run: $(cat "$WORK/err")"
grep -q 'described' "$WORK/err" && fail "a stopped run counted its files as described"
ok "batches as data"

# ---- one PDF of many pictures --------------------------------------------------------------
mkdir -p "$W/cat/z"
cp "$SRC/examples/vga_showcase.zo" "$W/cat/z/show.zo"; cp "$star" "$W/cat/a.zo"; cp "$bad" "$W/cat/broken.zo"
expect 1 "a catalogue with a bad picture" "$CLI" render "$W/cat" "$W/dot.zo" -o "$W/all.pdf" -W 320
contains "$WORK/err" "rorezivi-cli render: $W/cat/broken.zo: not a valid ZO picture" "the bad picture is told"
contains "$WORK/err" "4 files: 3 rendered, 1 not a valid ZO picture" "the catalogue's summary"
[ "$(pdfinfo "$W/all.pdf" | sed -n 's/^Pages: *//p')" = 3 ] || fail "catalogue: $(pdfinfo "$W/all.pdf" | grep Pages)"
pdftohtml -xml -stdout -i "$W/all.pdf" | sed -n 's/.*<item page="\([0-9]*\)">\(.*\)<\/item>.*/\1 \2/p' >"$WORK/outline"
printf '%s\n' "1 $W/cat/a.zo" "2 $W/cat/z/show.zo — Витрина RoRezivi" "3 $W/dot.zo — Dot" >"$WORK/want"
cmp -s "$WORK/outline" "$WORK/want" || fail "the outline: $(cat "$WORK/outline")"
page=0
for f in "$W/cat/a.zo" "$W/cat/z/show.zo" "$W/dot.zo"; do
  page=$((page + 1))
  "$CLI" render "$f" -W 320 -o "$W/one.pdf" || fail "render $f alone"
  pdftoppm -r 72 -f "$page" -l "$page" -singlefile "$W/all.pdf" "$W/page"
  pdftoppm -r 72 -singlefile "$W/one.pdf" "$W/one"
  size=$("$CONVERT" "$W/one.ppm" -format '%wx%h' info:)
  pdftotext -f "$page" -l "$page" "$W/all.pdf" - | grep -qF "$(basename "$f")" || fail "page $page: no title naming $f"
  # Below the title band the page is the picture as render paints it alone.
  "$CONVERT" "$W/page.ppm" -crop "$size+0+20" +repage "$W/body.ppm"
  # (edges antialiased at another offset may differ a little; a line missing differs fully)
  [ "$("$COMPARE" -metric AE -fuzz 30% "$W/body.ppm" "$W/one.ppm" null: 2>&1)" = 0 ] ||
    fail "page $page differs from render $f -o one.pdf"
  [ "$("$CONVERT" "$W/page.ppm" -format '%h' info:)" = $(( ${size#*x} + 20 )) ] || fail "page $page: not the picture and its band"
done
expect 1 "a catalogue of bad pictures alone" "$CLI" render "$bad" "$bad" -o "$W/none.pdf"
[ -e "$W/none.pdf" ] && fail "a catalogue without pages was written"
contains "$WORK/err" "nothing written" "a catalogue without pages"
expect 0 "a folder alone to one PDF" "$CLI" render "$W/cat/z" -o "$W/z.pdf"
[ "$(pdfinfo "$W/z.pdf" | sed -n 's/^Pages: *//p')" = 1 ] || fail "a folder alone: one page"
ok "catalogue"

# ---- smaller things ------------------------------------------------------------------------
# A dumb terminal gets no escape sequences in the progress line.
"$BUILD/make-collection" "$W/coll" 12 >/dev/null
TERM=dumb script -qec "$CLI check $W/coll -j 2" /dev/null >"$WORK/tty" </dev/null
grep -qF $'\r12/12 files' "$WORK/tty" || fail "no progress line on a dumb terminal: $(od -c "$WORK/tty" | head -3)"
grep -q $'\033' "$WORK/tty" && fail "an escape sequence on a dumb terminal: $(od -c "$WORK/tty" | head -3)"
TERM=xterm script -qec "$CLI check $W/coll -j 2" /dev/null >"$WORK/tty" </dev/null
grep -qF $'\033[K' "$WORK/tty" || fail "no erase on a terminal that has it"
# Two folders with the same inner names: refused, saying why.
mkdir -p "$W/ca" "$W/cb"; cp "$star" "$W/ca/x.zo"; cp "$star" "$W/cb/x.zo"
expect 2 "two folders, one name" "$CLI" render "$W/ca" "$W/cb" -d "$W/cout"
contains "$WORK/err" "give each folder its own -d" "two folders, one name"
# A sound header whose first command is wrong is a picture without commands.
header=$(jq .stream_offset <("$CLI" info --json "$W/dot.zo"))
head -c "$header" "$W/dot.zo" >"$W/header.zo"; printf '\x00\x00\x05\x00' >>"$W/header.zo"
expect 1 "salvage of a sound header" "$CLI" salvage "$W/header.zo" -o "$W/header_good.zo"
contains "$WORK/err" "0 commands" "salvage of a sound header"
cmp -s "$W/header_good.zo" <(head -c "$header" "$W/dot.zo") || fail "salvage keeps the header alone"
"$CLI" check "$W/header_good.zo" || fail "the header alone is not valid"
ok "smaller things"

finish
