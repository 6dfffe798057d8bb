#!/usr/bin/env bash
# GNOME's thumbnail factory (libgnome-desktop, through python3-gi) with our thumbnailer
# entry. GNOME runs every thumbnailer in a bubblewrap sandbox that sees only /usr, so the
# test gives the thumbnailer a place there: a private mount namespace with a fresh /usr/local
# holding the thumbnailer and its library as an install into /usr/local lays them out,
# without touching the system. The thumbnails have the pixels
# of `rorezivi-cli thumbnail -s 128`; damaged and hostile files give an error in time; an
# entry naming a tool outside /usr (a per-user install) gives no thumbnail.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
# A sanitizer's runtime cannot start under the sandbox's system call filter.
if grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "SKIP: a sanitized tool cannot run in GNOME's sandbox; checked in the build without sanitizers"
  exit 0
fi
# The thumbnailer is a door over librorezivi, which the integer-sanitized build leaves out.
[ -x "$BUILD/rorezivi-thumbnailer" ] || {
  echo "SKIP: this build has no rorezivi-thumbnailer (no librorezivi); checked in the release build"
  exit 0
}
skip_without "python3-gi with gir1.2-gnomedesktop-3.0" /usr/lib/python3/dist-packages/gi \
  /usr/lib/x86_64-linux-gnu/girepository-1.0/GnomeDesktop-3.0.typelib
skip_without "bubblewrap" /usr/bin/bwrap
skip_without "util-linux's unshare" unshare
[ -d /usr/local ] || { echo "SKIP: no /usr/local to give the tool a place under /usr"; exit 0; }
if ! unshare --mount --propagation private sh -c 'mount -t tmpfs -o size=1m tmpfs /usr/local' 2>/dev/null; then
  echo "SKIP: a private mount namespace cannot be made here (needs root or user namespaces)"
  exit 0
fi
if ! /usr/bin/bwrap --ro-bind /usr /usr --symlink usr/lib /lib --symlink usr/lib64 /lib64 \
  --symlink usr/bin /bin --proc /proc --dev /dev --unshare-all --die-with-parent /usr/bin/true 2>"$WORK/bwrap.err"; then
  echo "SKIP: bubblewrap cannot make its sandbox here: $(head -c 200 "$WORK/bwrap.err")"
  exit 0
fi
make_zo_data
export XDG_DATA_HOME="$ZO_DATA" HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache"
unset GDK_PIXBUF_MODULE_FILE
mkdir -p "$HOME" "$ZO_DATA/thumbnailers"

pictures="$WORK/pictures"
mkdir -p "$pictures"
cp "$SRC/examples/vga_showcase.zo" "$SRC/examples/ega_roses.zo" "$pictures/"
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$pictures/zero-word.zo"
printf 'not a picture' >"$pictures/text.zo"
make_lines_picture "$pictures/many.zo" 2000002

# The client: for each file, "made NAME WxH" with the thumbnail saved where GNOME keeps it,
# or "failed NAME" (the factory's error), or "cannot NAME" when no thumbnailer claims it.
cat >"$WORK/factory.py" <<'PY'
import os, sys, gi
gi.require_version("GnomeDesktop", "3.0")
from gi.repository import GnomeDesktop, Gio, GLib
factory = GnomeDesktop.DesktopThumbnailFactory.new(GnomeDesktop.DesktopThumbnailSize.NORMAL)
for path in sys.argv[1:]:
    name, uri = os.path.basename(path), Gio.File.new_for_path(path).get_uri()
    mtime = int(os.stat(path).st_mtime)
    if not factory.can_thumbnail(uri, "image/x-zo", mtime):
        print("cannot", name, flush=True)
        continue
    try:
        pixbuf = factory.generate_thumbnail(uri, "image/x-zo", None)
    except GLib.Error as e:
        print("failed", name, flush=True)
        print(name + ":", e.message, file=sys.stderr)
        continue
    factory.save_thumbnail(pixbuf, uri, mtime, None)
    print("made %s %dx%d" % (name, pixbuf.get_width(), pixbuf.get_height()), flush=True)
PY
# The thumbnailer and librorezivi as an install into /usr/local lays them out (the program
# finds the library by a run path relative to its own place), staged here.
for component in rorezivi librorezivi1; do
  DESTDIR="$WORK/stage" cmake --install "$BUILD" --prefix /usr/local --component "$component" >"$WORK/stage.log" 2>&1 ||
    die "cmake --install of $component: $(tail -3 "$WORK/stage.log")"
done
# In the namespace: the thumbnailer and its library copied into a fresh /usr/local, the
# entry naming it there (as an install into /usr/local does), and the factory run over
# every picture.
cat >"$WORK/inside.sh" <<'SH'
mount -t tmpfs -o size=64m tmpfs /usr/local || exit 3
mkdir -p /usr/local/bin && cp "$WORK/stage/usr/local/bin/rorezivi-thumbnailer" /usr/local/bin/ &&
  cp -a "$WORK/stage/usr/local/lib" /usr/local/ || exit 3
sed "s|@BINDIR@|$BINDIR|g" "$SRC/data/rorezivi.thumbnailer.in" >"$XDG_DATA_HOME/thumbnailers/rorezivi.thumbnailer"
timeout 40 /usr/bin/python3 "$WORK/factory.py" "$PICTURES"/*.zo
SH
run_factory() {  # run_factory BINDIR: the factory's lines in $WORK/out
  rm -rf "$XDG_CACHE_HOME"
  local start=$SECONDS
  export CLI SRC WORK PICTURES="$pictures" BINDIR="$1"
  timeout 50 unshare --mount --propagation private bash "$WORK/inside.sh" >"$WORK/out" 2>"$WORK/err"
  local status=$?
  [ "$status" = 0 ] || fail "the factory with the tool in $1: exit $status: $(head -c 300 "$WORK/err")"
  [ $((SECONDS - start)) -le 30 ] || fail "the factory with the tool in $1 took $((SECONDS - start)) s"
}
thumb_of() {  # thumb_of FILE: the freedesktop thumbnail of FILE, named by the MD5 of its URI
  local uri
  uri=$(/usr/bin/python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$1")
  echo "$XDG_CACHE_HOME/thumbnails/normal/$(printf '%s' "$uri" | md5sum | cut -d' ' -f1).png"
}

# A system install: thumbnails of the pictures, errors for the rest.
run_factory /usr/local/bin
for f in vga_showcase ega_roses; do
  grep -qx "made $f.zo 128x96" "$WORK/out" || { fail "$f: $(tr '\n' ' ' <"$WORK/out") $(head -c 300 "$WORK/err")"; continue; }
  "$CLI" thumbnail -s 128 "$pictures/$f.zo" "$WORK/expect.png" || die "rorezivi-cli thumbnail $f"
  d=$(pixels_differ "$(thumb_of "$pictures/$f.zo")" "$WORK/expect.png")
  [ "$d" = 0 ] || fail "$f: $d pixels differ from rorezivi-cli thumbnail -s 128"
done
for f in zero-word text many; do
  grep -qx "failed $f.zo" "$WORK/out" || fail "$f: no error from the factory: $(tr '\n' ' ' <"$WORK/out")"
done

# A per-user install: the entry names a tool outside /usr, which the sandbox cannot see.
run_factory "$BUILD"
grep -qx "failed vga_showcase.zo" "$WORK/out" ||
  fail "a tool outside /usr: expected the sandbox to fail it, got $(tr '\n' ' ' <"$WORK/out")"

finish
