#!/usr/bin/env bash
# Every Linux image loader is a door over librorezivi: it needs librorezivi.so.1, carries no
# copy of the program (no tstZo, the program's check, among its symbols, and none of the
# library's interface defined in it), and installed under a prefix alone with the library's
# package it finds the prefix's own library at run time.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
[ -f "$BUILD/librorezivi.so.1" ] || { echo "SKIP: no librorezivi in this build"; exit 0; }
require_tools readelf nm ldd cmake

# component FILE-BELOW-THE-BUILD: each loader the build made, with its install component.
loaders=()
while read -r component file; do
  [ -f "$BUILD/$file" ] && loaders+=("$component $file")
done <<'EOF'
rorezivi-gdk-pixbuf-loader loaders/gdk-pixbuf/libpixbufloader-zo.so
rorezivi-imlib2-loader loaders/imlib2/zo.so
rorezivi-imagemagick-coder loaders/imagemagick/zo.so
rorezivi-gimp-plugin loaders/gimp/file-zo/file-zo
rorezivi-qt5-image-plugin loaders/qt5/imageformats/libzo.so
rorezivi-qt6-image-plugin loaders/qt6/imageformats/libzo.so
EOF
[ "${#loaders[@]}" -gt 0 ] || { echo "SKIP: no image loader in this build"; exit 0; }

# The check finds the program where it is: the library carries it.
nm "$BUILD/librorezivi.so.1" | grep -q tstZo || die "librorezivi.so.1 has no tstZo to look for"

prefix="$WORK/prefix"
cmake --install "$BUILD" --prefix "$prefix" --component librorezivi1 >"$WORK/install.log" 2>&1 ||
  die "cmake --install of librorezivi1: $(tail -3 "$WORK/install.log")"
lib=$(find "$prefix" -name librorezivi.so.1)
[ -n "$lib" ] || die "librorezivi1 installed no librorezivi.so.1"

for entry in "${loaders[@]}"; do
  read -r component file <<<"$entry"
  built="$BUILD/$file"
  readelf -d "$built" | grep -q 'NEEDED.*\[librorezivi\.so\.1\]' &&
    ok "$component needs librorezivi.so.1" || fail "$component does not need librorezivi.so.1"
  symbols=$( (nm "$built" 2>/dev/null; nm -D "$built") | grep -E 'tstZo| [TtDdBbRr] rorezivi_' | head -3)
  [ -z "$symbols" ] && ok "$component carries no copy of the program" ||
    fail "$component carries the program: $symbols"
  cmake --install "$BUILD" --prefix "$prefix" --component "$component" >"$WORK/install.log" 2>&1 ||
    die "cmake --install of $component: $(tail -3 "$WORK/install.log")"
  installed=$(sed -n "s|^-- Installing: \(.*/$(basename "$file")\)$|\1|p" "$WORK/install.log" | head -1)
  [ -n "$installed" ] || { fail "$component installed no $(basename "$file")"; continue; }
  found=$(env -u LD_LIBRARY_PATH ldd "$installed" | sed -n 's/.*librorezivi\.so\.1 => \([^ ]*\).*/\1/p')
  [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$lib")" ] &&
    ok "$component installed finds the prefix's library" ||
    fail "$component installed finds librorezivi.so.1 at '$found', not $lib ($(readelf -d "$installed" | grep -E 'RUNPATH|RPATH'))"
done
finish
