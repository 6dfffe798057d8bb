#!/usr/bin/env bash
# The Debian package from scripts/package: its dependencies worked out from the libraries,
# the same files as the install plus Debian's copyright and changelog, no lintian error, and
# an install with dpkg into an empty temporary root (plus apt's simulation of installing it
# here). The package is a build of its own, the same for every variant of the tests, so it
# is checked in the build without sanitizers only.
source "$(dirname "$0")/lib.bash"
if grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "SKIP: the package is built and checked with the release build's tests"
  exit 0
fi
for tool in dpkg-deb dpkg-shlibdeps lintian cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps installs it)"; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
deb=$(RZ_PACKAGE_DIR="$BUILD/package" RZ_JOBS=${RZ_JOBS:-8} "$SRC/scripts/package" 2>"$WORK/package.log") \
  || { echo "FAIL: scripts/package: $(tail -5 "$WORK/package.log")"; exit 1; }
[ "$(basename "$deb")" = "rorezivi_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $(basename "$deb")"

dpkg-deb -f "$deb" Package Version Section Depends Recommends >"$WORK/control.txt"
contains "$WORK/control.txt" "Version: $version" "package version"
contains "$WORK/control.txt" "Section: graphics" "package section"
# xdg-open outside a desktop session finds a picture's type with this tool.
contains "$WORK/control.txt" "Recommends: libfile-mimeinfo-perl" "package recommends"
# dpkg-shlibdeps names the shared libraries the programs link, with their versions.
for lib in libc6 libfltk1.3 libpng16-16 libstdc++6; do
  grep -q "^Depends:.*$lib (>= " "$WORK/control.txt" || fail "Depends lacks $lib: $(grep Depends "$WORK/control.txt")"
done

deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

# The files: those of cmake --install of the package's build, Debian's two documents among them.
DESTDIR="$WORK/installed" cmake --install "$BUILD/package" >/dev/null
(cd "$WORK/installed" && find . -type f | sed 's|^\./||') | sort >"$WORK/want.txt"
for f in usr/share/bash-completion/completions/rorezivi-cli usr/share/zsh/vendor-completions/_rorezivi-cli \
  usr/share/fish/vendor_completions.d/rorezivi-cli.fish; do
  grep -qx "$f" "$WORK/want.txt" || fail "the package has no shell completion $f"
done
for doc in copyright changelog.gz; do
  grep -qx "usr/share/doc/rorezivi/$doc" "$WORK/want.txt" || fail "the package has no $doc"
done
zcat "$WORK/installed/usr/share/doc/rorezivi/changelog.gz" | head -1 | grep -q "^rorezivi ($version) " \
  || fail "the changelog is not of version $version"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$WORK/got.txt"
diff "$WORK/want.txt" "$WORK/got.txt" >"$WORK/diff.txt" || fail "package files: $(tr '\n' ' ' <"$WORK/diff.txt")"
dpkg-deb --fsys-tarfile "$deb" | tar -tv | grep -v '^[d-]r..r..r..' && fail "a file the package holds is not world-readable"

# lintian: no error; the rest is printed for the record.
lintian --tag-display-limit 0 "$deb" >"$WORK/lintian.txt" 2>&1
sed 's/^/  lintian: /' "$WORK/lintian.txt" | grep -v 'root privileges'
grep -q '^E: ' "$WORK/lintian.txt" && fail "lintian reports errors"

# Installed with dpkg into an empty root: unpacked and configured (its libraries are this
# machine's, so only they are forced).
r="$WORK/dpkg-root"
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
: >"$r/var/lib/dpkg/status"
dpkg --root="$r" --force-depends --force-not-root -i "$deb" >"$WORK/dpkg.log" 2>&1 || fail "dpkg -i: $(tail -3 "$WORK/dpkg.log")"
dpkg --root="$r" -s rorezivi 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg: not installed"
[ "$("$r/usr/bin/rorezivi-cli" --version)" = "rorezivi-cli $version" ] || fail "packaged rorezivi-cli --version"
"$r/usr/bin/rorezivi-cli" thumbnail "$SRC/examples/cga_star.zo" "$WORK/t.png" || fail "packaged thumbnail"
# What apt would do with it on this machine: the dependencies resolve (a simulation, no lock).
if apt-get install -s -o Debug::NoLocking=1 "$deb" >"$WORK/apt.log" 2>&1; then
  grep -q '^Inst rorezivi ' "$WORK/apt.log" || grep -q 'rorezivi is already the newest' "$WORK/apt.log" \
    || fail "apt simulation: $(tail -2 "$WORK/apt.log")"
else
  fail "apt-get install -s $deb: $(tail -3 "$WORK/apt.log")"
fi

finish
