#!/usr/bin/env bash
# Tumbler, the thumbnail service of Xfce's Thunar and Ristretto, asked over D-Bus on a
# private session bus with a private home: once with only our thumbnailer entry (tumbler
# runs the program it names with an output file it holds open), once with our gdk-pixbuf loader as
# well (as on a system install, where tumbler's own gdk-pixbuf thumbnailer comes first). The
# thumbnails in ~/.cache/thumbnails/normal have the pixels of `rorezivi-cli thumbnail -s 128`;
# damaged and hostile files give tumbler's Error signal, in time. With the loader alone (no
# entry), tumbler's gdk-pixbuf thumbnailer makes them, and its errors carry our words; the
# entry's errors are tumbler's own ("Unrecognized image file format"), since it reads only
# the thumbnail that a thumbnailer program leaves.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
skip_if_sanitized
TUMBLERD=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/tumbler-1/tumblerd
skip_without "tumbler" "$TUMBLERD"
skip_without "dbus-daemon" dbus-run-session
skip_without "python3-gi" /usr/lib/python3/dist-packages/gi
make_zo_data
# Our thumbnailer entry, naming the thumbnailer of this build as an install names its prefix's.
mkdir -p "$ZO_DATA/thumbnailers"
sed "s|@BINDIR@|$BUILD|g" "$SRC/data/rorezivi.thumbnailer.in" >"$ZO_DATA/thumbnailers/rorezivi.thumbnailer"
# Whichever program the entry names, it is one of this build's.
program=$(sed -n 's/^Exec=\([^ ]*\) .*/\1/p' "$ZO_DATA/thumbnailers/rorezivi.thumbnailer")
case "$program" in
  "$BUILD"/*) [ -x "$program" ] || die "the thumbnailer entry names $program, which is not built" ;;
  *) die "the thumbnailer entry has no Exec line naming a program of the build: '$program'" ;;
esac

pictures="$WORK/pictures"
mkdir -p "$pictures"
cp "$SRC/examples/vga_showcase.zo" "$SRC/examples/cga_star.zo" "$SRC/examples/ega_roses.zo" "$pictures/"
printf '\xdf\x01\x00\x00\x00\x00\x00' >"$pictures/zero-word.zo"
printf 'not a picture' >"$pictures/text.zo"
make_lines_picture "$pictures/many.zo" 500002


# One tumbler on its own bus: waits for its name, queues the files, ends the service.
cat >"$WORK/session.sh" <<'SH'
"$TUMBLERD" >"$WORK/tumbler.log" 2>&1 &
pid=$!
owned=""
for i in $(seq 100); do
  gdbus call --session -d org.freedesktop.DBus -o /org/freedesktop/DBus \
    -m org.freedesktop.DBus.NameHasOwner org.freedesktop.thumbnails.Thumbnailer1 2>/dev/null |
    grep -q true && { owned=1; break; }
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$owned" ] || { echo "tumbler did not take its name: $(tail -3 "$WORK/tumbler.log")" >&2; kill "$pid"; exit 3; }
timeout 30 /usr/bin/python3 "$SRC/tests/scripts/tumbler_queue.py" --type image/x-zo "$@"
status=$?
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit $status
SH

uri() { /usr/bin/python3 -c 'import sys, urllib.parse; print("file://" + urllib.parse.quote(sys.argv[1]))' "$1"; }
# The freedesktop thumbnail of FILE in the private home: named by the MD5 of its URI.
thumb_of() { echo "$XDG_CACHE_HOME/thumbnails/normal/$(printf '%s' "$(uri "$1")" | md5sum | cut -d' ' -f1).png"; }

# run_tumbler WHAT: every picture through a new tumbler in a new home; checks the signals,
# the thumbnails' pixels and the time.
run_tumbler() {
  local what=$1 f start took
  export HOME="$WORK/home-$what" XDG_CONFIG_HOME="$WORK/home-$what/.config" XDG_CACHE_HOME="$WORK/home-$what/.cache"
  rm -rf "$HOME"; mkdir -p "$HOME"
  start=$(date +%s)
  export WORK TUMBLERD SRC
  timeout 50 dbus-run-session -- bash "$WORK/session.sh" \
    "$pictures"/*.zo >"$WORK/signals" 2>"$WORK/err"
  local status=$?
  took=$(($(date +%s) - start))
  [ "$status" = 0 ] || fail "$what: tumbler's request did not finish (exit $status): $(grep -v 'fd limit' "$WORK/err" | head -c 300)"
  [ "$took" -le 30 ] || fail "$what: took $took s"
  for f in vga_showcase cga_star ega_roses; do
    grep -qx "ready $(uri "$pictures/$f.zo")" "$WORK/signals" || fail "$what: no Ready for $f: $(tr '\n' ' ' <"$WORK/signals")"
    local png
    png=$(thumb_of "$pictures/$f.zo")
    [ -f "$png" ] || { fail "$what: no thumbnail of $f at $png"; continue; }
    "$CLI" thumbnail -s 128 "$pictures/$f.zo" "$WORK/expect.png" || die "rorezivi-cli thumbnail $f"
    local d
    d=$(pixels_differ "$png" "$WORK/expect.png")
    [ "$d" = 0 ] || fail "$what: $f: $d pixels differ from rorezivi-cli thumbnail -s 128"
  done
  for f in zero-word text many; do
    grep -qx "error $(uri "$pictures/$f.zo")" "$WORK/signals" || fail "$what: no Error for $f: $(tr '\n' ' ' <"$WORK/signals")"
    [ ! -e "$(thumb_of "$pictures/$f.zo")" ] || fail "$what: a thumbnail of the damaged $f"
  done
  if [ "$what" = "loader alone" ]; then
    contains "$WORK/err" "message (domain gdk-pixbuf-error-quark, code 5) ZO picture more than 500000 commands (500002)" "$what"
    contains "$WORK/err" "not a valid ZO picture: the first word of the command at offset 3 is 0" "$what"
    contains "$WORK/err" "not a valid ZO picture: the screen height code at offset 0 is 28526" "$what"
  fi
  ok "$what: $(grep -c '^ready' "$WORK/signals") ready, $(grep -c '^error' "$WORK/signals") errors in $took s"
}

# The thumbnailer entry alone: gdk-pixbuf here knows no ZO pictures.
export XDG_DATA_HOME="$ZO_DATA"
unset GDK_PIXBUF_MODULE_FILE
run_tumbler entry
# With the loader too, as a system install has it.
make_pixbuf_cache
export GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache"
run_tumbler loader
# The loader alone, without the entry.
rm -r "$ZO_DATA/thumbnailers"
run_tumbler "loader alone"

finish
