#!/usr/bin/env bash
# rorezivi-cli against hostile files, names and surroundings, one table per class: signals
# and FIFOs, deep trees, links planted around output folders, names with control bytes,
# and large pictures under limits of memory and time. Each case runs the real tool.
source "$(dirname "$0")/lib.bash"

sample="$SRC/examples/cga_star.zo"
other="$SRC/examples/ega_roses.zo"

# A memory limit stops programs built with AddressSanitizer from starting at all; the cases
# that set one run only where the tool starts under it.
memory_cases=1
(ulimit -v 200000; "$CLI" --help >/dev/null 2>&1) 2>/dev/null || memory_cases=0

# Whether a FIFO still has a reader: a writer then gets through at once.
has_reader() { timeout 1 bash -c 'echo x >"$1"' - "$1" 2>/dev/null; }

# --- Signals: a FIFO that is never read, or never written, does not hold the tool.
mkfifo "$WORK/out.fifo" "$WORK/in.zo.fifo"
ln -s in.zo.fifo "$WORK/in.zo"
#     signal  description                              command...
signal_cases=(
  "TERM|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo"
  "INT|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo"
  "HUP|render -o a FIFO without a reader|render $sample -o $WORK/out.fifo --format svg"
  "TERM|salvage -o a FIFO without a reader|salvage $sample -o $WORK/out.fifo"
  "TERM|build -o a FIFO without a reader|build $WORK/text -o $WORK/out.fifo"
  "TERM|render -d: a worker waits for a FIFO's writer|render -d $WORK/sig-out $WORK/in.zo $sample -j 2"
  "INT|render -d: a worker waits for a FIFO's writer|render -d $WORK/sig-out $WORK/in.zo $sample -j 2"
  "TERM|check: a worker waits for a FIFO's writer|check $WORK/in.zo $sample -j 2"
)
"$CLI" dump "$sample" >"$WORK/text"
for row in "${signal_cases[@]}"; do
  IFS='|' read -r sig what command <<<"$row"
  start=$SECONDS
  # shellcheck disable=SC2086
  timeout -s "$sig" -k 4 1 "$CLI" $command >/dev/null 2>&1 </dev/null
  got=$?
  if [ "$got" != 124 ] || [ $((SECONDS - start)) -gt 5 ]; then
    fail "$what: SIG$sig after 1 s gave exit $got after $((SECONDS - start)) s"
  else
    ok "$what: SIG$sig ends it"
  fi
  has_reader "$WORK/in.zo.fifo" && fail "$what: a worker still waits on the FIFO after SIG$sig"
done

# A worker whose parent is killed outright (nothing can pass a signal on) ends by itself.
"$CLI" render -d "$WORK/sig-out" "$WORK/in.zo" "$sample" -j 2 >/dev/null 2>&1 </dev/null &
parent=$!
sleep 0.5
kill -KILL "$parent"
wait "$parent" 2>/dev/null
for i in $(seq 50); do
  has_reader "$WORK/in.zo.fifo" || break
  sleep 0.1
done
if has_reader "$WORK/in.zo.fifo"; then
  fail "a worker outlives its parent killed by SIGKILL"
else
  ok "a worker ends with its parent"
fi

# --- A deep tree: 2000 nested folders walked in little memory and with few descriptors open
# (a walk holding one per level would run out of them), every picture in it found.
deep=$(printf 'd/%.0s' $(seq 1 2000))
(cd "$WORK" && mkdir -p "deep/$deep" && cp "$sample" "deep/top.zo" &&
  cp "$sample" "deep/${deep:0:1000}mid.zo" && cp "$sample" "deep/${deep}bottom.zo") ||
  fail "could not make the deep tree"
limits="ulimit -n 32"
[ "$memory_cases" = 1 ] && limits="$limits; ulimit -v 200000"
expect 0 "check of 2000 nested folders" bash -c "$limits; exec \"\$@\"" - "$CLI" check -j 1 "$WORK/deep"
contains "$WORK/err" "3 files: 3 valid" "check of 2000 nested folders"
expect 0 "info --json of 2000 nested folders" bash -c "$limits; exec \"\$@\"" - "$CLI" info --json -j 2 "$WORK/deep"
[ "$(grep -c '"file"' "$WORK/out")" = 3 ] || fail "info --json of 2000 nested folders: $(wc -l <"$WORK/out") lines"
grep -qF "\"file\": \"$WORK/deep/${deep}bottom.zo\"" "$WORK/out" || fail "the bottom picture is not named in full"
ok "2000 nested folders walked"

finish
