# Shared by the tests that open ZO pictures in image viewers under Xvfb (source it after
# lib.bash and desktop_clients.bash): the viewers' settings in a private home, the imlib2
# loader folder, and finding the picture a viewer shows in its window.

# A private home with its configuration and cache folders, for viewers that keep settings.
VIEWER_HOME="$WORK/home"
private_home() {
  mkdir -p "$VIEWER_HOME/.config" "$VIEWER_HOME/.cache"
  export HOME="$VIEWER_HOME" XDG_CONFIG_HOME="$VIEWER_HOME/.config" XDG_CACHE_HOME="$VIEWER_HOME/.cache"
  # No accessibility bus: GTK programs would start one for every window.
  export NO_AT_BRIDGE=1
}

# The colour the viewers are set to paint around a picture: none of the ZO palette's, so
# the picture is found in a screenshot by it.
BORDER='#123456'

# picture_shown WINDOW OUT.png: the picture in the window, cut out of a screenshot: the
# box of BORDER pixels (the viewer's image area around the picture), and inside it the box
# of the pixels that are not BORDER. Fails when the window shows no BORDER at all.
picture_shown() {
  local area
  shot "$1" "$WORK/window.png"
  area=$("$CONVERT" "$WORK/window.png" -fill black +opaque "$BORDER" -fill white -opaque "$BORDER" \
    -format '%@' info: 2>/dev/null)
  case "$area" in 0x0* | "") return 1 ;; esac
  "$CONVERT" "$WORK/window.png" -crop "$area" +repage -bordercolor "$BORDER" -border 1 -trim +repage "$2"
}

# shows_render WHAT WINDOW EXPECT.png [SECONDS]: waits (10 s unless given) until the window
# shows a picture equal to EXPECT.png pixel for pixel; fails saying how far it was.
shows_render() {
  local what=$1 window=$2 expect=$3 limit=${4:-10} end d=- size=-
  end=$((SECONDS + limit))
  while [ "$SECONDS" -le "$end" ]; do
    if picture_shown "$window" "$WORK/shown.png"; then
      size=$("$CONVERT" "$WORK/shown.png" -format '%wx%h' info:)
      d=$(pixels_differ "$WORK/shown.png" "$expect")
      [ "$d" = 0 ] && return 0
    fi
    sleep 0.2
  done
  cp "$WORK/window.png" "$WORK/window-${what// /-}.png" 2>/dev/null
  fail "$what: the window shows $size with $d pixels other than $(basename "$expect")'s"
  return 1
}

# window_of NAME: the first visible window of that instance name (the first of WM_CLASS),
# waiting at most 15 s.
window_of() {
  local i id
  for i in $(seq 150); do
    id=$(xdotool search --onlyvisible --classname "$1" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# A folder of imlib2 loaders: the system's and ours from the build, for IMLIB2_LOADER_PATH
# (which replaces imlib2's own folder).
IMLIB2_LOADERS="$WORK/imlib2-loaders"
make_imlib2_loaders() {
  local system
  system=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH 2>/dev/null || echo x86_64-linux-gnu)/imlib2/loaders
  mkdir -p "$IMLIB2_LOADERS"
  ln -sf "$system"/*.so "$IMLIB2_LOADERS/"
  ln -sf "$BUILD/loaders/imlib2/zo.so" "$IMLIB2_LOADERS/zo.so"
}

# Geeqie's settings: pictures at their own size, painted around in BORDER, no colour
# management (which would change the pixels by the screen's profile).
geeqie_settings() {
  mkdir -p "$XDG_CONFIG_HOME/geeqie"
  cat >"$XDG_CONFIG_HOME/geeqie/geeqierc.xml" <<EOF
<gq>
    <global
            image.zoom_mode = "0"
            image.zoom_to_fit_allow_expand = "false"
            image.use_custom_border_color = "true"
            image.border_color = "$BORDER"
    >
        <color_profiles enabled = "false" >
        </color_profiles>
    </global>
</gq>
EOF
}

# x_resources TEXT: the X resources of our server (what xrdb would load), kept while the
# test runs: an X server resets its root window when its last client leaves, so a client
# that only watches the root window stays connected until the server ends.
x_resources() {
  xprop -root -spy >/dev/null 2>&1 &
  RESOURCE_HOLDER=$!
  sleep 0.2
  xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "$1" || die "could not set the X resources"
}

# Ristretto's settings (Xfce's settings store, read by xfconfd on the test's own bus): a
# window large enough for a picture at 100 %, no thumbnail bar (whose thumbnails come from
# another service), the image area painted in BORDER.
ristretto_settings() {
  local dir="$XDG_CONFIG_HOME/xfce4/xfconf/xfce-perchannel-xml" c channels=""
  mkdir -p "$dir"
  for c in "${BORDER:1:2}" "${BORDER:3:2}" "${BORDER:5:2}"; do
    channels+="      <value type=\"double\" value=\"$(awk -v c=$((16#$c)) 'BEGIN { printf "%.10f", c / 255 }')\"/>
"
  done
  cat >"$dir/ristretto.xml" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<channel name="ristretto" version="1.0">
  <property name="window" type="empty">
    <property name="width" type="uint" value="900"/>
    <property name="height" type="uint" value="700"/>
    <property name="thumbnails" type="empty">
      <property name="show" type="bool" value="false"/>
    </property>
    <property name="bgcolor-override" type="bool" value="true"/>
    <property name="bgcolor" type="array">
$channels      <value type="double" value="1"/>
    </property>
  </property>
</channel>
EOF
}
