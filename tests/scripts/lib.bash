# Shared by the script tests: source it first in a script run as
#   bash SCRIPT BUILD_DIR SOURCE_DIR
# It sets BUILD, SRC, the programs CLI and VIEWER and a scratch folder WORK, and gives
# ok/fail/die, finish, the checks of a command's outcome (expect, contains), and for the
# window tests a private X server, the viewer in it, bounded waits on the record the viewer
# writes (RZ_RECORD), screenshots and pixel comparisons. Every wait is bounded; on exit the
# viewer and the X server are killed, and WORK is removed unless something failed.

set -u
BUILD=$(cd "$1" && pwd)
SRC=$(cd "$2" && pwd)
VIEWER="$BUILD/rorezivi"
CLI="$BUILD/rorezivi-cli"
CONVERT=/usr/bin/convert
COMPARE=/usr/bin/compare
WORK=$(mktemp -d "${TMPDIR:-/tmp}/rz-test.XXXXXX")
RECORD="$WORK/record.txt"
XVFB_PID=""
WM_PID=""
VIEWER_PID=""
WID=""
CLIENT_TOP=0
FAILURES=0

# The programs speak the user's language: the tests expect the program's own texts (the
# viewer's Russian, the tool's English), whatever the locale they run in; a test of another
# language sets the variables itself.
unset LANGUAGE LC_ALL LC_MESSAGES
export LANG=C.UTF-8

export LSAN_OPTIONS="suppressions=$SRC/tests/lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

cleanup() {
  [ -n "$VIEWER_PID" ] && kill "$VIEWER_PID" 2>/dev/null
  [ -n "$WM_PID" ] && kill "$WM_PID" 2>/dev/null
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
  wait 2>/dev/null
  if [ "$FAILURES" -eq 0 ] && [ -z "${RZ_KEEP:-}" ]; then rm -rf "$WORK"; else echo "kept: $WORK"; fi
}
trap cleanup EXIT

require_tools() {
  for tool in "$@"; do
    if ! command -v "$tool" >/dev/null 2>&1 && [ ! -x "$tool" ]; then
      # scripts/install-deps installs every tool these tests use, so a missing one is a
      # broken setup, not a reason to pass quietly.
      echo "FAIL: $tool is not installed (scripts/install-deps installs it)"
      exit 1
    fi
  done
}

# only_unsanitized WHAT : ends the test as skipped, saying so, in a build with the address or
# integer sanitizers, for a test whose WHAT is built apart and does not depend on the host's
# variant: it is tested once, by the release build.
only_unsanitized() {
  if grep -q '^RZ_SANITIZE:BOOL=ON\|^RZ_INTSAN:BOOL=ON' "$BUILD/CMakeCache.txt" 2>/dev/null; then
    echo "SKIP: $1 is built apart, the same for every build of the host; the release build tests it"
    exit 0
  fi
}

die() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
  [ -f "$WORK/viewer.err" ] && sed 's/^/  viewer: /' "$WORK/viewer.err" | tail -20
  exit 1
}

fail() {
  echo "FAIL: $*"
  FAILURES=$((FAILURES + 1))
}

ok() { echo "ok: $*"; }

# expect STATUS DESCRIPTION COMMAND... : runs the command with its output in $WORK/out and
# $WORK/err, and fails unless it ends with that status.
expect() {
  local want=$1 what=$2
  shift 2
  timeout 60 "$@" >"$WORK/out" 2>"$WORK/err" </dev/null
  local got=$?
  [ "$got" = "$want" ] || fail "$what: exit $got, expected $want (stderr: $(head -c 300 "$WORK/err"))"
}

contains() {  # contains FILE TEXT DESCRIPTION
  grep -qF -- "$2" "$1" || fail "$3: '$2' not in $(basename "$1"): $(head -c 300 "$1")"
}

# An X server of our own, on a display number that the server itself finds free (so that
# tests running at the same time never share one); the screen is 1280x1024 unless given
# (start_x 640x480).
start_x() {
  local screen=${1:-1280x1024}
  [ -x "$VIEWER" ] || { echo "SKIP: no desktop viewer built"; exit 0; }
  require_tools Xvfb xdotool xwd xwininfo "$CONVERT" "$COMPARE"
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  local i n
  for i in $(seq 100); do
    n=$(tr -dc '0-9' <"$WORK/display")
    if [ -n "$n" ] && DISPLAY=":$n" xdotool getdisplaygeometry >/dev/null 2>&1; then
      export DISPLAY=":$n"
      return 0
    fi
    kill -0 "$XVFB_PID" 2>/dev/null || break
    sleep 0.1
  done
  die "could not start an X server: $(tail -3 "$WORK/xvfb.log")"
}

# A window manager (openbox) on our X server, so that windows get their frames and captions
# as on a desktop; waits until it has taken over the screen. Its settings and cache stay in
# the test's own folder.
start_wm() {
  require_tools openbox xprop
  mkdir -p "$WORK/xdg-config" "$WORK/xdg-cache"
  local try i
  # On a loaded machine the first connection of a new client can fail; a window manager
  # that gave up at once is started again, twice at most.
  for try in 1 2 3; do
    XDG_CONFIG_HOME="$WORK/xdg-config" XDG_CACHE_HOME="$WORK/xdg-cache" \
      openbox --sm-disable >"$WORK/wm.log" 2>&1 &
    WM_PID=$!
    for i in $(seq 100); do
      xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && return 0
      kill -0 "$WM_PID" 2>/dev/null || break
      sleep 0.1
    done
    kill -0 "$WM_PID" 2>/dev/null && break
    sleep 0.5
  done
  die "the window manager did not start: $(tail -3 "$WORK/wm.log")"
}

# The frame a window manager put around a window: sets FRAME_LEFT, FRAME_RIGHT, FRAME_TOP
# and FRAME_BOTTOM (all 0 without one).
frame_extents() {  # frame_extents WINDOW
  local e
  e=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.* = //p' | tr -d ' ')
  IFS=, read -r FRAME_LEFT FRAME_RIGHT FRAME_TOP FRAME_BOTTOM <<<"${e:-0,0,0,0}"
}

# Lines of the record matching an extended regular expression.
count() { grep -c -E -- "$1" "$RECORD" 2>/dev/null || true; }

# Waits until at least N lines of the record match (default 1); at most SECONDS (15: a loaded
# CI machine running the sanitizer build is slow, and a wait that succeeds costs nothing).
wait_for() {
  local pattern=$1 n=${2:-1} limit=${3:-15} i
  for i in $(seq $((limit * 20))); do
    [ "$(count "$pattern")" -ge "$n" ] && return 0
    if [ -n "$VIEWER_PID" ] && ! kill -0 "$VIEWER_PID" 2>/dev/null; then
      die "the viewer ended while waiting for '$pattern'"
    fi
    sleep 0.05
  done
  die "waited ${limit}s for '$pattern' (seen $(count "$pattern") of $n)"
}

# Starts the viewer with the arguments given and waits for its window.
start_viewer() {
  launch_viewer "$@"
  attach_window
}

launch_viewer() {
  : >"$RECORD"
  RZ_RECORD="$RECORD" "$VIEWER" "$@" >"$WORK/viewer.out" 2>"$WORK/viewer.err" &
  VIEWER_PID=$!
}

# Waits for the main window, focuses it and puts the pointer into its client area.
attach_window() {
  wait_for '^show ' 1 10
  local i
  for i in $(seq 100); do
    WID=$(xdotool search --onlyvisible --classname '^RoRezivi$' 2>/dev/null | head -1)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || die "no viewer window appeared"
  CLIENT_TOP=$(sed -n 's/^show .* client_top \([0-9]*\)$/\1/p' "$RECORD" | head -1)
  xdotool windowfocus "$WID" 2>/dev/null
  window_geometry "$WID"
  xdotool mousemove $((X + 20)) $((Y + CLIENT_TOP + 20))
}

# Where a window's own area (without a frame) is on the screen: sets X, Y, WIDTH, HEIGHT.
# (xwininfo rather than xdotool, which counts a window manager's frame twice.)
window_geometry() {  # window_geometry WINDOW
  local info
  info=$(xwininfo -id "$1")
  X=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  Y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  WIDTH=$(sed -n 's/.*Width: *//p' <<<"$info")
  HEIGHT=$(sed -n 's/.*Height: *//p' <<<"$info")
}

press() {
  xdotool key --clearmodifiers "$@"
}

# Presses the keys and waits for the paint that follows.
press_and_paint() {
  local n
  n=$(count '^present ')
  press "$@"
  wait_for '^present ' $((n + 1))
}

# A window of ours by its exact title (UTF-8, as xwininfo shows it), mapped; waits at most 5 s.
window_named() {
  local title=$1 i id
  for i in $(seq 50); do
    id=$(xwininfo -root -tree 2>/dev/null | grep -F -- " \"$title\": (" | awk '{print $1}' | head -1)
    if [ -n "$id" ] && xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable'; then
      echo "$id"
      return 0
    fi
    sleep 0.1
  done
  return 1
}

shot() {  # shot WINDOW OUT.png
  xwd -id "$1" -silent | "$CONVERT" xwd:- "$2"
}

# Captures the client area (W x H below the menu bar) into OUT.png.
client_shot() {  # client_shot W H OUT.png
  xwd -id "$WID" -silent | "$CONVERT" xwd:- -crop "$1x$2+0+$CLIENT_TOP" +repage "$3"
}

differing() { "$COMPARE" -metric AE "$1" "$2" null: 2>&1; }

# The client area against rorezivi-cli render with the options given, pixel for pixel;
# a repaint that is still on its way to the screen gets a few tries.
check_client() {  # check_client WHAT W H FILE [render options]
  local what=$1 w=$2 h=$3 file=$4
  shift 4
  "$CLI" render "$file" -o "$WORK/expect.png" --size "${w}x$h" "$@" || die "render failed"
  local i d=""
  for i in $(seq 20); do
    client_shot "$w" "$h" "$WORK/actual.png"
    d=$(differing "$WORK/actual.png" "$WORK/expect.png")
    [ "$d" = "0" ] && { ok "$what: client area equals the rendering"; return 0; }
    sleep 0.1
  done
  cp "$WORK/actual.png" "$WORK/actual-$what.png"
  cp "$WORK/expect.png" "$WORK/expect-$what.png"
  fail "$what: $d pixels differ from 'render $* --size ${w}x$h'"
}

# The last record line that begins with PREFIX.
last_line() { grep -E -- "^$1" "$RECORD" | tail -1; }

expect_line() {  # expect_line WHAT REGEX
  if grep -q -E -- "$2" "$RECORD"; then ok "$1"; else fail "$1: no record line matches '$2'"; fi
}

# Waits (at most 20 s) for the viewer to end; sets EXIT_STATUS to its exit status, or to
# "running" when it did not end.
viewer_exit() {
  local i
  EXIT_STATUS=running
  for i in $(seq 400); do
    if ! kill -0 "$VIEWER_PID" 2>/dev/null; then
      wait "$VIEWER_PID"
      EXIT_STATUS=$?
      VIEWER_PID=""
      return 0
    fi
    sleep 0.05
  done
}

finish() {
  if [ "$FAILURES" -gt 0 ]; then
    echo "$FAILURES failure(s)"
    exit 1
  fi
  echo "all passed"
}

# How many pixels of a colour a window shows: takes screenshots into FILE until at least
# ENOUGH pixels have the colour or 3 s have passed, and prints the last count.
colour_pixels() {  # colour_pixels WINDOW FILE COLOUR ENOUGH
  local n=0 i
  for i in $(seq 30); do
    shot "$1" "$2"
    n=$("$CONVERT" "$2" -fill black +opaque "$3" -fill white -opaque "$3" \
        -format '%[fx:round(mean*w*h)]' info:)
    [ "$n" -ge "$4" ] && break
    sleep 0.1
  done
  echo "$n"
}

# A VGA picture of COMMANDS commands that alternate between two far corners, so each draws a
# line across the whole picture: valid, as slow to paint per command as any, and as large as
# asked (the limit tests' pictures).
make_lines_picture() {  # make_lines_picture OUT COMMANDS
  /usr/bin/python3 - "$1" "$2" <<'PY'
import struct, sys
out, n = sys.argv[1], int(sys.argv[2])
pair = struct.pack("<hh", 32000, 24001) + struct.pack("<hh", 1, 1)
with open(out, "wb") as f:
    f.write(struct.pack("<hB", 479, 0))
    f.write(pair * (n // 2) + pair[:4] * (n % 2))
PY
}
