#!/usr/bin/env bash
# The Debian packages from scripts/package: rorezivi (the programs and the desktop's files),
# one package per image loader, the library's two and the Python module's. Each has its name,
# version and section, its dependencies worked out from the libraries (rorezivi's without any
# toolkit of the loaders, each loader's with its toolkit and rorezivi of the same version, the
# library's without rorezivi, its development files' with the library of the same version, the
# Python module's with the library and the one python3 it was built for), Debian's
# copyright and changelog of its own and no lintian error; together they hold exactly the files of the install, none twice.
# rorezivi alone installs with dpkg into an empty temporary root without any loader's file,
# all of them together install there too (the Python module aside, whose scripts need
# python3: it is installed on this system with its library, used and purged), and apt's
# simulation installs them all here. The
# packages are a build of their own, the same for every variant of the tests, so they are
# checked in the build without sanitizers only.
source "$(dirname "$0")/lib.bash"
only_unsanitized "the package"
for tool in dpkg-deb dpkg-shlibdeps lintian cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps installs it)"; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
arch=$(dpkg --print-architecture)

# The loaders' packages: the library of its toolkit that dpkg-shlibdeps must name and the
# files it holds (a pattern of their paths, last, since it may hold a "|"). scripts/package
# installs every toolkit's development files, so every loader is built and packaged.
LOADERS=(
  "rorezivi-gdk-pixbuf-loader|libgdk-pixbuf-2.0-0|^usr/lib/[^/]*/gdk-pixbuf-2\.0/[^/]*/loaders/libpixbufloader-zo\.so$"
  "rorezivi-gimp-plugin|libgimp2.0|^usr/lib/gimp/2\.0/plug-ins/file-zo/file-zo$"
  "rorezivi-imagemagick-coder|libmagickcore-6.q16-6|^usr/lib/[^/]*/ImageMagick-[^/]*/(modules-Q16/coders/zo\.[sl][oa]|config-Q16/magic\.xml)$"
  "rorezivi-imlib2-loader|libimlib2|^usr/lib/[^/]*/imlib2/loaders/zo\.so$"
  "rorezivi-qt5-image-plugin|libqt5gui5|^usr/lib/[^/]*/qt5/plugins/imageformats/libzo\.so$"
  "rorezivi-qt6-image-plugin|libqt6gui6|^usr/lib/[^/]*/qt6/plugins/imageformats/libzo\.so$"
)
# The library's packages and the Python module's: its section and the files it holds (a
# pattern of their paths). The module's extension is named with Debian's python3's suffix.
EXT_SUFFIX=$(/usr/bin/python3 -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
LIBRARIES=(
  "librorezivi1|libs|^usr/lib/[^/]*/librorezivi\.so\.1(\.0\.0)?$"
  "librorezivi-dev|libdevel|^usr/(include/rorezivi\.h|lib/[^/]*/(librorezivi\.so|pkgconfig/rorezivi\.pc))$"
  "python3-rorezivi|python|^usr/lib/python3/dist-packages/rorezivi/(__init__\.py|pillow_plugin\.py|_rorezivi${EXT_SUFFIX//./\\.})$"
)
PACKAGES=(rorezivi)
LOADER_PACKAGES=()
for row in "${LOADERS[@]}"; do LOADER_PACKAGES+=("${row%%|*}"); done
PACKAGES+=("${LOADER_PACKAGES[@]}")
declare -A SECTION
for row in "${LIBRARIES[@]}"; do
  IFS='|' read -r p section file <<<"$row"
  PACKAGES+=("$p")
  SECTION[$p]=$section
done

out=$(RZ_PACKAGE_DIR="$BUILD/package" RZ_JOBS=${RZ_JOBS:-8} "$SRC/scripts/package" 2>"$WORK/package.log") \
  || { echo "FAIL: scripts/package: $(tail -5 "$WORK/package.log")"; exit 1; }
mapfile -t debs <<<"$out"
# One .deb a line, rorezivi's first, then the loaders' in the order of their names.
names=()
for deb in "${debs[@]}"; do names+=("$(basename "$deb")"); done
want=()
for p in "${PACKAGES[@]}"; do want+=("${p}_${version}_$arch.deb"); done
[ "${names[*]}" = "${want[*]}" ] || { echo "FAIL: scripts/package printed '${names[*]}', expected '${want[*]}'"; exit 1; }
declare -A DEB
for i in "${!PACKAGES[@]}"; do
  deb=${debs[$i]}
  [ -f "$deb" ] || { echo "FAIL: scripts/package printed $deb, which is not a file"; exit 1; }
  DEB[${PACKAGES[$i]}]=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
done

# The control fields of each package.
for p in "${PACKAGES[@]}"; do
  dpkg-deb -f "${DEB[$p]}" Package Version Section Depends Recommends Suggests Description \
    >"$WORK/control-$p.txt"
  contains "$WORK/control-$p.txt" "Package: $p" "$p: package name"
  contains "$WORK/control-$p.txt" "Version: $version" "$p: package version"
  contains "$WORK/control-$p.txt" "Section: ${SECTION[$p]:-graphics}" "$p: package section"
  # A long description under the synopsis.
  [ "$(dpkg-deb -f "${DEB[$p]}" Description | sed -n '2,$p' | grep -c '^ [^.]')" -ge 2 ] \
    || fail "$p: no long description"
done
# Every package has a synopsis of its own.
synopses=$(for p in "${PACKAGES[@]}"; do dpkg-deb -f "${DEB[$p]}" Description | head -1; done)
[ "$(sort -u <<<"$synopses" | wc -l)" -eq ${#PACKAGES[@]} ] || fail "packages share a synopsis: $synopses"

# dpkg-shlibdeps names the shared libraries the programs link, with their versions, and
# rorezivi's programs link no toolkit of the loaders.
depends=$(dpkg-deb -f "${DEB[rorezivi]}" Depends)
for lib in libc6 libfltk1.3 libpng16-16 libstdc++6; do
  grep -q "\(^\|, \)$lib (>= " <<<"$depends" || fail "rorezivi: Depends lacks $lib: $depends"
done
grep -E -q 'qt|gdk-pixbuf|glib' <<<"$depends" && fail "rorezivi depends on a loader's toolkit: $depends"
# The thumbnailer of its entry is a door over the library of its own version.
grep -q "\(^\|, \)librorezivi1 (= $version)\(,\|$\)" <<<"$depends" || fail "rorezivi: Depends lacks librorezivi1 (= $version): $depends"
# xdg-open outside a desktop session finds a picture's type with this tool.
contains "$WORK/control-rorezivi.txt" "Recommends: libfile-mimeinfo-perl" "rorezivi: recommends"
suggests=$(dpkg-deb -f "${DEB[rorezivi]}" Suggests)
for row in "${LOADERS[@]}"; do
  IFS='|' read -r p lib file <<<"$row"
  grep -q "\(^\|, \)$p\(,\|$\)" <<<"$suggests" || fail "rorezivi does not suggest $p: $suggests"
  grep -q "$p" <<<"$(dpkg-deb -f "${DEB[rorezivi]}" Depends Recommends)" && fail "rorezivi pulls in $p"
  depends=$(dpkg-deb -f "${DEB[$p]}" Depends)
  grep -q "\(^\|, \)rorezivi (= $version)\(,\|$\)" <<<"$depends" || fail "$p: Depends lacks rorezivi (= $version): $depends"
  grep -q "\(^\|, \)$lib (>= " <<<"$depends" || fail "$p: Depends lacks $lib: $depends"
  # A loader is a door over the library of its own version.
  grep -q "\(^\|, \)librorezivi1 (= $version)\(,\|$\)" <<<"$depends" ||
    fail "$p: Depends lacks librorezivi1 (= $version): $depends"
  [ -z "$(dpkg-deb -f "${DEB[$p]}" Recommends Suggests)" ] || fail "$p: recommends or suggests: $(dpkg-deb -f "${DEB[$p]}" Recommends Suggests)"
done
# Each loader depends on its own toolkit only.
grep -q 'qt' <<<"$(dpkg-deb -f "${DEB[rorezivi-gdk-pixbuf-loader]}" Depends)" && fail "the gdk-pixbuf loader depends on Qt"
grep -q 'qt6\|gdk-pixbuf' <<<"$(dpkg-deb -f "${DEB[rorezivi-qt5-image-plugin]}" Depends)" && fail "the Qt 5 plugin depends on another toolkit"
grep -q 'qt5\|gdk-pixbuf' <<<"$(dpkg-deb -f "${DEB[rorezivi-qt6-image-plugin]}" Depends)" && fail "the Qt 6 plugin depends on another toolkit"

# The library: its own libraries alone, none of the viewer's packages; the shlibs file that
# programs built against it depend through, and libc's trigger rather than scripts of its own.
depends=$(dpkg-deb -f "${DEB[librorezivi1]}" Depends)
for lib in libc6 libpng16-16 libcairo2 libstdc++6; do
  grep -q "\(^\|, \)$lib (>= " <<<"$depends" || fail "librorezivi1: Depends lacks $lib: $depends"
done
grep -q 'rorezivi\|fltk' <<<"$depends" && fail "librorezivi1 depends on the viewer: $depends"
[ "$(dpkg-deb -f "${DEB[librorezivi-dev]}" Depends)" = "librorezivi1 (= $version)" ] ||
  fail "librorezivi-dev: Depends is '$(dpkg-deb -f "${DEB[librorezivi-dev]}" Depends)'"
dpkg-deb -e "${DEB[librorezivi1]}" "$WORK/control-librorezivi1"
[ "$(cat "$WORK/control-librorezivi1/shlibs" 2>/dev/null)" = "librorezivi 1 librorezivi1 (>= $version)" ] ||
  fail "librorezivi1: shlibs '$(cat "$WORK/control-librorezivi1/shlibs" 2>/dev/null)'"
grep -qx 'activate-noawait ldconfig' "$WORK/control-librorezivi1/triggers" 2>/dev/null ||
  fail "librorezivi1 does not trigger ldconfig"
for script in postinst postrm; do
  [ -e "$WORK/control-librorezivi1/$script" ] && fail "librorezivi1 has a $script"
done

# The Python module: the library of its own version, the one python3 version its extension
# was built for (as dh_python3 writes it) and Pillow, none of the viewer's packages; the
# extension finds the library in the system's folder, by no run path of the build; its byte
# code made on install and removed before its files go.
depends=$(dpkg-deb -f "${DEB[python3-rorezivi]}" Depends)
minor=$(/usr/bin/python3 -c 'import sys; print(sys.version_info[1])')
for want in "librorezivi1 (= $version)" "python3 (<< 3.$((minor + 1)))" "python3 (>= 3.$minor~)" python3-pil \
  "libc6 (>= "; do
  grep -q "\(^\|, \)${want//[()]/.}" <<<"$depends" || fail "python3-rorezivi: Depends lacks $want: $depends"
done
grep -q '\(^\|, \)rorezivi\|fltk' <<<"$depends" && fail "python3-rorezivi depends on the viewer: $depends"
dpkg-deb -x "${DEB[python3-rorezivi]}" "$WORK/python-package"
readelf -d "$WORK/python-package/usr/lib/python3/dist-packages/rorezivi/_rorezivi$EXT_SUFFIX" >"$WORK/python-dynamic.txt" 2>&1
grep -q 'NEEDED.*\[librorezivi\.so\.1\]' "$WORK/python-dynamic.txt" || fail "the packaged extension does not load librorezivi.so.1"
grep -q 'RPATH\|RUNPATH' "$WORK/python-dynamic.txt" && fail "the packaged extension has a run path: $(grep PATH "$WORK/python-dynamic.txt")"
dpkg-deb -e "${DEB[python3-rorezivi]}" "$WORK/control-python"
grep -q 'py3compile -p python3-rorezivi' "$WORK/control-python/postinst" 2>/dev/null || fail "python3-rorezivi: no py3compile on install"
grep -q 'py3clean -p python3-rorezivi' "$WORK/control-python/prerm" 2>/dev/null || fail "python3-rorezivi: no py3clean on removal"

# The files: those of cmake --install of the packages' build (links too), each in one
# package; Debian's two documents in every package's own folder.
DESTDIR="$WORK/installed" cmake --install "$BUILD/package" >/dev/null
(cd "$WORK/installed" && find . ! -type d | sed 's|^\./||') | sort >"$WORK/want.txt"
for f in usr/share/bash-completion/completions/rorezivi-cli usr/share/zsh/vendor-completions/_rorezivi-cli \
  usr/share/fish/vendor_completions.d/rorezivi-cli.fish; do
  grep -qx "$f" "$WORK/want.txt" || fail "the install has no shell completion $f"
done
: >"$WORK/all.txt"
for p in "${PACKAGES[@]}"; do
  dpkg-deb --fsys-tarfile "${DEB[$p]}" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$WORK/files-$p.txt"
  cat "$WORK/files-$p.txt" >>"$WORK/all.txt"
  for doc in copyright changelog.gz; do
    grep -qx "usr/share/doc/$p/$doc" "$WORK/files-$p.txt" || fail "$p has no $doc"
  done
  zcat "$WORK/installed/usr/share/doc/$p/changelog.gz" 2>/dev/null | head -1 | grep -q "^rorezivi ($version) " \
    || fail "$p: the changelog is not of version $version"
  grep -q '^Files: \*' "$WORK/installed/usr/share/doc/$p/copyright" 2>/dev/null || fail "$p: no copyright of the files"
  dpkg-deb --fsys-tarfile "${DEB[$p]}" | tar -tv | grep -v '^[dl-]r..r..r..' && fail "a file $p holds is not world-readable"
done
twice=$(sort "$WORK/all.txt" | uniq -d)
[ -z "$twice" ] || fail "files in two packages: $(tr '\n' ' ' <<<"$twice")"
sort -u "$WORK/all.txt" >"$WORK/got.txt"
diff "$WORK/want.txt" "$WORK/got.txt" >"$WORK/diff.txt" || fail "package files: $(tr '\n' ' ' <"$WORK/diff.txt")"
# Each loader in its own package and nowhere else; rorezivi holds the programs and the file type.
for row in "${LOADERS[@]}"; do
  IFS='|' read -r p lib file <<<"$row"
  [ "$(grep -c -E "$file" "$WORK/files-$p.txt")" -ge 1 ] || fail "$p does not hold its loader: $(tr '\n' ' ' <"$WORK/files-$p.txt")"
  [ "$(grep -v "^usr/share/doc/$p/" "$WORK/files-$p.txt" | grep -c -v -E "$file")" -eq 0 ] \
    || fail "$p holds more than its loader: $(tr '\n' ' ' <"$WORK/files-$p.txt")"
done
# Each loader, unpacked with the library's package alone, finds that package's library by its
# run path, as it finds it under /usr.
dpkg-deb -x "${DEB[librorezivi1]}" "$WORK/unpacked"
for row in "${LOADERS[@]}"; do
  IFS='|' read -r p lib file <<<"$row"
  dpkg-deb -x "${DEB[$p]}" "$WORK/unpacked"
  loader=$(grep -E "$file" "$WORK/files-$p.txt" | grep -v '\.\(la\|xml\)$' | head -1)
  found=$(env -u LD_LIBRARY_PATH ldd "$WORK/unpacked/$loader" | sed -n 's/.*librorezivi\.so\.1 => \([^ ]*\).*/\1/p')
  [ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$WORK"/unpacked/usr/lib/*/librorezivi.so.1)" ] ||
    fail "$p: its loader finds librorezivi.so.1 at '$found', not in librorezivi1's folder"
done
for row in "${LIBRARIES[@]}"; do
  IFS='|' read -r p section file <<<"$row"
  [ "$(grep -v "^usr/share/doc/$p/" "$WORK/files-$p.txt" | grep -c -v -E "$file")" -eq 0 ] \
    || fail "$p holds more than its library files: $(tr '\n' ' ' <"$WORK/files-$p.txt")"
  grep -q -E "$file" "$WORK/files-$p.txt" || fail "$p holds none of its files"
done
for f in usr/bin/rorezivi usr/bin/rorezivi-cli usr/share/mime/packages/rorezivi.xml \
  usr/share/thumbnailers/rorezivi.thumbnailer usr/bin/rorezivi-thumbnailer usr/share/man/man1/rorezivi-thumbnailer.1.gz; do
  grep -qx "$f" "$WORK/files-rorezivi.txt" || fail "rorezivi does not hold $f"
done
# The gdk-pixbuf loader is registered by the trigger of the package of gdk-pixbuf that
# watches its folder, so its own package has no scripts.
IFS='|' read -r p lib file <<<"${LOADERS[0]}"
dir=$(grep -E "$file" "$WORK/files-$p.txt" | head -1)
dir=/$(dirname "${dir:-none}")
grep -q -E "^interest(-noawait)? $dir\$" /var/lib/dpkg/info/*.triggers 2>/dev/null \
  || fail "no installed package's trigger watches $dir"
dpkg-deb -I "${DEB[$p]}" | grep -q -E ' (postinst|prerm|postrm|preinst)$' \
  && fail "the gdk-pixbuf loader's package has scripts of its own"

# lintian: no error; the rest is printed for the record.
for p in "${PACKAGES[@]}"; do
  lintian --tag-display-limit 0 "${DEB[$p]}" >"$WORK/lintian-$p.txt" 2>&1
  sed "s/^/  lintian $p: /" "$WORK/lintian-$p.txt" | grep -v 'root privileges'
  grep -q '^E: ' "$WORK/lintian-$p.txt" && fail "lintian reports errors in $p"
done

# Installed with dpkg into an empty root: unpacked and configured (their libraries are this
# machine's, so only dependencies are forced, and dpkg's log tells which were missing).
empty_root() {
  mkdir -p "$1/var/lib/dpkg/info" "$1/var/lib/dpkg/updates"
  : >"$1/var/lib/dpkg/status"
}
installed() { dpkg --root="$1" -s "$2" 2>/dev/null | grep -q '^Status: install ok installed'; }
# rorezivi alone: the programs work, and no loader comes with them.
r="$WORK/root-rorezivi"
empty_root "$r"
dpkg --root="$r" --force-depends --force-not-root -i "${DEB[rorezivi]}" >"$WORK/dpkg.log" 2>&1 \
  || fail "dpkg -i rorezivi: $(tail -3 "$WORK/dpkg.log")"
installed "$r" rorezivi || fail "dpkg: rorezivi not installed"
[ "$("$r/usr/bin/rorezivi-cli" --version | head -1)" = "rorezivi-cli $version" ] || fail "packaged rorezivi-cli --version"
"$r/usr/bin/rorezivi-cli" thumbnail "$SRC/examples/cga_star.zo" "$WORK/t.png" || fail "packaged thumbnail"
for row in "${LOADERS[@]}"; do
  p=${row%%|*}
  while read -r f; do
    [ -e "$r/$f" ] && fail "rorezivi alone installed $p's $f"
  done <"$WORK/files-$p.txt"
done
# The loaders without rorezivi: dpkg tells each one's missing rorezivi.
r="$WORK/root-loaders"
empty_root "$r"
loader_debs=()
for p in "${LOADER_PACKAGES[@]}"; do loader_debs+=("${DEB[$p]}"); done
dpkg --root="$r" --force-depends --force-not-root -i "${loader_debs[@]}" >"$WORK/dpkg-loaders.log" 2>&1
for p in "${LOADER_PACKAGES[@]}"; do
  grep -q "$p depends on rorezivi (= $version)" "$WORK/dpkg-loaders.log" \
    || fail "dpkg installed $p without telling of rorezivi: $(grep -m2 "$p" "$WORK/dpkg-loaders.log")"
done
# All of them together: every one installed with its files, none missing rorezivi.
r="$WORK/root-all"
empty_root "$r"
# The Python module's scripts run python3, which the empty root lacks: it is installed on the
# system below.
all_debs=()
for p in "${PACKAGES[@]}"; do [ "$p" = python3-rorezivi ] || all_debs+=("${DEB[$p]}"); done
dpkg --root="$r" --force-depends --force-not-root -i "${all_debs[@]}" >"$WORK/dpkg-all.log" 2>&1 \
  || fail "dpkg -i of all: $(tail -3 "$WORK/dpkg-all.log")"
for p in "${PACKAGES[@]}"; do
  [ "$p" = python3-rorezivi ] && continue
  installed "$r" "$p" || fail "dpkg: $p not installed with the others"
  while read -r f; do
    [ -f "$r/$f" ] || fail "dpkg: $p's $f not installed"
  done <"$WORK/files-$p.txt"
done
# The packaged thumbnailer finds the packaged library by its run path, and writes the tool's
# thumbnail bytes.
env -u LD_LIBRARY_PATH "$r/usr/bin/rorezivi-thumbnailer" -s 256 "$SRC/examples/ega_roses.zo" "$WORK/packaged.png" \
  >"$WORK/thumbnailer.log" 2>&1 || fail "the packaged thumbnailer: $(head -3 "$WORK/thumbnailer.log")"
"$r/usr/bin/rorezivi-cli" thumbnail -s 256 "$SRC/examples/ega_roses.zo" "$WORK/packaged-cli.png"
cmp -s "$WORK/packaged.png" "$WORK/packaged-cli.png" || fail "the packaged thumbnailer wrote other bytes than rorezivi-cli thumbnail"
found=$(env -u LD_LIBRARY_PATH ldd "$r/usr/bin/rorezivi-thumbnailer" | sed -n 's/.*librorezivi\.so\.1 => \([^ ]*\).*/\1/p')
[ -n "$found" ] && [ "$(realpath "$found")" = "$(realpath "$r"/usr/lib/*/librorezivi.so.1)" ] ||
  fail "the packaged thumbnailer finds librorezivi.so.1 at '$found', not in the root's"
# The installed pkg-config file names the installed header and library, wherever the root is.
pcdir=$(dirname "$(find "$r/usr/lib" -name rorezivi.pc | head -1)")
[ -f "$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=includedir rorezivi)/rorezivi.h" ] &&
  [ -e "$(PKG_CONFIG_PATH=$pcdir pkg-config --variable=libdir rorezivi)/librorezivi.so" ] ||
  fail "the installed rorezivi.pc names no installed header or library: $(PKG_CONFIG_PATH=$pcdir pkg-config --cflags --libs rorezivi)"
# dpkg may configure a loader before rorezivi, unpacked with it ("depends on rorezivi (= V).");
# missing, it adds "; however:" and that rorezivi is not installed.
grep -q 'depends on rorezivi (= [^)]*); however' "$WORK/dpkg-all.log" && fail "dpkg: rorezivi missing: $(grep -m1 -A1 'depends on rorezivi' "$WORK/dpkg-all.log")"

# What apt would do with all of them together on this machine: the dependencies resolve (a
# simulation, no lock).
all_debs+=("${DEB[python3-rorezivi]}")
if apt-get install -s -o Debug::NoLocking=1 "${all_debs[@]}" >"$WORK/apt.log" 2>&1; then
  for p in "${PACKAGES[@]}"; do
    grep -q "^Inst $p " "$WORK/apt.log" || grep -q "^$p is already the newest" "$WORK/apt.log" \
      || fail "apt simulation: $p not installed: $(tail -2 "$WORK/apt.log")"
  done
else
  fail "apt-get install -s of all: $(tail -3 "$WORK/apt.log")"
fi

# The Python module installed on this system with its library, as apt installs them: the
# README's command, run with no PYTHONPATH, reads the picture through the installed package
# and library and writes the tool's pixels; a purge leaves nothing of either behind.
dpkg_system() {  # dpkg_system ARGS...: dpkg on the system, waiting while another holds its lock
  local i
  for i in $(seq 12); do
    dpkg "$@" >>"$WORK/dpkg-system.log" 2>&1 && return 0
    grep -q 'lock' "$WORK/dpkg-system.log" || return 1
    : >"$WORK/dpkg-system.log"
    sleep 5
  done
  return 1
}
site=/usr/lib/python3/dist-packages/rorezivi
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: the Python module's package is installed on the system, which needs root"
elif dpkg -s librorezivi1 python3-rorezivi 2>/dev/null | grep -q '^Status: install'; then
  echo "SKIP: librorezivi1 or python3-rorezivi is installed on this system already; left as it is"
elif [ -e "$site" ]; then
  echo "SKIP: $site is there without the package; left as it is"
else
  trap 'dpkg --purge python3-rorezivi librorezivi1 >/dev/null 2>&1; cleanup' EXIT
  if dpkg_system -i "${DEB[librorezivi1]}" "${DEB[python3-rorezivi]}"; then
    ls "$site/__pycache__"/__init__.*.pyc >/dev/null 2>&1 || fail "python3-rorezivi: no byte code made on install"
    (cd "$SRC" && env -u PYTHONPATH -u LD_LIBRARY_PATH /usr/bin/python3 -c '
import sys
from PIL import Image; import rorezivi; Image.open("examples/vga_showcase.zo").save(sys.argv[1])
maps = open("/proc/self/maps").read()
assert rorezivi.__file__ == sys.argv[2] + "/__init__.py", rorezivi.__file__
assert "/usr/lib/" + sys.argv[3] + "/librorezivi.so.1" in maps, "librorezivi.so.1 not from the system"
' "$WORK/installed.png" "$site" "$(dpkg-architecture -qDEB_HOST_MULTIARCH)") >"$WORK/python-installed.log" 2>&1 ||
      fail "the installed module: $(tail -3 "$WORK/python-installed.log")"
    "$CLI" render "$SRC/examples/vga_showcase.zo" --propor -W 640 -o "$WORK/render.png"
    /usr/bin/python3 -c '
import sys
from PIL import Image
a, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])
sys.exit(0 if a.size == b.size == (640, 480) and a.convert("RGB").tobytes() == b.convert("RGB").tobytes() else 1)' \
      "$WORK/installed.png" "$WORK/render.png" && ok "the installed module paints as render --propor -W 640" ||
      fail "the installed module wrote other pixels than render --propor -W 640"
  else
    fail "dpkg -i librorezivi1 python3-rorezivi: $(tail -3 "$WORK/dpkg-system.log")"
  fi
  # Their files, and the folders that are theirs alone.
  files=$(dpkg -L python3-rorezivi librorezivi1 2>/dev/null | while read -r f; do [ -d "$f" ] || echo "$f"; done)
  files+=" $site /usr/share/doc/python3-rorezivi /usr/share/doc/librorezivi1"
  dpkg_system --purge python3-rorezivi librorezivi1 || fail "dpkg --purge: $(tail -3 "$WORK/dpkg-system.log")"
  trap cleanup EXIT
  for f in $files; do
    [ -e "$f" ] && fail "the purge left $f"
  done
  dpkg -s python3-rorezivi >/dev/null 2>&1 && fail "python3-rorezivi is still known to dpkg after the purge"
fi

finish
