#!/usr/bin/env bash
# rorezivi-cli over whole folders: the walk, render -d on several worker processes, the
# lines for bad files, the summary and progress lines, exit statuses and output folders.
source "$(dirname "$0")/lib.bash"
ex="$SRC/examples"

# Permission faults need a user that permissions stop: as root the tool runs as nobody.
chmod 755 "$WORK"
as_user=()
[ "$(id -u)" = 0 ] && as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups)
ucli=("${as_user[@]}" "$CLI")
# Outputs go into a folder the tool may write as that user.
mkdir -m 777 "$WORK/w"

# ---- the tree -----------------------------------------------------------------------------
t="$WORK/tree"
mkdir -p "$t/sub/deeper" "$t/other"
cp "$ex/vga_showcase.zo" "$t/vga_showcase.zo"             # new header form
cp "$ex/cga_star.zo" "$t/sub/cga_star.ZO"                 # old header form, upper-case ending
cp "$ex/ega_palette.zo" "$t/sub/deeper/Дом с окном.zo"    # blanks and non-ASCII letters
cp "$ex/vga_charset.zo" "$t/other/charset.zo"
printf '\xDF\x01\x00\x00\x00' >"$t/sub/bad.zo"            # first word 0 at offset 3
: >"$t/empty.zo"
cp "$ex/cga_star.zo" "$t/notes.txt"                       # not named .zo: left alone
cp "$ex/cga_star.zo" "$t/locked.zo"; chmod 000 "$t/locked.zo"
ln -s nowhere "$t/dangling.zo"
ln -s .. "$t/sub/loop"                                    # a link loop through a folder
ln -s ../other "$t/sub/other_link"                        # a link to a folder: not followed
ln -s ../vga_showcase.zo "$t/sub/linked.zo"               # a link to a file: followed
mkdir "$t/closed"; cp "$ex/cga_star.zo" "$t/closed/x.zo"; chmod 000 "$t/closed"  # cannot be listed
mkfifo "$t/pipe.zo"                                       # a pipe in the walk is not read

# The pictures and the outputs they give, in path order.
want_outputs=$(printf '%s\n' other/charset.png "sub/cga_star.png" "sub/deeper/Дом с окном.png" \
  sub/linked.png vga_showcase.png)
listing() { (cd "$1" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort); }

expect 2 "render a tree with bad files" "${ucli[@]}" render "$t" -d "$WORK/w/j1" -j 1
cp "$WORK/out" "$WORK/out_j1"; cp "$WORK/err" "$WORK/err_j1"
[ "$(listing "$WORK/w/j1")" = "$want_outputs" ] || fail "outputs of the tree: $(listing "$WORK/w/j1")"
[ -s "$WORK/out" ] && fail "render -d printed on stdout: $(cat "$WORK/out")"
# Every fault on stderr after the command's name, invalid and unreadable alike, in path order.
printf 'rorezivi-cli render: %s\n' "$t/closed: cannot read: Permission denied" \
  "$t/dangling.zo: cannot read: No such file or directory" \
  "$t/empty.zo: not a valid ZO picture: the file is 0 bytes long, shorter than the smallest header (4 bytes)" \
  "$t/locked.zo: cannot read: Permission denied" \
  "$t/pipe.zo: cannot read: not a regular file" \
  "$t/sub/bad.zo: not a valid ZO picture: the first word of the command at offset 3 is 0" >"$WORK/want"
echo "11 files: 5 rendered, 2 not valid ZO pictures, 4 could not be read" >>"$WORK/want"
cmp -s "$WORK/err" "$WORK/want" || fail "fault lines and summary on stderr, in path order: $(cat "$WORK/err")"
grep -q $'[\r\033]' "$WORK/err" && fail "progress text although stderr is not a terminal"

# The same words as check gives for each file.
for f in "$t/empty.zo" "$t/sub/bad.zo"; do
  "$CLI" check "$f" >"$WORK/one" 2>/dev/null
  grep -qxF -- "rorezivi-cli render: $(cat "$WORK/one")" "$WORK/err_j1" || fail "render's line for $f is not check's"
done

# Byte for byte the same on 8 workers, and the same as rendering each file alone.
expect 2 "render the tree on 8 workers" "${ucli[@]}" render "$t" -d "$WORK/w/j8" -j 8
diff -r "$WORK/w/j1" "$WORK/w/j8" >/dev/null || fail "outputs differ between -j 1 and -j 8"
cmp -s "$WORK/out" "$WORK/out_j1" || fail "stdout differs between -j 1 and -j 8"
cmp -s "$WORK/err" "$WORK/err_j1" || fail "stderr differs between -j 1 and -j 8"
for pair in "vga_showcase.zo:vga_showcase.png" "sub/cga_star.ZO:sub/cga_star.png" \
  "sub/deeper/Дом с окном.zo:sub/deeper/Дом с окном.png" "other/charset.zo:other/charset.png"; do
  "$CLI" render "$t/${pair%%:*}" -o "$WORK/single.png" 2>/dev/null
  cmp -s "$WORK/single.png" "$WORK/w/j8/${pair#*:}" || fail "${pair#*:} differs from render -o"
done

# SVG and view options go to every output the same way.
expect 2 "render the tree as SVG" "${ucli[@]}" render "$t" -d "$WORK/w/svg" --format svg --size 320x200 --invers -j 3
[ "$(listing "$WORK/w/svg")" = "${want_outputs//.png/.svg}" ] || fail "SVG outputs: $(listing "$WORK/w/svg")"
"$CLI" render "$t/vga_showcase.zo" -o "$WORK/single.svg" --size 320x200 --invers
cmp -s "$WORK/single.svg" "$WORK/w/svg/vga_showcase.svg" || fail "SVG output differs from render -o"

# ---- exit statuses ------------------------------------------------------------------------
rm -f "$t/locked.zo" "$t/dangling.zo" "$t/pipe.zo"; chmod 755 "$t/closed"; rm -r "$t/closed"
expect 1 "a tree with invalid files only" "${ucli[@]}" render "$t" -d "$WORK/w/invalid" -j 4
[ "$(listing "$WORK/w/invalid")" = "$want_outputs" ] || fail "the valid pictures are still written"
contains "$WORK/err" "7 files: 5 rendered, 2 not valid ZO pictures, 0 could not be read" "summary, status 1"
rm -f "$t/empty.zo" "$t/sub/bad.zo"
expect 0 "a tree of valid pictures" "${ucli[@]}" render "$t" -d "$WORK/w/valid"
[ "$(cat "$WORK/err")" = "5 files: 5 rendered, 0 not valid ZO pictures, 0 could not be read" ] ||
  fail "summary, status 0: $(cat "$WORK/err")"
[ -s "$WORK/out" ] && fail "nothing on stdout when every picture is rendered"

# Files named go to OUTDIR/NAME.png, whatever their name ends in; folders are made.
expect 0 "files named" "$CLI" render "$t/notes.txt" "$t/sub/cga_star.ZO" -d "$WORK/named/a/b"
[ "$(listing "$WORK/named/a/b")" = "$(printf '%s\n' cga_star.png notes.txt.png)" ] ||
  fail "outputs of named files: $(listing "$WORK/named/a/b")"

# ---- outputs that would collide, and output folders that cannot be written ----------------
mkdir "$WORK/twins"
cp "$ex/cga_star.zo" "$WORK/twins/a.zo"; cp "$ex/cga_star.zo" "$WORK/twins/a.ZO"
expect 2 "two pictures, one output" "$CLI" render "$WORK/twins" -d "$WORK/twins_out"
contains "$WORK/err" "'$WORK/twins/a.ZO' and '$WORK/twins/a.zo' would both be written to '$WORK/twins_out/a.png'" "collision message"
[ -e "$WORK/twins_out" ] && fail "nothing is written, not even the folder, when outputs collide"
expect 2 "a file named and found in a folder" "$CLI" render "$t/vga_showcase.zo" "$t" -d "$WORK/dup_out"
contains "$WORK/err" "would both be written to '$WORK/dup_out/vga_showcase.png'" "named twice"

: >"$WORK/plain"
expect 2 "an output folder under a file" "$CLI" render "$t" -d "$WORK/plain/out"
contains "$WORK/err" "cannot make the folder $WORK/plain/out" "folder under a file"
mkdir -m 555 "$WORK/readonly"
expect 2 "an output folder that cannot be written" "${ucli[@]}" render "$t" -d "$WORK/readonly"
contains "$WORK/err" "cannot write into $WORK/readonly" "read-only output folder"
[ -z "$(ls -A "$WORK/readonly")" ] || fail "nothing is left in a read-only output folder"
# One output that cannot be written: its line names it, the others are written.
mkdir -p "$WORK/w/blocked/vga_showcase.png"
expect 2 "one output blocked by a folder" "$CLI" render "$t" -d "$WORK/w/blocked" -j 2
contains "$WORK/err" "rorezivi-cli render: cannot write $WORK/w/blocked/vga_showcase.png: Is a directory" "blocked output"
contains "$WORK/err" "4 rendered" "the others are written"
contains "$WORK/err" "1 could not be written" "summary counts the output"
[ -z "$(find "$WORK/w" -name '.*')" ] || fail "temporary files left: $(find "$WORK/w" -name '.*')"

# ---- a worker process that dies ----------------------------------------------------------
# A worker blocked reading a pipe is killed: that file is told, the others are still done.
mkfifo "$WORK/stuck.zo"
sleep 30 >"$WORK/stuck.zo" 2>/dev/null &
writer=$!
timeout 60 "$CLI" render "$WORK/stuck.zo" "$t" -d "$WORK/w/lost" -j 2 >"$WORK/out" 2>"$WORK/err" &
runner=$!
victim=""
for _ in $(seq 200); do
  for fd in /proc/[0-9]*/fd/*; do
    [ "$(readlink "$fd" 2>/dev/null)" = "$WORK/stuck.zo" ] || continue
    pid=${fd#/proc/}; pid=${pid%%/*}
    [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = rorezivi-cli ] && victim=$pid
  done
  [ -n "$victim" ] && break
  sleep 0.05
done
[ -n "$victim" ] && kill -KILL "$victim"
wait "$runner"
status=$?
kill "$writer" 2>/dev/null; wait "$writer" 2>/dev/null
[ "$status" = 2 ] || fail "a lost worker: exit $status, expected 2"
contains "$WORK/err" "$WORK/stuck.zo: the worker process was killed by signal 9" "the lost file is told"
contains "$WORK/err" "6 files: 5 rendered, 0 not valid ZO pictures, 0 could not be read, 1 lost with a worker process" "lost summary"
[ "$(listing "$WORK/w/lost")" = "$want_outputs" ] || fail "the other pictures are written after a worker is lost"

# ---- bad arguments ------------------------------------------------------------------------
expect 2 "-d with -o" "$CLI" render "$t" -d "$WORK/x" -o "$WORK/x.png"
expect 2 "-d with --trace" "$CLI" render "$t" -d "$WORK/x" --trace
expect 2 "-d with standard input" "$CLI" render - -d "$WORK/x"
expect 2 "-j 0" "$CLI" render "$t" -d "$WORK/x" -j 0
expect 2 "-j not a number" "$CLI" check -j many "$t"
expect 2 "a folder without -d" "$CLI" render "$t" -o "$WORK/x.png"
contains "$WORK/err" "a folder is rendered with -d OUTDIR" "folder without -d"
[ -e "$WORK/x" ] && fail "bad arguments write nothing"

# ---- check and info over folders ----------------------------------------------------------
printf '\xDF\x01\x00\x00\x00' >"$t/sub/bad.zo"
expect 1 "check a tree" "$CLI" check "$t" -j 8
[ "$(cat "$WORK/out")" = "$t/sub/bad.zo: not a valid ZO picture: the first word of the command at offset 3 is 0" ] ||
  fail "check's lines over a tree: $(cat "$WORK/out")"
[ "$(cat "$WORK/err")" = "6 files: 5 valid, 1 not a valid ZO picture, 0 could not be read" ] ||
  fail "check's summary: $(cat "$WORK/err")"
expect 1 "check -q a tree" "$CLI" check -q "$t"
[ -s "$WORK/out" ] || [ -s "$WORK/err" ] && fail "check -q prints nothing over a tree"
expect 1 "info --json over a tree" "$CLI" info --json "$t" -j 4
[ "$(wc -l <"$WORK/out")" = 6 ] || fail "one JSON line per picture, valid or not: $(cat "$WORK/out")"
python3 - "$WORK/out" "$t" <<'PY' || fail "info --json lines"
import json, sys
rows = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
files = [r["file"] for r in rows]
assert files == sorted(files, key=lambda f: f.encode()), files
assert files[0] == sys.argv[2] + "/other/charset.zo", files
assert sys.argv[2] + "/sub/deeper/Дом с окном.zo" in files, files
assert all(list(r)[0] == "file" for r in rows), rows
assert all(r["colours"] > 0 for r in rows if r["valid"]), rows
bad = [r for r in rows if not r["valid"]]
assert len(bad) == 1 and bad[0]["file"].endswith("bad.zo"), bad
assert bad[0]["error"]["message"].startswith("not a valid ZO picture"), bad
PY
contains "$WORK/err" "6 files: 5 described, 1 not a valid ZO picture" "info's summary"

# ---- the progress line on a terminal ------------------------------------------------------
"$BUILD/make-collection" "$WORK/many" 60
script -qec "$CLI render $WORK/many -d $WORK/w/many -j 2" /dev/null >"$WORK/tty" </dev/null
grep -qF $'\r60/60 files' "$WORK/tty" || fail "no progress line on a terminal: $(head -c 300 "$WORK/tty" | od -c | head)"
grep -qF "60 files: 60 rendered" "$WORK/tty" || fail "summary after the progress line"
expect 0 "the same run, stderr not a terminal" "$CLI" render "$WORK/many" -d "$WORK/w/many2" -j 2
grep -q $'[\r\033]' "$WORK/err" && fail "progress text although stderr is a file"
diff -r "$WORK/w/many" "$WORK/w/many2" >/dev/null || fail "outputs with and without progress differ"

finish
