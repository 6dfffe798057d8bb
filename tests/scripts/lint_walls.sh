#!/usr/bin/env bash
# scripts/check-walls: the tree keeps to the walls of docs/HACKING.md's tables, and every row
# of them stops a wrong include planted in a copy of the tree, naming the file and the line,
# while what the row allows passes. scripts/check-seam: each kind of fault planted in a small
# tree of a base and its system files is named with its line, and the clean tree passes.
source "$(dirname "$0")/lib.bash"
require_tools git python3
CHECK="$SRC/scripts/check-walls"
SEAM="$SRC/scripts/check-seam"

expect 0 "the tree keeps to its walls" "$CHECK" "$SRC"

# new_tree DIR : a git tree holding the tables of the walls and nothing else yet.
new_tree() {
  mkdir -p "$1/docs"
  cp "$SRC/docs/HACKING.md" "$1/docs/"
  git -C "$1" init -q
}

# Every row of both tables, planted in a copy of the tree: for each row, an include of a
# header of every part of src/ and of every header kept to a few places, all in one file the
# row holds, one a line; then each such header in each place it may be included. Those the
# tables forbid, and only those, are named with their lines.
copy="$WORK/copy"
mkdir -p "$copy"
(cd "$SRC" && git ls-files -z -- '*.cpp' '*.h' '*.inc' '*.c' '*.cc' '*.hpp' '*.H' docs/HACKING.md |
  tar --null -T - -cf -) | tar -xf - -C "$copy"
git -C "$copy" init -q
"$CHECK" --cases "$copy" >"$WORK/cases" || fail "check-walls --cases: exit $?"
declare -A lines
: >"$WORK/wanted"
planted=0
while read -r wrong file header; do
  if [ -z "${lines[$file]:-}" ]; then
    if [ -f "$copy/$file" ]; then
      lines[$file]=$(wc -l <"$copy/$file")
    else
      mkdir -p "$copy/$(dirname "$file")"
      echo '// A file planted by the lint test.' >"$copy/$file"
      lines[$file]=1
    fi
  fi
  echo "#include $header" >>"$copy/$file"
  lines[$file]=$((lines[$file] + 1))
  [ "$wrong" = 1 ] && echo "$file:${lines[$file]}" >>"$WORK/wanted"
  planted=$((planted + 1))
done <"$WORK/cases"
git -C "$copy" add -A
expect 1 "the copy of the tree with $planted planted includes" "$CHECK" "$copy"
# (one include may break two walls: a folder's and a header's kept to a few places)
grep -o '^[^:]*:[0-9]*' "$WORK/out" | sort -u >"$WORK/named"
sort -o "$WORK/wanted" "$WORK/wanted"
if ! cmp -s "$WORK/wanted" "$WORK/named"; then
  fail "the planted wrong includes and those named differ (< planted, not named; > named, not planted):"
  diff "$WORK/wanted" "$WORK/named" | grep '^[<>]' | head -20
fi
[ "$(wc -l <"$WORK/wanted")" -gt 500 ] || fail "too few wrong includes planted: $(wc -l <"$WORK/wanted")"
# Each row of the tables stopped at least one of them, and says so with its line (a row that
# allows anything has no wall of its own).
awk '/^\| Folder \| Style \| May include/ || /^\| Headers \| May be included in/ { t = 1; next }
     t && /^\|---/ { next }
     t && /^\| / { if ($0 !~ /\| anything \|/) print NR; next }
     { t = 0 }' "$SRC/docs/HACKING.md" >"$WORK/rows"
[ "$(wc -l <"$WORK/rows")" -gt 30 ] || fail "the tables of docs/HACKING.md were not found"
while read -r row; do
  grep -q "(docs/HACKING.md:$row)" "$WORK/out" ||
    fail "no planted include broke the row at docs/HACKING.md:$row: $(sed -n "${row}p" "$SRC/docs/HACKING.md" | cut -c1-60)"
done <"$WORK/rows"

# A tree of one file that includes one header, checked on its own.
#   wrong: 1 the wall stops it, 0 it passes
n=0
while read -r wrong file header; do
  n=$((n + 1))
  tree="$WORK/tree-$n"
  new_tree "$tree"
  mkdir -p "$tree/$(dirname "$file")"
  printf '// A file of the tree.\n#include <cstdint>\n#include %s\n' "$header" >"$tree/$file"
  git -C "$tree" add -A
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
1 src/platform/user/window.cpp "platform/backends/fltk/desktop.h"
1 src/platform/user/timer.cpp "platform/backends/headless/headless.h"
1 src/platform/user/window.cpp "platform/output/png.h"
1 src/platform/gdi/gdi.cpp "platform/user/user.h"
1 src/platform/kernel.cpp "platform/gdi/gdi.h"
1 src/platform/backends/win32/native_window_win32.cpp "platform/user/user.h"
0 src/platform/backends/win32/backend.cpp "platform/backends/win32/native.h"
1 src/picture/open.cpp "platform/output/png.h"
1 src/shell/radez.cpp "platform/backends/desktop.h"
1 src/fonts/font2.cpp "platform/backends/headless/headless.h"
1 src/fonts/font2.cpp "platform/gdi/gdi.h"
0 src/render/drawlines.cpp "platform/gdi/gdi.h"
0 src/offscreen/offscreen.cpp "platform/output/svg.h"
0 src/zotext/zo_validate.h "offscreen/offscreen.h"
1 src/zotext/zo_validate.h "shell/radez.h"
1 src/cli/main.cpp "platform/held_folder_win32.h"
0 src/cli/output_place_win32.cpp "platform/held_folder_win32.h"
1 src/cli/commands/render.cpp "render/drawlines.h"
0 src/cli/commands/render.cpp "cli/options.h"
1 src/loaders/qt/zo_image_plugin.cpp "picture/picture.h"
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
1 tests/user/window_test.cpp "platform/user/user_internal.h"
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
1 src/loaders/qt/zo_image_plugin.cpp "offscreen/image.h"
0 src/loaders/qt/zo_image_plugin.cpp "rorezivi.h"
0 src/loaders/windows/zo_thumbnail_provider_win32.cpp "offscreen/image.h"
1 src/platform/backends/win32/backend.cpp <windows.h>
1 src/platform/user/window.cpp <commdlg.h>
1 src/cli/job_runner.cpp <tlhelp32.h>
0 src/platform/user/window.cpp "platform/user/commdlg.h"
0 src/platform/backends/win32/native_window_win32.cpp <windows.h>
0 src/platform/backends/win32/native_common.h <windows.h>
0 src/cli/job_runner_win32.cpp <windows.h>
1 src/render/glyphs.cpp <gtest/gtest.h>
CASES

# Every wrong include of a file is named, each with its own line; a commented-out include
# and a file git does not track are no includes of the tree.
tree="$WORK/tree-many"
new_tree "$tree"
mkdir -p "$tree/src/platform" "$tree/src/cli"
printf '#include "shell/settings.h"\n// #include "render/glyphs.h"\n#include <FL/Fl.H>\n' \
  >"$tree/src/platform/codepage.cpp"
printf '#include "render/paint_state.h"\n' >"$tree/src/cli/untracked.cpp"
git -C "$tree" add src/platform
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

# A source in a folder no row holds is named; a table the check cannot read stops it,
# naming the line of the table.
tree="$WORK/tree-rowless"
new_tree "$tree"
mkdir -p "$tree/misc"
echo '#include <cstdio>' >"$tree/misc/odd.cpp"
git -C "$tree" add -A
expect 1 "a source that no row holds" "$CHECK" "$tree"
contains "$WORK/out" "misc/odd.cpp:1: no row" "the source no row holds"
tree="$WORK/tree-unreadable"
new_tree "$tree"
row=$(grep -n '^| `src/platform/gdi` |' "$tree/docs/HACKING.md" | cut -d: -f1)
sed -i "${row}s/| platform base |/| platform base, whatever it likes |/" "$tree/docs/HACKING.md"
expect 2 "a May include cell that names no pattern or group" "$CHECK" "$tree"
contains "$WORK/err" "HACKING.md:$row: cannot read 'whatever it likes'" "the unreadable cell, with its line"

# check-seam, on a small tree of one base (with its header and its test) and its three
# system files, and a folder of one system. Clean, it passes.
seam_tree() {
  mkdir -p "$1/src/part" "$1/src/platform/backends/win32" "$1/tests/part"
  cat >"$1/src/part/thing.h" <<'EOF'
// The thing: shared by every system, with one call of each system.
int shared_helper(int x);
int system_part(int x);
EOF
  cat >"$1/src/part/thing.cpp" <<'EOF'
// The thing's shared part, the same on every system (unlike _WIN32's page size).
#include <cstdio>
#include <string>

#include "part/thing.h"

#if defined(__clang__)  // a compiler switch may stay
#define RZ_QUIET 1
#endif
#ifdef RZ_FEATURE
#endif

int shared_helper(int x) {
  const char* name = "_WIN32";
  return x + static_cast<int>(std::string(name).size());
}
EOF
  cat >"$1/src/part/thing_posix.cpp" <<'EOF'
// The thing's call on Linux.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "part/thing.h"

int system_part(int x) {
  return static_cast<int>(sysconf(_SC_PAGESIZE)) + x;
}
EOF
  cat >"$1/src/part/thing_win32.cpp" <<'EOF'
// The thing's call on Windows.
#include <windows.h>

#include <cstdio>
#include <string>

#include "part/thing.h"

int system_part(int x) {
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return static_cast<int>(info.dwPageSize) + x;
}
EOF
  cat >"$1/src/part/thing_web.cpp" <<'EOF'
// The thing's call in the browser.
#include <emscripten.h>

#include "part/thing.h"

int system_part(int x) {
  return emscripten_get_device_pixel_ratio() > 1 ? x * 2 : x;
}
EOF
  printf '// A helper of Windows alone.\n#include <windows.h>\n#ifdef _WIN32\n#endif\n' \
    >"$1/src/platform/backends/win32/helper.cpp"
  printf '// The thing on every system.\n#include <gtest/gtest.h>\n#include "part/thing.h"\n' \
    >"$1/tests/part/thing_test.cpp"
  git -C "$1" init -q && git -C "$1" add -A
}
seam_tree "$WORK/seam-clean"
expect 0 "a clean base with its system files" "$SEAM" "$WORK/seam-clean"
expect 2 "check-seam on a folder that is in no git tree" "$SEAM" "$WORK/plain"

# One fault of each kind, each planted alone in a copy of the clean tree: the lines are
# added at the end of FILE (two files for a copied run, the same lines in each), and the
# fault is named at FILE:LINE, where LINE is the added lines' first plus OFFSET ('-': no
# fault), saying SAYS.
#   KIND | FILE[,FILE] | OFFSET | SAYS | LINES ('\n' parts them)
copied='int copied_NAME(int a) {\n  int b = a * 2;\n  // a remark between them\n  if (b > 10) {\n    b -= 10;\n  }\n\n  b += a;\n  b *= 3;\n  return b - 1;\n}'
short='int copied_NAME(int a) {\n  int b = a * 2;\n  if (b > 10) {\n    b -= 10;\n  }\n  b += a;\n  return b - 1;\n}'
n=0
while IFS='|' read -r kind files offset says text; do
  n=$((n + 1))
  tree="$WORK/seam-$n"
  cp -r "$WORK/seam-clean" "$tree"
  first=${files%%,*}
  at=$(($(wc -l <"$tree/$first") + 1))
  for file in ${files//,/ }; do
    name=$(basename "$file" .cpp)
    printf '%b\n' "${text//NAME/$name}" >>"$tree/$file"
  done
  if [ "$offset" = - ]; then
    expect 0 "$kind" "$SEAM" "$tree"
  else
    expect 1 "$kind" "$SEAM" "$tree"
    named=$(grep -o '^[^:]*:[0-9]*:' "$WORK/out" | tr '\n' ' ')
    [ "$named" = "$first:$((at + offset)): " ] ||
      fail "$kind: named '$named', expected '$first:$((at + offset)): ' ($(head -c 300 "$WORK/out"))"
    contains "$WORK/out" "$says" "$kind, saying what"
  fi
done <<CASES
a POSIX header in a base|src/part/thing.cpp|0|includes sys/wait.h, a header of POSIX|#include <sys/wait.h>
a Windows header in a base's header|src/part/thing.h|0|includes windows.h, a header of Windows|#include <windows.h>
a header of the browser in a test|tests/part/thing_test.cpp|0|includes emscripten/html5.h|#include <emscripten/html5.h>
an #ifdef _WIN32 in a base|src/part/thing.cpp|0|#ifdef on _WIN32|#ifdef _WIN32\n#endif
an #elif on __linux__ in a test|tests/part/thing_test.cpp|1|#elif on __linux__|#if RZ_FEATURE\n#elif defined(__linux__)\n#endif
six code lines in a base and its system file|src/part/thing.cpp,src/part/thing_posix.cpp|1|6 code lines|$copied
six code lines in two system files of one base|src/part/thing_posix.cpp,src/part/thing_win32.cpp|1|stand also in src/part/thing_win32.cpp|$copied
a system file that defines what its base defines|src/part/thing_web.cpp|0|defines shared_helper, which its base src/part/thing.cpp:13|int shared_helper(int x) {\n  return x;\n}
five code lines in a base and its system file|src/part/thing.cpp,src/part/thing_win32.cpp|-|-|$short
an #ifdef _WIN32 in a system file|src/part/thing_win32.cpp|-|-|#ifdef _WIN32\n#endif
CASES

finish
