#!/usr/bin/env python3
"""Checks `corvatune-cli dupes` against a make-collection manifest.

usage: catalog_check_manifest.py TREE MANIFEST DUPES_OUTPUT

 - every set of `copy` files of one source (byte-identical by construction)
   lies inside one byte-identical group;
 - every source's sound files (not damaged) lie inside one group (same
   music, or byte-identical when they are all copies);
 - no group mixes two sources (damaged files reported apart).
Prints the counts; exit status 1 when a check fails.
"""
import collections
import os
import sys



def damaged(k):
    # Damaged on purpose ("corrupt-trunc", ...).
    return str(k).startswith("corrupt")


def musical(src):
    # The generator may pick a source that is no MIDI file (a README):
    # its copies are no music, only bytes.
    return src.lower().endswith((b".mid", b".kar"))

tree, manifest, dupes = sys.argv[1:4]
root = os.fsencode(os.path.abspath(tree))
source, kind = {}, {}
with open(manifest, "rb") as f:
    next(f)
    for line in f:
        parts = line.rstrip(b"\n").split(b"\t")
        path = root + b"/" + parts[0]
        source[path], kind[path] = parts[1], parts[2].decode()

groups = []   # (kind, [paths])
with open(dupes, "rb") as f:
    current = None
    for line in f:
        line = line.rstrip(b"\n")
        if not line:
            current = None
        elif line.startswith(b"# "):
            current = (line[2:].decode(), [])
            groups.append(current)
        else:
            current[1].append(line)

member_of = collections.defaultdict(list)
for i, (_, paths) in enumerate(groups):
    for p in paths:
        member_of[p].append(i)

failures = 0
by_source = collections.defaultdict(list)
for p, s in source.items():
    if not damaged(kind[p]) and musical(s):
        by_source[s].append(p)

# Byte-identical sets by construction.
copies = collections.defaultdict(list)
for p, s in source.items():
    if kind[p] == "copy":
        copies[s].append(p)
missed_copy = 0
for s, paths in copies.items():
    if len(paths) < 2:
        continue
    ok = any(groups[g][0] == "byte-identical" and set(paths) <= set(groups[g][1]) for g in member_of[paths[0]])
    missed_copy += not ok
print(f"copy sets: {sum(len(v) >= 2 for v in copies.values())}, not found whole in one byte-identical group: {missed_copy}")
failures += missed_copy

missed_source = 0
for s, paths in by_source.items():
    if len(paths) < 2:
        continue
    ok = any(set(paths) <= set(groups[g][1]) for g in member_of[paths[0]] if groups[g][0] != "same song in another key")
    if not ok:
        missed_source += 1
        print(f"  source {s.decode()}: {len(paths)} files not in one group", file=sys.stderr)
print(f"sources with 2+ sound files: {sum(len(v) >= 2 for v in by_source.values())}, not found whole: {missed_source}")
failures += missed_source

mixed = mixed_damaged = 0
for k, paths in groups:
    if k == "same song in another key":
        continue
    if len({source.get(p) for p in paths}) > 1:
        if all(damaged(kind.get(p)) for p in paths):
            mixed_damaged += 1
        else:
            mixed += 1
            print(f"  mixed {k} group: {[p.decode(errors='replace') for p in paths][:4]}", file=sys.stderr)
print(f"groups: {len(groups)}, mixing two sources: {mixed} (of damaged files only: {mixed_damaged})")
failures += mixed
sys.exit(1 if failures else 0)
