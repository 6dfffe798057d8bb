#!/usr/bin/env bash
# Archives on a cluster (docs/cluster.md): tools/dask_render.py paints a generated collection
# on a Dask LocalCluster of several worker processes, each with the Python module, and must
# write the files rorezivi-cli render -d writes, byte for byte, with the same faults told; the
# shards of render -d --shard K/N (the Kubernetes recipe) add up to the whole run.
source "$(dirname "$0")/lib.bash"
if grep -q '^RZ_SANITIZE:BOOL=ON\|^RZ_INTSAN:BOOL=ON\|^RZ_FUZZ:BOOL=ON' "$BUILD/CMakeCache.txt"; then
  echo "SKIP: the sanitized builds make no Python module (python3 carries no sanitizer runtime)"
  exit 0
fi
require_tools /usr/bin/python3 "$BUILD/make-collection"
[ -d "$BUILD/python/rorezivi" ] ||
  die "no Python module built: python3-dev and pybind11-dev are missing (scripts/install-deps installs them)"
/usr/bin/python3 -c 'import dask.bag, distributed' 2>/dev/null ||
  die "python3-dask or python3-distributed is missing (scripts/install-deps installs them)"
export PYTHONPATH="$BUILD/python"

# A collection of 1500 pictures, a damaged one and one whose name ends in capitals.
"$BUILD/make-collection" "$WORK/in" 1500
head -c 300 "$SRC/examples/vga_showcase.zo" >"$WORK/in/000/damaged.zo"
cp "$SRC/examples/ega_roses.zo" "$WORK/in/000/ROSES.ZO"
options=(-W 320 --background none --invers)

"$CLI" render "$WORK/in" -d "$WORK/cli" -j 3 "${options[@]}" 2>"$WORK/cli.err"
cli_status=$?
timeout 120 /usr/bin/python3 "$SRC/tools/dask_render.py" "$WORK/in" "$WORK/dask" --workers 3 \
  "${options[@]}" --json >"$WORK/summary.json" 2>"$WORK/dask.err"
dask_status=$?
[ "$cli_status" = 1 ] && [ "$dask_status" = 1 ] &&
  ok "both tell the damaged picture with status 1" ||
  fail "statuses: render -d $cli_status, dask_render.py $dask_status: $(tail -3 "$WORK/dask.err")"
n=$(find "$WORK/cli" -type f | wc -l)
diff -r "$WORK/cli" "$WORK/dask" >"$WORK/diff.txt" && [ "$n" = 1501 ] &&
  ok "dask_render.py on 3 workers wrote render -d's $n PNG files byte for byte" ||
  fail "the cluster's files are not render -d's ($n files): $(head -5 "$WORK/diff.txt")"
/usr/bin/python3 - "$WORK/summary.json" <<'PY' && ok "the summary: every worker painted, the damaged file named" || fail "the summary: $(cat "$WORK/summary.json")"
import json, sys
s = json.load(open(sys.argv[1]))
assert s["files"] == 1502 and s["written"] == 1501 and s["invalid"] == ["000/damaged.zo"] and not s["failed"], s
assert s["workers"] == 3 and len(s["per_worker"]) == 3, s["per_worker"]
assert sum(w["pictures"] for w in s["per_worker"].values()) == 1502
assert all(w["pictures"] > 0 and w["pictures_per_second"] > 0 for w in s["per_worker"].values())
PY
grep -q "damaged.zo: not a valid ZO picture" "$WORK/dask.err" && grep -q "damaged.zo" "$WORK/cli.err" &&
  ok "the damaged picture is told on standard error" || fail "the damaged picture untold: $(tail -3 "$WORK/dask.err")"

# A cluster started by hand, as on real machines: a scheduler and a worker command of two
# processes, joined with --scheduler (on the loopback address alone).
timeout 120 dask scheduler --host 127.0.0.1 --port 0 --no-dashboard --scheduler-file "$WORK/scheduler.json" \
  >"$WORK/scheduler.log" 2>&1 &
scheduler=$!
for _ in $(seq 100); do [ -s "$WORK/scheduler.json" ] && break; sleep 0.2; done
timeout 120 dask worker --scheduler-file "$WORK/scheduler.json" --nworkers 2 --nthreads 1 --no-dashboard \
  >"$WORK/worker.log" 2>&1 &
worker=$!
address=$(/usr/bin/python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["address"])' "$WORK/scheduler.json")
timeout 120 /usr/bin/python3 "$SRC/tools/dask_render.py" "$WORK/in" "$WORK/joined" --scheduler "$address" \
  --min-workers 2 --wait 60 "${options[@]}" >/dev/null 2>"$WORK/joined.err"
joined_status=$?
kill "$worker" "$scheduler" 2>/dev/null
wait "$worker" "$scheduler" 2>/dev/null
[ "$joined_status" = 1 ] && diff -r "$WORK/cli" "$WORK/joined" >"$WORK/joined.txt" &&
  ok "dask_render.py --scheduler on dask scheduler and dask worker wrote the same files" ||
  fail "joined to a scheduler (status $joined_status): $(tail -3 "$WORK/joined.err") $(head -3 "$WORK/joined.txt" 2>/dev/null)"

# A Kubernetes indexed job runs render -d --shard K/N, one share in each pod.
for k in 1 2 3; do
  "$CLI" render "$WORK/in" -d "$WORK/shards" --shard "$k/3" -j 1 "${options[@]}" 2>/dev/null
done
diff -r "$WORK/cli" "$WORK/shards" >"$WORK/shards.txt" &&
  ok "render -d --shard 1/3, 2/3 and 3/3 add up to the whole run" || fail "the shards: $(head -5 "$WORK/shards.txt")"
finish
