#!/usr/bin/env bash
# Geeqie, a GTK image viewer, opens ZO pictures through our gdk-pixbuf loader: in its window
# under Xvfb, at its own size, each sample has the pixels of the tool's proportional render,
# and each next picture sent to the running Geeqie is shown as well. A damaged and a hostile
# file get Geeqie's own mark of an image it could not load, in time, and a picture sent next
# is shown again.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
source "$(dirname "$0")/viewers.bash"
skip_if_sanitized
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built (libgdk-pixbuf-2.0-dev missing)"; exit 0; }
skip_without "geeqie" geeqie
make_zo_data
make_pixbuf_cache
private_home
export XDG_DATA_HOME="$ZO_DATA" GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache"
geeqie_settings
start_x 1024x768

samples=(vga_showcase ega_roses cga_star cga_frames)
mkdir -p "$WORK/pictures"
for s in "${samples[@]}"; do cp "$SRC/examples/$s.zo" "$WORK/pictures/"; done

# The first picture on the command line, the others sent to the running Geeqie as a user's
# "open with" would.
geeqie -n -t --geometry=760x580+0+0 "$WORK/pictures/${samples[0]}.zo" >"$WORK/geeqie.log" 2>&1 &
GEEQIE_PID=$!
wid=$(window_of '^geeqie$') || die "Geeqie showed no window: $(head -c 300 "$WORK/geeqie.log")"
for s in "${samples[@]}"; do
  [ "$s" = "${samples[0]}" ] || timeout 20 geeqie -r "--File:$WORK/pictures/$s.zo" >>"$WORK/geeqie.log" 2>&1 \
    || fail "$s: Geeqie's remote refused the file"
  render_expected "$WORK/pictures/$s.zo" 640x480 "$WORK/expect-$s.png"
  shows_render "Geeqie $s" "$wid" "$WORK/expect-$s.png" && ok "Geeqie shows $s as the render"
done

make_refused_pictures "$WORK/pictures"
for f in zero-word many; do
  timeout 20 geeqie -r "--File:$WORK/pictures/$f.zo" >>"$WORK/geeqie.log" 2>&1 || fail "$f: Geeqie's remote refused the file"
  # Its mark of a failed load is a small icon, nothing like a picture's 640 x 480.
  size=-
  for i in $(seq 50); do
    picture_shown "$wid" "$WORK/shown.png" && size=$("$CONVERT" "$WORK/shown.png" -format '%wx%h' info:)
    [ "$size" != - ] && [ "$size" != 640x480 ] && break
    sleep 0.2
  done
  if [ "$size" != - ] && [ "$size" != 640x480 ]; then ok "Geeqie marks $f.zo as not loaded ($size)"
  else fail "$f: Geeqie shows $size, not its mark of a failed load"; fi
  # A picture again, so that the next file's mark is its own.
  timeout 20 geeqie -r "--File:$WORK/pictures/${samples[0]}.zo" >>"$WORK/geeqie.log" 2>&1
  shows_render "Geeqie ${samples[0]} after $f" "$wid" "$WORK/expect-${samples[0]}.png" &&
    ok "Geeqie shows ${samples[0]} after $f.zo"
done

timeout 20 geeqie -r --quit >/dev/null 2>&1
for i in $(seq 50); do kill -0 "$GEEQIE_PID" 2>/dev/null || break; sleep 0.1; done
kill "$GEEQIE_PID" 2>/dev/null
grep -i "critical\|zo loader\|ZO picture" "$WORK/geeqie.log" && fail "Geeqie's log holds errors"
finish
