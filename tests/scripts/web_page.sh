#!/usr/bin/env bash
# The web page in a real browser: builds it with scripts/build-web when emscripten is
# installed, then drives it in headless Chromium (tests/web/page_test.mjs) and compares
# what it shows with rorezivi-cli render.
source "$(dirname "$0")/lib.bash"
if ! command -v emcc >/dev/null 2>&1; then
  echo "SKIP: emscripten is not installed (scripts/install-deps installs it)"
  exit 0
fi
require_tools node npm "$CLI"
page=$("$SRC/scripts/build-web" 2>"$WORK/build.err") || { tail -30 "$WORK/build.err"; die "scripts/build-web failed"; }
ok "scripts/build-web built $page"
if [ ! -d "$SRC/tests/web/node_modules/puppeteer-core" ]; then
  (cd "$SRC/tests/web" && timeout 240 npm ci --no-audit --no-fund >"$WORK/npm.log" 2>&1) ||
    { tail -20 "$WORK/npm.log"; die "npm ci in tests/web failed"; }
fi
timeout 240 node "$SRC/tests/web/page_test.mjs" "$page" "$CLI" "$WORK" || fail "the web page's tests"
finish
