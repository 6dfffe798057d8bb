#!/usr/bin/env bash
# The Qt image plugins, as Qt programs use them: a small program reads pictures through
# QImageReader with the plugin folder on QT_PLUGIN_PATH, for each Qt built. The format is
# found by content alone, the pixels equal the tool's proportional render at the same size,
# and a damaged or hostile file is refused quickly with the fault in the check's words.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
make_zo_data
export XDG_DATA_HOME="$ZO_DATA" QT_QPA_PLATFORM=offscreen
built=0
for qt in 5 6; do
  reader="$BUILD/qt$qt-read-image"
  if [ ! -x "$reader" ]; then
    echo "note: no Qt $qt plugin built (its development files are not installed)"
    continue
  fi
  built=$((built + 1))
  export QT_PLUGIN_PATH="$BUILD/loaders/qt$qt"
  while read -r sample size want; do
    out="$WORK/qt$qt-$sample.png"
    # Named without its suffix, so that only the content tells the format.
    cp "$SRC/examples/$sample.zo" "$WORK/$sample"
    if [ "$size" = natural ]; then
      expect 0 "Qt $qt $sample" "$reader" "$WORK/$sample" "$out"
    else
      expect 0 "Qt $qt $sample at $size" "$reader" "$WORK/$sample" "$out" "$size"
    fi
    [ "$(cat "$WORK/out")" = "zo 640x480 $want" ] || fail "Qt $qt $sample: '$(cat "$WORK/out")', expected 'zo 640x480 $want'"
    render_expected "$SRC/examples/$sample.zo" "$want" "$WORK/expect.png"
    d=$(pixels_differ "$out" "$WORK/expect.png")
    [ "$d" = 0 ] || fail "Qt $qt $sample at $size: $d pixels differ from rorezivi-cli render"
  done <<'CASES'
vga_showcase natural 640x480
ega_palette natural 640x480
cga_star 128x96 128x96
vga_charset 512x384 512x384
CASES

  # The smallest requests: every size of at least 1 x 1 gives an image within it.
  while read -r size want; do
    expect 0 "Qt $qt at $size" "$reader" "$WORK/vga_showcase" "$WORK/small.png" "$size"
    [ "$(cat "$WORK/out")" = "zo 640x480 $want" ] || fail "Qt $qt at $size: '$(cat "$WORK/out")', expected 'zo 640x480 $want'"
  done <<'CASES'
1x1 1x1
1x2048 1x1
2048x1 1x1
3x3 3x2
CASES

  make_refused_pictures "$WORK"
  while read -r file words; do
    refuses_in_time "Qt $qt $file" "$words" "$reader" "$WORK/$file" "$WORK/none.png"
  done <<'CASES'
zero-word.zo zo image: not a valid ZO picture: the first word of the command at offset 3 is 0
cut.zo zo image: not a valid ZO picture:
many.zo zo image: more than 500000 commands
long.zo zo image: not read: longer than 16777216 bytes
CASES
done
[ "$built" -gt 0 ] || { echo "SKIP: no Qt image plugin built (qtbase5-dev and qt6-base-dev missing)"; exit 0; }
finish
