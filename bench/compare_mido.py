#!/usr/bin/env python3
"""Play length: `corvatune-cli length` against python3-mido.

Copies the sample MIDI files many times into a temporary tree of nested
folders, then measures, each in one process:
  - `corvatune-cli length` over all the copies (one invocation),
  - mido's MidiFile(path).length over the same files (in this process),
and prints both times, the ratio, and how many files differ by more than
1 ms (there should be none).

usage: bench/compare_mido.py [--cli build/bin/corvatune-cli] [--copies 5]
                             [--corpus ../shared/corpus]
"""
import argparse
import os
import pathlib
import shutil
import subprocess
import sys
import tempfile
import time

ROOT = pathlib.Path(__file__).resolve().parent.parent


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--cli", default=str(ROOT / "build" / "bin" / "corvatune-cli"))
    ap.add_argument("--copies", type=int, default=5, help="copies of each sample file")
    ap.add_argument("--corpus", default=str(ROOT.parent / "shared" / "corpus"))
    args = ap.parse_args()

    try:
        import mido
    except ImportError:
        sys.exit("python3-mido is not installed (apt-get install python3-mido)")
    if not os.access(args.cli, os.X_OK):
        sys.exit(f"{args.cli}: not built (cmake --build build --target corvatune-cli)")

    samples = sorted(pathlib.Path(args.corpus).glob("*.mid"))
    if not samples:
        sys.exit(f"{args.corpus}: no .mid files")

    with tempfile.TemporaryDirectory(prefix="corvatune-length-") as tmp:
        files = []
        for i in range(args.copies):
            folder = pathlib.Path(tmp, f"set{i // 10}", f"copy{i}")
            folder.mkdir(parents=True)
            for s in samples:
                dst = folder / s.name
                shutil.copyfile(s, dst)
                files.append(str(dst))
        size = sum(os.path.getsize(f) for f in files)
        print(f"{len(files)} files, {size / 1e6:.1f} MB")

        t0 = time.perf_counter()
        run = subprocess.run([args.cli, "length", *files], capture_output=True, text=True)
        t_cli = time.perf_counter() - t0
        ours = {}
        for line in run.stdout.splitlines():
            parts = line.split("\t")
            ours[parts[1]] = None if parts[0] == "error" else int(parts[0])

        t0 = time.perf_counter()
        theirs = {f: mido.MidiFile(f).length * 1000.0 for f in files}
        t_mido = time.perf_counter() - t0

    differ = [f for f in files if ours.get(f) is None or abs(ours[f] - theirs[f]) > 1.0]
    print(f"corvatune-cli length: {t_cli:.3f} s (one process, start-up included)")
    print(f"mido MidiFile.length: {t_mido:.3f} s (in-process, interpreter start-up excluded)")
    print(f"ratio: {t_mido / t_cli:.0f}x")
    print(f"files differing by more than 1 ms: {len(differ)}")
    for f in differ[:10]:
        print(f"  {f}: corvatune {ours.get(f)} ms, mido {theirs[f]:.3f} ms")
    return 1 if differ else 0


if __name__ == "__main__":
    sys.exit(main())
