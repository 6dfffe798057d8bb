# Shared by the tests that run the desktop's own programs over our files (source it after
# lib.bash): a data folder with our file type registered, the gdk-pixbuf loader cache with
# our loader beside the system's, and skips where a client cannot be had.

# Image loaders are loaded into other programs, which carry no sanitizer runtime.
skip_if_sanitized() {
  if grep -q '^RZ_SANITIZE:BOOL=ON\|^RZ_INTSAN:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    echo "SKIP: the loaders are loaded into other programs, checked in the build without sanitizers"
    exit 0
  fi
}

# skip_without WHAT FILE...: skips the test, naming the package, unless every file is there.
skip_without() {
  local what=$1 f
  shift
  for f in "$@"; do
    if [ ! -e "$f" ] && ! command -v "$f" >/dev/null 2>&1; then
      echo "SKIP: $what is not installed here ($f missing; scripts/install-deps installs it)"
      exit 0
    fi
  done
}

# A data folder under WORK with our file type, for XDG_DATA_HOME: the desktop's programs
# (and gdk-pixbuf, which picks loaders by type) know ZO pictures by it.
ZO_DATA="$WORK/data"
make_zo_data() {
  mkdir -p "$ZO_DATA/mime/packages"
  cp "$SRC/data/rorezivi-mime.xml" "$ZO_DATA/mime/packages/rorezivi.xml"
  update-mime-database "$ZO_DATA/mime" >/dev/null 2>&1 || die "update-mime-database"
}

PIXBUF_QUERY=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/gdk-pixbuf-2.0/gdk-pixbuf-query-loaders
PIXBUF_LOADER="$BUILD/loaders/gdk-pixbuf/libpixbufloader-zo.so"
# A loader cache of the system's loaders and ours, for GDK_PIXBUF_MODULE_FILE.
make_pixbuf_cache() {
  local dir
  dir=$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0 2>/dev/null)
  # shellcheck disable=SC2046
  "$PIXBUF_QUERY" $(ls "$dir"/*.so 2>/dev/null) "$PIXBUF_LOADER" >"$WORK/loaders.cache" 2>/dev/null \
    || die "gdk-pixbuf-query-loaders"
  grep -q '"image/x-zo"' "$WORK/loaders.cache" || die "the loader cache does not hold the ZO loader"
}

# The picture the tool renders: the picture area of the proportional paint at WIDTHxHEIGHT.
render_expected() {  # render_expected PICTURE WIDTHxHEIGHT OUT.png
  "$CLI" render "$1" --propor --size "$2" -o "$3" || die "render $1 at $2"
}

# Pixels that differ between two images (any formats ImageMagick reads).
pixels_differ() { compare -metric AE "$1" "$2" null: 2>&1; }

# Whether an image a client wrote is the picture's render: the size WIDTHxHEIGHT, and not one
# pixel different; fails with WHAT named otherwise.
same_as_render() {  # same_as_render WHAT IMAGE PICTURE WIDTHxHEIGHT
  local got d
  got=$(identify -format '%wx%h' "$2" 2>/dev/null)
  [ "$got" = "$4" ] || { fail "$1: $got, expected $4"; return 1; }
  render_expected "$3" "$4" "$WORK/expect.png"
  d=$(pixels_differ "$2" "$WORK/expect.png")
  [ "$d" = 0 ] || { fail "$1: $d pixels differ from rorezivi-cli render"; return 1; }
}

# Pictures every loader refuses, in DIR: zero-word.zo (a command's first word 0), cut.zo (cut
# inside a command), many.zo (two commands past the command limit) and long.zo (past the
# size limit, starting as a picture does, so that a loader takes the file for its own).
make_refused_pictures() {  # make_refused_pictures DIR
  printf '\xdf\x01\x00\x00\x00\x00\x00' >"$1/zero-word.zo"
  head -c 200 "$SRC/examples/vga_showcase.zo" >"$1/cut.zo"
  make_lines_picture "$1/many.zo" 500002
  { printf '\xdf\x01\x00'; head -c 17000000 /dev/zero; } >"$1/long.zo"
}

# Whether a client refuses a picture as a loader must: status 1 within 10 s, WORDS on its
# standard error, and no image at $WORK/none.png (the name the command is given to write).
refuses_in_time() {  # refuses_in_time WHAT WORDS COMMAND...
  local what=$1 words=$2 start
  shift 2
  rm -f "$WORK/none.png"
  start=$(date +%s)
  expect 1 "$what" "$@"
  contains "$WORK/err" "$words" "$what"
  [ ! -e "$WORK/none.png" ] || fail "$what: an image was made"
  [ $(($(date +%s) - start)) -le 10 ] || fail "$what: too slow"
}
