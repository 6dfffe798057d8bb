#!/usr/bin/env bash
# The web page in a real browser: builds it with scripts/build-web, then drives it in
# headless Chromium (tests/web/page_test.mjs) and compares what it shows with
# rorezivi-cli render; one case serves it with python3 -m http.server. Then the page as
# people reach it (tests/web/reach_test.mjs): screen reader and keyboard (axe-core), a
# frame of another page, a phone's touch screen, offline; and the page's own texts in the
# user's language (tests/web/language_test.mjs).
source "$(dirname "$0")/lib.bash"
only_unsanitized "the web page"
require_tools emcc node npm python3 "$CLI"
page=$("$SRC/scripts/build-web" 2>"$WORK/build.err") || { tail -30 "$WORK/build.err"; die "scripts/build-web failed"; }
ok "scripts/build-web built $page"
if [ ! -d "$SRC/tests/web/node_modules/puppeteer-core" ] || [ ! -d "$SRC/tests/web/node_modules/axe-core" ]; then
  (cd "$SRC/tests/web" && timeout 240 npm ci --no-audit --no-fund >"$WORK/npm.log" 2>&1) ||
    { tail -20 "$WORK/npm.log"; die "npm ci in tests/web failed"; }
fi
timeout 240 node "$SRC/tests/web/page_test.mjs" "$page" "$CLI" "$WORK" || fail "the web page's tests"
timeout 180 node "$SRC/tests/web/reach_test.mjs" "$page" "$CLI" "$WORK" "$SRC/README.md" ||
  fail "the web page as people reach it"
timeout 120 node "$SRC/tests/web/language_test.mjs" "$page" "$CLI" "$WORK" || fail "the page's own texts in the user's language"
finish
