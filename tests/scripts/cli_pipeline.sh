#!/usr/bin/env bash
# rorezivi-cli in pipelines: data alone on standard output, formats by name, JSON for every
# input, salvage's statuses, options as people type them, --update, --shard, dump
# --no-offsets, one form of usage error, and help within 80 columns.
source "$(dirname "$0")/lib.bash"
require_tools python3 parallel man

E="$SRC/examples"
star="$E/cga_star.zo"
printf '\xDF\x01\x00\x01\x7D\x00\x00\x05\x00' >"$WORK/bad.zo"   # first word 0 at offset 5

# ---- standard output carries the picture alone ------------------------------------------
expect 1 "a bad picture to -o -" "$CLI" render "$WORK/bad.zo" -o -
[ -s "$WORK/out" ] && fail "a bad picture to -o - wrote $(wc -c <"$WORK/out") bytes to standard output"
contains "$WORK/err" "rorezivi-cli render: $WORK/bad.zo: not a valid ZO picture" "the fault on stderr, named"
expect 2 "a missing picture to -o -" "$CLI" render "$WORK/missing.zo" -o -
[ -s "$WORK/out" ] && fail "a missing picture to -o - wrote to standard output"
contains "$WORK/err" "rorezivi-cli render: $WORK/missing.zo: cannot read" "unreadable on stderr, named"
expect 0 "a picture to -o -" "$CLI" render "$star" -o -
[ "$(head -c 8 "$WORK/out" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "-o - is a PNG"
[ -s "$WORK/err" ] && fail "a good picture to -o - told something: $(cat "$WORK/err")"
# Standard output sent to a file, named by /dev/stdout: a PNG, as for "-".
expect 0 "a picture to -o /dev/stdout, standard output a file" "$CLI" render "$star" -o /dev/stdout
[ "$(head -c 8 "$WORK/out" | od -An -tx1 | tr -d ' ')" = 89504e470d0a1a0a ] || fail "-o /dev/stdout is a PNG"
for out in - /dev/stdout; do
  expect 2 "--trace with -o $out" "$CLI" render "$star" --trace -o "$out"
  [ -s "$WORK/out" ] && fail "--trace with -o $out wrote to standard output"
done
expect 0 "--format svg to -o -" "$CLI" render "$star" --format svg -o -
head -c 200 "$WORK/out" | grep -q '<svg' || fail "--format svg to -o - is SVG"
printf 'format new\nheight 479\ndraw 32000 5\n' >"$WORK/bad.txt"
expect 1 "build of a bad text to -o -" "$CLI" build "$WORK/bad.txt" -o -
[ -s "$WORK/out" ] && fail "build of a bad text to -o - wrote to standard output"
contains "$WORK/err" "rorezivi-cli build: $WORK/bad.txt:3:6:" "build's error after the tool's name"

# ---- formats follow names -----------------------------------------------------------------
for name in x.jpg x.bmp x.JPEG x; do
  expect 2 "render -o $name" "$CLI" render "$star" -o "$WORK/$name"
  [ -e "$WORK/$name" ] && fail "render -o $name wrote something"
  contains "$WORK/err" "png (.png), svg (.svg)" "render -o $name names the formats"
  [ "$(wc -l <"$WORK/err")" = 2 ] && [ "$(tail -1 "$WORK/err")" = "Try 'rorezivi-cli render --help'." ] ||
    fail "render -o $name: not one line and the hint: $(cat "$WORK/err")"
done
# Refused before anything is painted: a picture far too large to paint in time is refused
# at once.
start=$(date +%s%N)
expect 2 "a refused name, before painting" "$CLI" render "$E/vga_showcase.zo" --size 8192x8192 -o "$WORK/big.jpg"
[ $(( ($(date +%s%N) - start) / 1000000 )) -lt 1500 ] || fail "the refusal waited for a paint"
expect 2 "thumbnail to .svg" "$CLI" thumbnail "$star" "$WORK/t.svg"
[ -e "$WORK/t.svg" ] && fail "thumbnail to .svg wrote something"
expect 0 "thumbnail to .PNG" "$CLI" thumbnail "$star" "$WORK/t.PNG"
expect 2 "glyphs to .jpg" "$CLI" glyphs -o "$WORK/g.jpg"
[ -e "$WORK/g.jpg" ] && fail "glyphs to .jpg wrote something"
expect 2 "salvage --render to .jpg" "$CLI" salvage "$star" -o "$WORK/s.zo" --render "$WORK/s.jpg"
[ -e "$WORK/s.zo" ] || [ -e "$WORK/s.jpg" ] && fail "salvage --render to .jpg wrote something"
mkfifo "$WORK/pic.fifo"
(cat "$WORK/pic.fifo" >"$WORK/from_fifo") &
expect 0 "render into a FIFO" "$CLI" render "$star" -o "$WORK/pic.fifo"
wait
[ "$(head -c 4 "$WORK/from_fifo" | od -An -c | tr -d ' ')" = 211PNG ] || fail "a FIFO gets a PNG"

# ---- JSON for every input -----------------------------------------------------------------
t="$WORK/tree"
mkdir -p "$t/sub"
cp "$star" "$t/star.zo"
cp "$E/ega_roses.zo" "$t/sub/roses.zo"
cp "$WORK/bad.zo" "$t/sub/bad.zo"
cp "$star" "$t/"$'\xc4\xee\xec'".zo"        # a name in code page 1251, not UTF-8
cp "$star" "$t/"$'tab\there'".zo"           # a control character in the name
ln -s nowhere "$t/gone.zo"                   # unreadable: a link to nothing
mkfifo "$t/pipe.zo"                          # unreadable: no regular file
for command in check info; do
  expect 2 "$command --json over a tree" "$CLI" "$command" --json "$t" "$WORK/missing.zo" -j 3
  python3 - "$WORK/out" "$t" "$command" <<'PY' || fail "$command --json lines"
import base64, json, os, sys
out, tree, command = sys.argv[1], sys.argv[2], sys.argv[3]
raw = open(out, "rb").read().split(b"\n")
assert raw[-1] == b"", "the last line ends in a newline"
rows = [json.loads(line) for line in raw[:-1]]
keys = ["file", "file_base64", "valid", "error"]
if command == "info":
    keys += ["file_length", "format", "screen_height", "charset", "program", "program_shown",
             "picture_name", "picture_name_shown", "colours", "commands", "stream_offset"]
for r in rows:
    assert list(r) == keys, r
    assert isinstance(r["file"], str) and r["file"], r
    name = base64.b64decode(r["file_base64"]) if r["file_base64"] else r["file"].encode()
    if r["file_base64"]:
        assert name.decode("utf-8", "replace") == r["file"], r
    assert r["valid"] in (True, False, None), r
    if r["valid"]:
        assert r["error"] is None, r
    else:
        e = r["error"]
        assert list(e) == ["kind", "offset", "message"], e
        assert (e["offset"] is None) == (r["valid"] is None), r
    # Every name is a file that exists (or the missing one), found again from the line.
    path = os.fsdecode(name)
    assert os.path.lexists(path) or path.endswith("missing.zo"), path
by = {os.path.relpath(os.fsdecode(base64.b64decode(r["file_base64"]) if r["file_base64"] else r["file"].encode()), tree): r for r in rows}
want = {"star.zo": True, "sub/roses.zo": True, "sub/bad.zo": False, os.fsdecode(b"\xc4\xee\xec.zo"): True,
        "tab\there.zo": True, "gone.zo": None, "pipe.zo": None}
for k, v in want.items():
    assert by[k]["valid"] is v, (k, by[k])
missing = [r for r in rows if r["file"].endswith("missing.zo")]
assert len(missing) == 1 and missing[0]["error"]["kind"] == "unreadable", missing
bad = by["sub/bad.zo"]["error"]
assert bad == {"kind": "first_word_zero", "offset": 5,
               "message": "not a valid ZO picture: the first word of the command at offset 5 is 0"}, bad
assert len(rows) == len(want) + 1, len(rows)
if command == "info":
    s = by["star.zo"]
    assert s["format"] == "old" and s["program"] is None and s["program_shown"] and s["picture_name"] is None, s
    assert all(v is None for k, v in by["gone.zo"].items() if k not in ("file", "file_base64", "error")), by["gone.zo"]
PY
  grep -q $'\t' "$WORK/out" && fail "$command --json: a raw tab in a line"
  contains "$WORK/err" "8 files" "$command --json: the summary on stderr"
  grep -v "^8 files" "$WORK/err" | grep -q . && fail "$command --json: more than the summary on stderr: $(cat "$WORK/err")"
done
expect 0 "info --json of one file names it" "$CLI" info --json "$star"
python3 -c 'import json,sys; r=json.load(open(sys.argv[1])); assert r["file"]==sys.argv[2], r' "$WORK/out" "$star" ||
  fail "info --json of one file: $(cat "$WORK/out")"
expect 1 "check --json of an invalid file" "$CLI" check --json "$WORK/bad.zo"
contains "$WORK/out" '"valid": false' "check --json of an invalid file"
rm "$t/pipe.zo" "$t/gone.zo"

# ---- salvage's statuses -------------------------------------------------------------------
head -c 5000 "$E/vga_showcase.zo" >"$WORK/cut.zo"
: >"$WORK/empty.zo"
printf '\xdf\x01\x02\x10\x00\x00\x00' >"$WORK/first.zo"   # the first command is wrong
while IFS='|' read -r status what input; do
  rm -f "$WORK/good.zo"
  expect "$status" "salvage: $what" "$CLI" salvage "$input" -o "$WORK/good.zo"
  case $status in
    0) cmp -s "$input" "$WORK/good.zo" || fail "salvage: $what: not copied unchanged" ;;
    1) "$CLI" check -q "$WORK/good.zo" || fail "salvage: $what: the rescue is not valid" ;;
    *) [ -e "$WORK/good.zo" ] && fail "salvage: $what: something was written" ;;
  esac
done <<CASES
0|a valid picture|$star
1|a damaged picture|$WORK/cut.zo
3|an empty file|$WORK/empty.zo
3|a fault at the first command|$WORK/first.zo
2|a missing file|$WORK/missing.zo
CASES
contains "$WORK/err" "missing.zo: cannot read" "salvage of a missing file"
# Over folders, with the walk and reports of render -d.
s="$WORK/salv"
mkdir -p "$s/in/sub"
cp "$star" "$s/in/star.zo"
cp "$WORK/cut.zo" "$s/in/sub/cut.zo"
cp "$WORK/empty.zo" "$s/in/sub/empty.zo"
expect 3 "salvage -d" "$CLI" salvage "$s/in" -d "$s/out" -j 2
cmp -s "$s/out/star.zo" "$star" || fail "salvage -d copies a valid picture"
"$CLI" check -q "$s/out/sub/cut.zo" || fail "salvage -d rescues a damaged one"
[ -e "$s/out/sub/empty.zo" ] && fail "salvage -d wrote what had nothing to keep"
[ "$(tail -1 "$WORK/err")" = "3 files: 1 valid, copied, 1 rescued, 1 with nothing to keep, 0 not valid ZO pictures, 0 could not be read" ] ||
  fail "salvage -d summary: $(cat "$WORK/err")"
contains "$WORK/err" "rorezivi-cli salvage: $s/in/sub/cut.zo: not a valid ZO picture" "salvage -d tells the rescued file"
contains "$WORK/err" "rorezivi-cli salvage: $s/in/sub/empty.zo: not a valid ZO picture" "salvage -d tells the lost file"
expect 1 "salvage -d without the empty file" "$CLI" salvage "$s/in/star.zo" "$s/in/sub/cut.zo" -d "$s/out2"
[ -e "$s/out2/star.zo" ] && [ -e "$s/out2/cut.zo" ] || fail "salvage -d of named files: OUTDIR/NAME"

# ---- options as people type them ----------------------------------------------------------
expect 0 "--size=640x480" "$CLI" render "$star" --size=640x480 -o "$WORK/eq.png"
"$CLI" render "$star" --size 640x480 -o "$WORK/sp.png"
cmp -s "$WORK/eq.png" "$WORK/sp.png" || fail "--size=640x480 paints as --size 640x480"
expect 1 "-qj4" "$CLI" check -qj4 "$t"
[ -s "$WORK/out" ] || [ -s "$WORK/err" ] && fail "-qj4 is quiet"
expect 0 "-s64" "$CLI" thumbnail -s64 "$star" "$WORK/t64.png"
expect 0 "--output" "$CLI" render "$star" --output="$WORK/long.png"
cmp -s "$WORK/long.png" "$WORK/sp.png" || fail "--output= paints as -o"
(cd "$WORK" && cp "$star" ./-star.zo &&
  timeout 60 "$CLI" render -o x.png -- -star.zo >"$WORK/out" 2>"$WORK/err") || fail "render -o x.png -- -star.zo: $(cat "$WORK/err")"
cmp -s "$WORK/x.png" "$WORK/sp.png" || fail "-- -star.zo renders the picture"
for command in check info dump; do
  (cd "$WORK" && timeout 60 "$CLI" "$command" -- -star.zo >/dev/null 2>"$WORK/err") ||
    fail "$command -- -star.zo: $(cat "$WORK/err")"
done
# One form of usage error everywhere: one line with the tool and command, then the hint.
while IFS='|' read -r command args; do
  # shellcheck disable=SC2086
  expect 2 "$command $args" "$CLI" $command $args
  [ -s "$WORK/out" ] && fail "$command $args: the usage error is on standard output"
  [ "$(wc -l <"$WORK/err")" = 2 ] || fail "$command $args: not two lines: $(cat "$WORK/err")"
  head -1 "$WORK/err" | grep -q "^rorezivi-cli $command: " || fail "$command $args: first line: $(head -1 "$WORK/err")"
  [ "$(tail -1 "$WORK/err")" = "Try 'rorezivi-cli $command --help'." ] || fail "$command $args: no hint"
done <<CASES
check|--frobnicate x.zo
check|
info|-j0 x.zo
render|$star --size=0x0 -o x.png
render|$star
dump|$star $star
build|x.txt
salvage|$star
salvage|$star -o - --render x.png
thumbnail|$star
glyphs|extra -o x.png
glyphs|
CASES
for args in "" "frob" "help frob"; do
  # shellcheck disable=SC2086
  expect 2 "rorezivi-cli $args" "$CLI" $args
  [ "$(tail -1 "$WORK/err")" = "Try 'rorezivi-cli --help'." ] || fail "rorezivi-cli $args: $(cat "$WORK/err")"
done
# Every help within 80 columns, with its options and statuses; help CMD is CMD --help.
for command in check info render dump build salvage thumbnail glyphs; do
  expect 0 "$command --help" "$CLI" "$command" --help
  cp "$WORK/out" "$WORK/help"
  awk -v c="$command" 'length($0) > 80 { print c ": " length($0) " columns: " $0; bad = 1 } END { exit bad }' "$WORK/help" ||
    fail "$command --help is wider than 80 columns"
  contains "$WORK/help" "usage: rorezivi-cli $command" "$command --help"
  contains "$WORK/help" "-h, --help" "$command --help lists its options"
  contains "$WORK/help" "exit status: 0" "$command --help lists its statuses"
  expect 0 "help $command" "$CLI" help "$command"
  cmp -s "$WORK/out" "$WORK/help" || fail "help $command differs from $command --help"
done
expect 0 "--help" "$CLI" --help
awk 'length($0) > 80 { bad = 1 } END { exit bad }' "$WORK/out" || fail "--help is wider than 80 columns"
# The manual within 80 columns.
MANWIDTH=80 MAN_KEEP_FORMATTING= man -l "$SRC/man/rorezivi-cli.1.in" 2>/dev/null | col -b >"$WORK/man.txt"
[ -s "$WORK/man.txt" ] || fail "the manual did not format"
python3 - "$WORK/man.txt" <<'PY' || fail "the manual is wider than 80 columns"
import sys
wide = [l for l in open(sys.argv[1], encoding="utf-8").read().split("\n") if len(l) > 80]
assert not wide, "\n".join(wide)
PY

# ---- collections again and again: --update and --shard ------------------------------------
c="$WORK/coll"
mkdir -p "$c/in/a" "$c/in/b"
for f in "$E"/*.zo; do
  cp "$f" "$c/in/a/"
  cp "$f" "$c/in/b/x_$(basename "$f")"
done
n=$(find "$c/in" -name '*.zo' | wc -l)
expect 0 "render -d" "$CLI" render "$c/in" -d "$c/out" -j 2
touch -d '2000-01-01' "$c/out/a/cga_star.png"       # older than its picture: painted again
rm "$c/out/b/x_ega_roses.png"                       # missing: painted again
touch -d '2000-01-01' "$c/out/a/ega_roses.png"
before=$(stat -c %Y "$c/out/a/vga_showcase.png")
sleep 1
expect 0 "render -d --update" "$CLI" render "$c/in" -d "$c/out" --update -j 2
[ "$(cat "$WORK/err")" = "$n files: 3 rendered, $((n - 3)) up to date, 0 not valid ZO pictures, 0 could not be read" ] ||
  fail "render -d --update summary: $(cat "$WORK/err")"
[ "$(stat -c %Y "$c/out/a/vga_showcase.png")" = "$before" ] || fail "--update wrote an up-to-date output"
[ -e "$c/out/b/x_ega_roses.png" ] || fail "--update paints a missing output"
[ "$(stat -c %Y "$c/out/a/cga_star.png")" -gt 946684800 ] || fail "--update paints an output older than its picture"
expect 2 "--update without -d" "$CLI" render "$star" -o "$WORK/u.png" --update

"$CLI" check --json "$c/in" "$t" -j 2 2>/dev/null | sort >"$WORK/whole.txt"
for k in 1 2 3; do
  "$CLI" check --json --shard "$k/3" "$c/in" "$t" 2>/dev/null >"$WORK/shard$k.txt"
  [ -s "$WORK/shard$k.txt" ] || fail "shard $k/3 is empty"
done
sort "$WORK"/shard[123].txt | cmp -s - "$WORK/whole.txt" || fail "check: the shards' union is not one run"
# A share is some of the files, not all: told by info --json's lines, by check's summary
# (check prints nothing for a valid file).
[ "$("$CLI" info --json --shard=2/2 "$c/in" 2>/dev/null | wc -l)" -lt "$n" ] ||
  fail "info --json --shard=2/2 takes a share"
share=$("$CLI" check --shard=2/2 "$c/in" 2>&1 >/dev/null | tail -1 | grep -o '^[0-9]*')
[ -n "$share" ] && [ "$share" -gt 0 ] && [ "$share" -lt "$n" ] ||
  fail "check --shard=2/2 takes a share: $share of $n files"
# The same file lands in the same shard wherever the collection lies.
cp -r "$c/in" "$WORK/elsewhere"
below() {  # below ROOT: the files of the JSON lines on stdin, relative to ROOT, sorted
  python3 -c 'import json, os, sys
print("\n".join(sorted(os.path.relpath(json.loads(l)["file"], sys.argv[1]) for l in sys.stdin)))' "$1"
}
for k in 1 2 3; do
  "$CLI" info --json --shard "$k/3" "$WORK/elsewhere" 2>/dev/null | below "$WORK/elsewhere" >"$WORK/e$k"
  "$CLI" info --json --shard "$k/3" "$c/in" 2>/dev/null | below "$c/in" >"$WORK/c$k"
  [ -s "$WORK/c$k" ] && cmp -s "$WORK/e$k" "$WORK/c$k" || fail "shard $k/3 differs with the collection elsewhere"
done
# The manual's recipe: GNU parallel runs the shards, and their outputs are one run's.
parallel -j 3 "'$CLI'" render "'$c/in'" -d "'$c/par'" --shard {}/3 -j 1 ::: 1 2 3 2>"$WORK/err" ||
  fail "render -d --shard under parallel: $(cat "$WORK/err")"
(cd "$c/out" && find . -type f | sort) >"$WORK/one_run"
(cd "$c/par" && find . -type f | sort) >"$WORK/shard_run"
cmp -s "$WORK/one_run" "$WORK/shard_run" || fail "the shards' outputs are not one run's: $(diff "$WORK/one_run" "$WORK/shard_run" | head)"
while read -r f; do
  cmp -s "$c/out/$f" "$c/par/$f" || fail "shard output $f differs"
done <"$WORK/one_run"
for bad in 0/3 4/3 1/0 x 1/2/3; do
  expect 2 "--shard $bad" "$CLI" check --shard "$bad" "$c/in"
done

# ---- dump --no-offsets --------------------------------------------------------------------
for f in "$E"/*.zo; do
  "$CLI" dump --no-offsets "$f" >"$WORK/plain.txt" || fail "dump --no-offsets $f"
  grep -q '# [0-9]' "$WORK/plain.txt" && fail "dump --no-offsets: an offset in $(basename "$f")"
  "$CLI" build "$WORK/plain.txt" -o "$WORK/back.zo" || fail "build of dump --no-offsets $(basename "$f")"
  cmp -s "$f" "$WORK/back.zo" || fail "dump --no-offsets does not round-trip $(basename "$f")"
done
# One command inserted changes one line of the dump.
"$CLI" dump --no-offsets "$star" >"$WORK/a.txt"
awk 'NR == 20 { print "move 1 1" } { print }' "$WORK/a.txt" | "$CLI" build - -o "$WORK/ins.zo" || fail "build with one more command"
"$CLI" dump --no-offsets "$WORK/ins.zo" >"$WORK/b.txt"
# The new line, and the byte count of the header comment (old and new).
[ "$(diff "$WORK/a.txt" "$WORK/b.txt" | grep -c '^[<>]')" = 3 ] ||
  fail "one inserted command: $(diff "$WORK/a.txt" "$WORK/b.txt" | head)"

finish
