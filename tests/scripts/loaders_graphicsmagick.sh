#!/usr/bin/env bash
# GraphicsMagick (gm, built here without modules) over the delegate entry of an install of
# the rorezivi component into a private prefix, with only the MAGICK_CONFIGURE_PATH the
# install prints: pictures read by the .zo ending or the ZO: prefix have the pixels of the
# tool's proportional render at -size fitted to 4:3 (640 x 480 without it), gm identify
# tells the size, gm's own delegates are still there, damaged files are refused with the
# tool's words and a painter that hangs is ended in the delegate's 20 seconds.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
require_tools gm
grep -q '^RZ_LOADERS:BOOL=OFF' "$BUILD/CMakeCache.txt" && { echo "SKIP: the build has no loaders (RZ_LOADERS=OFF)"; exit 0; }
grep -q '^RZ_GM:FILEPATH=/' "$BUILD/CMakeCache.txt" || die "the build found no gm when it was configured: configure it again"
export HOME="$WORK/home"
unset MAGICK_CONFIGURE_PATH
mkdir -p "$HOME"

# install_into PREFIX: the rorezivi component there; prints the line it tells for gm.
install_into() {
  cmake --install "$BUILD" --component rorezivi --prefix "$1" >"$WORK/install.log" 2>&1 \
    || die "cmake --install --prefix $1: $(tail -3 "$WORK/install.log")"
  grep '^export MAGICK_CONFIGURE_PATH=.*GraphicsMagick' "$WORK/install.log" \
    || die "no MAGICK_CONFIGURE_PATH for gm printed: $(grep '^export' "$WORK/install.log")"
}
install_into "$WORK/prefix" >"$WORK/env.sh"
# shellcheck disable=SC1091
source "$WORK/env.sh"

gm convert -list delegate >"$WORK/delegates" 2>&1
grep -qE '^ +zo =>' "$WORK/delegates" || fail "no zo delegate listed: $(head -c 300 "$WORK/delegates")"
grep -qE '^ +dvi =>' "$WORK/delegates" || fail "gm's own delegates are gone: $(head -c 300 "$WORK/delegates")"

# SAMPLE READ-AS OPTIONS WANT: the name gm is given ("file", or "prefix" for ZO:FILE), the
# options before it ("-" for none, "_" for a space) and the image's size.
while read -r sample as options want; do
  [ "$options" = - ] && options="" || options=${options//_/ }
  name="$SRC/examples/$sample.zo"
  [ "$as" = prefix ] && name="zo:$name"
  out="$WORK/gm-$sample.png"
  # shellcheck disable=SC2086  # the options are words of the table
  expect 0 "gm convert $options $sample" gm convert $options "$name" "$out"
  same_as_render "gm convert $options $sample" "$out" "$SRC/examples/$sample.zo" "$want"
done <<'CASES'
vga_showcase file - 640x480
cga_frames prefix - 640x480
ega_roses file -size_256x256 256x192
cga_star file -size_300x400 300x225
ega_palette prefix -size_1024x768 1024x768
CASES
expect 0 "gm identify" gm identify "$SRC/examples/vga_showcase.zo"
contains "$WORK/out" "vga_showcase.zo ZO 640x480" "gm identify"

make_refused_pictures "$WORK"
while read -r file words; do
  refuses_in_time "gm convert $file" "rorezivi-cli render: $WORK/$file: $words" \
    gm convert "$WORK/$file" "$WORK/none.png"
done <<'CASES'
zero-word.zo not a valid ZO picture: the first word of the command at offset 3 is 0
cut.zo not a valid ZO picture: the file ends at offset 200 before the code byte of the character command at offset 196
long.zo not a valid ZO picture: the first word of the command at offset 3 is 0
CASES

# A painter that never ends: another prefix whose tool hangs.
install_into "$WORK/hung" >"$WORK/hung-env.sh"
printf '#!/bin/sh\nexec sleep 100\n' >"$WORK/hung/bin/rorezivi-cli"
# shellcheck disable=SC1091
hung_path=$(source "$WORK/hung-env.sh" && echo "$MAGICK_CONFIGURE_PATH")
start=$(date +%s)
MAGICK_CONFIGURE_PATH="$hung_path" expect 1 "gm convert with a hung painter" \
  gm convert "$SRC/examples/cga_star.zo" "$WORK/none.png"
contains "$WORK/err" "not painted within 20 seconds" "gm convert with a hung painter"
took=$(($(date +%s) - start))
[ "$took" -le 30 ] || fail "gm convert with a hung painter: took $took s"
finish
