#!/usr/bin/env python3
"""Draws the picture of the architecture in docs/ from the code, so that it cannot drift.

The layers are the folders of src/ and the program entries; an arrow is an #include from one
layer into another. The platform's services are its folders, their backends and stand-ins the
folders inside them; which edition builds a backend, the desktop's, the browser's or both, is
read from src/CMakeLists.txt, and services.cpp's arrows are the backends it installs.

    python3 tools/architecture.py           writes docs/architecture.dot and .svg (Graphviz)
    python3 tools/architecture.py --check   fails when they are not what the code makes now
"""

import os
import re
import subprocess
import sys
import tempfile

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
SRC = os.path.join(ROOT, "src")
DOCS = os.path.join(ROOT, "docs")
# From the top of the picture down: each layer may include only the ones below it.
LAYERS = ["main", "cadexa", "gui", "aurel", "platform"]
JOBS = {"cadexa": "the game: settings, rules, keypad, screen, start-up",
        "gui": "the gadget toolkit: events, buttons, sliders",
        "aurel": "colours and markup text"}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([a-z_]+)/', re.MULTILINE)
COLOURS = {"desktop": "#cfe2ff", "browser": "#ffe0b2", "both": "#ffffff"}


def sources(folder, recursive=True):
    for parent, folders, files in os.walk(folder):
        folders.sort()
        for name in sorted(files):
            if name.endswith((".h", ".cpp")):
                yield os.path.join(parent, name)
        if not recursive:
            return


def read(path):
    with open(path, encoding="utf-8") as f:
        return f.read()


def layers():
    """The program entries, then src/'s folders: the known ones in their order, any new one after
    them, so that a new folder shows in the picture before its place is decided."""
    found = sorted(d for d in os.listdir(SRC) if os.path.isdir(os.path.join(SRC, d)))
    return ["main"] + [l for l in LAYERS[1:] if l in found] + [d for d in found if d not in LAYERS]


def layer_files(layer):
    if layer == "main":
        return [os.path.join(SRC, n) for n in sorted(os.listdir(SRC)) if n.endswith(".cpp")]
    return list(sources(os.path.join(SRC, layer)))


def editions():
    """Each source of src/CMakeLists.txt with the edition that builds it: the part of an
    if(EMSCRIPTEN) block is the browser's, its else() and what follows its return() the
    desktop's, the rest both."""
    edition_of = {}
    stack = []
    after_return = False
    for line in read(os.path.join(SRC, "CMakeLists.txt")).splitlines():
        words = line.strip()
        if words.startswith("if("):
            stack.append("browser" if words == "if(EMSCRIPTEN)" else None)
        elif words == "else()" and stack:
            stack[-1] = "desktop" if stack[-1] == "browser" else stack[-1]
        elif words == "endif()" and stack:
            stack.pop()
        elif words == "return()" and "browser" in stack:
            after_return = True
        for path in re.findall(r"[a-z_/]+\.cpp", line):
            known = [e for e in stack if e]
            edition_of[path] = known[-1] if known else ("desktop" if after_return else "both")
    return edition_of


def folder_edition(folder, edition_of):
    found = {e for path, e in edition_of.items() if os.path.dirname(path) == folder}
    return found.pop() if len(found) == 1 else "both"


def label(title, names, per_line=4):
    lines = [", ".join(names[i:i + per_line]) for i in range(0, len(names), per_line)]
    return "\\n".join([title] + lines)


def make_dot():
    edition_of = editions()
    out = ["// Made by tools/architecture.py from the code; do not edit.",
           "digraph architecture {",
           '  graph [rankdir=TB, fontname="DejaVu Sans", fontsize=11, nodesep=0.25, '
           'ranksep=0.45, newrank=true];',
           '  node [shape=box, style="rounded,filled", fillcolor="#ffffff", '
           'fontname="DejaVu Sans", fontsize=10];',
           '  edge [color="#555555", arrowsize=0.7];']
    out.append('  legend [shape=note, fillcolor="#f5f5f5", label="arrow: includes\\n'
               'blue: desktop only\\norange: browser only\\nwhite: both\\n'
               'dashed: stand-ins for tests"];')
    all_layers = layers()
    for layer in all_layers:
        if layer == "platform":
            continue
        files = layer_files(layer)
        if layer == "main":
            parts = ["%s (%s)" % (os.path.basename(f), editions_label(f, edition_of))
                     for f in files]
            out.append('  main [label="%s"];' % label("src/ program entries", parts, 1))
        else:
            job = JOBS.get(layer, "not yet in its place among the layers")
            out.append('  %s [label="src/%s/\\n%s"];' % (layer, layer, job))
    uses = set()
    for layer in all_layers:
        for path in layer_files(layer):
            for used in INCLUDE.findall(read(path)):
                if used in all_layers and used != layer:
                    uses.add((layer, used))
    out.append('  subgraph cluster_platform {')
    out.append('    label="src/platform/: the services, each an interface with its backends";')
    out.append('    style="rounded"; color="#888888";')
    out.append('    platform [label="platform\\nservices.cpp picks the backends"];')
    backends = []
    platform = os.path.join(SRC, "platform")
    for service in sorted(os.listdir(platform)):
        service_dir = os.path.join(platform, service)
        if not os.path.isdir(service_dir):
            continue
        out.append('    "%s" [label="%s"];' % (service, service))
        out.append('    platform -> "%s" [arrowhead=none, style=dotted];' % service)
        for backend in sorted(os.listdir(service_dir)):
            if not os.path.isdir(os.path.join(service_dir, backend)):
                continue
            node = "%s/%s" % (service, backend)
            if backend == "testing":
                style = 'style="rounded,dashed", fillcolor="#eeeeee", label="%s\\nstand-ins"' % node
            else:
                edition = folder_edition("platform/" + node, edition_of)
                style = 'fillcolor="%s"' % COLOURS[edition]
            out.append('    "%s" [%s];' % (node, style))
            # Drawn below its service, the arrow still from the backend to the interface.
            out.append('    "%s" -> "%s" [dir=back];' % (service, node))
            backends.append(node)
    out.append('  }')
    services = read(os.path.join(SRC, "platform", "services.cpp"))
    chosen = sorted(set(re.findall(r'#include "platform/([a-z_]+/[a-z_]+)/', services)))
    for node in chosen:
        if node in backends:
            out.append('  platform -> "%s" [label="services.cpp\\ninstalls", style=dashed, fontsize=9];' % node)
    for layer, used in sorted(uses, key=lambda u: (all_layers.index(u[0]), all_layers.index(u[1]))):
        out.append("  %s -> %s;" % (layer, used))
    out.append("}")
    return "\n".join(out) + "\n"


def editions_label(path, edition_of):
    return {"desktop": "desktop", "browser": "browser"}.get(
        edition_of.get(os.path.relpath(path, SRC)), "both")


def write(folder):
    dot = make_dot()
    dot_path = os.path.join(folder, "architecture.dot")
    with open(dot_path, "w", encoding="utf-8") as f:
        f.write(dot)
    subprocess.run(["dot", "-Tsvg", "-o", os.path.join(folder, "architecture.svg"), dot_path],
                   check=True)


def main():
    if sys.argv[1:] == ["--check"]:
        with tempfile.TemporaryDirectory() as made:
            write(made)
            stale = [n for n in ("architecture.dot", "architecture.svg")
                     if not os.path.exists(os.path.join(DOCS, n))
                     or read(os.path.join(DOCS, n)) != read(os.path.join(made, n))]
        if stale:
            print("docs/%s: not what the code makes now; run python3 tools/architecture.py and "
                  "commit the result" % ", docs/".join(stale), file=sys.stderr)
            return 1
        return 0
    if sys.argv[1:]:
        print("usage: architecture.py [--check]", file=sys.stderr)
        return 2
    write(DOCS)
    return 0


if __name__ == "__main__":
    sys.exit(main())
