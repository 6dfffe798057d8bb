#!/usr/bin/env bash
# The GIMP 2.10 plug-in, as GIMP runs it: gimp-console in a private home with the plug-in in
# the user's plug-in folder opens pictures through gimp-file-load (the .zo ending or the
# content chooses the plug-in, as File > Open does), and the image saved has the pixels of the tool's
# proportional render at 640 x 480; damaged and hostile files fail with our words.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -x "$BUILD/loaders/gimp/file-zo/file-zo" ] || { echo "SKIP: no GIMP plug-in built (libgimp2.0-dev missing)"; exit 0; }
skip_without "gimp" gimp-console-2.10
export HOME="$WORK/home"
plugins="$HOME/.config/GIMP/2.10/plug-ins"
mkdir -p "$plugins"
cp -r "$BUILD/loaders/gimp/file-zo" "$plugins/"

make_refused_pictures "$WORK"
samples="vga_showcase cga_star ega_roses"
batch=()
for sample in $samples; do
  batch+=(-b "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"$SRC/examples/$sample.zo\" \"$sample.zo\")))
                     (d (car (gimp-image-get-active-drawable img))))
                (file-png-save-defaults RUN-NONINTERACTIVE img d \"$WORK/$sample.png\" \"$WORK/$sample.png\"))")
done
# By content alone: a picture named without its ending, in each header form.
for sample in cga_star cga_frames; do
  cp "$SRC/examples/$sample.zo" "$WORK/$sample-bare"
  batch+=(-b "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"$WORK/$sample-bare\" \"$sample-bare\")))
                     (d (car (gimp-image-get-active-drawable img))))
                (file-png-save-defaults RUN-NONINTERACTIVE img d \"$WORK/$sample-bare.png\" \"$WORK/$sample-bare.png\"))")
done
for file in zero-word many long; do
  batch+=(-b "(gimp-file-load RUN-NONINTERACTIVE \"$WORK/$file.zo\" \"$file.zo\")")
done
start=$(date +%s)
timeout 120 gimp-console-2.10 -i -d -f -n "${batch[@]}" -b '(gimp-quit 0)' >"$WORK/gimp.log" 2>&1 \
  || fail "gimp-console: $(tail -5 "$WORK/gimp.log")"
[ $(($(date +%s) - start)) -le 60 ] || fail "gimp-console took $(($(date +%s) - start)) s"

for sample in $samples; do
  [ -f "$WORK/$sample.png" ] || { fail "GIMP opened no $sample: $(grep -i error "$WORK/gimp.log" | head -3)"; continue; }
  render_expected "$SRC/examples/$sample.zo" 640x480 "$WORK/expect.png"
  d=$(pixels_differ "$WORK/$sample.png" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "GIMP's $sample: $d pixels differ from rorezivi-cli render"
done
for sample in cga_star cga_frames; do
  render_expected "$SRC/examples/$sample.zo" 640x480 "$WORK/expect.png"
  [ -f "$WORK/$sample-bare.png" ] && [ "$(pixels_differ "$WORK/$sample-bare.png" "$WORK/expect.png")" = 0 ] \
    || fail "GIMP did not open $sample by its content: $(grep -i -A1 "$sample-bare" "$WORK/gimp.log" | head -3)"
done
while read -r words; do
  contains "$WORK/gimp.log" "gimp-file-load failed: $words" "GIMP"
done <<'CASES'
not a valid ZO picture: the first word of the command at offset 3 is 0
ZO picture more than 500000 commands (500002)
ZO picture longer than 16777216 bytes
CASES
finish
