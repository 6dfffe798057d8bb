#!/usr/bin/python3
"""Paints a tree of ZO pictures into PNG files on a Dask cluster, as `rorezivi-cli render DIR
-d OUTDIR` does on one machine: the same files under the same names, byte for byte.

    dask_render.py DIR OUTDIR [--workers N | --scheduler ADDRESS] [-W PX] [-H PX] ...

With --workers (the default, every core) it starts a LocalCluster of N worker processes of
one thread each; with --scheduler it joins a running cluster once --min-workers workers are
there (default 1), whose workers must reach DIR and OUTDIR on a shared file system and
import the Python module rorezivi (docs/cluster.md).
The files are a dask.bag of paths; each worker opens and writes its own. A summary, with the
pictures painted per second by each worker, goes to standard error; --json writes it to
standard output as one object. The exit status is 0 when every picture was written, 1 when
some were not valid ZO pictures, 2 for other faults.
"""
import argparse
import json
import os
import sys
import time


def pictures(root):
    """The .zo files (any case) below root, as paths relative to it, in sorted order;
    links to folders are not followed, as render -d walks."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in files:
            if name.lower().endswith(".zo"):
                found.append(os.path.relpath(os.path.join(folder, name), root))
    return sorted(found)


def output_of(rel):
    """render -d's name for the PNG of a picture: the path below DIR, .png for its ending."""
    return rel[: -len(".zo")] + ".png"


def paint(task):
    """Paints one picture on a worker: (relative path, status, seconds, worker's name)."""
    import rorezivi  # imported on the worker, where the module's library is loaded

    source, target, rel, options = task
    started = time.perf_counter()
    try:
        picture = rorezivi.open(os.path.join(source, rel))
        if not picture.check().valid:
            status = "invalid"
        else:
            out = os.path.join(target, output_of(rel))
            os.makedirs(os.path.dirname(out), exist_ok=True)
            picture.save(out, format="png", **options)
            status = "written"
    except rorezivi.Error as e:
        status = "failed: %s" % e
    try:
        from distributed import get_worker

        worker = get_worker().name
    except (ImportError, ValueError):
        worker = "local"
    return rel, status, time.perf_counter() - started, str(worker)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("dir")
    ap.add_argument("outdir")
    where = ap.add_mutually_exclusive_group()
    where.add_argument("--workers", type=int, default=os.cpu_count(), help="a LocalCluster of N processes")
    where.add_argument("--scheduler", help="the address of a running cluster's scheduler")
    ap.add_argument("--min-workers", type=int, default=1,
                    help="with --scheduler: wait for so many workers first (at most --wait seconds)")
    ap.add_argument("--wait", type=float, default=300)
    ap.add_argument("--partitions", type=int, help="the bag's partitions (default: 4 a worker)")
    ap.add_argument("-W", "--width", type=int)
    ap.add_argument("-H", "--height", type=int)
    ap.add_argument("--background")
    ap.add_argument("--invers", action="store_true")
    ap.add_argument("--propor", action="store_true")
    ap.add_argument("--json", action="store_true", help="the summary as JSON on standard output")
    args = ap.parse_args(argv)

    import dask.bag
    from distributed import Client, LocalCluster

    options = {}
    if args.width:
        options["width"] = args.width
    if args.height:
        options["height"] = args.height
    if args.background:
        options["background"] = args.background
    if args.invers:
        options["inverse"] = True
    if args.propor:
        options["proportional"] = True

    rels = pictures(args.dir)
    source, target = os.path.abspath(args.dir), os.path.abspath(args.outdir)
    cluster = None
    if args.scheduler:
        client = Client(args.scheduler, timeout=args.wait)
        client.wait_for_workers(args.min_workers, timeout=args.wait)
    else:
        cluster = LocalCluster(n_workers=args.workers, threads_per_worker=1, processes=True,
                               dashboard_address=None)
        client = Client(cluster)
    try:
        workers = len(client.scheduler_info()["workers"])
        parts = args.partitions or max(1, min(len(rels), 4 * workers))
        started = time.perf_counter()
        bag = dask.bag.from_sequence([(source, target, r, options) for r in rels], npartitions=parts)
        results = bag.map(paint).compute()
        wall = time.perf_counter() - started
    finally:
        client.close()
        if cluster is not None:
            cluster.close()

    per_worker = {}
    for _, status, seconds, worker in results:
        count, busy = per_worker.get(worker, (0, 0.0))
        per_worker[worker] = (count + 1, busy + seconds)
    written = sum(1 for r in results if r[1] == "written")
    invalid = sorted(r[0] for r in results if r[1] == "invalid")
    failed = sorted((r[0], r[1]) for r in results if r[1].startswith("failed"))
    summary = {
        "files": len(results), "written": written, "invalid": invalid,
        "failed": [{"input": r, "fault": f} for r, f in failed],
        "workers": workers, "seconds": round(wall, 3),
        "per_worker": {w: {"pictures": c, "busy_seconds": round(b, 3),
                           "pictures_per_second": round(c / b, 1) if b > 0 else None}
                       for w, (c, b) in sorted(per_worker.items())},
    }
    for rel in invalid:
        print("%s: not a valid ZO picture" % os.path.join(args.dir, rel), file=sys.stderr)
    for rel, fault in failed:
        print("%s: %s" % (os.path.join(args.dir, rel), fault), file=sys.stderr)
    print("%d files on %d workers in %.1f s: %d written, %d not valid ZO pictures, %d failed" %
          (len(results), workers, wall, written, len(invalid), len(failed)), file=sys.stderr)
    if args.json:
        json.dump(summary, sys.stdout)
        print()
    return 2 if failed else 1 if invalid else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
