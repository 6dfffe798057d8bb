#!/usr/bin/env bash
# The Python package rorezivi over librorezivi, with Debian's python3 and Pillow: the
# command a user types writes the tool's pixels, and tests/lib/python_test.py compares the
# Pillow reader and the module with rorezivi-cli.
source "$(dirname "$0")/lib.bash"
if grep -q '^RZ_SANITIZE:BOOL=ON\|^RZ_INTSAN:BOOL=ON\|^RZ_FUZZ:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "SKIP: the sanitized builds make no Python module (python3 carries no sanitizer runtime)"
  exit 0
fi
require_tools /usr/bin/python3
[ -d "$BUILD/python/rorezivi" ] ||
  die "no Python module built: python3-dev and pybind11-dev are missing (scripts/install-deps installs them)"
/usr/bin/python3 -c 'import PIL' 2>/dev/null || die "python3-pil is missing (scripts/install-deps installs it)"
export PYTHONPATH="$BUILD/python"

# As the README shows it, from the source folder.
out="$WORK/x.png"
(cd "$SRC" && /usr/bin/python3 -c "from PIL import Image; import rorezivi; Image.open(\"examples/vga_showcase.zo\").save(\"$out\")") ||
  fail "the README's command"
"$CLI" render "$SRC/examples/vga_showcase.zo" --propor -W 640 -o "$WORK/cli.png"
/usr/bin/python3 -c '
import sys
from PIL import Image
a, b = Image.open(sys.argv[1]), Image.open(sys.argv[2])
sys.exit(0 if a.size == b.size == (640, 480) and a.convert("RGB").tobytes() == b.convert("RGB").tobytes() else 1)' \
  "$out" "$WORK/cli.png" && ok "Image.open(...).save() writes render --propor -W 640" ||
  fail "the README's command wrote other pixels than render --propor -W 640"

# The example of docs/python.md, run where the samples are.
mkdir -p "$WORK/example"
ln -s "$SRC/examples" "$WORK/example/examples"
awk '/^```python$/ {on = 1; next} /^```$/ {on = 0} on' "$SRC/docs/python.md" >"$WORK/example.py"
if (cd "$WORK/example" && timeout 60 /usr/bin/python3 "$WORK/example.py") >"$WORK/example.out" 2>&1; then
  /usr/bin/python3 -c '
import sys
from PIL import Image
sizes = [Image.open(sys.argv[1] + "/" + n).size for n in ("small.png", "roses-thumb.png")]
sys.exit(0 if sizes == [(320, 240), (128, 96)] else 1)' "$WORK/example" &&
    grep -q '^True Витрина RoRezivi 2658$' "$WORK/example.out" && [ -s "$WORK/example/clear.svg" ] &&
    ok "the example of docs/python.md" || fail "the example of docs/python.md: $(cat "$WORK/example.out")"
else
  fail "the example of docs/python.md: $(tail -5 "$WORK/example.out")"
fi

# pip, as pyproject.toml and setup.py have it: a wheel of this build's package, installed into
# a folder of its own, whole there (the library beside the module) and painting the same.
if /usr/bin/python3 -m pip --version >/dev/null 2>&1; then
  if (cd "$SRC" && RZ_BUILD_DIR="$BUILD" PIP_ROOT_USER_ACTION=ignore timeout 120 /usr/bin/python3 -m pip install \
      --no-build-isolation --no-deps --no-index --quiet --target "$WORK/site" .) >"$WORK/pip.log" 2>&1; then
    ls "$WORK/site/rorezivi" >"$WORK/site.txt"
    (cd "$WORK" && PYTHONPATH="$WORK/site" /usr/bin/python3 -c '
import rorezivi, sys
from PIL import Image
assert rorezivi.__file__.startswith(sys.argv[1]), rorezivi.__file__
Image.open(sys.argv[2]).save("pip.png")' "$WORK/site" "$SRC/examples/vga_showcase.zo") >>"$WORK/pip.log" 2>&1 &&
      grep -qx librorezivi.so.1 "$WORK/site.txt" && cmp -s "$WORK/pip.png" "$out" &&
      ok "pip install --no-build-isolation: the package paints as the build's does" ||
      fail "the package pip installed: $(tail -5 "$WORK/pip.log") $(tr '\n' ' ' <"$WORK/site.txt")"
  else
    fail "pip install --no-build-isolation: $(tail -5 "$WORK/pip.log")"
  fi
else
  fail "python3-pip is not installed (scripts/install-deps installs it)"
fi

timeout 120 /usr/bin/python3 "$SRC/tests/lib/python_test.py" "$BUILD" "$SRC" "$WORK" || fail "python_test.py"
[ "$FAILURES" -eq 0 ] || exit 1
