#!/usr/bin/env bash
# The npm package (docs/javascript.md): builds it with scripts/build-web, packs it with npm
# pack and installs the tarball into a scratch project offline; there Node paints every
# sample with a table of options (tests/web/npm_node_test.mjs), each compared pixel for
# pixel with rorezivi-cli render's PNG as Debian's python3 and Pillow decode it, the
# example of docs/javascript.md runs, and headless Chromium paints once
# (tests/web/npm_browser_test.mjs).
source "$(dirname "$0")/lib.bash"
only_unsanitized "the npm package"
require_tools emcc node npm /usr/bin/python3 "$CLI"
/usr/bin/python3 -c 'import PIL' 2>/dev/null || die "python3-pil is missing (scripts/install-deps installs it)"
web=$("$SRC/scripts/build-web" 2>"$WORK/build.err") || { tail -30 "$WORK/build.err"; die "scripts/build-web failed"; }
version=$(sed -n 's/^project(RoRezivi VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")

# npm pack, then an install of the tarball alone: no registry is asked.
cp -a "$web/npm" "$WORK/pkg"
(cd "$WORK/pkg" && npm pack --silent >"$WORK/pack.out" 2>"$WORK/pack.err") || die "npm pack: $(tail -5 "$WORK/pack.err")"
tarball="$WORK/pkg/rorezivi-$version.tgz"
[ -f "$tarball" ] && ok "npm pack made rorezivi-$version.tgz" || die "npm pack made no rorezivi-$version.tgz: $(cat "$WORK/pack.out")"
tar -tzf "$tarball" | sort >"$WORK/files.txt"
[ "$(tr '\n' ' ' <"$WORK/files.txt")" = "package/LICENSE package/README.md package/package.json package/rorezivi-core.mjs package/rorezivi.d.ts package/rorezivi.mjs " ] &&
  ok "the tarball holds the module, its compiled library and its papers alone" ||
  fail "the tarball holds: $(tr '\n' ' ' <"$WORK/files.txt")"
mkdir -p "$WORK/project" "$WORK/out"
echo '{"name": "scratch", "private": true, "type": "module"}' >"$WORK/project/package.json"
(cd "$WORK/project" && timeout 120 npm install --offline --no-audit --no-fund "$tarball" >"$WORK/install.log" 2>&1) &&
  ok "npm install --offline of the tarball" || die "npm install --offline: $(tail -5 "$WORK/install.log")"

# Node: every sample, every case of the table, against the tool.
cp "$SRC/tests/web/npm_node_test.mjs" "$WORK/project/"
if (cd "$WORK/project" && timeout 120 node npm_node_test.mjs "$CLI" "$SRC/examples" "$WORK/out") >"$WORK/node.log" 2>&1; then
  ok "the module's verdicts, descriptions and errors in Node ($(tail -1 "$WORK/node.log"))"
else
  grep -v '^ok' "$WORK/node.log" | tail -20
  fail "the module in Node"
fi
/usr/bin/python3 - "$WORK/out/manifest.json" >"$WORK/compare.log" <<'PY'
import json, sys
from PIL import Image
cases = json.load(open(sys.argv[1]))
same = 0
for c in cases:
    png = Image.open(c["png"]).convert("RGBA")
    with open(c["rgba"], "rb") as f:
        rgba = f.read()
    if png.size == (c["width"], c["height"]) and png.tobytes() == rgba:
        same += 1
    else:
        print("differs:", c["png"], png.size, (c["width"], c["height"]))
print(same, len(cases))
PY
read -r same all < <(tail -1 "$WORK/compare.log")
[ "${all:-0}" -ge 42 ] && [ "$same" = "$all" ] &&
  ok "$same images of the module in Node are render's PNGs pixel for pixel" ||
  fail "the module's images against render's: $(tr '\n' ' ' <"$WORK/compare.log")"

# The example of docs/javascript.md, run in the project.
awk '/^```js$/ {on = 1; next} /^```$/ {on = 0} on' "$SRC/docs/javascript.md" >"$WORK/project/thumb.mjs"
(cd "$WORK/project" && timeout 60 node thumb.mjs "$SRC/examples/vga_showcase.zo" &&
  timeout 60 node thumb.mjs "$WORK/out/cut.zo") >"$WORK/example.out" 2>&1
cut=$("$CLI" check --json "$WORK/out/cut.zo" | /usr/bin/python3 -c '
import json, sys
e = json.load(sys.stdin)["error"]
print("%s at offset %d: %s" % (e["kind"], e["offset"], e["message"]))')
[ "$(cat "$WORK/example.out")" = "Витрина RoRezivi 2658
160 120 76800
$cut" ] &&
  ok "the example of docs/javascript.md" || fail "the example of docs/javascript.md: $(cat "$WORK/example.out")"

# Headless Chromium, once.
if [ ! -d "$SRC/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$SRC/tests/web" && timeout 240 npm ci --no-audit --no-fund >"$WORK/npm.log" 2>&1) ||
    { tail -20 "$WORK/npm.log"; die "npm ci in tests/web failed"; }
fi
timeout 120 node "$SRC/tests/web/npm_browser_test.mjs" "$WORK/project" "$SRC/examples/vga_showcase.zo" "$CLI" "$WORK" ||
  fail "the module in headless Chromium"
finish
