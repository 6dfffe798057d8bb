#!/usr/bin/env bash
# --keep-top: render -d and salvage -d put each folder named below a folder of its own name,
# files named stay at the top, two folders of one name are refused before anything is
# written, and --shard, --update and --json work the same with it.
source "$(dirname "$0")/lib.bash"
ex="$SRC/examples"
# The files below a folder, on one line.
listing() { echo $(cd "$1" && find . -type f | sed 's|^\./||' | LC_ALL=C sort); }

# Two folders holding the same inner names, one nested deeper, and a lone file.
t="$WORK/t"
mkdir -p "$t/ca/sub" "$t/cb" "$t/a/pics" "$t/b/pics"
cp "$ex/cga_star.zo" "$t/ca/x.zo"; cp "$ex/vga_showcase.zo" "$t/ca/sub/y.zo"
cp "$ex/ega_palette.zo" "$t/cb/x.zo"
cp "$ex/cga_star.zo" "$t/lone.zo"
cp "$ex/cga_star.zo" "$t/a/pics/p.zo"; cp "$ex/cga_star.zo" "$t/b/pics/q.zo"

# What                    | command and operands (run in $t; OUT is the output folder) | the files OUT holds
while IFS='|' read -r what args want; do
  [ -z "$what" ] && continue
  what=$(echo $what); want=$(echo $want)
  rm -rf "$WORK/out"
  # shellcheck disable=SC2086
  (cd "$t" && timeout 60 "$CLI" ${args//OUT/$WORK/out} >"$WORK/stdout" 2>"$WORK/err") ||
    fail "$what: exit $? ($(head -c 300 "$WORK/err"))"
  got=$(listing "$WORK/out")
  [ "$got" = "$want" ] || fail "$what: '$got', expected '$want'"
done <<'CASES'
two folders, one inner name | render --keep-top -d OUT ca cb             | ca/sub/y.png ca/x.png cb/x.png 
a file stays at the top     | render -d OUT --keep-top lone.zo cb        | cb/x.png lone.png 
a trailing separator        | render -d OUT --keep-top ca/ cb//          | ca/sub/y.png ca/x.png cb/x.png 
a nested folder's own name  | render -d OUT --keep-top ca/sub            | sub/y.png 
a parent named by ..        | render -d OUT --keep-top ca/sub/..         | ca/sub/y.png ca/x.png 
the current folder          | render -d OUT --keep-top .                 | t/a/pics/p.png t/b/pics/q.png t/ca/sub/y.png t/ca/x.png t/cb/x.png t/lone.png 
svg below the kept name     | render -d OUT --keep-top --format svg cb   | cb/x.svg 
salvage                     | salvage -d OUT --keep-top ca cb lone.zo    | ca/sub/y.zo ca/x.zo cb/x.zo lone.zo 
without it, one folder      | render -d OUT ca                           | sub/y.png x.png 
CASES

# The refusals: status 2, both folders named, nothing written, not even the output folder.
while IFS='|' read -r what args message; do
  [ -z "$what" ] && continue
  what=$(echo $what); message=$(echo $message)
  rm -rf "$WORK/out"
  # shellcheck disable=SC2086
  (cd "$t" && timeout 60 "$CLI" ${args//OUT/$WORK/out} >"$WORK/stdout" 2>"$WORK/err")
  status=$?
  [ "$status" = 2 ] || fail "$what: exit $status, expected 2"
  contains "$WORK/err" "$message" "$what"
  [ -e "$WORK/out" ] && fail "$what: something was written: $(listing "$WORK/out")"
done <<'CASES'
one last name twice          | render -d OUT --keep-top a/pics b/pics   | --keep-top: 'a/pics' and 'b/pics' would both keep the name 'pics' below the output folder; nothing was written
one folder twice             | salvage -d OUT --keep-top cb ./cb/       | --keep-top: 'cb' and './cb/' would both keep the name 'cb'
without it, the suggestion   | render -d OUT ca cb                      | --keep-top puts each folder's below a folder of its name
salvage without it           | salvage -d OUT ca cb                     | --keep-top puts each folder's below a folder of its name
render without -d            | render lone.zo -o OUT.png --keep-top     | rorezivi-cli render: --keep-top goes with -d OUTDIR
salvage without -d           | salvage lone.zo -o OUT.zo --keep-top     | rorezivi-cli salvage: --keep-top goes with -d OUTDIR
CASES

# --shard chooses the same pictures with and without --keep-top: the hash is over the path
# below the folder named.
for k in 1 2 3; do
  rm -rf "$WORK/flat" "$WORK/kept"
  (cd "$t" && "$CLI" render -d "$WORK/flat" --shard "$k/3" -j 1 ca a lone.zo 2>/dev/null)
  (cd "$t" && "$CLI" render -d "$WORK/kept" --shard "$k/3" -j 1 --keep-top ca a lone.zo 2>/dev/null)
  flat=$(listing "$WORK/flat" 2>/dev/null)
  kept=$(echo $(listing "$WORK/kept" 2>/dev/null | tr ' ' '\n' | sed 's|^ca/||; s|^a/||' | LC_ALL=C sort))
  [ "$flat" = "$kept" ] || fail "--shard $k/3 takes other pictures with --keep-top: '$flat' and '$kept'"
done

# --update leaves the kept outputs as they are; --json names them.
rm -rf "$WORK/out"
(cd "$t" && "$CLI" render -d "$WORK/out" --keep-top ca cb 2>/dev/null) || fail "first run"
(cd "$t" && "$CLI" render -d "$WORK/out" --keep-top --update ca cb 2>"$WORK/err") || fail "--update: exit $?"
contains "$WORK/err" "3 up to date" "--update with --keep-top"
(cd "$t" && "$CLI" render -d "$WORK/out" --keep-top --json ca cb 2>/dev/null) >"$WORK/json" || fail "--json: exit $?"
outputs=$(echo $(jq -r '.output' "$WORK/json" | sed "s|^$WORK/out/||"))
[ "$outputs" = "ca/sub/y.png ca/x.png cb/x.png" ] ||
  fail "--json outputs: $outputs"
finish
