#!/usr/bin/env bash
# The collection catalogue against the read limit, in one run.
#
#   bench/catalog_vs_readlimit.sh [FILES]      (default 20000)
#
# Builds the batch tool and bench_catalog (Release, build-rel/), makes a tree
# of FILES files with ../shared/tools/make-collection under /tmp (kept for
# later runs, with its manifest), then, warm cache:
#   - ../shared/tools/read-limit over the tree;
#   - `corvatune-cli catalog` into a fresh catalogue (first walk), and again
#     over the unchanged tree (the median of five runs), each with wall
#     time and peak memory;
#   - `corvatune-cli dupes` checked against the manifest
#     (bench/catalog_check_manifest.py);
#   - bench_catalog: search and duplicates over 100,000 entries.
# The read limit is taken before and after the two walks; ratios are
# against the mean of the two.
# The least an unchanged walk can cost (listing folders and looking at
# every file, bench/stat_floor.c, on one thread and on as many as the walk
# uses) is shown beside it, and so is the cost of starting the batch tool
# at all.
# Targets: first walk <= 4x the read limit, unchanged walk <= 10 %, search
# median < 2 ms, duplicates < 1 s, peak memory < 100 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-20000}
shared=../shared/tools
tree=/tmp/corvatune-catalog-bench-$files
manifest=$tree.manifest

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVATUNE_TESTS=OFF -DCORVATUNE_BENCH=ON >/dev/null
cmake --build build-rel --target corvatune-cli bench_catalog >/dev/null
cli=$PWD/build-rel/bin/corvatune-cli
cc -O2 -pthread -o build-rel/stat_floor bench/stat_floor.c

if [[ ! -f $tree.done ]]; then
  rm -rf "$tree"
  "$shared/make-collection" "$tree" -n "$files" --manifest "$manifest" >/dev/null
  touch "$tree.done"
fi

home=$(mktemp -d)
stats=$(mktemp)
trap 'rm -rf "$home" "$stats"' EXIT
measure() {   # prints: wall user+sys maxrss_kb
  CORVATUNE_HOME=$home /usr/bin/time -o "$stats" -f "%e %U %S %M" "$@" >/dev/null 2>&1 || true
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$stats"
}
# The median wall time of five runs, from bash's clock in microseconds:
# time(1) counts hundredths and is a process of its own to start, both
# too coarse for a run of a few hundredths of a second.
median_wall() {
  local i start end
  for i in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    CORVATUNE_HOME=$home "$@" >/dev/null 2>&1 || true
    end=$EPOCHREALTIME
    echo $(( ${end/./} - ${start/./} ))
  done | sort -n | sed -n 3p | awk '{printf "%.4f\n", $1 / 1e6}'
}

# On a shared machine the load changes within a minute: the read limit is
# taken before and after the walks, and the walks are compared with the mean.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
read_line=$("$shared/read-limit" "$tree")
read -r fw fc fm <<<"$(measure "$cli" catalog "$tree")"
# The unchanged walk takes a few hundredths of a second: one run is mostly
# noise on a shared machine, so the median of five counts; one more run
# gives its CPU time and memory.
uw=$(median_wall "$cli" catalog "$tree")
read -r _ uc um <<<"$(measure "$cli" catalog "$tree")"
read_line2=$("$shared/read-limit" "$tree")
# Starting the batch tool and nothing else: what every run pays before it
# looks at a file.
start_floor=$(median_wall "$cli" --version)
build-rel/stat_floor "$tree" >/dev/null   # warm
floor=$(for i in 1 2 3 4 5; do build-rel/stat_floor "$tree"; done | sort -n | sed -n 3p | cut -d' ' -f1)
# The walk looks at files on as many threads as the machine has cores, up to four.
threads=$(nproc)
(( threads > 4 )) && threads=4
floor_parallel=$(for i in 1 2 3 4 5; do build-rel/stat_floor "$tree" "$threads"; done | sort -n | sed -n 3p | cut -d' ' -f1)
read_s=$(awk -v a="$(awk '{print $2}' <<<"$read_line")" -v b="$(awk '{print $2}' <<<"$read_line2")" 'BEGIN {print (a + b) / 2}')
CORVATUNE_HOME=$home "$cli" dupes >"$home/dupes.txt"

echo "load average:     $load_before (before)"
echo "$read_line (before)"
echo "$read_line2 (after)"
awk -v r="$read_s" -v fw="$fw" -v fc="$fc" -v fm="$fm" -v uw="$uw" -v uc="$uc" -v um="$um" -v floor="$floor" \
    -v start="$start_floor" -v floor_parallel="$floor_parallel" -v threads="$threads" 'BEGIN {
  printf "first catalogue:  %.2f s wall, %.2f s CPU, peak memory %.1f MB; ratio %.2f (target <= 4)\n", fw, fc, fm / 1024, fw / r
  printf "unchanged walk:   %.3f s wall, %.2f s CPU, peak memory %.1f MB; ratio %.3f (target <= 0.10)\n", uw, uc, um / 1024, uw / r
  printf "  stat floor:     %.3f s to list and look at every file, no database (bench/stat_floor.c); ratio %.3f\n", floor, floor / r
  printf "                  %.3f s on %d threads, as the walk does; ratio %.3f\n", floor_parallel, threads, floor_parallel / r
  printf "  start floor:    %.3f s to start and end the batch tool (--version); ratio %.3f\n", start, start / r
}'
python3 bench/catalog_check_manifest.py "$tree" "$manifest" "$home/dupes.txt" || echo "manifest check FAILED"
"$PWD/build-rel/bench/bench_catalog" 100000
echo "load average:     $(cut -d' ' -f1-3 /proc/loadavg) (after)"
