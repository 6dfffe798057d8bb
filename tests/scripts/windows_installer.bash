# The installer (rorezivi-VERSION-x64.msi, made by scripts/package --windows) under wine,
# sourced by windows_port.sh after the viewer's test, on its X server. An older version's
# installer (RZ_PACKAGE_VERSION) goes in first, then the current one over it: msiexec
# replaces the older product (one entry in the uninstall list, the current version's), and
# leaves both programs, Explorer's thumbnail provider, the README, the licence and the
# samples under Program Files, the Start menu's entry and the .zo file type with its
# thumbnails; a picture in the user's own folder of Cyrillic name opened as a person opens it
# (start, which goes through the file type) shows in the viewer, whose keys then browse
# that folder. The older one over the current is refused.
# ADDTOPATH=1 puts the folder on the system's PATH, so that cmd finds rorezivi-cli from
# anywhere; an upgrade keeps that choice. msiexec /x leaves no file, key, shortcut or PATH
# entry behind.

t=$SECONDS
failed_before=$FAILURES
# Wine's menu builder would copy the shortcut and the file type into this machine's own
# desktop; it is turned off in the prefix (the services that the install goes through were
# started earlier, with another environment).
wine reg add 'HKCU\Software\Wine\DllOverrides' /v winemenubuilder.exe /t REG_SZ /d '' /f \
  >/dev/null 2>&1 || fail "installer: cannot turn wine's menu builder off"
installed="$WINEPREFIX/drive_c/Program Files/RoRezivi"
reg_value() {  # reg_value KEY [NAME]: the value (the key's own without NAME), or nothing
  local how=(/ve)
  [ $# -ge 2 ] && how=(/v "$2")
  wine reg query "$1" "${how[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^    [^ ].*    REG_SZ    //p'
}
shortcuts() { find "$WINEPREFIX/drive_c" -name 'RoRezivi.lnk' | wc -l; }
# The system's PATH as written, and one entry a line. Wine leaves the separator of an entry
# it removes (";;"), which Windows does not, and its cmd then searches no further than the
# empty entry: empty entries are left out, and the PATH is written back without them
# (clean_path), as Windows would leave it, once its entries are checked.
environment='HKLM\System\CurrentControlSet\Control\Session Manager\Environment'
path_value() { wine reg query "$environment" /v PATH 2>/dev/null | tr -d '\r' | sed -n 's/^    PATH    REG_[A-Z_]*SZ    //p'; }
path_entries() { path_value | tr ';' '\n' | sed '/^$/d'; }
clean_path() {
  [ "$(path_value)" = "$(path_entries | paste -sd ';')" ] && return 0
  wine reg add "$environment" /v PATH /t REG_EXPAND_SZ /d "$(path_entries | paste -sd ';')" /f >/dev/null 2>&1 ||
    fail "installer: cannot write the PATH back"
}
# The uninstall list's entries named RoRezivi: "PRODUCTCODE VERSION", one a line.
products() {
  wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null | tr -d '\r' |
    awk '/^HKEY_/ { key = $0; sub(/.*\\/, "", key); name = ""; version = "" }
         /^    DisplayName    REG_SZ    / { name = substr($0, index($0, "REG_SZ") + 10) }
         /^    DisplayVersion    REG_SZ    / { version = substr($0, index($0, "REG_SZ") + 10) }
         /^$/ && key != "" { if (name == "RoRezivi") print key, version; key = "" }
         END { if (key != "" && name == "RoRezivi") print key, version }'
}
msi_run() {  # msi_run WHAT ARGS...: msiexec ARGS /qn, its status in MSI_STATUS
  local what=$1
  shift
  timeout 120 wine msiexec "$@" /qn >>"$WORK/msi.log" 2>&1
  MSI_STATUS=$?
  [ "$MSI_STATUS" = 0 ] || [ "$what" = may-fail ] || fail "installer: msiexec $1 ($what) ended with status $MSI_STATUS"
}
# tool_from_cmd: what cmd, in a folder of its own, gets from "rorezivi-cli --version", found
# on the PATH alone (nothing in that folder).
mkdir -p "$WORK/elsewhere"
tool_from_cmd() {
  (cd "$WORK/elsewhere" && timeout 60 wine cmd /c rorezivi-cli --version 2>/dev/null </dev/null | tr -d '\r' | head -1)
}
tool_version=$("$CLI" --version | head -1)
program='C:\Program Files\RoRezivi\rorezivi.exe'
classes='HKLM\Software\Classes'
provider='{611B3193-D392-4063-B901-280B85C6F3F5}'
# check_installed WHAT VERSION: the zip's files under Program Files, the one entry of the
# uninstall list at VERSION, the file type, the thumbnail handler and the Start menu's entry.
check_installed() {
  local what=$1 version=$2 got key want value listed
  got=$(cd "$installed" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
  [ "$got" = "$(cat "$WORK/zip.files")" ] || fail "installer, $what: installed '$got', not the zip's '$(cat "$WORK/zip.files")'"
  diff -r -q "$WORK/zip/$name" "$installed" >/dev/null || fail "installer, $what: the installed files are not the zip's"
  listed=$(products)
  [[ $(wc -l <<<"$listed") = 1 && $listed == *" $version" ]] ||
    fail "installer, $what: the uninstall list holds '$listed', not one RoRezivi $version"
  for check in ".zo|RoRezivi.ZoPicture" \
               "RoRezivi.ZoPicture\\DefaultIcon|\"$program\",1" \
               "RoRezivi.ZoPicture\\shell\\open\\command|\"$program\" --open \"%1\""; do
    key=${check%%|*} want=${check#*|}
    value=$(reg_value "$classes\\$key")
    [ "$value" = "$want" ] || fail "installer, $what: $classes\\$key is '$value', not '$want'"
  done
  [ "$(reg_value "$classes\\.zo" 'Content Type')" = image/x-zo ] || fail "installer, $what: .zo has no content type image/x-zo"
  # Explorer's thumbnails: the type's handler names the provider, whose server is the DLL.
  [ "$(reg_value "$classes\\.zo\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}")" = "$provider" ] ||
    fail "installer, $what: .zo has no thumbnail handler $provider"
  [ "$(reg_value "$classes\\CLSID\\$provider\\InprocServer32")" = 'C:\Program Files\RoRezivi\rorezivi-thumbnails.dll' ] ||
    fail "installer, $what: the thumbnail provider's server is '$(reg_value "$classes\\CLSID\\$provider\\InprocServer32")'"
  [ "$(shortcuts)" = 1 ] || fail "installer, $what: $(shortcuts) shortcuts RoRezivi.lnk in the Start menu, not 1"
}
# check_removed WHAT: no file, key, shortcut, uninstall entry or PATH entry of ours.
check_removed() {
  local what=$1 key
  [ ! -e "$installed" ] || fail "installer, $what: $installed is still there: $(ls -R "$installed" | head -c 200)"
  for key in "$classes\\.zo" "$classes\\RoRezivi.ZoPicture" "$classes\\CLSID\\$provider" "$classes\\Applications\\rorezivi.exe" 'HKLM\Software\RoRezivi'; do
    wine reg query "$key" >/dev/null 2>&1 && fail "installer, $what: $key is still there"
  done
  [ "$(shortcuts)" = 0 ] || fail "installer, $what: the Start menu's entry is still there"
  [ -z "$(products)" ] || fail "installer, $what: the uninstall list still holds $(products)"
  [ "$(path_entries)" = "$path_before" ] || fail "installer, $what: the PATH is '$(path_entries | tr '\n' ';')', not '$(tr '\n' ';' <<<"$path_before")'"
  clean_path
}
# check_on_path WHAT yes|no: the install folder on the PATH once after the entries there
# before, and cmd finding the tool; or the PATH as before and cmd finding no tool.
check_on_path() {
  local what=$1 want=$path_before got
  [ "$2" = yes ] && want+=$'\n''C:\Program Files\RoRezivi\'
  [ "$(path_entries)" = "$want" ] || fail "installer, $what: the PATH is '$(path_entries | tr '\n' ';')'"
  clean_path  # an upgrade removes the older entry first
  got=$(tool_from_cmd)
  if [ "$2" = yes ]; then
    [ "$got" = "$tool_version" ] || fail "installer, $what: cmd's rorezivi-cli --version gave '$got', not '$tool_version'"
  else
    [ -z "$got" ] || fail "installer, $what: cmd found a rorezivi-cli not on the PATH: '$got'"
  fi
}

# The prefix is kept between runs: what a failed run left installed is taken out first.
for left in $(products | cut -d' ' -f1); do
  echo "note: installer: removing $left, left installed by an earlier run"
  timeout 120 wine msiexec /x "$left" /qn >>"$WORK/msi.log" 2>&1
done
[ ! -e "$installed" ] || die "installer: $installed is there before the install"
clean_path
path_before=$(path_entries)
[ -n "$path_before" ] || die "installer: no system PATH in the registry"
[ -z "$(products)" ] || die "installer: RoRezivi is in the uninstall list before the install"
(cd "$WORK/zip/$name" && find . -type f | sort | tr '\n' ' ') >"$WORK/zip.files"

# An older version of the installer, the same files under another product code.
IFS=. read -r major minor patch <<<"$VERSION"
if [ "$patch" -gt 0 ]; then OLD=$major.$minor.$((patch - 1))
elif [ "$minor" -gt 0 ]; then OLD=$major.$((minor - 1)).0
else OLD=$((major - 1)).0.0; fi
OLD_MSI=$(RZ_PACKAGE_VERSION=$OLD RZ_JOBS=${RZ_JOBS:-2} "$SRC/scripts/package" --windows 2>>"$WORK/package.log" | sed -n 2p)
[ -s "$OLD_MSI" ] || die "installer: scripts/package --windows made no installer of version $OLD: $(tail -3 "$WORK/package.log")"
# A version the installer cannot hold is refused before anything is built.
RZ_PACKAGE_VERSION=256.0.0 "$SRC/scripts/package" --windows >/dev/null 2>"$WORK/bad-version.err" &&
  fail "installer: scripts/package --windows took the version 256.0.0"
grep -q "not MAJOR.MINOR.PATCH" "$WORK/bad-version.err" || fail "installer: a bad version: $(head -c 200 "$WORK/bad-version.err")"

msi_run "$OLD" /i "$(winepath -w "$OLD_MSI")"
check_installed "version $OLD" "$OLD"
old_product=$(products | cut -d' ' -f1)
check_on_path "version $OLD without ADDTOPATH" no
# A file changed since the older install (a newer version's differs) is the new one after
# the upgrade, which removes the older product before it installs.
printf 'changed\r\n' >>"$installed/README.txt"
[ "$FAILURES" = "$failed_before" ] && ok "installer: version $OLD installs, not on the PATH"

failed_before=$FAILURES
msi_run "$VERSION over $OLD" /i "$(winepath -w "$MSI")" ADDTOPATH=1
check_installed "$VERSION over $OLD" "$VERSION"
[ "$(products | cut -d' ' -f1)" != "$old_product" ] || fail "installer: the upgrade kept the product code $old_product"
check_on_path "$VERSION with ADDTOPATH=1" yes
[ "$FAILURES" = "$failed_before" ] &&
  ok "installer: $VERSION over $OLD: one product, the zip's files, the file type, the Start menu's entry, rorezivi-cli on the PATH"

# A double-click's way, in the user's own folder: start opens a picture of the user's
# "Мои рисунки" through its file type, the viewer shows it, and Page Down, End and Home show
# the next, the last and the first picture of that folder in its order (Cyrillic names in
# the alphabet's), passing over the file between them that is no picture.
profile=$(timeout 60 wine cmd /c echo %USERPROFILE% </dev/null 2>/dev/null | tr -d '\r')
[[ $profile == [A-Za-z]:\\users\\?* ]] || die "installer: wine gave the user's folder as '$profile'"
pictures_name="$profile\\Мои рисунки"
pictures=$(winepath -u "$profile" 2>/dev/null)/'Мои рисунки'
[ -d "${pictures%/*}" ] || die "installer: no user's folder $profile at $(dirname "$pictures")"
folder_files=(палитра.zo:ega_palette.zo примечание.txt: розы.zo:ega_roses.zo шрифт.zo:vga_charset.zo)
# The folder is the test's when it is missing, or holds only what an earlier run of it left
# (taken out at the end); a folder of other pictures would change what the keys show.
made_folder=yes
if [ -e "$pictures" ]; then
  others=$(cd "$pictures" && find . -mindepth 1 -maxdepth 1 | sed 's|^\./||' | sort |
    comm -23 - <(printf '%s\n' "${folder_files[@]%%:*}" | sort))
  [ -z "$others" ] || die "installer: $pictures_name holds files the test did not make: $others"
  if [ -z "$(ls -A "$pictures")" ]; then made_folder=no
  else echo "note: installer: $pictures_name is left from an earlier run"; fi
fi
mkdir -p "$pictures"
for entry in "${folder_files[@]}"; do
  file=${entry%%:*} sample=${entry#*:}
  if [ -n "$sample" ]; then
    cp "$SRC/examples/$sample" "$pictures/$file"
    cp "$SRC/examples/$sample" "$WORK/view/$file"  # for check_windows_client
  else
    printf 'Не картинка.\r\n' >"$pictures/$file"
  fi
done
: >"$RECORD"
RZ_RECORD="$RECORD" timeout 60 wine cmd /c start "" "$pictures_name\\палитра.zo" </dev/null \
  >/dev/null 2>&1 || fail "installer: start of the picture ended with status $?"
wait_for '^caption RoRezivi - палитра\.zo$' 1 60
read -r _ CX CY CW CH <<<"$(last_line 'client ')"
check_windows_client "a picture opened through its file type" палитра.zo
xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
sleep 0.5
# browse_to KEY WHAT FILE: KEY shows FILE of the folder, its name in the caption (one time
# more than before) and a client area equal to its rendering.
browse_to() {
  local caption="^caption RoRezivi - ${3//./\\.}\$" presents shown
  presents=$(count '^present ') shown=$(count "$caption")
  press "$1"
  wait_for "$caption" $((shown + 1)) 20
  wait_for '^present ' $((presents + 1)) 20
  check_windows_client "$2" "$3"
}
browse_to Next "Page Down to the next picture of the user's folder" розы.zo
browse_to End "End to the folder's last picture" шрифт.zo
browse_to Home "Home back to the folder's first picture" палитра.zo
press F10
wait_for '^destroy$' 1 20
for entry in "${folder_files[@]}"; do rm -f "$pictures/${entry%%:*}"; done
[ "$made_folder" = no ] || rmdir "$pictures" || fail "installer: $pictures_name holds more than the test put there"

# The older version over the newer: refused, the newer left as it was.
failed_before=$FAILURES
msi_run may-fail /i "$(winepath -w "$OLD_MSI")"
[ "$MSI_STATUS" != 0 ] || fail "installer: version $OLD over $VERSION was not refused"
check_installed "$OLD refused over $VERSION" "$VERSION"
[ "$FAILURES" = "$failed_before" ] && ok "installer: version $OLD over $VERSION is refused (status $MSI_STATUS)"

failed_before=$FAILURES
msi_run "uninstall" /x "$(winepath -w "$MSI")"
check_removed "after msiexec /x"
[ ! -e "$HOME/.local/share/applications/wine/Programs/RoRezivi.desktop" ] ||
  fail "installer: wine's menu builder wrote RoRezivi.desktop into $HOME"
[ "$FAILURES" = "$failed_before" ] && ok "installer: msiexec /x leaves no file, key, shortcut or PATH entry"

# The choice of the PATH is kept by an upgrade that does not say, and ADDTOPATH=0 undoes it.
failed_before=$FAILURES
msi_run "$OLD with ADDTOPATH=1" /i "$(winepath -w "$OLD_MSI")" ADDTOPATH=1
check_on_path "version $OLD with ADDTOPATH=1" yes
msi_run "$VERSION over $OLD" /i "$(winepath -w "$MSI")"
check_on_path "$VERSION over $OLD that was on the PATH" yes
msi_run "uninstall" /x "$(winepath -w "$MSI")"
check_removed "after msiexec /x of an install on the PATH"
msi_run "$OLD with ADDTOPATH=1" /i "$(winepath -w "$OLD_MSI")" ADDTOPATH=1
msi_run "$VERSION over $OLD with ADDTOPATH=0" /i "$(winepath -w "$MSI")" ADDTOPATH=0
check_on_path "$VERSION with ADDTOPATH=0 over $OLD on the PATH" no
msi_run "uninstall" /x "$(winepath -w "$MSI")"
check_removed "after the last msiexec /x"
[ "$FAILURES" = "$failed_before" ] && ok "installer: an upgrade keeps rorezivi-cli on the PATH, ADDTOPATH=0 takes it off"
ok "installer under wine in $((SECONDS - t)) s"
