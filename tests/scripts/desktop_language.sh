#!/usr/bin/env bash
# The desktop's files in the user's language: installed into a temporary DESTDIR, the menu
# entry, the metainfo and the file type carry every translation the catalogues po/*.po give
# of their texts (Comment[LL]=, xml:lang="LL"), each on the key or element of its source;
# they still pass the validators; and the file type database built from them keeps them.
source "$(dirname "$0")/lib.bash"
require_tools desktop-file-validate appstreamcli update-mime-database python3
root="$WORK/root"
DESTDIR="$root" cmake --install "$BUILD" --prefix /usr --component rorezivi >"$WORK/install.log" 2>&1 \
  || die "cmake --install: $(tail -3 "$WORK/install.log")"
share="$root/usr/share"
app=org.rorezivi.RoRezivi
desktop="$share/applications/$app.desktop"
metainfo="$share/metainfo/$app.metainfo.xml"
mime="$share/mime/packages/rorezivi.xml"
[ -f "$desktop" ] && [ -f "$metainfo" ] && [ -f "$mime" ] || die "the menu entry, metainfo or file type was not installed"

# Each catalogue's translations of the three files' texts, looked for where their source is:
# a desktop key's text as KEY[LL]= beside KEY=, an XML element's as an element of the same
# name beside it with xml:lang="LL".
if python3 - "$SRC" "$desktop" "$metainfo" "$mime" >"$WORK/translations" <<'PY'; then
import glob, os, sys
import xml.etree.ElementTree as ET
src, desktop, metainfo, mime = sys.argv[1:]
sys.path.insert(0, os.path.join(src, "cmake"))
from po_tables import read_po
LANG = "{http://www.w3.org/XML/1998/namespace}lang"
squeezed = lambda t: " ".join(t.split())
entry = dict(l.rstrip("\n").partition("=")[::2] for l in open(desktop, encoding="utf-8") if "=" in l)
trees = {"metainfo.xml.in": ET.parse(metainfo), "mime.xml": ET.parse(mime)}
faults, found = [], {}
for po in sorted(glob.glob(os.path.join(src, "po", "*.po"))):
    language = os.path.basename(po)[:-3]
    for e in read_po(po):
        kinds = {k for r in e["refs"] if r.startswith("data/")
                 for k in ("desktop.in", "metainfo.xml.in", "mime.xml") if r.partition(":")[0].endswith(k)}
        if not e.get("msgstr") or "fuzzy" in e["flags"]:
            continue
        for kind in kinds:
            found.setdefault(language, set()).add(kind)
            if kind == "desktop.in":
                keys = [k for k, v in entry.items() if v == e["msgid"] and "[" not in k]
                wrong = [k for k in keys if entry.get(f"{k}[{language}]") != e["msgstr"]]
                if not keys or wrong:
                    faults.append(f"{language}: {e['msgid']!r}: keys {keys}, not translated at {wrong}")
                continue
            root = trees[kind].getroot()
            parents = [p for p in root.iter() for c in p
                       if c.get(LANG) is None and squeezed("".join(c.itertext())) == squeezed(e["msgid"])]
            tag = lambda p: next(c.tag for c in p if squeezed("".join(c.itertext())) == squeezed(e["msgid"]))
            wrong = [p.tag for p in parents
                     if squeezed(e["msgstr"]) not in {squeezed("".join(c.itertext())) for c in p
                                                      if c.tag == tag(p) and c.get(LANG) == language}]
            if not parents or wrong:
                faults.append(f"{language}: {kind}: {e['msgid']!r} found under {len(parents)}, untranslated under {wrong}")
for f in faults:
    print(f)
for language, kinds in sorted(found.items()):
    print(f"{language}: {' '.join(sorted(kinds))}")
sys.exit(1 if faults else 0)
PY
  ok "every translation of the catalogues is in the installed files ($(paste -sd';' "$WORK/translations"))"
else
  fail "translations missing from the installed files: $(cat "$WORK/translations")"
fi
# Russian, the one translation of these English texts today, reaches all three files.
grep -qx 'ru: desktop.in metainfo.xml.in mime.xml' "$WORK/translations" && ok "po/ru.po translates all three files" \
  || fail "po/ru.po does not translate all three files: $(cat "$WORK/translations")"
grep -q '^Comment\[ru\]=Просмотр векторных рисунков ZO' "$desktop" && ok "the menu entry's Comment[ru]" \
  || fail "no Comment[ru] in the menu entry"

expect 0 "desktop-file-validate" desktop-file-validate "$desktop"
[ -s "$WORK/out" ] && fail "desktop-file-validate: $(cat "$WORK/out")"
expect 0 "appstreamcli validate" appstreamcli validate --no-net "$metainfo"

# The file type database, as the desktop reads it, keeps the Russian comment.
update-mime-database "$share/mime" >"$WORK/mime.log" 2>&1 || fail "update-mime-database: $(cat "$WORK/mime.log")"
grep -q '<comment xml:lang="ru">Векторный рисунок ZO</comment>' "$share/mime/image/x-zo.xml" \
  && ok "the file type database has the Russian comment" || fail "the file type database: $(cat "$share/mime/image/x-zo.xml")"
finish
