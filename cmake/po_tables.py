#!/usr/bin/env python3
"""Compiles the translation catalogues po/*.po into the platform's tables (a C++ source).

Each catalogue becomes one sorted table of (source, translation) pairs in UTF-8, named after
its file ("en.po" is "en"). Entries without a translation, and fuzzy ones, are left out: their
source shows. The viewer holds its texts in code page 1251, so a translation of one of the
viewer's texts must be written in the characters of that code page; the build stops and names
the entry otherwise. A translation must keep its source's printf conversions, in order.
"""
import os
import re
import sys

# The note scripts/make-pot gives the viewer's texts, which it holds in code page 1251.
VIEWER_NOTE = "The viewer shows it: only characters of code page 1251."
CONVERSION = re.compile(r"%[-+ #0]*[0-9*]*(?:\.[0-9*]+)?(?:hh|h|ll|l|z|j|t|L)?[diouxXeEfgGcsp%]")


def unquote(s, where):
    out, i = [], 0
    escapes = {"n": "\n", "t": "\t", '"': '"', "\\": "\\", "r": "\r", "a": "\a", "0": "\0"}
    while i < len(s):
        c = s[i]
        if c == "\\":
            if i + 1 >= len(s) or s[i + 1] not in escapes:
                sys.exit(f"{where}: unknown escape in {s!r}")
            out.append(escapes[s[i + 1]])
            i += 2
        else:
            out.append(c)
            i += 1
    return "".join(out)


def read_po(path):
    """The entries of one .po file: dicts of msgid, msgstr, references and flags."""
    entries, entry, field = [], None, None

    def close():
        if entry is not None and "msgid" in entry:
            entries.append(entry)

    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            where = f"{path}:{number}"
            line = line.rstrip("\n")
            if not line.strip():
                continue
            if line.startswith("#~"):
                continue
            if entry is None or (line.startswith("#") and field is not None) or (
                line.startswith("msgid ") and field is not None
            ):
                close()
                entry, field = {"refs": [], "flags": set(), "line": number}, None
            if line.startswith("#:"):
                entry["refs"] += line[2:].split()
            elif line.startswith("#,"):
                entry["flags"] |= {f.strip() for f in line[2:].split(",")}
            elif line.startswith("#."):
                entry["viewer"] = entry.get("viewer") or line[2:].strip() == VIEWER_NOTE
            elif line.startswith("#"):
                pass
            elif line.startswith(("msgid ", "msgstr ", "msgctxt ")):
                field, rest = line.split(" ", 1)
                if field == "msgctxt":
                    sys.exit(f"{where}: contexts are not used in these catalogues")
                entry[field] = unquote(rest.strip()[1:-1], where)
            elif line.startswith('"'):
                if field is None:
                    sys.exit(f"{where}: a string outside an entry")
                entry[field] += unquote(line.strip()[1:-1], where)
            else:
                sys.exit(f"{where}: cannot read {line!r}")
    close()
    return entries


def c_literal(text):
    data = text.encode("utf-8")
    return '"' + "".join(f"\\{b:03o}" if b < 0x20 or b >= 0x7F or b in b'"\\?' else chr(b) for b in data) + '"'


def table(path):
    name = os.path.basename(path)[: -len(".po")]
    rows = {}
    for e in read_po(path):
        where = f"{path}:{e['line']}"
        source, text = e["msgid"], e.get("msgstr", "")
        if not source or not text or "fuzzy" in e["flags"]:
            continue
        if CONVERSION.findall(source) != CONVERSION.findall(text):
            sys.exit(f"{where}: the translation of {source!r} changes its conversions")
        if e.get("viewer"):
            try:
                text.encode("cp1251")
            except UnicodeEncodeError as err:
                sys.exit(f"{where}: {text[err.start]!r} is not in code page 1251, "
                         "which the viewer's texts are held in")
        rows[source.encode("utf-8")] = text
    return name, sorted(rows.items())


def main():
    if len(sys.argv) < 3 or sys.argv[1] != "-o":
        sys.exit("usage: po_tables.py -o OUT.cpp FILE.po...")
    out, sources = sys.argv[2], sorted(sys.argv[3:])
    lines = ["// Generated from po/*.po by cmake/po_tables.py: the catalogues of translations.",
             '#include "platform/catalogue.h"', "", "namespace catalogue {", "", "namespace {", ""]
    names = []
    for path in sources:
        name, rows = table(path)
        if not re.fullmatch(r"[a-z]{2,3}(_[A-Z]{2})?", name):
            sys.exit(f"{path}: a catalogue is named after its language, as en.po or pt_BR.po")
        names.append(name)
        lines.append(f"const Entry entries_{name}[] = {{")
        lines += [f"    {{{c_literal(s.decode('utf-8'))}, {c_literal(t)}}}," for s, t in rows]
        if not rows:
            lines.append('    {"", ""},')
        lines += ["};", ""]
    lines += ["const Language all[] = {"]
    lines += [f'    {{"{n}", entries_{n}}},' for n in names]
    if not names:
        lines.append('    {"", {}},')
    lines += ["};", "", "}  // namespace", ""]
    lines.append("std::span<const Language> languages() { return all; }")
    lines += ["", "}  // namespace catalogue", ""]
    text = "\n".join(lines)
    try:
        with open(out, encoding="utf-8") as f:
            if f.read() == text:
                return
    except OSError:
        pass
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


if __name__ == "__main__":
    main()
