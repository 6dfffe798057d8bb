#!/usr/bin/env bash
# The imlib2 loader, as the viewers over imlib2 use it: feh lists pictures found by content
# alone (640 x 480, the format zo), shows one in a real window under Xvfb whose pixels are
# the tool's proportional render, and refuses damaged and hostile files with our words.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -f "$BUILD/loaders/imlib2/zo.so" ] || { echo "SKIP: no imlib2 loader built (libimlib2-dev missing)"; exit 0; }
skip_without "feh" feh
# imlib2 reads its loaders from this folder alone.
export IMLIB2_LOADER_PATH="$BUILD/loaders/imlib2"

# Listed by content: named without the suffix.
for sample in vga_showcase cga_star ega_roses; do
  cp "$SRC/examples/$sample.zo" "$WORK/$sample"
done
expect 0 "feh -l" feh -l "$WORK/vga_showcase" "$WORK/cga_star" "$WORK/ega_roses"
for sample in vga_showcase cga_star ega_roses; do
  grep -qE "^[0-9]+	zo	640	480	.*	$WORK/$sample\$" "$WORK/out" || fail "feh -l: $sample not listed as zo 640 x 480: $(cat "$WORK/out")"
done

# Damaged and hostile files: refused, with the fault or the limit, in time.
make_refused_pictures "$WORK"
while read -r file words; do
  refuses_in_time "feh -l $file" "zo loader: $WORK/$file: $words" feh -l "$WORK/$file"
done <<'CASES'
zero-word.zo not a valid ZO picture: the first word of the command at offset 3 is 0
cut.zo not a valid ZO picture:
many.zo more than 500000 commands (500002)
long.zo longer than 16777216 bytes
CASES

# feh's window, borderless at the image's own size: the render's pixels.
start_x 800x600
feh -x -g 640x480+0+0 --title "zo in feh" "$SRC/examples/vga_showcase.zo" >"$WORK/feh.log" 2>&1 &
FEH_PID=$!
wid=$(window_named "zo in feh") || die "feh showed no window: $(head -c 300 "$WORK/feh.log")"
render_expected "$SRC/examples/vga_showcase.zo" 640x480 "$WORK/expect.png"
d=-
for i in $(seq 20); do
  shot "$wid" "$WORK/feh.png"
  d=$(pixels_differ "$WORK/feh.png" "$WORK/expect.png")
  [ "$d" = 0 ] && break
  sleep 0.2
done
[ "$d" = 0 ] || fail "feh's window: $d pixels differ from rorezivi-cli render"
kill "$FEH_PID" 2>/dev/null
finish
