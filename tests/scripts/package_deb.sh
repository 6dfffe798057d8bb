#!/usr/bin/env bash
# The Debian package from scripts/package: its dependencies worked out from the libraries,
# the same files as the install plus Debian's copyright and changelog, no lintian error, and
# an install with dpkg into an empty temporary root (plus apt's simulation of installing it
# here). The package is a build of its own, the same for every variant of the tests, so it
# is checked in the build without sanitizers only.
source "$(dirname "$0")/cli_lib.bash"
if grep -q '^RZ_SANITIZE:BOOL=ON' "$build/CMakeCache.txt"; then
  echo "SKIP: the package is built and checked with the release build's tests"
  exit 0
fi
for tool in dpkg-deb dpkg-shlibdeps lintian cpack; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/install-deps installs it)"; exit 1; }
done
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
deb=$(RZ_PACKAGE_DIR="$build/package" RZ_JOBS=${RZ_JOBS:-8} "$src/scripts/package" 2>"$tmp/package.log") \
  || { echo "FAIL: scripts/package: $(tail -5 "$tmp/package.log")"; exit 1; }
[ "$(basename "$deb")" = "rorezivi_${version}_$(dpkg --print-architecture).deb" ] || fail "package name $(basename "$deb")"

dpkg-deb -f "$deb" Package Version Section Depends >"$tmp/control.txt"
contains "$tmp/control.txt" "Version: $version" "package version"
contains "$tmp/control.txt" "Section: graphics" "package section"
# dpkg-shlibdeps names the shared libraries the programs link, with their versions.
for lib in libc6 libfltk1.3 libpng16-16 libstdc++6; do
  grep -q "^Depends:.*$lib (>= " "$tmp/control.txt" || fail "Depends lacks $lib: $(grep Depends "$tmp/control.txt")"
done

deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")

# The files: those of cmake --install of the package's build, Debian's two documents among them.
DESTDIR="$tmp/installed" cmake --install "$build/package" >/dev/null
(cd "$tmp/installed" && find . -type f | sed 's|^\./||') | sort >"$tmp/want.txt"
for doc in copyright changelog.gz; do
  grep -qx "usr/share/doc/rorezivi/$doc" "$tmp/want.txt" || fail "the package has no $doc"
done
zcat "$tmp/installed/usr/share/doc/rorezivi/changelog.gz" | head -1 | grep -q "^rorezivi ($version) " \
  || fail "the changelog is not of version $version"
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./||' | sort >"$tmp/got.txt"
diff "$tmp/want.txt" "$tmp/got.txt" >"$tmp/diff.txt" || fail "package files: $(tr '\n' ' ' <"$tmp/diff.txt")"
dpkg-deb --fsys-tarfile "$deb" | tar -tv | grep -v '^[d-]r..r..r..' && fail "a file the package holds is not world-readable"

# lintian: no error; the rest is printed for the record.
lintian --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1
sed 's/^/  lintian: /' "$tmp/lintian.txt" | grep -v 'root privileges'
grep -q '^E: ' "$tmp/lintian.txt" && fail "lintian reports errors"

# Installed with dpkg into an empty root: unpacked and configured (its libraries are this
# machine's, so only they are forced).
r="$tmp/dpkg-root"
mkdir -p "$r/var/lib/dpkg/info" "$r/var/lib/dpkg/updates"
: >"$r/var/lib/dpkg/status"
dpkg --root="$r" --force-depends --force-not-root -i "$deb" >"$tmp/dpkg.log" 2>&1 || fail "dpkg -i: $(tail -3 "$tmp/dpkg.log")"
dpkg --root="$r" -s rorezivi 2>/dev/null | grep -q '^Status: install ok installed' || fail "dpkg: not installed"
[ "$("$r/usr/bin/rorezivi-cli" --version)" = "rorezivi-cli $version" ] || fail "packaged rorezivi-cli --version"
"$r/usr/bin/rorezivi-cli" thumbnail "$src/examples/cga_star.zo" "$tmp/t.png" || fail "packaged thumbnail"
# What apt would do with it on this machine: the dependencies resolve (a simulation, no lock).
if apt-get install -s -o Debug::NoLocking=1 "$deb" >"$tmp/apt.log" 2>&1; then
  grep -q '^Inst rorezivi ' "$tmp/apt.log" || grep -q 'rorezivi is already the newest' "$tmp/apt.log" \
    || fail "apt simulation: $(tail -2 "$tmp/apt.log")"
else
  fail "apt-get install -s $deb: $(tail -3 "$tmp/apt.log")"
fi

[ "$fails" -eq 0 ] && echo "all passed" || { echo "$fails failure(s)"; exit 1; }
