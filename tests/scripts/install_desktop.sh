#!/usr/bin/env bash
# cmake --install into a temporary DESTDIR, checked with the desktop's own tools: exactly the
# files the programs use; the 16 and 24 px icons their hand drawings; the menu entry and the
# metainfo valid; Debian's mailcap made from the entry; the file type GLib sees for
# pictures by name and by content and for other files; the thumbnailer run through its own
# Exec line; the manual pages without a warning; --prefix honoured.
source "$(dirname "$0")/lib.bash"
# update-mime (package mailcap) makes Debian's mailcap from the menu entry.
require_tools desktop-file-validate appstreamcli update-mime-database gio man identify perl \
  /usr/sbin/update-mime
root="$WORK/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr >"$WORK/install.log" 2>&1 \
  || { echo "FAIL: cmake --install: $(tail -3 "$WORK/install.log")"; exit 1; }
usr="$root/usr"
app=org.rorezivi.RoRezivi

# Everything installed, and nothing else.
pixbuf_dir=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0 2>/dev/null)
{
  echo bin/rorezivi
  echo bin/rorezivi-cli
  # The thumbnailer of the entry, where the library it needs is built.
  [ -f "$BUILD/rorezivi-thumbnailer" ] && printf '%s\n' bin/rorezivi-thumbnailer share/man/man1/rorezivi-thumbnailer.1.gz
  echo share/applications/$app.desktop
  echo share/metainfo/$app.metainfo.xml
  echo share/mime/packages/rorezivi.xml
  # The magic for file(1), where file(1) was found at build time.
  [ -f "$BUILD/magic/rorezivi.mgc" ] && printf '%s\n' share/file/rorezivi share/file/rorezivi.mgc
  echo share/thumbnailers/rorezivi.thumbnailer
  # GraphicsMagick's delegate entry, where gm was found at build time.
  grep -q '^RZ_GM:FILEPATH=/' "$BUILD/CMakeCache.txt" \
    && echo "share/GraphicsMagick-$(gm version | sed -n '1s/^GraphicsMagick \([^ ]*\) .*/\1/p')/config/delegates.mgk"
  echo share/man/man1/rorezivi.1.gz
  echo share/man/man1/rorezivi-cli.1.gz
  echo share/bash-completion/completions/rorezivi-cli
  echo share/zsh/vendor-completions/_rorezivi-cli
  echo share/fish/vendor_completions.d/rorezivi-cli.fish
  for size in 16 24 32 48 64 128 256; do
    echo "share/icons/hicolor/${size}x$size/apps/$app.png"
    echo "share/icons/hicolor/${size}x$size/mimetypes/image-x-zo.png"
  done
  # The image loaders built here, each in its toolkit's own folder.
  [ -f "$BUILD/loaders/gdk-pixbuf/libpixbufloader-zo.so" ] &&
    echo "${pixbuf_dir#/usr/}/libpixbufloader-zo.so"
  [ -x "$BUILD/loaders/gimp/file-zo/file-zo" ] &&
    echo "$(pkg-config --variable=gimplibdir gimp-2.0 | sed 's|^/usr/||')/plug-ins/file-zo/file-zo"
  if [ -f "$BUILD/loaders/imagemagick/zo.so" ]; then
    coders=$(/usr/bin/convert -list configure | sed -n 's|^CODER_PATH */usr/||p')
    printf '%s\n' "$coders/zo.so" "$coders/zo.la" "${coders%/modules-Q16/coders}/config-Q16/magic.xml"
  fi
  [ -f "$BUILD/loaders/imlib2/zo.so" ] &&
    echo "$(pkg-config --variable=libdir imlib2 | sed 's|^/usr/||')/imlib2/loaders/zo.so"
  for qt in 5 6; do
    [ -f "$BUILD/loaders/qt$qt/imageformats/libzo.so" ] &&
      echo "$("/usr/lib/qt$qt/bin/qmake" -query QT_INSTALL_PLUGINS | sed 's|^/usr/||')/imageformats/libzo.so"
  done
  # The library, its header and its pkg-config file, where the build was set to put them.
  if [ -f "$BUILD/librorezivi.so.1" ]; then
    libdir=$(sed -n 's/^CMAKE_INSTALL_LIBDIR:PATH=//p' "$BUILD/CMakeCache.txt")
    echo "$libdir/librorezivi.so.1.0.0"
    echo "$libdir/pkgconfig/rorezivi.pc"
    echo include/rorezivi.h
  fi
  echo share/icons/hicolor/scalable/apps/$app.svg
  echo share/icons/hicolor/scalable/mimetypes/image-x-zo.svg
} | sort >"$WORK/want.txt"
(cd "$usr" && find . -type f | sed 's|^\./||' | sort) >"$WORK/got.txt"
diff "$WORK/want.txt" "$WORK/got.txt" >"$WORK/diff.txt" || fail "installed files differ: $(tr '\n' ' ' <"$WORK/diff.txt")"

# The icons: each PNG of its theme size, the SVGs drawings.
for size in 16 24 32 48 64 128 256; do
  for icon in apps/$app mimetypes/image-x-zo; do
    got=$(identify -format '%wx%h' "$usr/share/icons/hicolor/${size}x$size/$icon.png" 2>/dev/null)
    [ "$got" = "${size}x$size" ] || fail "icon $icon at $size: $got"
  done
  # The program's icon stands on whatever lies behind it: its bottom-left corner is
  # transparent, its screen opaque; on the document icon the sheet shows around it.
  png="$usr/share/icons/hicolor/${size}x$size/apps/$app.png"
  corner=$(convert "$png" -format '%[fx:int(255*p{0,h-1}.a)]' info: 2>/dev/null)
  centre=$(convert "$png" -format '%[fx:int(255*p{w/2,h/2}.a)]' info: 2>/dev/null)
  [ "$corner" = 0 ] && [ "$centre" = 255 ] ||
    fail "icon apps/$app at $size: corner alpha $corner, centre alpha $centre (want 0 and 255)"
  png="$usr/share/icons/hicolor/${size}x$size/mimetypes/image-x-zo.png"
  below=$(convert "$png" -format '%[fx:int(255*p{int(w*7.3/32),int(h*27.7/32)}.r)]' info: 2>/dev/null)
  [ "$below" = 255 ] || fail "document icon at $size: red $below at the picture's bottom-left corner, not the white sheet"
done
# At 16 and 24 pixels each icon is its drawing in tools/hand_icons.inc, pixel for pixel.
for size in 16 24; do
  for icon in apps/$app mimetypes/image-x-zo; do
    png="$usr/share/icons/hicolor/${size}x$size/$icon.png"
    convert "$png" -depth 8 rgba:"$WORK/icon.rgba" 2>/dev/null || fail "icon $icon at $size: unreadable"
    why=$(/usr/bin/python3 - "$SRC/tools/hand_icons.inc" "${icon%%/*}" "$size" "$WORK/icon.rgba" <<'PY'
import re, sys
source, kind, size, rgba = open(sys.argv[1]).read(), sys.argv[2], int(sys.argv[3]), sys.argv[4]
legend = {k: tuple(map(int, v)) for k, *v in
          re.findall(r"\{'(.)',\s*(\d+),\s*(\d+),\s*(\d+),\s*(\d+)\}", source)}
found = re.search(r'\{"%s",\s*%d,\s*\{(.*?)\}\}' % (kind, size), source, re.S)
if not found:
    sys.exit(print("no drawing in hand_icons.inc"))
rows = re.findall(r'"([^"]*)"', found.group(1))
got = open(rgba, "rb").read()
if len(rows) != size or len(got) != size * size * 4:
    sys.exit(print("%d rows drawn, %d bytes read" % (len(rows), len(got))))
wrong = 0
for y, row in enumerate(rows):
    for x, key in enumerate(row):
        want, have = legend[key], tuple(got[(y * size + x) * 4:(y * size + x) * 4 + 4])
        wrong += have[3] != want[3] or (want[3] > 0 and have[:3] != want[:3])
if wrong:
    print("%d pixels differ from the drawing" % wrong)
PY
)
    [ -z "$why" ] || fail "icon $icon at $size is not its hand drawing: $why"
  done
done
for icon in apps/$app mimetypes/image-x-zo; do
  head -c 300 "$usr/share/icons/hicolor/scalable/$icon.svg" | grep -q '<svg ' || fail "$icon.svg is no SVG"
done

# The menu entry and the metainfo pass the desktop's validators and agree with each other.
desktop="$usr/share/applications/$app.desktop"
expect 0 "desktop-file-validate" desktop-file-validate "$desktop"
[ -s "$WORK/out" ] && fail "desktop-file-validate: $(cat "$WORK/out")"
expect 0 "appstreamcli validate" appstreamcli validate --no-net "$usr/share/metainfo/$app.metainfo.xml"
grep -q '^Exec=rorezivi --open %f$' "$desktop" || fail "desktop entry: Exec does not open the file it is given"
grep -q '^MimeType=image/x-zo;$' "$desktop" || fail "desktop entry: not for image/x-zo"
grep -q "^Icon=$app\$" "$desktop" || fail "desktop entry: icon is not $app"
grep -q '<mediatype>image/x-zo</mediatype>' "$usr/share/metainfo/$app.metainfo.xml" || fail "metainfo: no mediatype"
grep -q "<launchable type=\"desktop-id\">$app.desktop</launchable>" "$usr/share/metainfo/$app.metainfo.xml" \
  || fail "metainfo: does not launch the desktop entry"
# Debian's mailcap from the desktop entry, as update-mime makes it: its own script run on our
# entry alone, its folders and files moved into WORK. It takes any line ending in Exec= and
# keeps the last, so the program's own line must come after TryExec= for mail readers to
# open a file with --open.
mkdir -p "$WORK/mailcap/apps" "$WORK/mailcap/packages"
cp "$desktop" "$WORK/mailcap/apps/"
: >"$WORK/mailcap/mailcap.default"
printf '%s\n' '# ----- User Section Begins ----- #' '# -----  User Section Ends  ----- #' >"$WORK/mailcap/mailcap"
sed -e "s|^my \$mailcap\t*= .*|my \$mailcap = \"$WORK/mailcap/mailcap\";|" \
    -e "s|^my \$mailcapdef\t*= .*|my \$mailcapdef = \"$WORK/mailcap/mailcap.default\";|" \
    -e "s|^my \$mimedir\t*= .*|my \$mimedir = \"$WORK/mailcap/packages\";|" \
    -e "s|^my \$appsdir\t*= .*|my \$appsdir = \"$WORK/mailcap/apps\";|" \
    -e "s|^my \$orderfile\t*= .*|my \$orderfile = \"$WORK/mailcap/order\";|" \
    -e "s|^my \$conffile\t*= .*|my \$conffile = \"$WORK/mailcap/conf\";|" \
    /usr/sbin/update-mime >"$WORK/mailcap/update-mime"
grep -c "$WORK/mailcap" "$WORK/mailcap/update-mime" | grep -qx 6 || fail "update-mime: its paths were not all moved"
perl "$WORK/mailcap/update-mime" >"$WORK/mailcap/log" 2>&1 || fail "update-mime: $(cat "$WORK/mailcap/log")"
grep -q '^image/x-zo; rorezivi --open %s; ' "$WORK/mailcap/mailcap" \
  || fail "mailcap: $(grep x-zo "$WORK/mailcap/mailcap" || echo no entry for image/x-zo)"
# Its screenshots are the ones in docs/.
for shot in $(sed -n 's|.*<image>.*/docs/\(.*\)</image>.*|\1|p' "$usr/share/metainfo/$app.metainfo.xml"); do
  [ -f "$SRC/docs/$shot" ] || fail "metainfo: screenshot $shot is not in docs/"
done

# The file type, as GLib sees it with our package in a data folder of its own.
data="$WORK/data"
mkdir -p "$data/mime/packages"
cp "$usr/share/mime/packages/rorezivi.xml" "$data/mime/packages/"
expect 0 "update-mime-database" update-mime-database "$data/mime"
content_type() {
  XDG_DATA_HOME="$data" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type "$1" 2>/dev/null |
    sed -n 's/^ *standard::content-type: //p'
}
mkdir -p "$WORK/files"
forms=""
for sample in "$SRC"/examples/*.zo; do
  name=$(basename "$sample" .zo)
  cp "$sample" "$WORK/files/$name"            # by its content alone
  forms="$forms $("$CLI" info --json "$sample" | sed -n 's/.*"format": "\([a-z]*\)".*/\1/p')"
done
case "$forms" in *old*) ;; *) fail "no sample of the old header form" ;; esac
case "$forms" in *new*) ;; *) fail "no sample of the new header form" ;; esac
cp "$SRC/examples/cga_star.zo" "$WORK/files/star.zo"
cp "$SRC/examples/cga_star.zo" "$WORK/files/STAR.ZO"
cp "$SRC/docs/viewer.png" "$WORK/files/screenshot"
printf 'plain words\n' >"$WORK/files/notes"
printf '{1}{100}Hello\n' >"$WORK/files/subtitles"      # magic of another type near ours
printf '\xc7\x00\x07\x00\x00' >"$WORK/files/charset7"   # a height word, but no character set
printf '\x00\x00\x5d\x01\x02\x00\x00' >"$WORK/files/ega_new"
printf '\xdf\x01\x01\x00\x00' >"$WORK/files/vga_old"
while read -r file want; do
  got=$(content_type "$WORK/files/$file")
  [ "$got" = "$want" ] || fail "content type of $file: '$got', expected $want"
done <<CASES
star.zo image/x-zo
STAR.ZO image/x-zo
cga_frames image/x-zo
cga_star image/x-zo
ega_palette image/x-zo
ega_roses image/x-zo
vga_charset image/x-zo
vga_showcase image/x-zo
ega_new image/x-zo
vga_old image/x-zo
screenshot image/png
notes text/plain
subtitles text/x-microdvd
charset7 application/octet-stream
CASES
XDG_DATA_HOME="$data" XDG_DATA_DIRS=/usr/share gio info -a standard::icon "$WORK/files/star.zo" 2>/dev/null |
  grep -q 'image-x-zo' || fail "the file type does not name the document icon"

# The thumbnailer, run as a file manager runs it: its Exec line with %s, %i and %o filled in,
# the tool named by its absolute path in the prefix (here below DESTDIR), with no PATH.
thumbnailer="$usr/share/thumbnailers/rorezivi.thumbnailer"
grep -q '^MimeType=image/x-zo;$' "$thumbnailer" || fail "thumbnailer: not for image/x-zo"
exec_line=$(sed -n 's/^Exec=//p' "$thumbnailer")
try_exec=$(sed -n 's/^TryExec=//p' "$thumbnailer")
[ "$try_exec" = /usr/bin/rorezivi-thumbnailer ] || fail "thumbnailer: TryExec is '$try_exec', not the prefix's tool"
[ "${exec_line%% *}" = "$try_exec" ] || fail "thumbnailer: Exec runs '${exec_line%% *}', TryExec names '$try_exec'"
# The thumbnailer needs librorezivi, which the clang-sanitized builds leave out.
if [ -f "$BUILD/rorezivi-thumbnailer" ]; then
  [ -x "$root$try_exec" ] || fail "thumbnailer: TryExec $try_exec is not installed"
  run_thumbnailer() {  # run_thumbnailer SIZE IN OUT: the exit status
    local word args=()
    for word in $exec_line; do
      case "$word" in
        %s) args+=("$1") ;;
        %i) args+=("$2") ;;
        %o) args+=("$3") ;;
        /*) args+=("$root$word") ;;
        *) args+=("$word") ;;
      esac
    done
    env -i timeout 30 "${args[@]}" >"$WORK/out" 2>"$WORK/err"
  }
  while read -r size want; do
    rm -f "$WORK/thumb.png"
    run_thumbnailer "$size" "$SRC/examples/vga_showcase.zo" "$WORK/thumb.png" || fail "thumbnailer at $size: exit $?"
    got=$(identify -format '%wx%h' "$WORK/thumb.png" 2>/dev/null)
    [ "$got" = "$want" ] || fail "thumbnail at $size: $got, expected $want"
  done <<CASES
128 128x96
256 256x192
512 512x384
CASES
  for bad in "$WORK/files/notes" "$WORK/files/missing"; do
    rm -f "$WORK/thumb.png"
    run_thumbnailer 128 "$bad" "$WORK/thumb.png"
    status=$?
    [ "$status" = 1 ] || [ "$status" = 2 ] || fail "thumbnail of $(basename "$bad"): exit $status"
    [ -s "$WORK/err" ] || fail "thumbnail of $(basename "$bad"): no message"
    [ ! -e "$WORK/thumb.png" ] || fail "thumbnail of $(basename "$bad"): an output was left"
  done
else
  echo "SKIP: no rorezivi-thumbnailer in this build (the clang-sanitized builds leave out the library) to run"
fi

# The manual pages render without a warning, and the tool's page has a paragraph for every
# command the tool lists.
pages="rorezivi rorezivi-cli"
[ -f "$BUILD/rorezivi-thumbnailer" ] && pages+=" rorezivi-thumbnailer"
for page in $pages; do
  MANWIDTH=80 man --warnings -l "$usr/share/man/man1/$page.1.gz" >"$WORK/man.txt" 2>"$WORK/man.err"
  [ -s "$WORK/man.err" ] && fail "man $page: $(head -3 "$WORK/man.err")"
  for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" EXAMPLES FILES; do
    grep -q "^$section" "$WORK/man.txt" || fail "man $page: no $section section"
  done
done
zcat "$usr/share/man/man1/rorezivi-cli.1.gz" >"$WORK/cli.1"
for command in $("$CLI" --help | sed -n 's/^  \([a-z]*\) .*/\1/p'); do
  grep -q "^\.SS \"$command" "$WORK/cli.1" || fail "man rorezivi-cli: no paragraph for $command"
done

# The installed programs run and tell the project's version.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
[ "$("$usr/bin/rorezivi-cli" --version | head -1)" = "rorezivi-cli $version" ] || fail "installed rorezivi-cli --version"
[ "$(env -u DISPLAY "$usr/bin/rorezivi" --version)" = "rorezivi $version" ] || fail "installed rorezivi --version"

# --prefix without DESTDIR puts everything under the prefix.
cmake --install "$BUILD" --prefix "$WORK/opt" >/dev/null 2>&1 || fail "cmake --install --prefix"
[ -x "$WORK/opt/bin/rorezivi-cli" ] && [ -f "$WORK/opt/share/mime/packages/rorezivi.xml" ] \
  || fail "--prefix: files not under the prefix"
# A prefix outside the PATH, as a per-user install in ~/.local: the thumbnailer entry names
# the tool there.
grep -qx "TryExec=$WORK/opt/bin/rorezivi-thumbnailer" "$WORK/opt/share/thumbnailers/rorezivi.thumbnailer" &&
  grep -q "^Exec=$WORK/opt/bin/rorezivi-thumbnailer -s " "$WORK/opt/share/thumbnailers/rorezivi.thumbnailer" ||
  fail "--prefix: the thumbnailer entry does not name the prefix's tool: $(grep Exec "$WORK/opt/share/thumbnailers/rorezivi.thumbnailer" | tr '\n' ' ')"

finish
