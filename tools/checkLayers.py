#!/usr/bin/env python3
"""Checks the include layers of src/ and fails on any breach.

Every source file sits on a floor; an include may only point to the same
floor or one below:

    common <- settings <- core subsystems <- player core <- widgets
           <- subsystem windows <- shell <- app

A window file (frm*/gui*) in a subsystem folder counts as a window; the
batch tool (cli/) is a front over the core and may include nothing above the
player core. Between the parts (a folder's core files, a folder's windows)
there must be no include loop.

Core files (every floor up to the player core, and the batch tool) must not
include any header of Qt Gui or Qt Widgets, in any spelling: <QColor>,
<QtGui/QColor>, <QtWidgets/QWidget>, "qwidget.h". The header names come from
the Qt include folders given with --qt-include-dir, so a new Qt class is
caught without a list to keep.

    checkLayers.py SRC_DIR --qt-include-dir DIR ...   check a tree
    checkLayers.py --self-test --qt-include-dir DIR   prove the checks fail on breaches
"""

import argparse
import os
import re
import sys
import tempfile

CORE_SUBSYSTEMS = ("smf", "miditext", "index", "convert", "files", "viewer")

FLOOR_NAMES = ["common", "settings", "core subsystems", "player core", "widgets",
               "subsystem windows", "shell", "app"]
FLOOR = {name: i for i, name in enumerate(FLOOR_NAMES)}
# The highest floor a file may include from and still count as core.
CORE_TOP = FLOOR["player core"]

INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]', re.MULTILINE)
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def is_window_file(name):
    return name.startswith("frm") or name.startswith("gui")


def part_of(path):
    """The part of the tree a path (relative to src/) belongs to: (name, floor),
    or None for a path outside the layered folders."""
    pieces = path.split("/")
    if len(pieces) != 2:
        return None
    folder, name = pieces
    if folder == "common":
        return ("common", FLOOR["common"])
    if folder == "settings":
        return ("settings", FLOOR["settings"])
    if folder == "widgets":
        return ("widgets", FLOOR["widgets"])
    if folder == "shell":
        return ("shell", FLOOR["shell"])
    if folder == "app":
        return ("app", FLOOR["app"])
    if folder == "cli":
        # A front over the core: it may reach the core and nothing above.
        return ("cli", CORE_TOP)
    if folder in CORE_SUBSYSTEMS or folder == "player":
        if is_window_file(name):
            return (folder + " windows", FLOOR["subsystem windows"])
        if folder == "player":
            return ("player", FLOOR["player core"])
        return (folder, FLOOR["core subsystems"])
    return None


def qt_gui_header_names(include_dirs):
    """Names of the headers of Qt Gui and Qt Widgets, minus any name Qt Core
    also has (a Qt Core header is always fine)."""
    gui, core = set(), set()
    found = False
    for d in include_dirs:
        base = os.path.basename(os.path.normpath(d))
        roots = [d] if base in ("QtGui", "QtWidgets", "QtCore") else [
            os.path.join(d, m) for m in ("QtGui", "QtWidgets", "QtCore")]
        for root in roots:
            if not os.path.isdir(root):
                continue
            module = os.path.basename(os.path.normpath(root))
            names = {n for n in os.listdir(root) if os.path.isfile(os.path.join(root, n))}
            if module == "QtCore":
                core |= names
            else:
                gui |= names
                found = True
    if not found:
        raise SystemExit("checkLayers: no QtGui or QtWidgets folder among the include folders given")
    return gui - core


def read_includes(path):
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for m in INCLUDE.finditer(text):
        line = text.count("\n", 0, m.start()) + 1
        yield line, m.group(1), m.group(2).strip()


def check(src_dir, gui_headers):
    """Returns the list of breaches as texts (empty: the tree is sound)."""
    problems = []
    edges = {}  # part -> {part: first "file:line" that makes the arrow}
    for folder, _, files in sorted(os.walk(src_dir)):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            full = os.path.join(folder, name)
            rel = os.path.relpath(full, src_dir).replace(os.sep, "/")
            source = part_of(rel)
            if source is None:
                continue
            source_part, source_floor = source
            is_core = source_floor <= CORE_TOP
            for line, bracket, target in read_includes(full):
                where = f"{rel}:{line}"
                if is_core:
                    pieces = target.split("/")
                    leaf = pieces[-1]
                    module_prefixed = len(pieces) > 1 and pieces[0] in ("QtGui", "QtWidgets")
                    if module_prefixed or (len(pieces) == 1 and leaf in gui_headers):
                        problems.append(f"{where}: core file includes {bracket}{target}"
                                        f"{'>' if bracket == '<' else chr(34)} from Qt Gui or Qt Widgets")
                if bracket != '"':
                    continue
                dest = part_of(target)
                if dest is None:
                    continue
                dest_part, dest_floor = dest
                if dest_part == source_part:
                    continue
                if dest_part in ("cli", "app"):
                    problems.append(f"{where}: includes {target} of the program fronts")
                elif dest_floor > source_floor:
                    problems.append(f"{where}: {source_part} ({floor_name(source_floor)}) includes "
                                    f"{target} ({dest_part}, {floor_name(dest_floor)}), a higher floor")
                edges.setdefault(source_part, {}).setdefault(dest_part, where)
    for loop in include_loops(edges):
        arrows = [f"{a} -> {b} ({edges[a][b]})" for a, b in zip(loop, loop[1:] + loop[:1]) if b in edges.get(a, {})]
        problems.append("include loop between " + ", ".join(loop) + ": " + "; ".join(arrows))
    return problems


def floor_name(floor):
    return FLOOR_NAMES[floor]


def include_loops(edges):
    """The strongly connected groups of more than one part (Tarjan)."""
    index, low, on_stack, stack, groups = {}, {}, set(), [], []
    counter = [0]
    nodes = sorted(set(edges) | {d for targets in edges.values() for d in targets})

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in sorted(edges.get(v, {})):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            if len(group) > 1:
                groups.append(sorted(group))

    for v in nodes:
        if v not in index:
            visit(v)
    return groups


def self_test(gui_headers):
    """Builds small trees with one breach each and checks that every breach
    is reported, and that a sound tree passes."""
    sound = {
        "common/a.h": "#include <QString>\n",
        "settings/s.h": '#include "common/a.h"\n',
        "smf/r.h": '#include "settings/s.h"\n#include <QtCore/QString>\n',
        "smf/guiArea.cpp": '#include "smf/r.h"\n#include "widgets/w.h"\n#include <QWidget>\n',
        "player/seq.h": '#include "smf/r.h"\n',
        "widgets/w.h": '#include "player/seq.h"\n#include <QLabel>\n',
        "shell/frmMain.cpp": '#include "smf/guiArea.h"\n',
        "cli/main.cpp": '#include "player/seq.h"\n',
    }
    breaches = {
        "angle Qt Widgets header": ("smf/r.cpp", "#include <QWidget>\n"),
        "module-prefixed Qt Widgets header": ("common/b.cpp", "#include <QtWidgets/QWidget>\n"),
        "module-prefixed Qt Gui header": ("player/p.cpp", "#include <QtGui/QColor>\n"),
        "lower-case Qt Widgets header": ("settings/c.cpp", '#include "qwidget.h"\n'),
        "Qt Gui header in the batch tool": ("cli/x.cpp", "#include <QColor>\n"),
        "settings includes a subsystem": ("settings/t.h", '#include "smf/r.h"\n'),
        "core includes a window": ("index/i.cpp", '#include "smf/guiArea.h"\n'),
        "core includes a widget": ("files/f.cpp", '#include "widgets/w.h"\n'),
        "player core below a window": ("player/q.cpp", '#include "player/guiPanel.h"\n'),
        "window includes the shell": ("viewer/frmView.cpp", '#include "shell/frmMain.h"\n'),
        "loop between two subsystems": ("smf/loop.h", '#include "index/back.h"\n'),
    }
    extra_for_loop = {"index/back.h": '#include "smf/r.h"\n'}
    failures = []

    def run(files):
        with tempfile.TemporaryDirectory() as tmp:
            for rel, text in files.items():
                path = os.path.join(tmp, rel)
                os.makedirs(os.path.dirname(path), exist_ok=True)
                with open(path, "w", encoding="utf-8") as f:
                    f.write(text)
            return check(tmp, gui_headers)

    found = run(sound)
    if found:
        failures.append("the sound tree was refused: " + "; ".join(found))
    for label, (rel, text) in breaches.items():
        files = dict(sound, **extra_for_loop)
        files[rel] = text
        found = run(files)
        if not found:
            failures.append(f"not caught: {label}")
    for f in failures:
        print("checkLayers self-test:", f)
    return not failures


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src_dir", nargs="?")
    parser.add_argument("--qt-include-dir", action="append", default=[])
    parser.add_argument("--self-test", action="store_true")
    args = parser.parse_args()
    gui_headers = qt_gui_header_names(args.qt_include_dir)
    if args.self_test:
        return 0 if self_test(gui_headers) else 1
    if not args.src_dir:
        parser.error("SRC_DIR is needed")
    problems = check(args.src_dir, gui_headers)
    for p in problems:
        print(p)
    if problems:
        print(f"checkLayers: {len(problems)} breach(es) of the include layers")
        return 1
    print("checkLayers: the include layers hold")
    return 0


if __name__ == "__main__":
    sys.exit(main())
