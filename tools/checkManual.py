#!/usr/bin/env python3
"""Checks that the batch tool's manual page describes every command.

    checkManual.py PROGRAM MANUAL

Takes the commands from `PROGRAM --help` (the lines of its "Commands:"
part that start with two spaces and a word) and fails when MANUAL has no
entry for one of them: a line starting with \\fBCOMMAND\\fR. Finding no
command at all fails too, so a changed help text cannot make the check
pass unseen.
"""

import re
import subprocess
import sys


def commands(program):
    out = subprocess.run([program, "--help"], capture_output=True, text=True)
    if out.returncode != 0:
        raise SystemExit(f"checkManual: {program} --help failed: {out.stderr.strip()}")
    part = out.stdout.split("Commands:", 1)[-1].split("\n\n", 1)[0]
    return re.findall(r"^  ([a-z][a-z-]*)\b", part, re.MULTILINE)


def main():
    if len(sys.argv) != 3:
        raise SystemExit("usage: checkManual.py PROGRAM MANUAL")
    program, manual = sys.argv[1:]
    names = commands(program)
    if not names:
        raise SystemExit(f"checkManual: no command found in {program} --help")
    with open(manual, encoding="utf-8") as f:
        text = f.read()
    missing = [n for n in names if not re.search(r"^\\fB" + re.escape(n) + r"\\fR", text, re.MULTILINE)]
    for n in missing:
        print(f"checkManual: {manual} does not describe the command {n}")
    return 1 if missing else 0


if __name__ == "__main__":
    sys.exit(main())
