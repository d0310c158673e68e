#!/usr/bin/env python3
"""The include-rule test's reading of the sources: an include of SDL,
emscripten or the platform's insides planted in any layer above the
platform is found, wherever the compiler would find the header; the
sources as they are, and the face, pass.

Usage: include_scan_test.py LAYERS_TSV SOURCE_DIR
"""
import os
import shutil
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import include_rules  # noqa: E402

PLANTED = ["#include <SDL.h>", "#include <SDL2/SDL.h>", "#include <emscripten.h>",
           '#include "platform/run/clock.h"', '#include "platform/backends/backend.h"']


def main():
    layers_tsv, source_dir = sys.argv[1:3]
    layers = include_rules.read_layers(layers_tsv)
    faults = []
    found = include_rules.scan_above(layers, source_dir)
    faults += [f"the sources as they are: {f}" for f in found]
    above = sorted({l["folder"] for l in layers.values() if include_rules.above_platform(l["folder"])})
    if not above:
        faults.append("no layer above the platform")
    with tempfile.TemporaryDirectory() as work:
        for folder in above:
            shutil.copytree(os.path.join(source_dir, "src", folder), os.path.join(work, "src", folder))
        for folder in above:
            for line in PLANTED:
                path = os.path.join(work, "src", folder, "planted.cpp")
                with open(path, "w") as f:
                    f.write('#include "platform/surface/gfx.h"\n' + line + "\n")
                found = include_rules.scan_above(layers, work)
                if len(found) != 1 or "planted.cpp:2:" not in found[0]:
                    faults.append(f"src/{folder}: planted {line!r}, found {found}")
                os.remove(path)
    for fault in faults:
        print(fault)
    print(f"{len(above)} layers above the platform, {len(PLANTED)} planted includes each, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
