#!/usr/bin/env bash
# Ristretto, Xfce's image viewer, takes a file's type from libmagic alone and then loads it
# through gdk-pixbuf: with our magic named by MAGIC, or in the user's ~/.magic.mgc, it shows
# a ZO picture (without our shared-mime-info type too) at 100 % with the pixels of the tool's proportional render; without our magic
# it calls the file's type unsupported, our file type and loader notwithstanding, and so it
# does with our magic but without our loader.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/desktop_clients.bash"
source "$(dirname "$0")/viewers.bash"
skip_if_sanitized
[ -f "$PIXBUF_LOADER" ] || { echo "SKIP: no gdk-pixbuf loader built (libgdk-pixbuf-2.0-dev missing)"; exit 0; }
skip_without "ristretto" ristretto
skip_without "dbus-daemon (for dbus-run-session)" dbus-run-session
MAGIC_FILE="$BUILD/magic/rorezivi.mgc"
[ -f "$MAGIC_FILE" ] || die "no compiled magic in the build"
make_zo_data
make_pixbuf_cache
private_home
export XDG_DATA_HOME="$ZO_DATA"
unset MAGIC GDK_PIXBUF_MODULE_FILE
# The system's loaders alone.
# shellcheck disable=SC2046
"$PIXBUF_QUERY" $(ls "$(pkg-config --variable=gdk_pixbuf_moduledir gdk-pixbuf-2.0)"/*.so) \
  >"$WORK/system.cache" 2>/dev/null || die "gdk-pixbuf-query-loaders"
start_x 1024x768
# A data folder without our type: GIO calls a picture application/octet-stream there, unless
# the system has our type installed.
mkdir -p "$WORK/no-data"
gio_type=$(XDG_DATA_HOME="$WORK/no-data" gio info -a standard::content-type "$SRC/examples/cga_frames.zo" 2>/dev/null | sed -n 's/.*content-type: //p')

# Each picture alone in its folder: Ristretto opens the folder of the file it is given.
while read -r how sample outcome; do
  if [ "$how" = no-mime-type ] && [ "$gio_type" = image/x-zo ]; then
    echo "note: the system knows image/x-zo itself; Ristretto without our data folder not run"
    continue
  fi
  mkdir -p "$WORK/$how"
  cp "$SRC/examples/$sample.zo" "$WORK/$how/"
  rm -f "$HOME/.magic.mgc"
  ristretto_settings
  vars=(GDK_PIXBUF_MODULE_FILE="$WORK/loaders.cache")
  case "$how" in
    magic-variable) vars+=(MAGIC="$MAGIC_FILE:/etc/magic:/usr/share/misc/magic") ;;
    home-magic) cp "$MAGIC_FILE" "$HOME/.magic.mgc" ;;
    no-mime-type) vars+=(MAGIC="$MAGIC_FILE:/etc/magic:/usr/share/misc/magic" XDG_DATA_HOME="$WORK/no-data") ;;
    no-loader) vars=(GDK_PIXBUF_MODULE_FILE="$WORK/system.cache" MAGIC="$MAGIC_FILE:/etc/magic:/usr/share/misc/magic") ;;
  esac
  # Its own session bus, on which xfconfd starts to serve the settings.
  env "${vars[@]}" dbus-run-session -- bash -c 'echo $$ >"$1"; exec ristretto "$2"' _ \
    "$WORK/$how/pid" "$WORK/$how/$sample.zo" >"$WORK/$how/log" 2>&1 &
  if ! wid=$(window_of '^ristretto$'); then
    fail "$how: Ristretto showed no window: $(head -c 300 "$WORK/$how/log")"
  elif [ "$outcome" = shows ]; then
    render_expected "$SRC/examples/$sample.zo" 640x480 "$WORK/expect.png"
    shows_render "Ristretto $how" "$wid" "$WORK/expect.png" && ok "$how: Ristretto shows $sample as the render"
  else
    for i in $(seq 100); do grep -q "Unsupported mime type" "$WORK/$how/log" && break; sleep 0.1; done
    if grep -q "Unsupported mime type" "$WORK/$how/log"; then
      ok "$how: Ristretto calls $sample's type unsupported"
    else
      fail "$how: no 'Unsupported mime type' from Ristretto: $(head -c 300 "$WORK/$how/log")"
    fi
  fi
  kill "$(cat "$WORK/$how/pid")" 2>/dev/null
  for i in $(seq 50); do xdotool search --onlyvisible --classname '^ristretto$' >/dev/null 2>&1 || break; sleep 0.1; done
done <<'CASES'
magic-variable vga_showcase shows
home-magic ega_roses shows
no-mime-type cga_frames shows
none cga_star refuses
no-loader vga_showcase refuses
CASES
finish
