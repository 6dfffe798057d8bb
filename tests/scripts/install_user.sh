#!/usr/bin/env bash
# A per-user install, cmake --install --prefix ~/.local in a private home, working alone:
# the prefix's file type, menu and icon databases made, the menu entry naming the viewer by
# its absolute path, and the environment it prints enough for every client to open ZO
# pictures: GLib's file type, GdkPixbuf (and a PNG still), Qt's reader, feh, convert and vips
# (and a PNG or BMP still), file(1). Installed again, it gives the same; a staged install
# (DESTDIR, as the package build makes) prints nothing and makes no database.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
require_tools update-mime-database update-desktop-database gtk-update-icon-cache gio file \
  desktop-file-validate vips
export HOME="$WORK/home"
unset XDG_DATA_HOME XDG_DATA_DIRS GDK_PIXBUF_MODULE_FILE QT_PLUGIN_PATH IMLIB2_LOADER_PATH MAGIC \
  MAGICK_CODER_MODULE_PATH MAGICK_CONFIGURE_PATH
prefix="$HOME/.local"
mkdir -p "$HOME"
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1 \
  || die "cmake --install --prefix: $(tail -3 "$WORK/install.log")"
grep '^export ' "$WORK/install.log" >"$WORK/env.sh"
# The first install alone: the loader cache it made holds our loader (the library it needs
# is in place before it is queried).
cache=$(sed -n 's/^export GDK_PIXBUF_MODULE_FILE="\(.*\)"$/\1/p' "$WORK/env.sh")
grep -q '/libpixbufloader-zo\.so"$' "$cache" 2>/dev/null || fail "the first install's loader cache $cache lacks our loader"
app=org.rorezivi.RoRezivi
png="$prefix/share/icons/hicolor/16x16/apps/$app.png"
cp "$SRC/examples/vga_showcase.zo" "$WORK/picture"  # known by content alone
cp "$SRC/examples/vga_showcase.zo" "$WORK/picture.zo"

# The databases and the menu entry.
entry="$prefix/share/applications/$app.desktop"
grep -qx "TryExec=$prefix/bin/rorezivi" "$entry" && grep -qx "Exec=$prefix/bin/rorezivi --open %f" "$entry" \
  || fail "menu entry: $(grep Exec "$entry" | tr '\n' ' ')"
desktop-file-validate "$entry" >"$WORK/validate" 2>&1 || fail "menu entry: $(cat "$WORK/validate")"
grep -q "^image/x-zo=.*$app.desktop" "$prefix/share/applications/mimeinfo.cache" \
  || fail "no menu database naming the viewer for image/x-zo"
[ -s "$prefix/share/icons/hicolor/icon-theme.cache" ] || fail "no icon cache"
got=$(gio info -a standard::content-type "$WORK/picture" 2>&1 | sed -n 's/.*standard::content-type: //p')
[ "$got" = image/x-zo ] || fail "GLib's file type of a picture: '$got'"

if [ -f "$BUILD/loaders/imagemagick/zo.so" ]; then
  (source "$WORK/env.sh" && "$CONVERT" "$WORK/picture.zo" "$WORK/im.png" && "$CONVERT" "$WORK/picture" "$WORK/im2.png") \
    2>"$WORK/err" || fail "convert over MAGICK_CODER_MODULE_PATH: $(cat "$WORK/err")"
  (source "$WORK/env.sh" && "$CONVERT" "$png" "$WORK/png.png") 2>"$WORK/err" \
    || fail "convert of a PNG over MAGICK_CODER_MODULE_PATH: $(cat "$WORK/err")"
  # vips finds the picture by content through the prefix's copies of the system's libtool
  # files, and a BMP still.
  "$CONVERT" "$png" "$WORK/icon.bmp"
  (source "$WORK/env.sh" && vips copy "$WORK/picture" "$WORK/vips.png" && vips copy "$WORK/icon.bmp" "$WORK/bmp.png") \
    2>"$WORK/err" || fail "vips over MAGICK_CODER_MODULE_PATH: $(cat "$WORK/err")"
  [ "$(identify -format '%wx%h' "$WORK/vips.png" 2>/dev/null)" = 640x480 ] || fail "vips over MAGICK_CODER_MODULE_PATH: no 640x480 image"
fi

# Again over the same prefix: the same environment.
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/again.log" 2>&1 || fail "installed again: $(tail -3 "$WORK/again.log")"
grep '^export ' "$WORK/again.log" | diff - "$WORK/env.sh" >/dev/null || fail "installed again: another environment"

# The environment printed: each client over it.
for name in PATH MAGIC GDK_PIXBUF_MODULE_FILE; do
  grep -q "^export $name=" "$WORK/env.sh" || fail "no $name printed: $(cat "$WORK/env.sh")"
done
# shellcheck disable=SC1091
source "$WORK/env.sh"
[ "$(command -v rorezivi-cli)" = "$prefix/bin/rorezivi-cli" ] || fail "PATH: $(command -v rorezivi-cli)"
[ "$(file -b --mime-type "$WORK/picture")" = image/x-zo ] || fail "file(1) through MAGIC: $(file -b --mime-type "$WORK/picture")"
for f in "$WORK/picture" "$png"; do
  got=$(/usr/bin/python3 -c '
import sys, gi
gi.require_version("GdkPixbuf", "2.0")
from gi.repository import GdkPixbuf
p = GdkPixbuf.Pixbuf.new_from_file(sys.argv[1])
print("%dx%d" % (p.get_width(), p.get_height()))' "$f" 2>&1)
  [ "$got" = "$([ "$f" = "$png" ] && echo 16x16 || echo 640x480)" ] || fail "GdkPixbuf over the prefix's cache, $(basename "$f"): $got"
done
for qt in 5 6; do
  [ -x "$BUILD/qt$qt-read-image" ] || continue
  QT_QPA_PLATFORM=offscreen expect 0 "Qt $qt over QT_PLUGIN_PATH" "$BUILD/qt$qt-read-image" "$WORK/picture" "$WORK/qt.png"
  contains "$WORK/out" "zo 640x480 640x480" "Qt $qt over QT_PLUGIN_PATH"
done
if [ -f "$BUILD/loaders/imlib2/zo.so" ] && command -v feh >/dev/null; then
  expect 0 "feh over IMLIB2_LOADER_PATH" feh -l "$WORK/picture" "$png"
  grep -qE "	zo	640	480	" "$WORK/out" && grep -qE "	png	16	16	" "$WORK/out" \
    || fail "feh over IMLIB2_LOADER_PATH: $(cat "$WORK/out")"
fi

# Staged: files only.
DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr >"$WORK/stage.log" 2>&1 || fail "staged install"
! grep -q '^export ' "$WORK/stage.log" || fail "a staged install printed: $(grep '^export ' "$WORK/stage.log")"
[ ! -e "$WORK/stage/usr/share/mime/mime.cache" ] && [ ! -e "$WORK/stage/usr/share/applications/mimeinfo.cache" ] \
  || fail "a staged install made databases"
grep -qx "TryExec=rorezivi" "$WORK/stage/usr/share/applications/$app.desktop" || fail "a /usr install's entry changed"
finish
