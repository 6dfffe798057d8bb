# Explorer's thumbnail provider registered by regsvr32, as a user of the zip registers it,
# sourced by windows_port.sh after the installer's test (nothing of RoRezivi's is then in
# the registry): "regsvr32 rorezivi-thumbnails.dll" writes the keys the installer writes,
# naming the zip's DLL; the COM client test (test_thumbnail_provider.exe), told to leave the
# registration alone, gets its thumbnails through them; "regsvr32 /u" removes every key, but
# leaves a .zo type and a thumbnail handler that are another's.

t=$SECONDS
failed_before=$FAILURES
classes='HKLM\Software\Classes'
provider='{611B3193-D392-4063-B901-280B85C6F3F5}'
handler="$classes\\.zo\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}"
dll=$(winepath -w "$WORK/zip/$name/rorezivi-thumbnails.dll" 2>/dev/null)
[[ $dll == ?:\\* ]] || die "regsvr32: no Windows name for the zip's rorezivi-thumbnails.dll: '$dll'"
key_value() {  # key_value KEY [NAME]: the value (the key's own without NAME), or nothing
  local how=(/ve)
  [ $# -ge 2 ] && how=(/v "$2")
  wine reg query "$1" "${how[@]}" 2>/dev/null | tr -d '\r' | sed -n 's/^    [^ ].*    REG_SZ    //p'
}
has_key() { wine reg query "$1" >/dev/null 2>&1; }
regsvr() {  # regsvr WHAT ARGS...: wine regsvr32 /s ARGS, a failure unless it succeeds
  local what=$1
  shift
  timeout 60 wine regsvr32 /s "$@" >>"$WORK/regsvr32.log" 2>&1 || fail "regsvr32: $what ended with status $?"
}
for key in "$classes\\.zo" "$classes\\CLSID\\$provider"; do
  has_key "$key" && die "regsvr32: $key is there before regsvr32"
done

regsvr "registering the zip's DLL" "$dll"
for check in "CLSID\\$provider|RoRezivi thumbnails" "CLSID\\$provider\\InprocServer32|$dll" \
             ".zo\\ShellEx\\{e357fccd-a995-4576-b01f-234630154e96}|$provider"; do
  key=${check%%|*} want=${check#*|}
  [ "$(key_value "$classes\\$key")" = "$want" ] || fail "regsvr32: $classes\\$key is '$(key_value "$classes\\$key")', not '$want'"
done
[ "$(key_value "$classes\\CLSID\\$provider\\InprocServer32" ThreadingModel)" = Apartment ] ||
  fail "regsvr32: the provider's ThreadingModel is not Apartment"
# COM makes the provider from the registered DLL alone: the test leaves the keys as they are.
if RZ_THUMBNAILS_REGISTERED=1 timeout 120 wine "$WIN/test_thumbnail_provider.exe" \
    >"$WORK/registered.log" 2>&1 </dev/null; then
  ok "regsvr32: the COM client gets its thumbnails from the registered DLL: $(sed -n 's/^\[  PASSED  \] \([0-9]*\) tests\?.*/\1 cases/p' "$WORK/registered.log" | head -1)"
else
  grep -E 'FAILED|Failure|error' "$WORK/registered.log" | head -10
  fail "regsvr32: the COM client test failed through the registered DLL (log: $WORK/registered.log)"
fi
[ "$(key_value "$classes\\CLSID\\$provider\\InprocServer32")" = "$dll" ] ||
  fail "regsvr32: the COM client test changed the registration"

regsvr "unregistering" /u "$dll"
for key in "$classes\\.zo" "$classes\\CLSID\\$provider"; do
  has_key "$key" && fail "regsvr32 /u left $key: $(wine reg query "$key" /s 2>&1 | tr -d '\r' | head -c 300)"
done
# A second /u finds nothing to remove and succeeds.
regsvr "unregistering again" /u "$dll"

# Another program's .zo type is left with its value; a handler naming another class stays.
wine reg add "$classes\\.zo" /ve /d Other.Picture /f >/dev/null 2>&1
regsvr "registering beside another's .zo type" "$dll"
regsvr "unregistering beside another's .zo type" /u "$dll"
[ "$(key_value "$classes\\.zo")" = Other.Picture ] || fail "regsvr32 /u took another's .zo type"
has_key "$classes\\.zo\\ShellEx" && fail "regsvr32 /u left an empty .zo\\ShellEx"
regsvr "registering again" "$dll"
other='{00000000-0000-0000-0000-0000000000A1}'
wine reg add "$handler" /ve /d "$other" /f >/dev/null 2>&1
regsvr "unregistering under another's handler" /u "$dll"
[ "$(key_value "$handler")" = "$other" ] || fail "regsvr32 /u took another's thumbnail handler"
has_key "$classes\\CLSID\\$provider" && fail "regsvr32 /u left the provider's class beside another's handler"
wine reg delete "$classes\\.zo" /f >/dev/null 2>&1
[ "$FAILURES" = "$failed_before" ] && ok "regsvr32: registers the zip's DLL as the installer does, /u removes its keys alone"
ok "regsvr32 under wine in $((SECONDS - t)) s"
