#!/usr/bin/env bash
# rorezivi-cli render to SVG: the format chosen by the name or --format, every sample as a
# well-formed drawing that holds every line and pixel of its trace, and the errors.
source "$(dirname "$0")/lib.bash"
is_svg() { head -c 200 "$1" | grep -q '<svg '; }
is_png() { [ "$(head -c 4 "$1" | od -An -c | tr -d ' ')" = "211PNG" ]; }

if command -v python3 >/dev/null && python3 -c 'import xml.etree.ElementTree' 2>/dev/null; then
  have_python=1
else
  have_python=0
  echo "note: no python3 with xml.etree; the documents are not parsed"
fi

# check_svg SVG TRACE WHAT: the document parses, has the client area's size, starts (after
# its title and description) with the grey erase, and has as many polyline segments as the trace has lines of non-zero length,
# and as many 1x1 rectangles as the trace has pixels.
check_svg() {
  [ "$have_python" = 1 ] || return 0
  python3 - "$1" "$2" <<'EOF' || fail "$3: the drawing does not match its trace"
import sys
import xml.etree.ElementTree as ET

svg, trace = sys.argv[1], sys.argv[2]
ns = "{http://www.w3.org/2000/svg}"
root = ET.parse(svg).getroot()
assert root.tag == ns + "svg", root.tag
w, h = root.get("width"), root.get("height")
assert root.get("viewBox") == "0 0 %s %s" % (w[:-2], h[:-2]), root.get("viewBox")
# The picture's title and description come before the drawing.
first = [e for e in root if e.tag not in (ns + "title", ns + "desc")][0]
assert first.tag == ns + "rect" and first.get("fill") == "#808080", first.attrib
segments = sum(len(p.get("points").split()) - 1 for p in root.iter(ns + "polyline"))
pixels = sum(1 for r in root.iter(ns + "rect") if r.get("width") == "1" and r.get("height") == "1")
lines = dots = 0
x = y = 0
for line in open(trace):
    f = line.split()
    if f[0] == "M":
        x, y = int(f[1]), int(f[2])
    elif f[0] == "L":
        nx, ny = int(f[1]), int(f[2])
        lines += (nx, ny) != (x, y)
        x, y = nx, ny
    elif f[0] == "S":
        dots += 1
assert lines + dots > 0, "nothing drawn in the trace"
assert segments == lines, "%d polyline segments, %d lines" % (segments, lines)
assert pixels == dots, "%d pixels, %d SetPixel calls" % (pixels, dots)
EOF
}

# ---- every sample, in a few views ---------------------------------------------------------
for f in "$SRC"/examples/*.zo; do
  name=$(basename "$f" .zo)
  for view in "" "--line-width 7 --propor --size 800x500" "--invers --line-width 2 --size 320x240" "--preset"; do
    # shellcheck disable=SC2086
    expect 0 "$name $view" "$CLI" render "$f" -o "$WORK/$name.svg" --trace $view
    cp "$WORK/out" "$WORK/$name.trace"
    [ -s "$WORK/out" ] || fail "$name $view: no trace"
    is_svg "$WORK/$name.svg" || fail "$name $view: not an SVG document"
    check_svg "$WORK/$name.svg" "$WORK/$name.trace" "$name $view"
  done
done
expect 0 "size of the drawing" "$CLI" render "$SRC/examples/vga_showcase.zo" -o "$WORK/size.svg" --size 800x500
grep -q 'width="800px" height="500px" viewBox="0 0 800 500"' "$WORK/size.svg" || fail "drawing of 800x500"

# The largest sample, quickly: well within the time limit even on a slow machine.
start=$(date +%s%N)
expect 0 "large sample" "$CLI" render "$SRC/examples/ega_roses.zo" -o "$WORK/roses.svg"
ms=$(( ($(date +%s%N) - start) / 1000000 ))
[ "$ms" -lt 20000 ] || fail "ega_roses took $ms ms"

# ---- the format: by the name in any case, or by --format ----------------------------------
draw="$WORK/draw.zo"
printf '\xDF\x01\x00\xF5\x01\xF5\x01' >"$draw"  # one draw to (500, 500)
expect 0 "upper-case .SVG" "$CLI" render "$draw" -o "$WORK/UP.SVG"
is_svg "$WORK/UP.SVG" || fail ".SVG gives SVG"
expect 0 ".Svg" "$CLI" render "$draw" -o "$WORK/mixed.Svg"
is_svg "$WORK/mixed.Svg" || fail ".Svg gives SVG"
expect 0 ".png" "$CLI" render "$draw" -o "$WORK/draw.png"
is_png "$WORK/draw.png" || fail ".png gives PNG"
# A name that says no format this tool writes is refused, and nothing is written.
for name in picture.svgz picture.jpg picture; do
  expect 2 "other names are refused ($name)" "$CLI" render "$draw" -o "$WORK/$name"
  contains "$WORK/err" "the formats are png (.png), svg (.svg)" "refusal of $name names the formats"
  [ -e "$WORK/$name" ] && fail "$name: something was written"
done
expect 0 "--format png for another name" "$CLI" render "$draw" -o "$WORK/picture.svgz" --format png
is_png "$WORK/picture.svgz" || fail "--format png gives PNG whatever the name"
expect 0 "--format svg" "$CLI" render "$draw" -o "$WORK/forced.png" --format svg
is_svg "$WORK/forced.png" || fail "--format svg wins over the name"
expect 0 "--format png" "$CLI" render "$draw" --format png -o "$WORK/forced.svg"
is_png "$WORK/forced.svg" || fail "--format png wins over the name"
expect 0 "SVG of one draw" "$CLI" render "$draw" -o "$WORK/draw.svg"
[ -s "$WORK/out" ] && fail "render -o x.svg prints nothing"
grep -qF '<polyline points="0.5,0.5 10.5,10.5"/>' "$WORK/draw.svg" || fail "the line: $(cat "$WORK/draw.svg")"
grep -qF '<rect x="10" y="10" width="1" height="1" fill="#ffffff" stroke="none"/>' "$WORK/draw.svg" ||
  fail "the end pixel: $(cat "$WORK/draw.svg")"
expect 0 "SVG from standard input" bash -c "\"$CLI\" render - -o \"$WORK/stdin.svg\" <\"$draw\""
cmp -s "$WORK/stdin.svg" "$WORK/draw.svg" || fail "standard input gives the same SVG"

# ---- errors: a message, status 2, and nothing written -------------------------------------
mkdir "$WORK/folder"
bad() {  # bad DESCRIPTION OUT ARGS...
  local what=$1 out=$2; shift 2
  expect 2 "$what" "$CLI" render "$@"
  [ -e "$out" ] && fail "$what: $out was written"
  [ -s "$WORK/err" ] || fail "$what: no message"
}
bad "unwritable folder" "$WORK/folder/missing/x.svg" "$draw" -o "$WORK/folder/missing/x.svg"
grep -q "cannot" "$WORK/err" || fail "unwritable: the message says so: $(cat "$WORK/err")"
expect 2 "a folder as the output" "$CLI" render "$draw" -o "$WORK/folder" --format svg
[ -s "$WORK/err" ] || fail "a folder as the output: no message"
bad "unknown format" "$WORK/none.svg" "$draw" -o "$WORK/none.svg" --format jpeg
bad "format missing" "$WORK/none.svg" "$draw" -o "$WORK/none.svg" --format
bad "format in capitals" "$WORK/none.svg" "$draw" -o "$WORK/none.svg" --format SVG
bad "format without -o" "$WORK/none.svg" "$draw" --trace --format svg
bad "missing picture" "$WORK/none.svg" "$WORK/nothing.zo" -o "$WORK/none.svg"
printf '\xDF\x01\x00\x00\x00' >"$WORK/bad.zo"
expect 1 "invalid picture" "$CLI" render "$WORK/bad.zo" -o "$WORK/none.svg"
[ -e "$WORK/none.svg" ] && fail "invalid picture: an SVG was written"
if [ -w /dev/full ]; then
  expect 2 "a full device" "$CLI" render "$draw" -o /dev/full --format svg
  grep -q "/dev/full" "$WORK/err" || fail "a full device: the message names it"
fi

# ---- help ---------------------------------------------------------------------------------
expect 0 "render --help" "$CLI" render --help
grep -q "svg" "$WORK/out" || fail "render --help tells of SVG"
grep -q -- "--format" "$WORK/out" || fail "render --help names --format"
expect 0 "--help" "$CLI" --help
grep -q "SVG" "$WORK/out" || fail "the summary tells of SVG"

finish
