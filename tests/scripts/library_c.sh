#!/usr/bin/env bash
# librorezivi as another project uses it: installed by cmake --install into a scratch prefix,
# two C programs built against its pkg-config file alone, and what they get compared with
# rorezivi-cli: every sample's verdict and description, damaged files' faults, and every
# sample painted with a table of options, as pixels in a buffer of their own and as PNG, SVG
# and PDF files. Their refusals and calls from several threads at once are
# tests/lib/refusals.c. The symbols the library exports are those of tests/lib/abi.txt.
source "$(dirname "$0")/lib.bash"
LIB="$BUILD/librorezivi.so.1"
[ -f "$LIB" ] || { echo "SKIP: no librorezivi in this build (the clang-sanitized builds leave it out)"; exit 0; }
require_tools cc c++ pkg-config nm readelf cmp /usr/bin/python3 pdfinfo
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "FAIL: python3-pil is not installed (scripts/install-deps installs it)"; exit 1; }

# The interface and nothing else, at the soname's version.
nm -D --defined-only "$LIB" | awk '{print $3}' | sort >"$WORK/symbols"
if diff -u "$SRC/tests/lib/abi.txt" "$WORK/symbols" >"$WORK/abi.diff"; then
  ok "the exported symbols are tests/lib/abi.txt"
else
  fail "the exported symbols differ from tests/lib/abi.txt: $(cat "$WORK/abi.diff")"
fi
soname=$(readelf -d "$LIB" | sed -n 's/.*(SONAME).*\[\(.*\)\]/\1/p')
[ "$soname" = librorezivi.so.1 ] && ok "soname $soname" || fail "soname '$soname'"

prefix="$WORK/prefix"
for component in librorezivi1 librorezivi-dev; do
  cmake --install "$BUILD" --prefix "$prefix" --component "$component" >"$WORK/install.log" 2>&1 ||
    die "cmake --install of $component: $(tail -5 "$WORK/install.log")"
done
pc=$(find "$prefix" -name rorezivi.pc)
[ -n "$pc" ] || die "no rorezivi.pc installed: $(find "$prefix" | head -20)"
export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$pc")
[ "$(pkg-config --modversion rorezivi)" = "$("$CLI" --version | grep -o '[0-9][0-9.]*' | head -1)" ] ||
  fail "pkg-config's version $(pkg-config --modversion rorezivi) is not the tool's"
libdir=$(pkg-config --variable=libdir rorezivi)

# In the address-checked build the programs are checked too: the library's runtime must come
# first in any program that loads it.
flags=()
if grep -q '^RZ_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  flags=(-fsanitize=address,undefined -fno-sanitize-recover=undefined)
fi
for program in samples refusals; do
  # shellcheck disable=SC2046  # pkg-config's words are separate arguments
  cc -std=c99 -Wall -Wextra -Werror -pedantic "${flags[@]}" -o "$WORK/$program" \
    "$SRC/tests/lib/$program.c" -pthread $(pkg-config --cflags --libs rorezivi) 2>"$WORK/cc.err" ||
    die "cc $program.c: $(head -c 600 "$WORK/cc.err")"
done
# The header is C++ too: a C++ program links the same calls.
printf '%s\n' '#include <rorezivi.h>' '#include <cstdio>' \
  'int main() { rorezivi_picture* p = nullptr; rorezivi_error e;' \
  '  if (rorezivi_open_bytes("", 0, nullptr, &p, &e) != ROREZIVI_OK) return 1;' \
  '  rorezivi_verdict v; rorezivi_check(p, &v); std::printf("%s %s\n", rorezivi_version(), v.kind);' \
  '  rorezivi_close(p); return 0; }' >"$WORK/cxx.cpp"
# shellcheck disable=SC2046
c++ -std=c++11 -Wall -Wextra -Werror -pedantic "${flags[@]}" -o "$WORK/cxx" "$WORK/cxx.cpp" \
  $(pkg-config --cflags --libs rorezivi) 2>"$WORK/cc.err" || fail "c++ over rorezivi.h: $(head -c 600 "$WORK/cc.err")"
readelf -d "$WORK/samples" | grep -q 'NEEDED.*\[librorezivi.so.1\]' || fail "samples does not load librorezivi.so.1"
export LD_LIBRARY_PATH="$libdir"
if [ -x "$WORK/cxx" ]; then
  [ "$("$WORK/cxx")" = "$(pkg-config --modversion rorezivi) too_short" ] && ok "a C++ program over the header" ||
    fail "the C++ program printed '$("$WORK/cxx")'"
fi

# Damaged files: the start of a sample cut at a few lengths, and one with its height word
# broken.
mkdir -p "$WORK/in" "$WORK/out"
files=("$SRC"/examples/*.zo)
for n in 0 3 40 100 2001 2003; do
  head -c "$n" "$SRC/examples/vga_showcase.zo" >"$WORK/in/cut$n.zo"
  files+=("$WORK/in/cut$n.zo")
done
{ printf '\x10\x00'; tail -c +3 "$SRC/examples/ega_roses.zo"; } >"$WORK/in/height.zo"
files+=("$WORK/in/height.zo")

"$WORK/samples" "$WORK/out" "${files[@]}" >"$WORK/lib.jsonl" 2>"$WORK/samples.err" ||
  fail "samples: $(head -c 1000 "$WORK/samples.err")"
"$CLI" info --json -j 1 "${files[@]}" >"$WORK/cli.jsonl" 2>/dev/null
/usr/bin/python3 - "$WORK/lib.jsonl" "$WORK/cli.jsonl" >"$WORK/compare.txt" <<'PY' || fail "verdicts and descriptions: $(cat "$WORK/compare.txt")"
import json, sys
lib = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
cli = [json.loads(l) for l in open(sys.argv[2], encoding="utf-8")]
head, lib = lib[0], lib[1:]
assert head["major"] == 1, head
assert len(lib) == len(cli), (len(lib), len(cli))
bad = 0
for mine, theirs in zip(lib, cli):
    theirs.pop("file_base64")
    if not theirs["valid"]:  # a picture not described has null in every key of info
        theirs = {k: v for k, v in theirs.items() if v is not None or k == "error"}
    if mine != theirs:
        print("library:", mine, "\ntool:   ", theirs)
        bad += 1
sys.exit(1 if bad else 0)
PY
valid=$(grep -c '"valid": true' "$WORK/lib.jsonl")
[ "$valid" = 6 ] && ok "verdicts and descriptions of ${#files[@]} files, $valid valid, are the tool's" ||
  fail "$valid valid files, not 6"

# Every valid sample in every case: the PNG byte for byte, and the buffer's pixels those of
# the tool's PNG (the alpha of a clear background too).
painted=0
while IFS=$'\t' read -r name options; do
  n=0
  for f in "$SRC"/examples/*.zo; do
    n=$((n + 1))
    # shellcheck disable=SC2086  # the options are words
    "$CLI" render "$f" -o "$WORK/cli.png" $options 2>"$WORK/err" || { fail "render $f $options: $(cat "$WORK/err")"; continue; }
    cmp -s "$WORK/cli.png" "$WORK/out/$n.$name.png" || fail "$(basename "$f") $name: the library's PNG is not the tool's"
    /usr/bin/python3 -c '
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGBA")
sys.exit(0 if im.tobytes() == open(sys.argv[2], "rb").read() else 1)' "$WORK/cli.png" "$WORK/out/$n.$name.rgba" ||
      fail "$(basename "$f") $name: the rendered pixels are not the tool's"
    if [ "$name" = window ]; then
      "$CLI" render "$f" -o "$WORK/cli.svg" $options
      cmp -s "$WORK/cli.svg" "$WORK/out/$n.svg" || fail "$(basename "$f"): the library's SVG is not the tool's"
      "$CLI" render "$f" -o "$WORK/cli.pdf" $options
      [ "$(pdfinfo "$WORK/out/$n.pdf" | grep -E '^(Pages|Page size|Title):')" = \
        "$(pdfinfo "$WORK/cli.pdf" | grep -E '^(Pages|Page size|Title):')" ] ||
        fail "$(basename "$f"): the library's PDF is not the tool's"
    fi
    painted=$((painted + 1))
  done
done < <("$WORK/samples" --cases)
ok "$painted paints compared with the tool's"

# The example of docs/library.md, as a reader would build and run it.
awk '/^```c$/ {on = 1; next} /^```$/ {on = 0} on' "$SRC/docs/library.md" >"$WORK/thumb.c"
# shellcheck disable=SC2046
cc -std=c99 -Wall -Werror "${flags[@]}" -o "$WORK/thumb" "$WORK/thumb.c" $(pkg-config --cflags --libs rorezivi) 2>"$WORK/cc.err" ||
  fail "the example of docs/library.md: $(head -c 600 "$WORK/cc.err")"
if (cd "$WORK" && ./thumb "$SRC/examples/vga_showcase.zo") >"$WORK/thumb.out" 2>&1; then
  "$CLI" render "$SRC/examples/vga_showcase.zo" -W 160 --background none -o "$WORK/thumb-cli.png"
  grep -qx '160 x 120 pixels, the first alpha 0' "$WORK/thumb.out" && grep -q ', 2658 commands$' "$WORK/thumb.out" &&
    cmp -s "$WORK/thumb.png" "$WORK/thumb-cli.png" && ok "the example of docs/library.md" ||
    fail "the example of docs/library.md printed: $(cat "$WORK/thumb.out")"
else
  fail "the example of docs/library.md: $(cat "$WORK/thumb.out")"
fi

"$WORK/refusals" "$SRC/examples/vga_showcase.zo" >"$WORK/refusals.out" 2>&1 &&
  ok "refusals and threads" || fail "refusals: $(cat "$WORK/refusals.out")"

[ "$FAILURES" -eq 0 ] || exit 1
