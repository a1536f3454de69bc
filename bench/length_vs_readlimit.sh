#!/usr/bin/env bash
# `corvatune-cli length` over a whole collection against the read limit.
#
#   bench/length_vs_readlimit.sh [FILES]      (default 20000)
#
# Builds the batch tool (Release, build-rel/), makes a tree of FILES files
# with ../shared/tools/make-collection under /tmp (kept for later runs),
# then times, warm cache, in the same run:
#   - ../shared/tools/read-limit: open, read whole and close every file;
#   - corvatune-cli length over the same files (one run, the names on its
#     standard input);
# and prints both times (wall and CPU), files per second, the ratio, and
# the batch tool's peak memory. Targets: ratio at most 1.2, memory < 64 MB.
set -euo pipefail
cd "$(dirname "$0")/.."
files=${1:-20000}
shared=../shared/tools
tree=/tmp/corvatune-length-bench-$files
list=$tree.list

cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVATUNE_TESTS=OFF -DCORVATUNE_BENCH=OFF >/dev/null
cmake --build build-rel --target corvatune-cli >/dev/null
cli=$PWD/build-rel/bin/corvatune-cli

if [[ ! -f $tree.done ]]; then
  rm -rf "$tree"
  "$shared/make-collection" "$tree" -n "$files"
  touch "$tree.done"
fi
find "$tree" -type f -print0 >"$list"
nfiles=$(tr -cd '\0' <"$list" | wc -c)

# Warm the cache, then measure each twice and keep the better run.
"$shared/read-limit" "$tree" >/dev/null
"$cli" length - <"$list" >/dev/null || true

stats=$(mktemp)
trap 'rm -f "$stats"' EXIT
measure() {   # prints: wall user+sys maxrss_kb
  /usr/bin/time -o "$stats" -f "%e %U %S %M" "$@" >/dev/null 2>&1 || true
  awk '{printf "%s %.2f %s\n", $1, $2 + $3, $4}' "$stats"
}
best() {
  local a b
  a=$(measure "$@"); b=$(measure "$@")
  awk -v a="$a" -v b="$b" 'BEGIN{split(a,x," "); split(b,y," "); print (x[1] <= y[1]) ? a : b}'
}
rl_bin=${TMPDIR:-/tmp}/read-limit-$(id -u)
read_run=$(best sh -c "'$rl_bin' <'$list'")
len_run=$(best sh -c "'$cli' length - <'$list'; true")

read -r rw rc _ <<<"$read_run"
read -r lw lc lm <<<"$len_run"
awk -v n="$nfiles" -v rw="$rw" -v rc="$rc" -v lw="$lw" -v lc="$lc" -v lm="$lm" 'BEGIN {
  printf "files:            %d\n", n
  printf "read limit:       %.2f s wall, %.2f s CPU  (%.0f files/s)\n", rw, rc, n / rw
  printf "length:           %.2f s wall, %.2f s CPU  (%.0f files/s), peak memory %.1f MB\n", lw, lc, n / lw, lm / 1024
  printf "ratio (wall):     %.2f  (target <= 1.2)\n", lw / rw
  printf "ratio (CPU):      %.2f\n", lc / rc
  printf "load average:     %s\n", "'"$(cut -d' ' -f1-3 /proc/loadavg)"'"
}'
