#!/usr/bin/env bash
# rorezivi-cli render, thumbnail and salvage --render as an export: an image of a size in
# pixels without the window's margins, its background kept, transparent or recoloured, PDF
# read back by a real reader, the picture's name in every format's metadata, and the limits.
source "$(dirname "$0")/lib.bash"
require_tools /usr/bin/convert /usr/bin/identify /usr/bin/compare pdfinfo pdftoppm python3
FACTS="$SRC/tests/scripts/image_facts.py"
size_of() { /usr/bin/identify -format '%wx%h' "$1"; }
differing() { "$COMPARE" -metric AE "$1" "$2" null: 2>&1; }
# count COLOUR PNG: the pixels of that colour
pixels_of() {
  "$CONVERT" "$2" -alpha off -depth 8 -format %c histogram:info:- |
    awk -v c="$1" 'toupper($3) == toupper(c) { n += $1 } END { print n + 0 }'
}
# The picture's name as info --json gives it.
picture_name() { "$CLI" info --json "$1" | python3 -c 'import json,sys; print(json.load(sys.stdin)["picture_name"])'; }
GREY='#808080'  # the window class's brush, the margins of the client area

samples=(vga_showcase ega_palette ega_roses cga_star cga_frames vga_charset)

# ---- sizes: the picture area alone, as the program's proportional paint makes it ----------
# Each row: the export options, the size they give, and the client area whose proportional
# paint holds the same picture area (at LEFT,TOP of it).
sizes=(
  "-W 800|800x600|800x600|0|0"
  "-H 600|800x600|800x600|0|0"
  "--width 320|320x240|320x240|0|0"
  "-H 601|801x601|1000x601|99|0"
  "-W 640 --aspect 38:48|640x380|640x380|0|0"
  "-H 350 --aspect 38:48|589x350|640x350|25|0"
  "-W 101|101x75|101x75|0|0"
)
for s in "${samples[@]}"; do
  f="$SRC/examples/$s.zo"
  for row in "${sizes[@]}"; do
    IFS='|' read -r opts want client left top <<<"$row"
    # shellcheck disable=SC2086  # the options are words of the table
    expect 0 "$s $opts" "$CLI" render "$f" $opts -o "$WORK/x.png" || continue
    [ "$(size_of "$WORK/x.png")" = "$want" ] || { fail "$s $opts: $(size_of "$WORK/x.png"), expected $want"; continue; }
    [ "$(pixels_of "$GREY" "$WORK/x.png")" = 0 ] || fail "$s $opts: grey margins in the image"
    aspect=$(grep -o -- '--aspect [0-9:]*' <<<"$opts" || true)
    # shellcheck disable=SC2086
    "$CLI" render "$f" --size "$client" --propor $aspect -o "$WORK/client.png"
    "$CONVERT" "$WORK/client.png" -crop "${want}+${left}+${top}" +repage "$WORK/area.png"
    [ "$(differing "$WORK/x.png" "$WORK/area.png")" = 0 ] \
      || fail "$s $opts: not the picture area of --size $client --propor"
  done
  # Both sides: the area fitted and centred on the background, where the window has grey.
  expect 0 "$s 800x800" "$CLI" render "$f" --width 800 --height 800 -o "$WORK/sq.png"
  [ "$(size_of "$WORK/sq.png")" = 800x800 ] || fail "$s 800x800: $(size_of "$WORK/sq.png")"
  "$CLI" render "$f" --size 800x800 --propor -o "$WORK/client.png"
  "$CONVERT" "$WORK/client.png" -fill black -opaque "$GREY" "$WORK/want.png"
  [ "$(differing "$WORK/sq.png" "$WORK/want.png")" = 0 ] || fail "$s 800x800: not the centred area on black"
  "$CONVERT" "$WORK/sq.png" -crop 800x100+0+0 +repage "$WORK/band.png"
  [ "$(pixels_of '#000000' "$WORK/band.png")" = 80000 ] || fail "$s 800x800: the band above the area is not background"
  "$CLI" render "$f" --width 800 --height 800 --invers -o "$WORK/sqi.png"
  "$CONVERT" "$WORK/sqi.png" -crop 800x100+0+700 +repage "$WORK/band.png"
  [ "$(pixels_of '#FFFFFF' "$WORK/band.png")" = 80000 ] || fail "$s 800x800 inverse: the band below is not white"
done
ok "sizes over every sample"

# ---- the background ------------------------------------------------------------------------
for s in "${samples[@]}"; do
  f="$SRC/examples/$s.zo"
  for view in "" "--invers"; do
    bg='#000000'; [ -n "$view" ] && bg='#FFFFFF'
    # shellcheck disable=SC2086
    "$CLI" render "$f" -W 640 $view -o "$WORK/painted.png"
    # shellcheck disable=SC2086
    expect 0 "$s $view none" "$CLI" render "$f" -W 640 $view --background none -o "$WORK/none.png"
    facts=$(python3 "$FACTS" png-alpha "$WORK/none.png")
    [[ $facts == "type 3 trns "[1-9]* ]] || fail "$s $view none: a palette with transparency expected, $facts"
    [ "$(/usr/bin/identify -format '%A' "$WORK/none.png")" != False ] || fail "$s $view none: no alpha"
    clear=$("$CONVERT" "$WORK/none.png" -alpha extract -negate -format '%[fx:int(w*h*mean+0.5)]' info:)
    [ "$clear" = "$(pixels_of "$bg" "$WORK/painted.png")" ] \
      || fail "$s $view none: $clear transparent pixels, $(pixels_of "$bg" "$WORK/painted.png") of colour 0"
    "$CONVERT" "$WORK/none.png" -background "$bg" -alpha remove "$WORK/flat.png"
    [ "$(differing "$WORK/flat.png" "$WORK/painted.png")" = 0 ] || fail "$s $view none: other pixels changed"
    # shellcheck disable=SC2086
    expect 0 "$s $view colour" "$CLI" render "$f" -W 640 $view --background '#1020a0' -o "$WORK/blue.png"
    "$CONVERT" "$WORK/painted.png" -fill '#1020A0' -opaque "$bg" "$WORK/want.png"
    [ "$(differing "$WORK/blue.png" "$WORK/want.png")" = 0 ] || fail "$s $view #1020a0: not colour 0 replaced"
    # shellcheck disable=SC2086
    expect 0 "$s $view svg none" "$CLI" render "$f" -W 640 $view --background none -o "$WORK/none.svg"
    facts=$(python3 "$FACTS" svg "$WORK/none.svg")
    grep -qi -- "${bg,,}" <<<"${facts#*| fills}" && fail "$s $view svg none: colour 0 drawn: $facts"
  done
done
"$CLI" render "$SRC/examples/vga_showcase.zo" -W 640 --background orange -o "$WORK/named.png"
"$CLI" render "$SRC/examples/vga_showcase.zo" -W 640 --background '#ffa500' -o "$WORK/hex.png"
[ "$(differing "$WORK/named.png" "$WORK/hex.png")" = 0 ] || fail "orange is #ffa500"
# The window's client area keeps its grey margins; colour 0 is still transparent.
expect 0 "client area, none" "$CLI" render "$SRC/examples/cga_star.zo" --size 800x480 --propor --background none -o "$WORK/c.png"
[ "$(pixels_of "$GREY" "$WORK/c.png")" = $((160 * 480)) ] || fail "client area, none: grey margins expected"
expect 0 "client area, none, svg" "$CLI" render "$SRC/examples/cga_star.zo" --size 800x480 --propor --background none -o "$WORK/c.svg"
facts=$(python3 "$FACTS" svg "$WORK/c.svg")
[[ ${facts#*| fills} == *'#000000'* || ${facts#*| fills} == *'#808080'* ]] \
  && fail "client area, none, svg: a background or margin is drawn: $facts"
ok "backgrounds over every sample"

# ---- PDF, read back by poppler ---------------------------------------------------------------
# same_drawing PDF PNG BG: poppler's raster of the page against the PNG of the same size.
# Nearly every drawn pixel of the PNG (not the background BG) must be drawn on the page too,
# at least in part where anti-aliasing smooths an edge; the pixels that differ must lie
# within 2 pixels of a colour change and be no more than twice the drawn ones (each edge of
# a line may be smoothed on either side). Sets $why, and $measured to the figures.
same_drawing() {
  local w h differ away ink matched
  rm -f "$WORK/page.png"
  pdftoppm -r 72 -png -singlefile "$1" "$WORK/page" || { why="poppler cannot render it"; return 1; }
  [ "$(size_of "$WORK/page.png")" = "$(size_of "$2")" ] || { why="rasterised at $(size_of "$WORK/page.png")"; return 1; }
  w=$(/usr/bin/identify -format %w "$2") h=$(/usr/bin/identify -format %h "$2")
  "$CONVERT" "$2" -alpha off rgb:"$WORK/a.rgb"
  "$CONVERT" "$WORK/page.png" -alpha off rgb:"$WORK/b.rgb"
  read -r _ differ _ _ _ away _ ink _ matched <<<"$(python3 "$FACTS" edges "$WORK/a.rgb" "$WORK/b.rgb" "$w" "$h" 2 "$3")"
  measured="$differ of $((w * h)) pixels differ, all within 2 pixels of an edge; $matched of the PNG's $ink drawn pixels drawn on the page"
  why="$measured"
  [ "$away" = 0 ] || { why="$away pixels differ away from the lines' edges"; return 1; }
  [ "$ink" -gt 0 ] || { why="the PNG shows nothing drawn"; return 1; }
  [ $((matched * 100)) -ge $((ink * 98)) ] || { why="only $matched of $ink drawn pixels are drawn on the page"; return 1; }
  [ "$differ" -le $((2 * ink)) ] || { why="$differ pixels differ, more than twice the $ink drawn"; return 1; }
}
for s in "${samples[@]}"; do
  f="$SRC/examples/$s.zo"
  for opts in "-W 800" "-W 800 -H 800" "-H 300 --invers --line-width 3"; do
    bg='#000000'; [[ $opts == *--invers* ]] && bg='#ffffff'
    # shellcheck disable=SC2086
    expect 0 "$s pdf $opts" "$CLI" render "$f" $opts -o "$WORK/x.pdf" || continue
    # shellcheck disable=SC2086
    "$CLI" render "$f" $opts -o "$WORK/x.png"
    want=$(size_of "$WORK/x.png")
    info=$(pdfinfo "$WORK/x.pdf") || { fail "$s pdf $opts: poppler cannot read it"; continue; }
    grep -q '^Pages: *1$' <<<"$info" || fail "$s pdf $opts: not one page"
    grep -q "^Page size: *${want%x*} x ${want#*x} pts" <<<"$info" || fail "$s pdf $opts: page $(grep 'Page size' <<<"$info"), image $want"
    same_drawing "$WORK/x.pdf" "$WORK/x.png" "$bg" || { fail "$s pdf $opts: $why"; continue; }
    echo "  $s $opts: $measured"
  done
done
# The comparison itself tells a page without the drawing, another picture's, or a bolder one.
python3 - "$WORK/blank.pdf" <<'EOF_PDF'
import sys
objs = [b"<< /Type /Catalog /Pages 2 0 R >>", b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 640 480] /Contents 4 0 R >>"]
content = b"0 0 0 rg 0 0 640 480 re f"
objs.append(b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream")
out, at = b"%PDF-1.4\n", []
for i, o in enumerate(objs, 1):
    at.append(len(out))
    out += b"%d 0 obj\n" % i + o + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objs) + 1)
out += b"".join(b"%010d 00000 n \n" % o for o in at)
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objs) + 1, xref)
open(sys.argv[1], "wb").write(out)
EOF_PDF
f="$SRC/examples/ega_roses.zo"
"$CLI" render "$f" -W 640 -o "$WORK/x.png"
"$CLI" render "$SRC/examples/cga_star.zo" -W 640 -o "$WORK/other.pdf"
"$CLI" render "$f" -W 640 --line-width 2 -o "$WORK/bold.pdf"
for wrong in blank other bold; do
  same_drawing "$WORK/$wrong.pdf" "$WORK/x.png" '#000000' && fail "the $wrong page passes for the drawing: $measured"
done
"$CLI" render "$SRC/examples/vga_showcase.zo" -W 800 -o "$WORK/once.pdf"
"$CLI" render "$SRC/examples/vga_showcase.zo" -W 800 --format pdf -o "$WORK/twice.out"
cmp -s "$WORK/once.pdf" "$WORK/twice.out" || fail "the PDF differs from run to run, or --format pdf from .pdf"
ok "PDF over every sample"

# ---- the picture's name travels ----------------------------------------------------------------
for s in "${samples[@]}"; do
  f="$SRC/examples/$s.zo"
  format=$("$CLI" info --json "$f" | python3 -c 'import json,sys; print(json.load(sys.stdin)["format"])')
  name=$(picture_name "$f")
  program=$("$CLI" info --json "$f" | python3 -c 'import json,sys; print((json.load(sys.stdin)["program"] or "").strip())')
  [ "$format" = old ] && { name=""; program=""; }
  "$CLI" render "$f" -W 320 -o "$WORK/t.png"
  "$CLI" render "$f" -W 320 -o "$WORK/t.svg"
  "$CLI" render "$f" -W 320 -o "$WORK/t.pdf"
  "$CLI" thumbnail "$f" "$WORK/thumb.png"
  [ "$(python3 "$FACTS" png-text "$WORK/t.png" Title)" = "$name" ] || fail "$s: PNG Title '$(python3 "$FACTS" png-text "$WORK/t.png" Title)', name '$name'"
  [ "$(python3 "$FACTS" png-text "$WORK/t.png" Software)" = "$program" ] || fail "$s: PNG Software, program '$program'"
  [ "$(python3 "$FACTS" png-text "$WORK/thumb.png" Title)" = "$name" ] || fail "$s: thumbnail Title"
  facts=$(python3 "$FACTS" svg "$WORK/t.svg")
  [[ $facts == "title $name | desc $program |"* ]] || fail "$s: SVG $facts, name '$name' program '$program'"
  title=$(pdfinfo "$WORK/t.pdf" | sed -n 's/^Title: *//p')
  [ "$title" = "$name" ] || fail "$s: PDF title '$title', name '$name'"
done
ok "names in PNG, SVG and PDF"

# ---- collections, thumbnail and salvage with the same options -------------------------------------
expect 0 "render -d pdf" "$CLI" render "$SRC/examples" -d "$WORK/pdf" --format pdf -j 2
expect 0 "render -d web" "$CLI" render "$SRC/examples" -d "$WORK/web" --width 800 --background none -j 3
for s in "${samples[@]}"; do
  pdfinfo "$WORK/pdf/$s.pdf" | grep -q '^Page size: *640 x 480 pts' || fail "-d pdf: $s.pdf"
  [ "$(size_of "$WORK/web/$s.png")" = 800x600 ] || fail "-d web: $s.png"
  [[ $(python3 "$FACTS" png-alpha "$WORK/web/$s.png") == "type 3 trns "[1-9]* ]] || fail "-d web: $s.png not transparent"
done
"$CLI" render "$SRC/examples" -d "$WORK/pdf1" --format pdf -j 1
diff -r "$WORK/pdf" "$WORK/pdf1" >/dev/null || fail "-d pdf: the outputs depend on -j"

f="$SRC/examples/ega_roses.zo"
expect 0 "thumbnail -o" "$CLI" thumbnail -s 200 "$f" -o "$WORK/th.png"
[ "$(size_of "$WORK/th.png")" = 200x150 ] || fail "thumbnail -o: $(size_of "$WORK/th.png")"
expect 0 "thumbnail with tall pixels" "$CLI" thumbnail -s 200 --aspect 2:1 "$f" -o "$WORK/tall.png"
"$CLI" render "$f" --size 200x200 --propor --aspect 2:1 -o "$WORK/client.png"
"$CONVERT" "$WORK/client.png" -crop 133x200+33+0 +repage "$WORK/area.png"
[ "$(size_of "$WORK/tall.png")" = 133x200 ] && [ "$(differing "$WORK/tall.png" "$WORK/area.png")" = 0 ] \
  || fail "thumbnail --aspect 2:1: $(size_of "$WORK/tall.png"), not the picture area"
expect 0 "thumbnail pdf" "$CLI" thumbnail "$f" -o "$WORK/th.pdf" -W 400 --background white
pdfinfo "$WORK/th.pdf" | grep -q '^Page size: *400 x 300 pts' || fail "thumbnail pdf: $(pdfinfo "$WORK/th.pdf" | grep 'Page size')"
expect 0 "salvage --render -W" "$CLI" salvage "$f" -o "$WORK/good.zo" --render "$WORK/good.pdf" -W 500 --invers
pdfinfo "$WORK/good.pdf" | grep -q '^Page size: *500 x 375 pts' || fail "salvage --render -W 500: $(pdfinfo "$WORK/good.pdf" | grep 'Page size')"
# The window form too, as render paints it; thumbnail's -s/--size stays the side of its box.
expect 0 "salvage --render --size" "$CLI" salvage "$f" -o "$WORK/good.zo" --render "$WORK/good.png" --size 800x480 --propor
"$CLI" render "$f" --size 800x480 --propor -o "$WORK/client.png"
[ "$(size_of "$WORK/good.png")" = 800x480 ] && [ "$(differing "$WORK/good.png" "$WORK/client.png")" = 0 ] \
  || fail "salvage --render --size 800x480: $(size_of "$WORK/good.png"), not render's client area"
expect 0 "thumbnail --size" "$CLI" thumbnail --size 120 "$f" -o "$WORK/th.png"
[ "$(size_of "$WORK/th.png")" = 120x90 ] || fail "thumbnail --size 120: $(size_of "$WORK/th.png")"
ok "render -d, thumbnail and salvage"

# ---- refusals ------------------------------------------------------------------------------------
refused() {  # refused DESCRIPTION WORDS... (each leaves no output and says so on standard error)
  local what=$1; shift
  rm -f "$WORK/none.png"
  expect 2 "$what" "$CLI" "$@"
  [ -e "$WORK/none.png" ] && fail "$what: an image was written"
  [ -s "$WORK/err" ] || fail "$what: no message"
}
d="$SRC/examples/cga_star.zo"
refused "width 0" render "$d" -W 0 -o "$WORK/none.png"
refused "width 8193" render "$d" --width 8193 -o "$WORK/none.png"
contains "$WORK/err" "1..8192" "the width's limit is told"
refused "height 8193" render "$d" -H 8193 -o "$WORK/none.png"
refused "a width that follows past 8192" render "$d" -H 8000 --aspect 1:2 -o "$WORK/none.png"
contains "$WORK/err" "8192" "the limit of what follows is told"
refused "a height that follows below 1" render "$d" -W 1 --aspect 1:32767 -o "$WORK/none.png"
refused "--size with --width" render "$d" --size 640x480 -W 100 -o "$WORK/none.png"
refused "salvage's --size with --width" salvage "$d" -o "$WORK/good.zo" --render "$WORK/none.png" --size 640x480 -W 100
refused "salvage's --size without --render" salvage "$d" -o "$WORK/none.png" --size 640x480
refused "thumbnail's --size is a side, not WxH" thumbnail --size 640x480 "$d" -o "$WORK/none.png"
refused "a colour that is no colour" render "$d" -W 100 --background chartreux -o "$WORK/none.png"
contains "$WORK/err" "#rrggbb" "the colour forms are told"
refused "a hex colour of four digits" render "$d" -W 100 --background '#ffff' -o "$WORK/none.png"
refused "an unknown format" render "$d" --format tiff -o "$WORK/none.png"
refused "the old pen width past 200" render "$d" --line-width 201 -o "$WORK/none.png"
refused "thumbnail with two outputs" thumbnail "$d" "$WORK/none.png" -o "$WORK/none.png"
refused "thumbnail width past 8192" thumbnail "$d" -W 9000 -o "$WORK/none.png"
refused "salvage's export options without --render" salvage "$d" -o "$WORK/none.png" -W 100
refused "thumbnail to .jpg with render's options" thumbnail "$d" -W 100 -o "$WORK/none.png.jpg"
contains "$WORK/err" "pdf (.pdf)" "thumbnail with render's options names every format"
ok "refusals"

# ---- the largest image -------------------------------------------------------------------------
expect 0 "8192 wide" "$CLI" render "$d" -W 8192 --background none -o "$WORK/big.png"
[ "$(size_of "$WORK/big.png")" = 8192x6144 ] || fail "8192 wide: $(size_of "$WORK/big.png")"
rm -f "$WORK/big.png"
# Past what memory allows: the raster of a PNG of 8192 x 8192 does not fit in 200 000 KiB.
# A memory limit stops programs built with AddressSanitizer from starting at all; the case
# runs only where the tool starts under it.
if (ulimit -v 200000; "$CLI" --help >/dev/null 2>&1) 2>/dev/null; then
  mkdir "$WORK/tight"
  for out in "$WORK/tight/big.png" -; do
    what="8192x8192 in 200 000 KiB to $out"
    expect 2 "$what" bash -c 'ulimit -v 200000; exec "$@"' - "$CLI" render "$d" -W 8192 -H 8192 -o "$out"
    contains "$WORK/err" "cannot paint $d at 8192x8192: Cannot allocate memory" "$what"
    [ -s "$WORK/out" ] && fail "$what: $(wc -c <"$WORK/out") bytes on standard output"
  done
  [ -z "$(ls -A "$WORK/tight")" ] || fail "8192x8192 in 200 000 KiB: left behind: $(ls -A "$WORK/tight")"
  ok "past what memory allows"
else
  echo "SKIP: past what memory allows: the tool does not start under a memory limit (a sanitized build)"
fi

# ---- without cairo: the programs start without it, and a PDF is refused naming it --------
# The PDF device loads cairo when it is first made; a broken libcairo.so.2 found first on
# LD_LIBRARY_PATH stands for a system without it.
for bin in "$CLI" "$BUILD/librorezivi.so.1"; do
  readelf -d "$bin" | grep -q 'NEEDED.*libcairo' && fail "$(basename "$bin") needs cairo at start-up"
done
mkdir "$WORK/nocairo" "$WORK/none"
echo 'not a library' >"$WORK/nocairo/libcairo.so.2"
nocairo=(env "LD_LIBRARY_PATH=$WORK/nocairo")
f="$SRC/examples/cga_star.zo"
why="cannot load libcairo.so.2 for PDF output"
while IFS='|' read -r what args; do
  # shellcheck disable=SC2086  # the arguments are words of the table
  expect 2 "no cairo: $what" "${nocairo[@]}" "$CLI" render $args
  contains "$WORK/err" "$why" "no cairo: $what"
done <<EOF_ROWS
one page|$f -W 320 -o $WORK/none/x.pdf
--format pdf|$f -W 320 --format pdf -o $WORK/none/x.out
a folder into one catalogue|$SRC/examples -W 320 -o $WORK/none/all.pdf
a folder into pages|$SRC/examples -W 320 -d $WORK/none/pages --format pdf
EOF_ROWS
[ -z "$(find "$WORK/none" -type f)" ] || fail "no cairo: left behind: $(find "$WORK/none" -type f)"
expect 0 "no cairo: --version" "${nocairo[@]}" "$CLI" --version
contains "$WORK/out" "pdf (not written: $why" "no cairo: --version"
expect 0 "no cairo: png" "${nocairo[@]}" "$CLI" render "$f" -W 320 -o "$WORK/none.png"
"$CLI" render "$f" -W 320 -o "$WORK/with.png"
cmp -s "$WORK/none.png" "$WORK/with.png" || fail "no cairo: the PNG differs"
ok "without cairo"

finish
