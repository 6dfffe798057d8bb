# The Windows programs: cross-builds them (scripts/build-windows), runs the cross-built test
# programs under wine, compares every output of rorezivi-cli.exe byte for byte with this
# build's rorezivi-cli over the samples, the reference cases and a generated collection, and
# starts the viewer under wine on a private X server once it is built. Skips only when the
# cross-building packages cannot be installed on this machine, and in sanitized builds (the
# cross-build is the same whatever the host's build is). RZ_WINDOWS_VIEWER=0 leaves the
# viewer out.
source "$(dirname "$0")/lib.bash" "$@"
only_unsanitized "the Windows cross-build"

started=$SECONDS
log=$WORK/build-windows.log
if ! WIN=$(RZ_JOBS=${RZ_JOBS:-2} "$SRC/scripts/build-windows" 2>"$log"); then
  if ! command -v x86_64-w64-mingw32-g++-posix >/dev/null || ! command -v wine >/dev/null; then
    echo "SKIP: the mingw-w64 and wine packages could not be installed here:"
    tail -5 "$log"
    exit 0
  fi
  tail -30 "$log"
  die "scripts/build-windows failed"
fi
ok "cross-built into $WIN in $((SECONDS - started)) s"
WCLI="$WIN/rorezivi-cli.exe"
[ -x "$CLI" ] || die "no Linux rorezivi-cli in $BUILD"
PROGRAMS=(rorezivi-cli.exe)
if [ "${RZ_WINDOWS_VIEWER:-1}" != 0 ]; then PROGRAMS+=(rorezivi.exe); fi
for exe in "${PROGRAMS[@]}"; do [ -f "$WIN/$exe" ] || die "scripts/build-windows built no $exe"; done

# Each program runs on a Windows machine with nothing installed: it imports only DLLs of
# the system itself, and it carries the project's version (the version resource and the
# manifest).
VERSION=$(sed -n 's/^project(RoRezivi VERSION \([0-9.]*\).*/\1/p' "$SRC/CMakeLists.txt")
failed_before=$FAILURES
SYSTEM_DLLS=" advapi32.dll comctl32.dll comdlg32.dll gdi32.dll kernel32.dll msvcrt.dll ole32.dll shell32.dll shlwapi.dll user32.dll ws2_32.dll "
for exe in "${PROGRAMS[@]}"; do
  dlls=$(x86_64-w64-mingw32-objdump -p "$WIN/$exe" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z')
  [ -n "$dlls" ] || fail "$exe: no imported DLL found"
  for dll in $dlls; do
    [[ $SYSTEM_DLLS == *" $dll "* ]] || fail "$exe imports $dll, which Windows does not come with"
  done
  got=$(python3 - "$WIN/$exe" <<'PY'
import re, struct, sys
data = open(sys.argv[1], 'rb').read()
sig = struct.pack('<I', 0xFEEF04BD)  # VS_FIXEDFILEINFO
if data.count(sig) != 1:
    sys.exit('no single version resource')
_, _, fms, fls, pms, pls = struct.unpack_from('<6I', data, data.find(sig))
words = [f'file {fms >> 16}.{fms & 0xFFFF}.{fls >> 16}.{fls & 0xFFFF}',
         f'product {pms >> 16}.{pms & 0xFFFF}.{pls >> 16}.{pls & 0xFFFF}']
for key in ('FileVersion', 'ProductVersion'):
    name = (key + '\0').encode('utf-16le')
    at = data.find(name) + len(name)
    at += -at % 4
    words.append(key + ' ' + data[at:at + 64].decode('utf-16le', 'replace').split('\0')[0])
manifest = re.findall(rb'<assemblyIdentity type="win32" name="RoRezivi" version="([0-9.]+)"', data)
words.append('manifest ' + b' '.join(manifest).decode())
print(', '.join(words))
PY
  ) || got="unreadable ($got)"
  want="file $VERSION.0, product $VERSION.0, FileVersion $VERSION, ProductVersion $VERSION, manifest $VERSION.0"
  [ "$got" = "$want" ] || fail "$exe: version resource says '$got', not the project's $VERSION"
done
[ "$FAILURES" = "$failed_before" ] && ok "${PROGRAMS[*]}: system DLLs only, version $VERSION"

# The viewer carries its icons as resources, the application's first (the one Windows shows
# for rorezivi.exe) and the ZO document's second: each in every size from 16 to 256 pixels,
# pixel for pixel the Linux desktop's icons, both drawn by make-icons from the program's own.
if [ "${RZ_WINDOWS_VIEWER:-1}" != 0 ]; then
  require_tools wrestool icotool
  failed_before=$FAILURES
  groups=$(wrestool -l --type=14 "$WIN/rorezivi.exe" | sed -n 's/^--type=14 --name=\([0-9]*\) .*/\1/p' | tr '\n' ' ')
  [ "$groups" = "1 2 " ] || fail "rorezivi.exe: icon groups '$groups', not '1 2 '"
  for group in 1:apps/org.rorezivi.RoRezivi 2:mimetypes/image-x-zo; do
    n=${group%%:*} linux=${group#*:}
    rm -rf "$WORK/icons"
    mkdir -p "$WORK/icons"
    wrestool -x --type=14 --name="$n" "$WIN/rorezivi.exe" -o "$WORK/icons/group.ico" 2>/dev/null
    sizes=$(icotool -l "$WORK/icons/group.ico" 2>/dev/null | sed -n 's/.*--width=\([0-9]*\) --height=\1 --bit-depth=32 .*/\1/p' | tr '\n' ' ')
    if [ "$sizes" != "16 24 32 48 64 128 256 " ]; then
      fail "rorezivi.exe: icon group $n holds the sizes '$sizes'"
      continue
    fi
    icotool -x -o "$WORK/icons" "$WORK/icons/group.ico"
    for size in $sizes; do
      px=$("$COMPARE" -metric AE "$WORK/icons/group_"*"_${size}x${size}x32.png" \
        "$BUILD/icons/hicolor/${size}x$size/$linux.png" null: 2>&1)
      [ "$px" = 0 ] || fail "rorezivi.exe: icon $n at $size pixels: $px pixels differ from $linux.png"
    done
  done
  [ "$FAILURES" = "$failed_before" ] && ok "rorezivi.exe: the application's and the document's icons, 16 to 256 pixels"
fi

# One wine prefix and one wine server for the whole run, ended with it.
export WINEPREFIX="$WIN/wine-prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A new prefix is made once, before programs start in it side by side (two that both made
# it would find the server's folder gone under them).
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  timeout 300 wineboot --init >"$WORK/wineboot.log" 2>&1 || { tail -5 "$WORK/wineboot.log"; die "wineboot could not make $WINEPREFIX"; }
fi
wineserver -p 2>/dev/null
trap 'wineserver -k 2>/dev/null; cleanup' EXIT
# The first program started in the prefix starts wine's own services (services.exe,
# winedevice.exe, ...), which stay for the server's life holding that program's standard
# error. Started here with nothing of ours open, they cannot keep a pipe of ctest's open and
# make a test program that has ended look hung until its timeout.
timeout 300 wine cmd.exe /c exit 0 </dev/null >/dev/null 2>&1 || die "wine cannot start a program in $WINEPREFIX"

# The cross-built test programs, each under wine as CMake's emulator runs it.
t=$SECONDS
# A program that takes over its timeout (120 s, set in CMakeLists.txt; each takes seconds)
# is stopped and run once more; a failed case is never run again.
if ctest --test-dir "$WIN" -j "${RZ_JOBS:-2}" --repeat after-timeout:2 \
    --output-on-failure >"$WORK/ctest.log" 2>&1; then
  ok "test programs under wine: $(grep -o '[0-9]*% tests passed.*' "$WORK/ctest.log" | head -1) in $((SECONDS - t)) s"
else
  grep -E 'Failed|FAILED|tests passed' "$WORK/ctest.log" | head -30
  fail "test programs under wine (log: $WORK/ctest.log)"
fi

# same WHAT ARGS... : runs both tools with ARGS in folders lin/ and win/ of their own (the
# arguments name files relative to those), standard input from $STDIN (nothing unless
# set), and compares exit status, standard output, standard error and every file written.
same() {
  local what=$1
  shift
  rm -rf "$WORK/lin" "$WORK/win"
  mkdir -p "$WORK/lin" "$WORK/win"
  cp -r "$WORK/in" "$WORK/lin/in"
  cp -r "$WORK/in" "$WORK/win/in"
  # With SLASHED set, the Windows run's backslashes are the Linux run's slashes, in the
  # arguments and in what it prints.
  local lin_args=("$@")
  [ -n "${SLASHED:-}" ] && lin_args=("${@//\\//}")
  (cd "$WORK/lin" && timeout 60 "$CLI" "${lin_args[@]}" >../lin.out 2>../lin.err <"${STDIN:-/dev/null}"; echo $? >../lin.rc)
  (cd "$WORK/win" && timeout 120 wine "$WCLI" "$@" >../win.out 2>../win.err <"${STDIN:-/dev/null}"; echo $? >../win.rc)
  # On a loaded machine wine has now and then ended a start with status 1 and not a byte of
  # output (its own messages are off): that start alone is tried once more, with a note; a
  # program that fails or differs the same way again is reported.
  if ! cmp -s "$WORK/lin.rc" "$WORK/win.rc" && [ ! -s "$WORK/win.out" ] && [ ! -s "$WORK/win.err" ]; then
    echo "note: $what: wine ended with status $(cat "$WORK/win.rc") and printed nothing; run once more"
    rm -rf "$WORK/win"
    mkdir -p "$WORK/win"
    cp -r "$WORK/in" "$WORK/win/in"
    (cd "$WORK/win" && timeout 120 wine "$WCLI" "$@" >../win.out 2>../win.err <"${STDIN:-/dev/null}"; echo $? >../win.rc)
  fi
  if [ -n "${SLASHED:-}" ]; then
    for stream in out err; do tr '\\' / <"$WORK/win.$stream" >"$WORK/slashed" && mv "$WORK/slashed" "$WORK/win.$stream"; done
  fi
  compare_sides "$what"
}

# compare_sides WHAT: the two runs' exit statuses, standard outputs and errors, and the files
# in lin/ and win/, the same or a failure naming what differs.
compare_sides() {
  local what=$1 bad=""
  cmp -s "$WORK/lin.rc" "$WORK/win.rc" || bad="$bad exit($(cat "$WORK/lin.rc") vs $(cat "$WORK/win.rc"))"
  cmp -s "$WORK/lin.out" "$WORK/win.out" || bad="$bad stdout"
  cmp -s "$WORK/lin.err" "$WORK/win.err" || bad="$bad stderr"
  diff -r -q --no-dereference "$WORK/lin" "$WORK/win" >"$WORK/files.diff" 2>&1 || bad="$bad files($(head -c 200 "$WORK/files.diff"))"
  if [ -n "$bad" ]; then
    fail "$what differs:$bad"
    diff <(od -c "$WORK/lin.out" | head -5) <(od -c "$WORK/win.out" | head -5) | head -6
    diff "$WORK/lin.err" "$WORK/win.err" | head -6
  else
    COMPARED=$((COMPARED + 1))
  fi
}
COMPARED=0

t=$SECONDS
mkdir -p "$WORK/in"
cp "$SRC"/examples/*.zo "$WORK/in/"
# Damaged pictures for the faults and the rescue: cut short, and a header byte spoiled.
head -c 700 "$SRC/examples/vga_showcase.zo" >"$WORK/in/cut.zo"
python3 - "$SRC/examples/ega_roses.zo" "$WORK/in/spoilt.zo" <<'PY'
import sys
b = bytearray(open(sys.argv[1], 'rb').read())
b[len(b) // 2] ^= 0xFF
open(sys.argv[2], 'wb').write(b)
PY
printf 'not a picture\r\n' >"$WORK/in/text.zo"
for f in "$WORK"/in/*.zo; do
  n=$(basename "$f")
  same "check $n" check "in/$n"
  same "info $n" info "in/$n"
  same "info --json $n" info --json "in/$n"
  same "dump $n" dump "in/$n"
  same "render $n" render "in/$n" -o out.png
  same "render svg $n" render "in/$n" -o out.svg --size 800x600
  same "render --trace $n" render "in/$n" --trace --size 320x200
  same "thumbnail $n" thumbnail "in/$n" thumb.png
  same "salvage $n" salvage "in/$n" -o good.zo --render good.png
done
# Round trips through the text form, from a file and through standard input and output.
for f in "$SRC"/examples/*.zo; do
  n=$(basename "$f")
  "$CLI" dump "$f" >"$WORK/in/${n%.zo}.txt"
  same "build ${n%.zo}.txt" build "in/${n%.zo}.txt" -o built.zo
  cmp -s "$WORK/win/built.zo" "$f" || fail "build of the dump of $n is not the picture"
done
STDIN="$WORK/in/vga_charset.txt" same "build from standard input" build - -o -
STDIN="$SRC/examples/cga_frames.zo" same "info of standard input" info -
same "render to standard output" render in/ega_palette.zo -o - --format png
same "render -W with a clear background" render in/vga_showcase.zo -o w.png -W 300 --background none
same "render svg -H" render in/ega_roses.zo -o h.svg -H 200
same "render -d png -W" render in -d sized -W 160
# No cairo is built for Windows: a PDF is refused with the reason, and nothing is written.
(cd "$WORK/win" && timeout 120 wine "$WCLI" render in/vga_showcase.zo -o out.pdf \
  >../win.out 2>../win.err; echo $? >../win.rc)
if [ "$(cat "$WORK/win.rc")" = 2 ] && grep -q 'writes no PDF documents' "$WORK/win.err" &&
   [ ! -e "$WORK/win/out.pdf" ]; then
  COMPARED=$((COMPARED + 1))
else
  fail "render to PDF on Windows: exit $(cat "$WORK/win.rc"), $(head -c 200 "$WORK/win.err")"
fi
same "glyphs" glyphs -o sheet.png
same "check of the folder" check in
same "info --json of the folder" info --json in
same "no arguments" check
same "an unknown command" frobnicate
same "a missing file" info in/missing.zo
# The user's language from the environment, as on Linux: the faults in Russian, the
# information text in English.
LANG=ru_RU.UTF-8 same "check in Russian" check in/cut.zo
LANG=en_US.UTF-8 same "info in English" info in/vga_showcase.zo
# A reader that left: both tools end with the same status and say nothing, while writing a
# trace longer than a pipe holds, and with a picture written to "-" when the reader had
# already gone (the tool starts only after it closed its end).
printf 'format new\nheight 479\nmove 1 2\n' >"$WORK/in/tiny.txt"
head -c 1001 "$SRC/examples/vga_charset.zo" >"$WORK/in/rescuable.zo"
gone_cases=("render vga_showcase.zo --size 2000x2000 -o -" "build tiny.txt -o -" "salvage rescuable.zo -o -")
for side in lin win; do
  if [ "$side" = lin ]; then tool=("$CLI"); else tool=(timeout 120 wine "$WCLI"); fi
  (cd "$WORK/in" && "${tool[@]}" render ega_roses.zo --trace 2>"../$side.gone0.err" | head -c 10 >/dev/null
   echo "${PIPESTATUS[0]}" >"../$side.gone0.rc")
  for i in "${!gone_cases[@]}"; do
    # shellcheck disable=SC2086  # the case is words
    (cd "$WORK/in" && { sleep 0.3; "${tool[@]}" ${gone_cases[i]} 2>"../$side.gone$((i + 1)).err"; } |
       (exec 0<&-; sleep 0.5)
     echo "${PIPESTATUS[0]}" >"../$side.gone$((i + 1)).rc")
  done
done
for i in 0 1 2 3; do
  what=$([ "$i" = 0 ] && echo "render --trace" || echo "${gone_cases[i - 1]}")
  lin=$(cat "$WORK/lin.gone$i.rc") win=$(cat "$WORK/win.gone$i.rc")
  if [ "$lin" != "$win" ] || [ -s "$WORK/win.gone$i.err" ] || [ -s "$WORK/lin.gone$i.err" ]; then
    fail "$what to a reader that left: exit $lin vs $win, told '$(head -c 200 "$WORK/win.gone$i.err")'"
  else
    COMPARED=$((COMPARED + 1))
  fi
done
ok "samples: $COMPARED comparisons in $((SECONDS - t)) s"

# Every reference case, compared with the Linux tool and with its reference image.
t=$SECONDS
before=$COMPARED
while read -r name sample options; do
  case "$name" in ''|'#'*) continue ;; esac
  # shellcheck disable=SC2086  # the options are words
  same "reference case $name" render "in/$sample" -o case.png $options
  px=$("$COMPARE" -metric AE "$WORK/win/case.png" "$SRC/tests/reference/images/$name.png" null: 2>&1)
  [ "$px" = 0 ] || fail "reference case $name: $px pixels of rorezivi-cli.exe differ from the reference image"
done <"$SRC/tests/reference/cases.txt"
ok "reference cases: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# A generated collection, with names in Cyrillic and blanks: folders walked, outputs
# written under the same paths, the same summaries.
t=$SECONDS
before=$COMPARED
rm -rf "$WORK/in"
"$BUILD/make-collection" "$WORK/in" 120 >/dev/null || die "make-collection failed"
mkdir -p "$WORK/in/Рисунки и схемы"
cp "$SRC/examples/vga_showcase.zo" "$WORK/in/Рисунки и схемы/План этажа.ZO"
cp "$SRC/examples/cga_star.zo" "$WORK/in/Рисунки и схемы/b c.zo"
same "check of the collection" check in
same "info --json of the collection" info --json in
same "render -d of the collection" render in -d out --size 200x150
same "render -d svg of the collection" render in -d svgs --format svg --size 100x75
same "a Cyrillic name" info --json "in/Рисунки и схемы/План этажа.ZO"
ok "collection: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# Paths as a person writes them on Windows, typed into cmd: backslashes, mixed separators,
# a drive letter, Cyrillic names with blanks, a missing output folder. rorezivi-cli.exe gives
# the statuses, messages and files that the Linux tool gives for the same names written with
# '/', the one separator both print. Drive W: is the Windows side's own folder (win/), so
# the Linux tool's absolute names of lin/ read as W: when the two are compared.
t=$SECONDS
before=$COMPARED
ln -sfn "$WORK/win" "$WINEPREFIX/dosdevices/w:"
WCLI_DOS=$(winepath -w "$WCLI" 2>/dev/null)
[[ $WCLI_DOS != *' '* && -n $WCLI_DOS ]] || die "no blank-free Windows name for $WCLI: '$WCLI_DOS'"
rm -rf "$WORK/in"
pics="in/Мои рисунки"
mkdir -p "$WORK/$pics/подпапка"
cp "$SRC/examples/ega_roses.zo" "$WORK/$pics/"
cp "$SRC/examples/cga_star.zo" "$WORK/$pics/подпапка/звезда.zo"
printf 'not a picture' >"$WORK/$pics/подпапка/bad.zo"
# same_forms WHAT LINUX_ARGS... -- WINDOWS_ARGS...
same_forms() {
  local what=$1 lin=() win=()
  shift
  while [ "$1" != -- ]; do lin+=("$1"); shift; done
  shift
  win=("$@")
  rm -rf "$WORK/lin" "$WORK/win"
  mkdir -p "$WORK/lin" "$WORK/win"
  cp -r "$WORK/in" "$WORK/lin/in"
  cp -r "$WORK/in" "$WORK/win/in"
  (cd "$WORK/lin" && timeout 60 "$CLI" "${lin[@]}" >../lin.out 2>../lin.err </dev/null; echo $? >../lin.rc)
  (cd "$WORK/win" && timeout 120 wine cmd /c "$WCLI_DOS" "${win[@]}" >../win.out 2>../win.err </dev/null
   echo $? >../win.rc)
  sed -i "s|$WORK/lin|${LIN_AS:-W:}|g" "$WORK/lin.out" "$WORK/lin.err"
  compare_sides "$what"
}
L=$WORK/lin
same_forms "check of a folder with backslashes" check "$pics/подпапка" -- check 'in\Мои рисунки\подпапка'
same_forms "check --json with mixed separators" check --json "$pics/подпапка/звезда.zo" "$pics" \
  -- check --json 'in/Мои рисунки\подпапка/звезда.zo' 'in\Мои рисунки'
same_forms "info --json on drive W:" info --json "$L/$pics" -- info --json 'W:\in\Мои рисунки'
same_forms "info of a missing file" info "$pics/нет.zo" -- info 'in\Мои рисунки\нет.zo'
same_forms "dump" dump "$pics/ega_roses.zo" -- dump 'in\Мои рисунки\ega_roses.zo'
same_forms "render -o beside the picture" render "$pics/ega_roses.zo" -o "$pics/роза.png" \
  -- render 'in\Мои рисунки\ega_roses.zo' -o 'in\Мои рисунки\роза.png'
same_forms "render -o into a missing folder" render "$pics/ega_roses.zo" -o "нет/роза.png" \
  -- render 'in\Мои рисунки\ega_roses.zo' -o 'нет\роза.png'
same_forms "render -d into a missing Cyrillic folder" render -d "выход/новая папка" "$pics/ega_roses.zo" "$pics/подпапка" --size 160x120 \
  -- render -d 'выход\новая папка' 'in\Мои рисунки\ega_roses.zo' 'in\Мои рисунки\подпапка' --size 160x120
same_forms "render -d svg with drive letters" render -d "$L/выход" "$L/$pics" --format svg --size 80x60 \
  -- render -d 'W:\выход' 'W:\in\Мои рисунки' --format svg --size 80x60
same_forms "render -d of a file named with a drive letter" render -d "$L/выход" "$L/$pics/ega_roses.zo" "$L/$pics/подпапка" --size 80x60 \
  -- render -d 'W:\выход' 'W:\in\Мои рисунки\ega_roses.zo' 'W:\in\Мои рисунки\подпапка' --size 80x60
same_forms "render -d -j 2 with backslashes" render -j 2 -d 'выход' './in' --size 80x60 \
  -- render -j 2 -d 'выход' '.\in' --size 80x60
same_forms "salvage -d into a missing folder" salvage -d "спасено" "$pics" \
  -- salvage -d 'спасено' 'in\Мои рисунки'
same_forms "salvage -o --render" salvage "$pics/ega_roses.zo" -o "$pics/целая.zo" --render "$pics/целая.png" \
  -- salvage 'in\Мои рисунки\ega_roses.zo' -o 'in\Мои рисунки\целая.zo' --render 'in\Мои рисунки\целая.png'
same_forms "thumbnail" thumbnail "$pics/подпапка/звезда.zo" "$pics/значок.png" \
  -- thumbnail 'in\Мои рисунки\подпапка\звезда.zo' 'in\Мои рисунки\значок.png'
"$CLI" dump "$WORK/$pics/ega_roses.zo" >"$WORK/$pics/текст.txt"
same_forms "build" build "$pics/текст.txt" -o "$L/$pics/снова.zo" \
  -- build 'in\Мои рисунки\текст.txt' -o 'W:\in\Мои рисунки\снова.zo'
same_forms "glyphs" glyphs -o "$pics/знаки.png" -- glyphs -o 'in\Мои рисунки\знаки.png'
ok "Windows paths typed into cmd: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# Network shares: wine serves \\rzhost\win from the folder that the share's link under
# dosdevices/unc names, here the Windows side's own folder, so the Linux tool's absolute names
# of lin/ read as //rzhost/win, the form the program prints a share in.
t=$SECONDS
before=$COMPARED
mkdir -p "$WINEPREFIX/dosdevices/unc/rzhost"
ln -sfn "$WORK/win" "$WINEPREFIX/dosdevices/unc/rzhost/win"
U='\\rzhost\win'
LIN_AS=//rzhost/win
same_forms "check of a folder on a share" check "$L/$pics" -- check "$U\in\Мои рисунки"
same_forms "info --json of a folder on a share" info --json "$L/$pics" -- info --json "$U\in\Мои рисунки"
same_forms "info of a picture on a share, with '/'" info "$L/$pics/ega_roses.zo" -- info '//rzhost/win/in/Мои рисунки/ega_roses.zo'
same_forms "render -o from a share to a share" render "$L/$pics/ega_roses.zo" -o "$L/роза.png" \
  -- render "$U\in\Мои рисунки\ega_roses.zo" -o "$U\роза.png"
same_forms "render -d from a share into a missing folder on it" render -d "$L/выход/png" "$L/$pics" --size 80x60 \
  -- render -d "$U\выход\png" "$U\in\Мои рисунки" --size 80x60
same_forms "render -d -j 2 from a share into a folder on it" render -j 2 -d "$L/выход" "$L/in" --format svg --size 80x60 \
  -- render -j 2 -d "$U\выход" "$U\in" --format svg --size 80x60
same_forms "salvage -d from a share into a share" salvage -d "$L/спасено" "$L/$pics" \
  -- salvage -d "$U\спасено" "$U\in\Мои рисунки"
same_forms "a missing folder on a share" check "$L/нет" -- check "$U\нет"
unset LIN_AS
ok "network shares: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# The worker pool: with -j 3 the outputs are the Linux tool's, byte for byte. The tool
# counts the results each worker process sent (RZ_JOB_TALLY); since no file goes out before
# every worker is ready and each ready worker is then given one, a run where the workers did
# not take part cannot show two of them with jobs. A worker variable set by hand is not
# obeyed: the jobs are done in the tool.
t=$SECONDS
before=$COMPARED
same "check -j 3 of the collection" check -j 3 in
same "info --json -j 3 of the collection" info --json -j 3 in
same "render -d -j 3 of the collection" render in -d out -j 3 --size 200x150
RZ_JOB_WORKER="1 2 3 4 5" same "a worker variable set by hand" check -j 3 in
files=$(find "$WORK/in" -iname '*.zo' | wc -l)
tally=$(cd "$WORK/win" && RZ_JOB_TALLY=1 timeout 120 wine "$WCLI" check -j 3 in 2>&1 >/dev/null |
  grep '^rorezivi-cli: [0-9]* jobs:' | tr -d '\r')
if [[ $tally =~ ^rorezivi-cli:\ ([0-9]+)\ jobs:\ ([0-9]+)\ here,\ ([0-9]+)\ ([0-9]+)\ ([0-9]+)\ by\ the\ workers$ ]]; then
  m=("${BASH_REMATCH[@]}")
  busy=0
  for n in "${m[3]}" "${m[4]}" "${m[5]}"; do [ "$n" -gt 0 ] && busy=$((busy + 1)); done
  if [ "${m[1]}" != "$files" ] || [ $((m[2] + m[3] + m[4] + m[5])) != "$files" ] || [ "$busy" -lt 2 ]; then
    fail "-j 3 on $files files: the jobs were not shared out: $tally"
  else
    COMPARED=$((COMPARED + 1))
  fi
else
  fail "-j 3: no tally of the jobs: '$tally'"
fi
ok "worker pool: $((COMPARED - before)) comparisons in $((SECONDS - t)) s ($tally)"

# Planted links, which wine shows the program as the system's own links: a link to a folder
# (one round a loop, one out of the collection) is not followed, a link to a picture is read.
t=$SECONDS
before=$COMPARED
rm -rf "$WORK/in"
mkdir -p "$WORK/in/a/b"
cp "$SRC/examples/cga_star.zo" "$WORK/in/a/b/star.zo"
ln -s .. "$WORK/in/a/b/up"
ln -s "$SRC/examples" "$WORK/in/a/outside"
ln -s b/star.zo "$WORK/in/a/linked.zo"
same "check with planted links" check in
same "render -d with planted links" render in -d out --size 64x48
# An output folder within the input, holding outputs of an earlier run and a folder at an
# output's name: not searched, and the folder refused with --update too. (Wine shows a link
# to a file as the file itself, so the links at outputs' names are Linux's cli_hostile.sh's.)
mkdir -p "$WORK/in/good/a/b/star.png"
cp "$SRC/examples/cga_star.zo" "$WORK/in/good/star.zo"
same "salvage -d into a folder within its input" salvage in -d in/good
same "render -d --update with a folder at an output" render in -d in/good --update --size 64x48
rm -rf "$WORK/in/good"
ok "links: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# Folders named with trailing separators of either kind, as a shell's Tab leaves them: walked
# as on Linux, where the same name has slashes (the C library's stat refuses them).
t=$SECONDS
before=$COMPARED
for form in 'in/' 'in\' 'in//' 'in\\' 'in\/' 'in/a\'; do
  SLASHED=1 same "check '$form'" check "$form"
done
SLASHED=1 same "info 'in\\'" info 'in\'
SLASHED=1 same "render -d of 'in\\' into 'out\\'" render 'in\' -d 'out\' --size 64x48
ok "trailing separators: $((COMPARED - before)) comparisons in $((SECONDS - t)) s"

# The zip holds the two programs, stripped, the samples, and the Windows README and the
# licence with CR LF; the installer is made beside it.
if [ "${RZ_WINDOWS_VIEWER:-1}" != 0 ]; then
  if packages=$(RZ_JOBS=${RZ_JOBS:-2} "$SRC/scripts/package" --windows 2>"$WORK/package.log"); then
    zip=$(sed -n 1p <<<"$packages") MSI=$(sed -n 2p <<<"$packages")
    name=rorezivi-$VERSION-windows-x86_64
    failed_before=$FAILURES
    rm -rf "$WORK/zip"
    [ "$(basename "$zip")" = "$name.zip" ] || fail "the zip is named $(basename "$zip"), not $name.zip"
    [ "$(basename "$MSI")" = "rorezivi-$VERSION-x64.msi" ] && [ -s "$MSI" ] ||
      fail "no installer rorezivi-$VERSION-x64.msi beside the zip: '$MSI'"
    listed=$(zipinfo -1 "$zip" | sort | tr '\n' ' ')
    want="$name/LICENSE.txt $name/README.txt $name/rorezivi-cli.exe $name/rorezivi-thumbnails.dll $name/rorezivi.exe "
    for f in "$SRC"/examples/*.zo; do want+="$name/samples/$(basename "$f") "; done
    [ "$listed" = "$want" ] || fail "the zip holds '$listed', not '$want'"
    unzip -q "$zip" -d "$WORK/zip" || fail "the zip does not unpack"
    for exe in rorezivi.exe rorezivi-cli.exe rorezivi-thumbnails.dll; do
      x86_64-w64-mingw32-objdump -h "$WORK/zip/$name/$exe" | grep -q '\.debug_' &&
        fail "$exe in the zip is not stripped"
    done
    # Explorer loads the thumbnail provider into itself: it too needs only the system's DLLs,
    # and offers COM the two entry points and regsvr32 the two of its registration.
    dll=$WORK/zip/$name/rorezivi-thumbnails.dll
    for imported in $(x86_64-w64-mingw32-objdump -p "$dll" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr 'A-Z' 'a-z'); do
      [[ $SYSTEM_DLLS == *" $imported "* ]] || fail "rorezivi-thumbnails.dll imports $imported, which Windows does not come with"
    done
    exported=$(x86_64-w64-mingw32-objdump -p "$dll" | grep -oE '\bDll(GetClassObject|CanUnloadNow|RegisterServer|UnregisterServer)\b' | sort -u | tr '\n' ' ')
    [ "$exported" = "DllCanUnloadNow DllGetClassObject DllRegisterServer DllUnregisterServer " ] ||
      fail "rorezivi-thumbnails.dll exports '$exported'"
    for f in "$SRC"/examples/*.zo; do
      cmp -s "$f" "$WORK/zip/$name/samples/$(basename "$f")" || fail "samples/$(basename "$f") in the zip is not the sample"
    done
    cmp -s "$WORK/zip/$name/LICENSE.txt" <(sed 's/$/\r/' "$SRC/LICENSE") ||
      fail "LICENSE.txt in the zip is not the licence with CR LF"
    cmp -s "$WORK/zip/$name/README.txt" <(sed 's/$/\r/' "$SRC/docs/windows.md") ||
      fail "README.txt in the zip is not docs/windows.md with CR LF"
    # Packaging builds the two programs it ships, not the test programs.
    grep -q 'Built target test_' "$WORK/package.log" && fail "scripts/package --windows built test programs"
    [ "$FAILURES" = "$failed_before" ] &&
      ok "scripts/package --windows: $(basename "$zip") of $(wc -w <<<"$listed") files, and $(basename "$MSI")"
  else
    tail -5 "$WORK/package.log"
    fail "scripts/package --windows failed"
  fi
  source "$SRC/tests/scripts/windows_viewer.bash"
  # The viewer's standard output is in binary mode too: lines end with LF as the tool's do.
  # (Run once the viewer's X server is there: the first window program started in a wine
  # server fixes the display of all that come after it.)
  printf 'rorezivi %s\n' "$VERSION" >"$WORK/version.want"
  timeout 60 wine "$WIN/rorezivi.exe" --version >"$WORK/version.got" 2>/dev/null
  cmp -s "$WORK/version.want" "$WORK/version.got" &&
    ok "rorezivi.exe --version: one line ended with LF" ||
    fail "rorezivi.exe --version printed $(od -c "$WORK/version.got" | head -2 | tr -s ' ')"
  [ -n "${MSI:-}" ] && source "$SRC/tests/scripts/windows_installer.bash"
  [ -n "${MSI:-}" ] && source "$SRC/tests/scripts/windows_register.bash"
else
  echo "note: the viewer is left out (RZ_WINDOWS_VIEWER=0)"
fi
echo "windows_port: $((SECONDS - started)) s in all"
finish
