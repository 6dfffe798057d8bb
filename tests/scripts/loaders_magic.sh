#!/usr/bin/env bash
# The magic of ZO pictures for file(1) and libmagic (what Ristretto asks for a file's type),
# as installed: every sample, in both header forms, is "ZO vector picture" of type
# image/x-zo, through file -m, through MAGIC and as the user's ~/.magic.mgc, in its compiled
# and its text form; files that only come close are not.
source "$(dirname "$0")/lib.bash"
require_tools file
[ -f "$BUILD/magic/rorezivi.mgc" ] || die "no compiled magic in the build"
root="$WORK/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr --component rorezivi >"$WORK/install.log" 2>&1 \
  || die "cmake --install: $(tail -3 "$WORK/install.log")"
installed="$root/usr/share/file/rorezivi"
[ -f "$installed.mgc" ] && [ -f "$installed" ] || die "no magic in $root/usr/share/file"
system=/etc/magic:/usr/share/misc/magic

# kind FILE: what file(1) says of FILE with our magic before the system's, and its type.
kind() { file -b -m "$installed.mgc:$system" "$1"; }

# Both header forms, each height: the samples, and a picture of each form cut short.
printf '\x00\x00\xdf\x01\x02' >"$WORK/new-form.zo"
printf '\x5d\x01\x03' >"$WORK/old-form.zo"
for f in "$SRC"/examples/*.zo "$WORK/new-form.zo" "$WORK/old-form.zo"; do
  [ "$(kind "$f")" = "ZO vector picture" ] || fail "$(basename "$f"): '$(kind "$f")'"
  got=$(MAGIC="$installed.mgc:$system" file -b --mime-type "$f")
  [ "$got" = image/x-zo ] || fail "$(basename "$f") through MAGIC: $got"
  got=$(file -b --mime-type -m "$installed" "$f")
  [ "$got" = image/x-zo ] || fail "$(basename "$f") by the text form: $got"
done
# The system's magic alone does not know them: the reason ours is installed.
got=$(file -b --mime-type -m "$system" "$SRC/examples/vga_showcase.zo")
[ "$got" != image/x-zo ] || fail "the system's magic already knows ZO pictures"

# Near misses: another height, a character set of 4 or more, a zero word before a wrong
# header, too short to hold a header; other types keep their own.
printf '\xc8\x00\x00\x10\x7d' >"$WORK/height-200"
printf '\xdf\x01\x04\x10\x7d' >"$WORK/charset-4"
printf '\x00\x00\xc7\x00\x07' >"$WORK/new-charset-7"
printf '\x00\x00\x00\x00\x00\x00' >"$WORK/zeros"
printf '\xdf\x01' >"$WORK/two-bytes"
printf 'a plain text file\n' >"$WORK/text"
for f in height-200 charset-4 new-charset-7 zeros two-bytes text; do
  got=$(kind "$WORK/$f")
  [ "${got#ZO}" = "$got" ] || fail "$f taken for a picture: $got"
done
got=$(file -b --mime-type -m "$installed.mgc:$system" "$root/usr/share/icons/hicolor/16x16/mimetypes/image-x-zo.png")
[ "$got" = image/png ] || fail "a PNG icon: $got"

# As the user's own ~/.magic.mgc, read with MAGIC unset before the system's: pictures are
# ours, other types keep theirs.
mkdir -p "$WORK/home"
cp "$installed.mgc" "$WORK/home/.magic.mgc"
for f in "$SRC/examples/vga_showcase.zo:image/x-zo" "$WORK/old-form.zo:image/x-zo" \
  "$root/usr/share/icons/hicolor/16x16/mimetypes/image-x-zo.png:image/png" "$WORK/text:text/plain"; do
  got=$(env -u MAGIC HOME="$WORK/home" file -b --mime-type "${f%:*}")
  [ "$got" = "${f##*:}" ] || fail "$(basename "${f%:*}") with ~/.magic.mgc: $got, expected ${f##*:}"
done
finish
