"""The rorezivi package as a Python program uses it, against rorezivi-cli: run by
tests/scripts/library_python.sh with Debian's python3 and Pillow.

    python_test.py BUILD SOURCE WORK

Prints "ok: ..." for each group of cases that passed and "FAIL: ..." for each case that did
not; the exit status is 1 after any failure."""
import io
import json
import os
import subprocess
import sys
import threading

from PIL import Image, UnidentifiedImageError

import rorezivi

BUILD, SOURCE, WORK = sys.argv[1:4]
CLI = os.path.join(BUILD, "rorezivi-cli")
SAMPLES = sorted(os.path.join(SOURCE, "examples", n)
                 for n in os.listdir(os.path.join(SOURCE, "examples")) if n.endswith(".zo"))
failures = 0


def fail(what):
    global failures
    failures += 1
    print("FAIL:", what)


def cli(*args):
    return subprocess.run([CLI, *args], capture_output=True, check=False)


def cli_image(sample, *options, mode="RGB"):
    out = os.path.join(WORK, "cli.png")
    r = cli("render", sample, "-o", out, *options)
    if r.returncode:
        raise RuntimeError(f"render {sample} {options}: {r.stderr.decode()}")
    with Image.open(out) as im:
        return im.convert(mode)


def same(a, b):
    return a.size == b.size and a.mode == b.mode and a.tobytes() == b.tobytes()


def damaged():
    """Damaged files: a sample cut short at a few lengths, and one with a colour past 15."""
    whole = open(os.path.join(SOURCE, "examples", "vga_showcase.zo"), "rb").read()
    files = {}
    for n in (5, 40, 100, 2001):
        files[f"cut{n}.zo"] = whole[:n]
    files["colour.zo"] = whole[:29] + b"\xff" + whole[30:]
    paths = []
    for name, data in files.items():
        path = os.path.join(WORK, name)
        with open(path, "wb") as f:
            f.write(data)
        paths.append(path)
    return paths


# Pillow: every sample opened by name and as a file object is the tool's proportional paint at
# the natural size, and what .save() writes holds the same pixels.
for sample in SAMPLES:
    name = os.path.basename(sample)
    want = cli_image(sample, "--propor", "-W", str(rorezivi.NATURAL_WIDTH))
    with Image.open(sample) as im:
        if im.format != "ZO" or im.size != (640, 480):
            fail(f"{name}: Image.open gives {im.format} {im.size}, not ZO (640, 480)")
        saved = os.path.join(WORK, "saved.png")
        im.save(saved)
    with Image.open(saved) as back:
        if not same(back.convert("RGB"), want):
            fail(f"{name}: the PNG that .save() wrote is not render --propor -W 640")
    for what, source in (("a file", lambda: open(sample, "rb")),
                         ("bytes in memory", lambda: io.BytesIO(open(sample, "rb").read()))):
        with source() as f, Image.open(f) as im:
            if not same(im.convert("RGB"), want):
                fail(f"{name}: Image.open of {what} is not the tool's paint")
    # thumbnail() paints at the drafted size and scales that down as Pillow does.
    with Image.open(sample) as im:
        im.thumbnail((128, 128))
        drafted = cli_image(sample, "--propor", "-W", "256")
        scaled = drafted.resize((128, 96), Image.Resampling.BICUBIC, box=(0, 0, 256, 192),
                                reducing_gap=2.0)
        if im.size != (128, 96) or not same(im.convert("RGB"), scaled):
            fail(f"{name}: thumbnail((128, 128)) gives {im.size}, not the 256-wide paint scaled")
if not failures:
    print(f"ok: Pillow opens, saves and thumbnails {len(SAMPLES)} samples as the tool paints them")

# A damaged file raises Pillow's own error, with the check's fault as the tool words it.
before = failures
for path in damaged():
    verdict = json.loads(cli("check", "--json", path).stdout)
    try:
        Image.open(path)
        fail(f"{os.path.basename(path)}: opened")
    except UnidentifiedImageError as e:
        if str(e) != verdict["error"]["message"]:
            fail(f"{os.path.basename(path)}: '{e}', not '{verdict['error']['message']}'")
    picture = rorezivi.open(path)
    v = picture.check()
    if (v.valid, v.kind, v.offset, v.message) != (False, verdict["error"]["kind"],
                                                   verdict["error"]["offset"],
                                                   verdict["error"]["message"]):
        fail(f"{os.path.basename(path)}: check() gives {v}, the tool {verdict['error']}")
    if picture.info is not None:
        fail(f"{os.path.basename(path)}: a damaged picture described")
    try:
        picture.render(width=10)
        fail(f"{os.path.basename(path)}: a damaged picture rendered")
    except rorezivi.InvalidPicture as e:
        if str(e) != verdict["error"]["message"]:
            fail(f"{os.path.basename(path)}: render() says '{e}'")
# Bytes without the file type's magic are left to Pillow's other readers.
short = os.path.join(WORK, "cut3.zo")
with open(short, "wb") as f:
    f.write(open(SAMPLES[-1], "rb").read()[:3])
try:
    Image.open(short)
    fail("three bytes without the magic opened")
except UnidentifiedImageError as e:
    if not str(e).startswith("cannot identify image file"):
        fail(f"three bytes without the magic: '{e}'")
if failures == before:
    print("ok: damaged files raise their fault, in Pillow and in the module")

# The module: the description is info --json's, and render() and save() with options are the
# tool's render with the same options.
before = failures
cases = [
    ({"width": 320}, ["-W", "320"], "RGB"),
    ({"height": 250, "raster": True, "background": "#336699"},
     ["-H", "250", "--raster", "--background", "#336699"], "RGB"),
    ({"width": 200, "height": 220, "background": "none"},
     ["-W", "200", "-H", "220", "--background", "none"], "RGBA"),
    ({"window": (500, 300), "aspect": (2, 3), "proportional": True, "inverse": True,
      "line_width": 3},
     ["--size", "500x300", "--aspect", "2:3", "--propor", "--invers", "--line-width", "3"], "RGB"),
    ({"preset": True, "width": 400, "background": (255, 165, 0)},
     ["--preset", "-W", "400", "--background", "orange"], "RGB"),
]
for sample in SAMPLES:
    name = os.path.basename(sample)
    info = json.loads(cli("info", "--json", sample).stdout)
    for what, picture in (("a path", rorezivi.open(sample)),
                          ("bytes", rorezivi.open(open(sample, "rb").read()))):
        mine = picture.info
        theirs = {k: v for k, v in info.items() if k not in ("file", "file_base64", "valid", "error")}
        if mine != theirs or not picture.check().valid:
            fail(f"{name} from {what}: info {mine}, the tool's {theirs}")
    for options, words, mode in cases:
        got = picture.render(mode=mode, **options)
        if not same(got, cli_image(sample, *words, mode=mode)):
            fail(f"{name} {options}: render() is not the tool's render {' '.join(words)}")
        if picture.size(**options) != got.size:
            fail(f"{name} {options}: size() {picture.size(**options)}, the image {got.size}")
    for form in ("svg", "png"):
        mine, theirs = os.path.join(WORK, "mine." + form), os.path.join(WORK, "theirs." + form)
        picture.save(mine, width=300, inverse=True)
        cli("render", sample, "-o", theirs, "-W", "300", "--invers")
        if open(mine, "rb").read() != open(theirs, "rb").read():
            fail(f"{name}: save() as {form} is not the tool's file")
if failures == before:
    print(f"ok: {len(SAMPLES)} samples described and painted in {len(cases)} ways as the tool does")

# Refusals, each the error it should be.
before = failures
sample = SAMPLES[0]
refusals = [
    ("a file that is not there", lambda: rorezivi.open(os.path.join(WORK, "none.zo")),
     rorezivi.FileError),
    ("bytes past the limit", lambda: rorezivi.open(b"\xdf\x01" * 60, limits=(100,)),
     rorezivi.BeyondLimits),
    ("a file object past the limit",
     lambda: rorezivi.open(open(sample, "rb"), limits=rorezivi.Limits(bytes=100)),
     rorezivi.BeyondLimits),
    ("a side past the limit",
     lambda: rorezivi.open(sample).render(width=101, limits=rorezivi.Limits(side=100)),
     rorezivi.BeyondLimits),
    ("a line width of 201", lambda: rorezivi.open(sample).render(line_width=201),
     rorezivi.BadArgument),
    ("a width that is no number", lambda: rorezivi.open(sample).render(width="wide"),
     rorezivi.BadArgument),
    ("no such background", lambda: rorezivi.open(sample).render(background="mauve"),
     rorezivi.BadArgument),
    ("no such mode", lambda: rorezivi.open(sample).render(mode="L"), rorezivi.BadArgument),
    ("no such format", lambda: rorezivi.open(sample).save(os.path.join(WORK, "x.gif")),
     rorezivi.BadArgument),
    ("an output in no folder", lambda: rorezivi.open(sample).save("/nonexistent/x.png"),
     OSError),
    ("no picture source", lambda: rorezivi.open(42), rorezivi.BadArgument),
]
# A name that is not UTF-8 reaches the file system as it is, both ways.
odd = os.path.join(os.fsencode(WORK), b"caf\xe9.zo")
with open(odd, "wb") as f:
    f.write(open(sample, "rb").read())
try:
    rorezivi.open(os.fsdecode(odd)).save(odd + b".png")
    if not os.path.exists(odd + b".png"):
        fail("a name that is not UTF-8: nothing written under it")
except Exception as e:  # noqa: BLE001
    fail(f"a name that is not UTF-8: {type(e).__name__}: {e}")
for what, call, error in refusals:
    try:
        call()
        fail(f"{what}: not refused")
    except error:
        pass
    except Exception as e:  # noqa: BLE001  (any other error is the fault to report)
        fail(f"{what}: {type(e).__name__}: {e}, not {error.__name__}")
if failures == before:
    print(f"ok: {len(refusals)} refusals")

# Threads paint at once, the interpreter's lock given up meanwhile: each image is the one
# painted alone.
pictures = [rorezivi.open(s) for s in SAMPLES]
alone = [p.render(width=200 + 20 * i).tobytes() for i, p in enumerate(pictures)]
wrong = []


def paint_again(i):
    for _ in range(3):
        if pictures[i].render(width=200 + 20 * i).tobytes() != alone[i]:
            wrong.append(i)


threads = [threading.Thread(target=paint_again, args=(i,)) for i in range(len(pictures))]
for t in threads:
    t.start()
for t in threads:
    t.join()
if wrong:
    fail(f"threads: the images of {sorted(set(wrong))} differ from those painted alone")
else:
    print(f"ok: {len(threads)} threads painting at once")

sys.exit(1 if failures else 0)
