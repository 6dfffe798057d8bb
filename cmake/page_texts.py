#!/usr/bin/env python3
"""Fills the web page's table of its own texts in from the translation catalogues.

scripts/build-web runs it on web/page.js: the line `const TEXTS = {};` becomes a table of
every catalogue po/LL.po (an empty one too, so that a language asked for first still stops
the search), each holding the translations of the texts that po/rorezivi.pot has from the
page's files (web/). Untranslated and fuzzy entries are left out: their Russian source shows.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from po_tables import read_po  # noqa: E402

PLACE = "  const TEXTS = {};\n"


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: page_texts.py page.js rorezivi.pot LL.po... > page.js")
    page, template, catalogues = sys.argv[1], sys.argv[2], sorted(sys.argv[3:])
    own = {e["msgid"] for e in read_po(template)
           if e["msgid"] and any(r.startswith("web/") for r in e["refs"])}
    tables = {}
    for path in catalogues:
        name = os.path.basename(path)[: -len(".po")]
        tables[name] = {e["msgid"]: e["msgstr"] for e in read_po(path)
                        if e["msgid"] in own and e.get("msgstr") and "fuzzy" not in e["flags"]}
    with open(page, encoding="utf-8") as f:
        source = f.read()
    if source.count(PLACE) != 1:
        sys.exit(f"{page}: no single line {PLACE.strip()!r} to fill in")
    table = json.dumps(tables, ensure_ascii=False, sort_keys=True)
    sys.stdout.write(source.replace(PLACE, f"  const TEXTS = {table};\n"))


main()
