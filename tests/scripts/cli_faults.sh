#!/usr/bin/env bash
# rorezivi-cli against faults of its surroundings: each case checks the exit status, that the
# message names the cause, and that nothing that existed was changed or removed.
source "$(dirname "$0")/lib.bash"

sample="$SRC/examples/cga_star.zo"
broken="$WORK/broken.zo"
printf '\xdf\x01\x02\x10\x00\x00\x00' >"$broken"

# Runs as an unprivileged user when the tests run as root; "none" when that is not possible.
if [ "$(id -u)" = 0 ]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1 &&
     setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups "$CLI" --help >/dev/null 2>&1; then
    # (the tool itself must be within that user's reach, not only setpriv)
    as_user=(setpriv --reuid=nobody --regid="$(id -gn nobody)" --clear-groups)
  else
    as_user=(none)
  fi
else
  as_user=()
fi

# A memory limit stops programs built with AddressSanitizer from starting at all; the cases
# that set one run only where the tool starts under it.
mem_limit=150000
memory_cases=1
(ulimit -v "$mem_limit"; "$CLI" --help >/dev/null 2>&1) 2>/dev/null || memory_cases=0

# A character device by the name, or nothing: a device that is missing must not turn into a
# regular file made by a test.
is_device() { [ -c "$1" ]; }

# --- Reading: status, and the cause in the message, which names the file.
mkdir "$WORK/folder.zo"
ln -s "$WORK/loop_b.zo" "$WORK/loop_a.zo"
ln -s "$WORK/loop_a.zo" "$WORK/loop_b.zo"
long="$WORK/$(printf 'd%.0s' $(seq 1 250))"
long="$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long/$long.zo"
printf_name="$WORK/%s%n%x%%.zo"
utf8_name="$WORK/$(printf 'bad\xff\xfe\xc3')"
big5="$WORK/over4g.zo"
truncate -s 5G "$big5"

#     status  description               cause in the message          FILE  [commands]
read_cases=(
  "2|missing file|No such file or directory|$WORK/none.zo"
  "2|directory|Is a directory|$WORK/folder.zo|dump salvage"
  "2|symbolic link loop|Too many levels of symbolic links|$WORK/loop_a.zo"
  "2|path of 5000 characters|File name too long|$long"
  "2|printf specifiers in the name|No such file or directory|$printf_name"
  "2|invalid UTF-8 in the name|No such file or directory|$utf8_name"
  "2|sparse file over 4 GiB|File too large|$big5"
)
is_device /dev/null && read_cases+=("2|device|not a regular file or a pipe|/dev/null")
[ ${#long} -ge 5000 ] || fail "the long path is only ${#long} characters"
for row in "${read_cases[@]}"; do
  IFS='|' read -r want what cause name commands <<<"$row"
  # (check, info and render take folders as collections to walk)
  for cmd in ${commands:-check info render dump salvage}; do
    extra=(); case $cmd in render|salvage) extra=(-o "$WORK/never.png") ;; esac
    expect "$want" "$cmd: $what" "$CLI" "$cmd" "$name" "${extra[@]}"
    contains "$WORK/err" "$name: cannot read: $cause" "$cmd: $what"
  done
done
[ -e "$WORK/never.png" ] && fail "an output was made from a file that could not be read"

# A name with printf specifiers is told as it is, one with invalid UTF-8 in its quoted
# form, for a valid and a broken picture too.
for row in "$printf_name|$printf_name" "$utf8_name|\$'$WORK/bad\\377\\376\\303'"; do
  IFS='|' read -r name shown <<<"$row"
  cp "$sample" "$name"
  expect 0 "check of a valid picture with an odd name" "$CLI" check "$name"
  cp "$broken" "$name"
  expect 1 "check of a broken picture with an odd name" "$CLI" check "$name"
  contains "$WORK/out" "$shown: not a valid ZO picture" "odd name told as it is"
  rm -f "$name"
done

# A file a user may not read, read as that user.
cp "$sample" "$WORK/secret.zo"
chmod 000 "$WORK/secret.zo"
chmod 755 "$WORK"
if [ "${as_user[0]:-}" = none ]; then
  echo "SKIP: unreadable file: running as root without a way to become an unprivileged user"
else
  expect 2 "unreadable file" "${as_user[@]}" "$CLI" check "$WORK/secret.zo"
  contains "$WORK/err" "$WORK/secret.zo: cannot read: Permission denied" "unreadable file"
fi

# A FIFO is read as cat reads it: the tool waits for its writer, then reads to the end.
mkfifo "$WORK/fifo.zo"
(sleep 1; cat "$sample" >"$WORK/fifo.zo") &
expect 0 "FIFO with a late writer" "$CLI" info "$WORK/fifo.zo"
contains "$WORK/out" "1241" "FIFO read to the end"
wait
timeout 2 "$CLI" check "$WORK/fifo.zo" >"$WORK/out" 2>"$WORK/err" </dev/null
got=$?
[ "$got" = 124 ] || fail "FIFO without a writer: exit $got, expected to be still waiting"
[ -s "$WORK/out" ] || [ -s "$WORK/err" ] && fail "FIFO without a writer: told something: $(cat "$WORK/out" "$WORK/err")"

# A file of more than 2 GiB whose start is already wrong is refused from its start: the
# answer needs no more, and the memory limit shows that no more was held.
cp "$sample" "$WORK/over2g.zo"
truncate -s 2200M "$WORK/over2g.zo"
limited=()
[ $memory_cases = 1 ] && limited=(bash -c "ulimit -v $mem_limit; exec \"\$@\"" -)
expect 1 "check of a sparse file over 2 GiB" "${limited[@]}" "$CLI" check "$WORK/over2g.zo"
contains "$WORK/out" "$WORK/over2g.zo: not a valid ZO picture: the first word of the command at offset 1241 is 0" "check of a sparse file over 2 GiB"
# dump prints the commands before the fault, and the file's length all the same.
expect 1 "dump of a sparse file over 2 GiB" "${limited[@]}" "$CLI" dump "$WORK/over2g.zo"
contains "$WORK/out" "# ZO picture of 2306867200 bytes" "dump of a sparse file over 2 GiB"
contains "$WORK/out" "fault at offset 1241: the first word of the command at offset 1241 is 0" "dump of a sparse file over 2 GiB"
[ "$(grep -c '^\(draw\|move\|colour\|char\) ' "$WORK/out")" = 336 ] || fail "dump of a sparse file over 2 GiB: not the 336 commands"
rm -f "$WORK/over2g.zo" "$big5"
# An endless pipe whose start is already wrong: dump counts the rest for the file's length
# only up to the longest that a picture may have.
timeout 60 bash -c 'cat /dev/zero | "$1" dump -' - "$CLI" >"$WORK/out" 2>"$WORK/err"
got=$?
[ "$got" = 2 ] || fail "dump of an endless pipe: exit $got, expected 2"
contains "$WORK/err" "-: cannot read: File too large: more than 4294967295 bytes" "dump of an endless pipe"

# --- Memory: a file or a paint too big for the memory there is, told, and check goes on.
if [ $memory_cases = 1 ]; then
  # A valid picture of 256 MiB: a header, then one short line command over and over.
  python3 -c '
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"\0\0\xdf\x01\x00P\0N\0")
    f.write(b"\x02\x00\x02\x00" * (64 << 20))' "$WORK/large.zo"
  limited=(bash -c "ulimit -v $mem_limit; exec \"\$@\"" -)
  expect 2 "check under a memory limit" "${limited[@]}" "$CLI" check "$sample" "$WORK/large.zo" "$broken"
  contains "$WORK/err" "$WORK/large.zo: cannot read: Cannot allocate memory" "memory limit"
  contains "$WORK/out" "$broken: not a valid ZO picture" "check goes on after a file too big for memory"
  rm -f "$WORK/large.zo"
  # A damaged picture of 80 MiB is read whole. Its text is written as it is walked, so it
  # needs no memory beyond the file's; its rescue does not fit, told with the file's name,
  # and no output is left.
  python3 -c '
import sys
with open(sys.argv[1], "wb") as f:
    f.write(b"\0\0\xdf\x01\x00P\0N\0")
    f.write(b"\x02\x00\x02\x00" * (20 << 20))
    f.write(b"\0")' "$WORK/long.zo"
  expect 1 "dump under a memory limit" "${limited[@]}" "$CLI" dump "$WORK/long.zo"
  contains "$WORK/out" "fault at offset 83886089: a single byte is left at offset 83886089 where a command would begin" "dump under a memory limit"
  [ "$(grep -c '^draw ' "$WORK/out")" = $((20 << 20)) ] || fail "dump under a memory limit: not every command"
  expect 2 "salvage under a memory limit" "${limited[@]}" "$CLI" salvage "$WORK/long.zo" -o "$WORK/rescued.zo"
  contains "$WORK/err" "rorezivi-cli salvage: $WORK/long.zo: Cannot allocate memory" "salvage under a memory limit"
  [ -e "$WORK/rescued.zo" ] && fail "salvage under a memory limit left an output"
  rm -f "$WORK/long.zo"
  expect 2 "paint under a memory limit" "${limited[@]}" "$CLI" render "$sample" --size 8192x8192 -o "$WORK/huge.png"
  contains "$WORK/err" "Cannot allocate memory" "paint under a memory limit"
  [ -e "$WORK/huge.png" ] && fail "paint under a memory limit left an output"
else
  echo "SKIP: memory limits: this build does not start under ulimit -v"
fi

# --- Writing: the target and its folder exactly as they were after every failure.
old="$WORK/old"
mkdir "$old"
printf 'the old picture\n' >"$old/keep.png"
cp "$old/keep.png" "$WORK/keep.orig"
unchanged() {  # unchanged DESCRIPTION: the old file as it was, nothing else in its folder
  cmp -s "$old/keep.png" "$WORK/keep.orig" || fail "$1: the existing file changed"
  [ "$(ls -A "$old")" = keep.png ] || fail "$1: the folder holds $(ls -A "$old" | tr '\n' ' ')"
}

# Over an existing file under a file-size limit (in 1024-byte blocks).
for format in png svg; do
  expect 2 "$format over a file under a file-size limit" \
    bash -c 'ulimit -f 1; exec "$@"' - "$CLI" render "$sample" --size 800x600 --line-width 9 -o "$old/keep.png" --format "$format"
  contains "$WORK/err" "cannot write $old/keep.png: File too large" "$format under a file-size limit"
  unchanged "$format under a file-size limit"
done

# Killed at some moment of a render of a large output: the file is either the old one or
# the whole new picture, never anything between (after SIGKILL nothing can clean up a
# temporary file; after SIGTERM none is left either).
big_render=(render "$SRC/examples/vga_showcase.zo" --size 8192x8192 --line-width 200)
"$CLI" "${big_render[@]}" -o "$WORK/whole.png" || fail "the large render itself failed"
for delay in 0.2 0.5 0.9 1.2; do
  for sig in KILL TERM; do
    "$CLI" "${big_render[@]}" -o "$old/keep.png" >/dev/null 2>&1 &
    pid=$!
    sleep "$delay"
    kill -s "$sig" "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    if cmp -s "$old/keep.png" "$WORK/whole.png"; then
      cp "$WORK/keep.orig" "$old/keep.png"  # replaced whole: as good as untouched
    fi
    cmp -s "$old/keep.png" "$WORK/keep.orig" || fail "killed by SIG$sig after $delay s: the file is cut off"
    if [ "$sig" = TERM ]; then
      unchanged "killed by SIGTERM after $delay s"
    else
      find "$old" -name '.keep.png.*' -delete
    fi
  done
done

# The picture itself named as the output, under its own name or another: refused, never
# overwritten (render is told the format, as the name .zo says none; thumbnail refuses a
# name that does not end in .png before it looks further).
cp "$sample" "$old/self.zo"
ln -s self.zo "$old/self_link.zo"
for target in "$old/self.zo" "$old/self_link.zo" "$old/../$(basename "$old")/self.zo"; do
  for command in render thumbnail; do
    if [ "$command" = render ]; then
      expect 2 "render onto its picture ($target)" "$CLI" render "$old/self.zo" --format png -o "$target"
      contains "$WORK/err" "is the picture itself" "$command onto its picture"
    else
      expect 2 "thumbnail onto its picture ($target)" "$CLI" thumbnail "$old/self.zo" "$target"
      contains "$WORK/err" "cannot tell the format of" "$command onto its picture"
    fi
    cmp -s "$old/self.zo" "$sample" || fail "$command overwrote its picture through $target"
  done
done
rm "$old/self.zo" "$old/self_link.zo"
# A picture named .png is one thumbnail may be pointed at.
cp "$sample" "$old/self.png"
expect 2 "thumbnail onto its picture (self.png)" "$CLI" thumbnail "$old/self.png" "$old/self.png"
contains "$WORK/err" "is the picture itself" "thumbnail onto its picture"
cmp -s "$old/self.png" "$sample" || fail "thumbnail overwrote its picture"
rm "$old/self.png"

# A folder that is missing, or that the user may not write in.
expect 2 "output into a missing folder" "$CLI" render "$sample" -o "$WORK/nowhere/out.png"
contains "$WORK/err" "cannot write $WORK/nowhere/out.png: No such file or directory" "missing folder"
[ -e "$WORK/nowhere" ] && fail "a missing folder was made"
chmod 555 "$old"
if [ "${as_user[0]:-}" = none ]; then
  echo "SKIP: read-only folder: running as root without a way to become an unprivileged user"
else
  for target in "$old/new.png" "$old/keep.png"; do
    expect 2 "output into a read-only folder" "${as_user[@]}" "$CLI" render "$sample" -o "$target"
    contains "$WORK/err" "cannot write $target: Permission denied" "read-only folder"
    unchanged "read-only folder"
  done
fi
chmod 755 "$old"

# A full device: written in place, the failure told, the device left as it was.
if is_device /dev/full; then
  before=$(stat -c '%F %t:%T' /dev/full)
  for format in png svg; do
    expect 2 "$format to a full device" "$CLI" render "$sample" -o /dev/full --format "$format"
    contains "$WORK/err" "cannot write /dev/full: No space left on device" "$format to a full device"
    [ "$(stat -c '%F %t:%T' /dev/full 2>&1)" = "$before" ] || fail "$format: /dev/full is now $(ls -l /dev/full 2>&1)"
  done
  # Standard output on a full device.
  for cmd in "check $broken" "info $sample" "info --json $sample" "render $sample --trace" "dump $sample"; do
    # shellcheck disable=SC2086
    "$CLI" $cmd >/dev/full 2>"$WORK/err"
    got=$?
    [ "$got" = 2 ] || fail "$cmd >/dev/full: exit $got, expected 2"
    contains "$WORK/err" "cannot write standard output: No space left on device" "$cmd >/dev/full"
  done
else
  echo "SKIP: full device: /dev/full is not a character device here"
fi

# A closed pipe on standard output ends the tool quietly, with the failing status (the
# trace is longer than a pipe holds, so the tool is still writing when the reader leaves).
"$CLI" render "$SRC/examples/ega_roses.zo" --trace 2>"$WORK/err" | head -c 10 >/dev/null
statuses=("${PIPESTATUS[@]}")
[ "${statuses[0]}" = 2 ] || fail "closed pipe: exit ${statuses[0]}, expected 2"
[ -s "$WORK/err" ] && fail "closed pipe: told something: $(cat "$WORK/err")"
# Likewise a picture written to "-" when the reader has already left.
printf 'format new\nheight 479\nmove 1 2\n' >"$WORK/tiny.txt"
head -c 1001 "$SRC/examples/vga_charset.zo" >"$WORK/rescuable.zo"
for cmd in "render $SRC/examples/vga_showcase.zo --size 2000x2000 -o -" "build $WORK/tiny.txt -o -" \
  "salvage $WORK/rescuable.zo -o -"; do
  # The reader leaves first; the tool starts only once it has gone, so even a write small
  # enough for the pipe's buffer finds no reader.
  # shellcheck disable=SC2086
  (sleep 0.3; exec "$CLI" $cmd 2>"$WORK/err") | (exec 0<&-; sleep 1)
  statuses=("${PIPESTATUS[@]}")
  [ "${statuses[0]}" = 2 ] || fail "$cmd into a closed pipe: exit ${statuses[0]}, expected 2"
  [ -s "$WORK/err" ] && grep -v '^rorezivi-cli salvage: .*not a valid' "$WORK/err" >/dev/null &&
    fail "$cmd into a closed pipe: told something: $(cat "$WORK/err")"
done

# An output named through the links to standard output, into a pipe: written to the pipe
# as "-" writes it.
"$CLI" render "$sample" -o - >"$WORK/piped.png" || fail "render -o - failed"
"$CLI" build "$WORK/tiny.txt" -o - >"$WORK/piped.zo" || fail "build -o - failed"
for name in /dev/stdout /proc/self/fd/1; do
  "$CLI" render "$sample" -o "$name" 2>"$WORK/err" | cat >"$WORK/out.png"
  [ "${PIPESTATUS[0]}" = 0 ] || fail "render -o $name into a pipe: $(cat "$WORK/err")"
  cmp -s "$WORK/out.png" "$WORK/piped.png" || fail "render -o $name into a pipe: not the picture"
  "$CLI" build "$WORK/tiny.txt" -o "$name" 2>"$WORK/err" | cat >"$WORK/out.zo"
  [ "${PIPESTATUS[0]}" = 0 ] || fail "build -o $name into a pipe: $(cat "$WORK/err")"
  cmp -s "$WORK/out.zo" "$WORK/piped.zo" || fail "build -o $name into a pipe: not the picture"
done

# Nothing here touched the devices it wrote to.
for dev in /dev/null /dev/full; do
  [ -e "$dev" ] && ! [ -c "$dev" ] && fail "$dev is no longer a character device"
done

finish
