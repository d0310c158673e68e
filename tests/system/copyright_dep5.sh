#!/usr/bin/env bash
# The package's copyright file (desktop/copyright as the build fills it in)
# is machine-readable (DEP-5): it parses, says where the source comes from,
# each Files pattern names files of the source, and every licence short name
# has its text in a License paragraph, none of them unused.
set -euo pipefail
source=$2 build=$3
[ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import debian.copyright' 2>/dev/null ||
  { echo "python3-debian is not installed (scripts/deps --test)"; exit 1; }
cd "$source"
/usr/bin/python3 - "$build/desktop/copyright" <<'PY'
import fnmatch, os, re, sys
from debian import copyright

with open(sys.argv[1], encoding="utf-8") as f:
    c = copyright.Copyright(f, strict=True)   # raises on any format fault

files = [os.path.relpath(os.path.join(d, n), ".") for d, ds, ns in os.walk(".")
         for n in ns if not d.startswith(("./.git", "./build"))]
faults = []
if not c.header.source or "@VOX_" in c.header.source:
    faults.append(f"the header's Source is {c.header.source!r}")

def names(license):
    return [n for n in re.split(r"\s+(?:and|or)\s+|,\s*", license.synopsis.strip()) if n]

texts = {p.license.synopsis for p in c.all_license_paragraphs()}
used = set()
header = c.header.license
for n in names(header) if header else []:
    used.add(n)
for p in c.all_files_paragraphs():
    for pattern in p.files:
        if not any(fnmatch.fnmatchcase(f, pattern) for f in files):
            faults.append(f"Files pattern {pattern!r} matches no file")
    if not p.copyright:
        faults.append(f"Files {' '.join(p.files)}: no Copyright")
    for n in names(p.license):
        used.add(n)
        if not p.license.text and n not in texts:
            faults.append(f"licence {n!r} has no License paragraph")
for n in used:
    if n not in texts and not any(p.license.synopsis == n and p.license.text for p in c.all_files_paragraphs()):
        faults.append(f"licence {n!r} has no text")
for n in texts - used:
    faults.append(f"License paragraph {n!r} is used by nothing")
for fault in faults:
    print(fault)
sys.exit(1 if faults else 0)
PY
echo "copyright ok"
