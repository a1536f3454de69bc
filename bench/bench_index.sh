#!/usr/bin/env bash
# Indexing a whole collection against the physical floor, in one run with a
# warm cache: ../shared/tools/read-limit (open, read whole and close every
# file on one thread), `corvatune-cli index` with size, play time and date
# on, and `corvatune-cli length` over the same files. Prints files per
# second, each time as a ratio to the read limit, and peak memory. With
# --gui also the main window's index command against the batch builder on
# the same tree (bench/bench_guiIndex.cpp).
#
# usage: bench/bench_index.sh [-n FILES | --large] [--build DIR] [--runs N] [--gui]
#   -n FILES     size of the generated tree (default 20000); --large: 100000
#   --build DIR  release build to use (default build-rel; configured and
#                built here when needed)
#   --runs N     timed runs of each command, the best counts (default 3)
#   --gui        also time the window's build (builds the GUI library)
# The tree is made once under /tmp with ../shared/tools/make-collection and
# reused by later runs. Other work on the machine slows every command: look
# at the load average printed at the end.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)
tools=$repo/../shared/tools
files=20000
build=$repo/build-rel
runs=3
gui=0
while [[ $# -gt 0 ]]; do
    case $1 in
    -n) files=$2; shift 2 ;;
    --large) files=100000; shift ;;
    --build) build=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --gui) gui=1; shift ;;
    *) echo "usage: $0 [-n FILES | --large] [--build DIR] [--runs N] [--gui]" >&2; exit 2 ;;
    esac
done

cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVATUNE_TESTS=OFF -DCORVATUNE_BENCH=$gui >/dev/null
cmake --build "$build" --target corvatune-cli >/dev/null
((gui)) && cmake --build "$build" --target bench_guiIndex >/dev/null
cli=$build/bin/corvatune-cli

tree=/tmp/corvatune-bench-tree-$files
if [[ ! -e $tree.done ]]; then
    rm -rf "$tree"
    echo "making $files files in $tree ..." >&2
    "$tools/make-collection" "$tree" -n "$files" >/dev/null
    touch "$tree.done"
fi

work=$(mktemp -d /tmp/corvatune-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
# The program folder of the runs: index options size, play time, date, all
# sub-directories, no sub-indexes (they would add files to the tree).
printf '[Index]\r\n FileSize = 1 \r\n FileTime = 1 \r\n FileDate = 1 \r\n SubDir = 1 \r\n Separate = 0 \r\n' \
    >"$work/Corvatune.ini"

# best_of NAME COMMAND...: runs the command $runs times; keeps the fastest
# wall time in $best and the largest peak resident size (KB) in $peak.
best_of() {
    local name=$1; shift
    best=; peak=0
    for ((i = 0; i < runs; i++)); do
        local start end secs kb
        start=$(date +%s.%N)
        /usr/bin/time -v -o "$work/time.txt" "$@" >/dev/null 2>"$work/stderr.txt" || true
        end=$(date +%s.%N)
        secs=$(python3 -c "print(f'{$end - $start:.3f}')")
        kb=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$work/time.txt")
        if [[ -z $best ]] || python3 -c "import sys; sys.exit(0 if $secs < $best else 1)"; then best=$secs; fi
        ((kb > peak)) && peak=$kb
    done
    echo "  $name: best of $runs: $best s" >&2
}

# The read limit prints its own time (after an unmeasured warm-up pass).
limit=
for ((i = 0; i < runs; i++)); do
    t=$("$tools/read-limit" "$tree" | sed -n 's/^read-limit: \([0-9.]*\) s.*/\1/p')
    if [[ -z $limit ]] || python3 -c "import sys; sys.exit(0 if $t < $limit else 1)"; then limit=$t; fi
done
count=$(find "$tree" -type f | wc -l)
bytes=$(du -sb "$tree" | cut -f1)

CORVATUNE_HOME=$work "$cli" index "$tree" >/dev/null 2>&1 || true   # warm the program itself
best_of index env CORVATUNE_HOME="$work" "$cli" index "$tree"
index_s=$best; index_kb=$peak
# One run of the program over every name (the names on standard input), as
# a user measuring a collection would call it.
best_of length sh -c "find '$tree' -type f -print0 | '$cli' length -"
length_s=$best; length_kb=$peak

python3 - "$count" "$bytes" "$limit" "$index_s" "$index_kb" "$length_s" "$length_kb" <<'PY'
import os, sys
count, size = int(sys.argv[1]), int(sys.argv[2])
limit, index_s, index_kb, length_s, length_kb = map(float, sys.argv[3:])
print(f"{count} files, {size / 1e6:.0f} MB, warm cache")
print(f"{'':12}{'seconds':>9}{'files/s':>10}{'x limit':>9}{'peak MB':>9}   target")
def row(name, s, kb, target):
    mb = f"{kb / 1024:.1f}" if kb else "-"
    print(f"{name:12}{s:9.3f}{count / s:10.0f}{s / limit:9.2f}{mb:>9}   {target}")
row("read-limit", limit, 0, "")
row("index", index_s, index_kb, "<= 1.5x, < 64 MB")
row("length", length_s, length_kb, "<= 1.2x")
print("load average: " + " ".join(f"{v:.2f}" for v in os.getloadavg()))
PY
((gui)) && "$build/bench/bench_guiIndex" "$tree" "$runs"
exit 0
