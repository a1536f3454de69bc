#!/usr/bin/env python3
"""Checks which shared libraries programs load, as `ldd` lists them.

    checkLinks.py --absent NAME [--present-in PROGRAM] PROGRAM ...

Fails when any PROGRAM loads a library whose name contains NAME. The
program given with --present-in must load it: that proves the check sees
the library where it is linked, so a check that cannot see it never passes.
"""

import argparse
import subprocess
import sys


def libraries(program):
    out = subprocess.run(["ldd", program], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit(f"checkLinks: ldd {program} failed: {out.stderr.strip()}")
    return [line.split()[0] for line in out.stdout.splitlines() if line.strip()]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--absent", required=True)
    parser.add_argument("--present-in")
    parser.add_argument("programs", nargs="+")
    args = parser.parse_args()
    failures = []
    if args.present_in and not any(args.absent in lib for lib in libraries(args.present_in)):
        failures.append(f"{args.present_in} does not load {args.absent}: the check cannot see it")
    for program in args.programs:
        found = [lib for lib in libraries(program) if args.absent in lib]
        if found:
            failures.append(f"{program} loads {', '.join(found)}")
    for f in failures:
        print("checkLinks:", f)
    if failures:
        return 1
    print(f"checkLinks: no {args.absent} in {len(args.programs)} program(s)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
