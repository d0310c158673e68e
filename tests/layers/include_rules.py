#!/usr/bin/env python3
"""The layers' include rules, proved by the build itself.

For each layer library, its own compile command (from compile_commands.json)
compiles a planted source that includes one header of every layer: it must
build for the layer itself and the layers below it (what it USES, followed
down), and fail, for want of the file, for every other layer. The declared
graph must have no cycle and go down the order, above the platform and
inside it (its parts in an order of their own), and no source may reach a
folder by a relative path ("../"), which the compiler would take from the
file's own folder whatever the libraries allow.

A layer made of parts (the platform) shows the layers above only its face:
each face header builds above it on its own, and no other header of the
platform, nor SDL's or emscripten's, does. As SDL's headers may be found
through the system's own include folder (<SDL2/SDL.h>), the sources above
the platform are read too: none may name SDL, emscripten, or a platform
header off the face.

Usage: include_rules.py LAYERS_TSV COMPILE_COMMANDS_JSON SOURCE_DIR
"""
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile


# The order of the folders above the platform, top first: a layer uses only
# layers of a later rank.
RANKS = {"spine": 0, "activities": 1, "settings": 1, "studio": 1, "rewards": 2, "speech": 3,
         "exit_question": 4, "screen": 4, "mouse": 4, "progress": 4, "language": 4.5,
         "state": 5, "random": 5, "number_files": 5, "platform": 6, "guard": 7}

# The platform's own parts, bottom first: a part uses only parts of a lower
# rank. Every backend's folder (platform/backends/NAME) is on top.
PLATFORM_RANKS = {"platform/surface": 0, "platform/backends": 0, "platform/png": 1, "platform/run": 1,
                  "platform/data_folder": 1,
                  "platform/input": 2, "platform/audio": 2, "platform/console": 3,
                  "platform/backends/real_time": 4, "platform/start": 6}
BACKEND_RANK = 5


def platform_rank(folder):
    if folder in PLATFORM_RANKS:
        return PLATFORM_RANKS[folder]
    return BACKEND_RANK if folder.startswith("platform/backends/") else None


def rank(folder):
    return RANKS.get(folder, RANKS["platform"] if folder.startswith("platform/") else None)


def above_platform(folder):
    return rank(folder) is not None and rank(folder) < RANKS["platform"]


def read_layers(path):
    layers = {}
    with open(path) as f:
        for line in f:
            line = line.rstrip("\n")
            if not line:
                continue
            name, folder, uses, parts, face = line.split("\t")
            layers[name] = {"folder": folder, "uses": [u for u in uses.split(";") if u],
                            "parts": [p for p in parts.split(";") if p], "face": [h for h in face.split(";") if h]}
    return layers


def stands_on(layer):
    """What a layer stands on: the layers it uses and the parts it hides."""
    return layer["uses"] + layer["parts"]


def find_cycle(layers):
    """A cycle of USES among the layers as a list of names, or None."""
    state = {}

    def visit(name, path):
        state[name] = "open"
        for below_it in stands_on(layers[name]):
            if below_it not in layers:
                continue
            if state.get(below_it) == "open":
                return path[path.index(below_it):] + [below_it]
            if below_it not in state:
                found = visit(below_it, path + [below_it])
                if found:
                    return found
        state[name] = "done"
        return None

    for name in sorted(layers):
        if name not in state:
            found = visit(name, [name])
            if found:
                return found
    return None


def seen_by(layers, name):
    """The layers whose headers the layer sees whole (itself, what it uses
    followed down, its own parts and all below them) and those it sees only
    the face of (a layer with parts, used from above)."""
    whole, faced = {name}, set()
    todo = [(u, False) for u in layers[name]["uses"]] + [(p, True) for p in layers[name]["parts"]]
    while todo:
        n, inside = todo.pop()
        if n not in layers:
            continue
        if layers[n]["face"] and not inside:
            if n not in faced:
                faced.add(n)
                todo.extend((u, False) for u in layers[n]["uses"])
            continue
        if n in whole:
            continue
        whole.add(n)
        todo.extend((u, inside) for u in layers[n]["uses"])
        if inside:
            todo.extend((p, True) for p in layers[n]["parts"])
    return whole, faced


def probe_header(source_dir, folder, skip=()):
    """One header of the folder itself (not of a folder inside it), as included, not one of skip."""
    path = os.path.join(source_dir, "src", folder)
    headers = sorted(f for f in os.listdir(path) if f.endswith(".h") and f"{folder}/{f}" not in skip)
    return f"{folder}/{headers[0]}" if headers else None


# Includes no source above the platform may have, whatever its include path
# finds: SDL's and emscripten's headers, and the platform's own.
OUTSIDE = re.compile(r'\s*#\s*include\s*[<"]\s*(SDL[^">]*|emscripten[^">]*|platform/[^">]*)[">]')


def refused_include(line, face):
    """Why an include line is refused above the platform, or None."""
    m = OUTSIDE.match(line)
    if not m:
        return None
    header = m.group(1)
    if header.startswith("platform/"):
        return None if header in face else "a header of the platform's insides"
    return "SDL's headers" if header.startswith("SDL") else "emscripten's headers"


def scan_above(layers, source_dir):
    """Each include of a source above the platform that reaches past the platform's face."""
    face = {h for layer in layers.values() for h in layer["face"]}
    found = []
    for folder in sorted({l["folder"] for l in layers.values() if above_platform(l["folder"])}):
        root = os.path.join(source_dir, "src", folder)
        for dirpath, _, files in os.walk(root):
            for f in sorted(files):
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        why = refused_include(line, face)
                        if why:
                            found.append(f"{os.path.relpath(path, source_dir)}:{number}: {why} above the "
                                         f"platform: {line.strip()}")
    return found


def layer_command(commands, source_dir, folder):
    """The compile command of one source of the folder, as an argument list and its directory."""
    prefix = os.path.join(source_dir, "src", folder) + os.sep
    for entry in commands:
        source = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
        if source.startswith(prefix) and os.path.dirname(source) == prefix.rstrip(os.sep):
            args = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
            return args, entry["directory"], source
    return None


def compiles(args, directory, source, planted, extra=()):
    """Whether the command, its source swapped for the planted one, builds; and the compiler's words."""
    out = []
    skip = False
    for i, a in enumerate(args):
        if skip:
            skip = False
            continue
        if i == 0 and os.path.basename(a) == "ccache":
            continue
        if a == "-o":
            skip = True
            continue
        if a in ("-c",) or os.path.normpath(os.path.join(directory, a)) == source:
            continue
        out.append(a)
    out += list(extra) + ["-fsyntax-only", planted]
    run = subprocess.run(out, cwd=directory, capture_output=True, text=True)
    return run.returncode == 0, run.stderr


def main():
    layers_tsv, commands_json, source_dir = sys.argv[1:4]
    layers = read_layers(layers_tsv)
    with open(commands_json) as f:
        commands = json.load(f)
    faults = []

    cycle = find_cycle(layers)
    if cycle:
        faults.append("the layers use each other round: " + " -> ".join(cycle))
    for name, layer in layers.items():
        if rank(layer["folder"]) is None:
            faults.append(f"{name}: src/{layer['folder']} has no place in the layer order")
            continue
        inside = layer["folder"].startswith("platform/")
        if inside and platform_rank(layer["folder"]) is None:
            faults.append(f"{name}: src/{layer['folder']} has no place in the platform's order")
            continue
        for below in stands_on(layer):
            if below not in layers:
                faults.append(f"{name} uses {below}, which is no layer")
            elif inside and not layers[below]["folder"].startswith("platform/"):
                # Outside the platform, a platform part may use only what lies below all of it.
                if rank(layers[below]["folder"]) is None or rank(layers[below]["folder"]) <= rank("platform"):
                    faults.append(f"{name} uses {below}, which is not below the platform")
            elif inside and (platform_rank(layers[below]["folder"]) is None
                             or platform_rank(layers[below]["folder"]) >= platform_rank(layer["folder"])):
                faults.append(f"{name} uses {below}, which is not below it in the platform")
            elif rank(layers[below]["folder"]) is not None and rank(layers[below]["folder"]) <= rank(layer["folder"]) \
                    and not layers[below]["folder"].startswith("platform"):
                faults.append(f"{name} uses {below}, which is not below it")

    # A relative include reaches past the libraries' walls.
    for folder in sorted({l["folder"] for l in layers.values()}):
        root = os.path.join(source_dir, "src", folder)
        for dirpath, _, files in os.walk(root):
            for f in files:
                if not f.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(dirpath, f)
                with open(path, errors="replace") as text:
                    for number, line in enumerate(text, 1):
                        if re.match(r'\s*#\s*include\s*"\.\./', line):
                            faults.append(f"{os.path.relpath(path, source_dir)}:{number}: a relative include "
                                          f"reaches another folder: {line.strip()}")

    # Every platform header off the face is refused above: the probe of a
    # part is one of those.
    face = {h for layer in layers.values() for h in layer["face"]}
    probes = {name: probe_header(source_dir, l["folder"], skip=face) for name, l in layers.items()}
    outside = ["SDL.h", "SDL2/SDL.h", "emscripten.h"]
    faults.extend(scan_above(layers, source_dir))
    checked = 0
    with tempfile.TemporaryDirectory() as work:
        def planted_builds(name, args, directory, source, line):
            planted = os.path.join(work, f"{name}_plant.cpp")
            with open(planted, "w") as f:
                f.write(line + "\n")
            return compiles(args, directory, source, planted)

        for name in sorted(layers):
            found = layer_command(commands, source_dir, layers[name]["folder"])
            if not found:
                faults.append(f"{name}: no compile command for a source in src/{layers[name]['folder']}")
                continue
            allowed, faced = seen_by(layers, name)
            for other in sorted(layers):
                header = probes[other]
                if not header:
                    continue
                ok, words = planted_builds(name, *found, f'#include "{header}"')
                checked += 1
                if other in allowed and not ok:
                    faults.append(f"{name} cannot include {header} of {other}, which it uses:\n{words}")
                elif other not in allowed and ok:
                    faults.append(f"{name} can include {header} of {other}, which is not below it")
                elif other not in allowed and "No such file or directory" not in words:
                    faults.append(f"{name} including {header} of {other} fails, but not for want of the file:\n"
                                  f"{words}")
            # Each face header alone: it carries what it uses.
            for other in sorted(faced):
                for header in layers[other]["face"]:
                    ok, words = planted_builds(name, *found, f'#include "{header}"')
                    checked += 1
                    if not ok:
                        faults.append(f"{name} cannot include {header}, on the face of {other}:\n{words}")
            if above_platform(layers[name]["folder"]):
                for header in outside:
                    ok, words = planted_builds(name, *found, f"#include <{header}>")
                    checked += 1
                    # <SDL2/SDL.h> may be in the system's folder: the scan above refuses it.
                    if ok and header != "SDL2/SDL.h":
                        faults.append(f"{name} can include <{header}> above the platform")

        # The scan itself refuses what it must, and lets the face through.
        for line, refused in [("#include <SDL.h>", True), ("#include <SDL2/SDL_audio.h>", True),
                              ('#  include "SDL_syswm.h"', True), ("#include <emscripten/html5.h>", True),
                              ('#include "platform/run/clock.h"', True), ("#include <string>", False)] + \
                             [(f'#include "{h}"', False) for h in sorted(face)]:
            if (refused_include(line, face) is not None) != refused:
                faults.append(f"the scan {'misses' if refused else 'refuses'}: {line}")

        # The probe itself sees a widened path: the top layer's header is
        # refused below until the whole source tree is on the include path.
        top = [n for n in layers if not any(n in stands_on(l) for l in layers.values())]
        bottom = [n for n in layers if not stands_on(layers[n])]
        if top and bottom and probes[top[0]] and top[0] != bottom[0]:
            found = layer_command(commands, source_dir, layers[bottom[0]]["folder"])
            if found:
                planted = os.path.join(work, "widened.cpp")
                with open(planted, "w") as f:
                    f.write(f'#include "{probes[top[0]]}"\n')
                ok, _ = compiles(*found, planted, extra=["-I" + os.path.join(source_dir, "src")])
                if not ok:
                    faults.append("the probe does not notice a widened include path")

    for fault in faults:
        print(fault)
    print(f"{len(layers)} layers, {checked} planted includes, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
