#!/usr/bin/env bash
# scripts/check-walls: the tree keeps to its walls, and each wall stops a wrong include in a
# small git tree of its own, naming the file and the line, while its exceptions pass.
source "$(dirname "$0")/lib.bash"
require_tools git
CHECK="$SRC/scripts/check-walls"

expect 0 "the tree keeps to its walls" "$CHECK" "$SRC"

# A tree of one file that includes one header, checked on its own.
#   wrong: 1 the wall stops it, 0 it passes
n=0
while read -r wrong file header; do
  n=$((n + 1))
  tree="$WORK/tree-$n"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// A file of the tree.\n#include <cstdint>\n#include %s\n' "$header" >"$tree/$file"
  git -C "$tree" init -q && git -C "$tree" add -A
  if [ "$wrong" = 1 ]; then
    expect 1 "$file including $header is stopped" "$CHECK" "$tree"
    contains "$WORK/out" "$file:3: includes " "$file including $header, named with its line"
  else
    expect 0 "$file including $header passes" "$CHECK" "$tree"
  fi
done <<'CASES'
1 src/platform/kernel.cpp "picture/picture.h"
1 src/platform/gdi/gdi.cpp "render/drawlines.h"
1 src/platform/user/window.cpp "shell/radez.h"
1 src/platform/output/svg.cpp "offscreen/offscreen.h"
1 src/platform/backends/fltk/common.cpp "zotext/zo_text.h"
0 src/platform/user/window.cpp "platform/gdi/gdi.h"
1 src/picture/open.cpp "platform/output/png.h"
1 src/shell/radez.cpp "platform/backends/desktop.h"
1 src/fonts/font2.cpp "platform/backends/headless/headless.h"
0 src/render/drawlines.cpp "platform/gdi/gdi.h"
0 src/offscreen/offscreen.cpp "platform/output/svg.h"
1 src/platform/user/dialog.cpp <FL/Fl.H>
1 src/viewer/main.cpp <FL/Fl_Window.H>
1 src/viewer/main.cpp "platform/backends/fltk/desktop_ui.h"
1 src/viewer/main.cpp "platform/backends/win32/native.h"
0 src/viewer/main.cpp "platform/backends/desktop.h"
0 src/platform/backends/fltk/window.cpp <FL/Fl_Window.H>
0 tools/drag_source.cpp <FL/Fl.H>
1 src/platform/output/svg.cpp <png.h>
1 src/cli/commands/render.cpp <png.h>
0 src/platform/output/png.cpp <png.h>
0 tests/reference/reference_test.cpp <png.h>
1 tests/reference/reference_test.cpp <zlib.h>
1 src/platform/output/trace.cpp <zlib.h>
0 src/platform/output/png.cpp <zlib.h>
1 src/cli/commands/glyphs.cpp "render/paint_state.h"
1 tests/render/drawlines_test.cpp "render/paint_state.h"
0 src/render/glyphs.cpp "render/paint_state.h"
0 src/offscreen/glyph.cpp "render/paint_state.h"
1 src/platform/user/window.cpp <emscripten.h>
0 src/platform/backends/web/web_backend.cpp <emscripten.h>
1 src/platform/backends/fltk/desktop.cpp <X11/Xlib.h>
1 tools/drag_source.cpp <X11/Xlib.h>
0 tools/uri_drag_source.cpp <X11/Xatom.h>
1 src/offscreen/image.cpp <gdk-pixbuf/gdk-pixbuf.h>
0 src/loaders/gdkpixbuf/zo_pixbuf_loader.cpp <gdk-pixbuf/gdk-pixbuf-io.h>
1 src/cli/main.cpp <QImage>
0 src/loaders/qt/zo_image_plugin.cpp <QImage>
1 src/loaders/qt/zo_image_plugin.cpp "render/drawlines.h"
0 src/loaders/qt/zo_image_plugin.cpp "offscreen/image.h"
1 src/platform/backends/win32/backend.cpp <windows.h>
1 src/platform/user/window.cpp <commdlg.h>
0 src/platform/backends/win32/native_window_win32.cpp <windows.h>
0 src/platform/backends/win32/native_common.h <windows.h>
0 src/cli/job_runner_win32.cpp <windows.h>
CASES

# Every wrong include of a file is named, each with its own line; a commented-out include
# and a file git does not track are no includes of the tree.
tree="$WORK/tree-many"
mkdir -p "$tree/src/platform" "$tree/src/cli"
printf '#include "shell/settings.h"\n// #include "render/glyphs.h"\n#include <FL/Fl.H>\n' \
  >"$tree/src/platform/codepage.cpp"
printf '#include "render/paint_state.h"\n' >"$tree/src/cli/untracked.cpp"
git -C "$tree" init -q && git -C "$tree" add src/platform
out=$("$CHECK" "$tree" 2>&1) && fail "a tree with two wrong includes passed"
grep -q '^src/platform/codepage.cpp:1: includes shell/settings.h' <<<"$out" ||
  fail "the first wrong include is not named: $out"
grep -q '^src/platform/codepage.cpp:3: includes FL/Fl.H' <<<"$out" ||
  fail "the second wrong include is not named: $out"
grep -q 'render/glyphs.h\|untracked' <<<"$out" && fail "a comment or an untracked file was judged: $out"

# Inside a tree, the paths are judged from its top; outside any tree, nothing is judged.
expect 1 "a folder inside a tree with wrong includes" "$CHECK" "$tree/src"
contains "$WORK/out" "src/platform/codepage.cpp:1: " "paths from the top of the tree"
mkdir "$WORK/plain"
expect 2 "a folder that is in no git tree" "$CHECK" "$WORK/plain"

finish
