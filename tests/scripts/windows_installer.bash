# The installer (rorezivi-VERSION-x64.msi, made by scripts/package --windows) under wine,
# sourced by windows_port.sh after the viewer's test, on its X server: msiexec installs both
# programs, Explorer's thumbnail provider, the README, the licence and the samples under
# Program Files, the Start menu's entry and the .zo file type with its thumbnails; a picture in a Cyrillic folder opened as a person opens it
# (start, which goes through the file type) shows in the viewer; msiexec /x leaves no file,
# key or shortcut behind.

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
[ ! -e "$installed" ] || die "installer: $installed is there before the install"

timeout 120 wine msiexec /i "$(winepath -w "$MSI")" /qn >"$WORK/msi.log" 2>&1 ||
  fail "installer: msiexec /i ended with status $?"
got=$(cd "$installed" 2>/dev/null && find . -type f | sort | tr '\n' ' ')
(cd "$WORK/zip/$name" && find . -type f | sort | tr '\n' ' ') >"$WORK/zip.files"
[ "$got" = "$(cat "$WORK/zip.files")" ] || fail "installer: installed '$got', not the zip's '$(cat "$WORK/zip.files")'"
diff -r -q "$WORK/zip/$name" "$installed" >/dev/null || fail "installer: the installed files are not the zip's"
program='C:\Program Files\RoRezivi\rorezivi.exe'
classes='HKLM\Software\Classes'
for check in ".zo|RoRezivi.ZoPicture" \
             "RoRezivi.ZoPicture\\DefaultIcon|\"$program\",1" \
             "RoRezivi.ZoPicture\\shell\\open\\command|\"$program\" --open \"%1\""; do
  key=${check%%|*} want=${check#*|}
  value=$(reg_value "$classes\\$key")
  [ "$value" = "$want" ] || fail "installer: $classes\\$key is '$value', not '$want'"
done
[ "$(reg_value "$classes\\.zo" 'Content Type')" = image/x-zo ] || fail "installer: .zo has no content type image/x-zo"
# Explorer's thumbnails: the type's handler names the provider, whose server is the DLL.
provider='{611B3193-D392-4063-B901-280B85C6F3F5}'
[ "$(reg_value "$classes\\.zo\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}")" = "$provider" ] ||
  fail "installer: .zo has no thumbnail handler $provider"
[ "$(reg_value "$classes\\CLSID\\$provider\\InprocServer32")" = 'C:\Program Files\RoRezivi\rorezivi-thumbnails.dll' ] ||
  fail "installer: the thumbnail provider's server is '$(reg_value "$classes\\CLSID\\$provider\\InprocServer32")'"
[ "$(shortcuts)" = 1 ] || fail "installer: $(shortcuts) shortcuts RoRezivi.lnk in the Start menu, not 1"
[ "$FAILURES" = "$failed_before" ] && ok "installer: the programs, texts and samples, the file type and the Start menu's entry"

# A double-click's way: start opens the file through its type, the viewer shows it.
mkdir -p "$WINEPREFIX/drive_c/Мои рисунки"
cp "$SRC/examples/ega_palette.zo" "$WINEPREFIX/drive_c/Мои рисунки/палитра.zo"
cp "$SRC/examples/ega_palette.zo" "$WORK/view/палитра.zo"  # for check_windows_client
: >"$RECORD"
RZ_RECORD="$RECORD" timeout 60 wine cmd /c start "" 'C:\Мои рисунки\палитра.zo' </dev/null \
  >/dev/null 2>&1 || fail "installer: start of the picture ended with status $?"
wait_for '^caption RoRezivi - палитра\.zo$' 1 60
read -r _ CX CY CW CH <<<"$(last_line 'client ')"
check_windows_client "a picture opened through its file type" палитра.zo
xdotool mousemove $((CX + 20)) $((CY + 20)) click 1
sleep 0.5
press F10
wait_for '^destroy$' 1 20

failed_before=$FAILURES
timeout 120 wine msiexec /x "$(winepath -w "$MSI")" /qn >>"$WORK/msi.log" 2>&1 ||
  fail "installer: msiexec /x ended with status $?"
[ ! -e "$installed" ] || fail "installer: $installed is still there after msiexec /x: $(ls -R "$installed" | head -c 200)"
for key in "$classes\\.zo" "$classes\\RoRezivi.ZoPicture" "$classes\\CLSID\\$provider" "$classes\\Applications\\rorezivi.exe" 'HKLM\Software\RoRezivi'; do
  wine reg query "$key" >/dev/null 2>&1 && fail "installer: $key is still there after msiexec /x"
done
[ "$(shortcuts)" = 0 ] || fail "installer: the Start menu's entry is still there after msiexec /x"
[ ! -e "$HOME/.local/share/applications/wine/Programs/RoRezivi.desktop" ] ||
  fail "installer: wine's menu builder wrote RoRezivi.desktop into $HOME"
[ "$FAILURES" = "$failed_before" ] && ok "installer: msiexec /x leaves no file, key or shortcut"
rm -rf "$WINEPREFIX/drive_c/Мои рисунки"
ok "installer under wine in $((SECONDS - t)) s"
