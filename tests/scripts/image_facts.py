#!/usr/bin/env python3
"""Facts about the images the export tests make, one line on standard output.

  image_facts.py png-text FILE KEY        the tEXt or iTXt value of KEY, or nothing
  image_facts.py png-alpha FILE           "type T trns N": the colour type and the number of
                                          transparency entries (0 without a tRNS chunk)
  image_facts.py svg FILE                 "title T | desc D | fills F | strokes S": the title,
                                          description and the sorted colours used
  image_facts.py edges A.rgb B.rgb W H R BG
                                          "differ N near M away K ink I matched J": pixels
                                          that differ by more than 8 in a channel, how many
                                          pixels lie within R pixels of a colour change in
                                          A, how many differing pixels do not, how many
                                          pixels of A are not of the background BG
                                          (#rrggbb), and how many of those are nearer in B
                                          to A's colour than to BG (drawn, if only partly)
"""
import struct
import sys
import zlib
import xml.etree.ElementTree as ET


def chunks(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    at = 8
    while at < len(data):
        (length,) = struct.unpack(">I", data[at:at + 4])
        kind = data[at + 4:at + 8].decode("ascii")
        yield kind, data[at + 8:at + 8 + length]
        at += 12 + length


def png_text(path, key):
    for kind, body in chunks(path):
        if kind == "tEXt":
            k, _, v = body.partition(b"\0")
            if k.decode("latin-1") == key:
                return v.decode("latin-1")
        if kind == "iTXt":
            k, _, rest = body.partition(b"\0")
            compressed, _method = rest[0], rest[1]
            _lang, _, rest = rest[2:].partition(b"\0")
            _tkey, _, text = rest.partition(b"\0")
            if compressed:
                text = zlib.decompress(text)
            if k.decode("latin-1") == key:
                return text.decode("utf-8")
    return ""


def png_alpha(path):
    colour_type, trns = None, 0
    for kind, body in chunks(path):
        if kind == "IHDR":
            colour_type = body[9]
        if kind == "tRNS":
            trns = len(body)
    return f"type {colour_type} trns {trns}"


def svg(path):
    root = ET.parse(path).getroot()
    ns = "{http://www.w3.org/2000/svg}"
    title = root.findtext(ns + "title") or ""
    desc = root.findtext(ns + "desc") or ""
    fills, strokes = set(), set()
    for e in root.iter():
        if e.get("fill") not in (None, "none"):
            fills.add(e.get("fill"))
        if e.get("stroke") not in (None, "none"):
            strokes.add(e.get("stroke"))
    return f"title {title} | desc {desc} | fills {' '.join(sorted(fills))} | strokes {' '.join(sorted(strokes))}"


def edges(a_path, b_path, w, h, r, bg):
    a, b = open(a_path, "rb").read(), open(b_path, "rb").read()
    w, h, r = int(w), int(h), int(r)
    bg = bytes(int(bg[i:i + 2], 16) for i in (1, 3, 5))
    assert len(a) == len(b) == w * h * 3, "sizes differ"
    px = lambda d, i: d[3 * i:3 * i + 3]
    # Pixels next to a colour change, found row and column wise, then grown by r.
    change = bytearray(w * h)
    for y in range(h):
        row = y * w
        for x in range(w):
            i = row + x
            p = px(a, i)
            if (x + 1 < w and px(a, i + 1) != p) or (y + 1 < h and px(a, i + w) != p):
                change[i] = 1
                if x + 1 < w and px(a, i + 1) != p:
                    change[i + 1] = 1
                if y + 1 < h and px(a, i + w) != p:
                    change[i + w] = 1
    near = bytearray(w * h)
    for i in range(w * h):
        if change[i]:
            y, x = divmod(i, w)
            for yy in range(max(0, y - r), min(h, y + r + 1)):
                base = yy * w
                for xx in range(max(0, x - r), min(w, x + r + 1)):
                    near[base + xx] = 1
    distance = lambda p, q: max(abs(p[0] - q[0]), abs(p[1] - q[1]), abs(p[2] - q[2]))
    differ = away = ink = matched = 0
    for i in range(w * h):
        p, q = px(a, i), px(b, i)
        if distance(p, q) > 8:
            differ += 1
            if not near[i]:
                away += 1
        if p != bg:
            ink += 1
            # An edge smoothed by anti-aliasing mixes the line's colour with the background.
            if distance(p, q) < distance(bg, q):
                matched += 1
    return f"differ {differ} near {sum(near)} away {away} ink {ink} matched {matched}"


if __name__ == "__main__":
    what = sys.argv[1]
    if what == "png-text":
        print(png_text(sys.argv[2], sys.argv[3]))
    elif what == "png-alpha":
        print(png_alpha(sys.argv[2]))
    elif what == "svg":
        print(svg(sys.argv[2]))
    elif what == "edges":
        print(edges(*sys.argv[2:8]))
    else:
        sys.exit(f"unknown question {what}")
