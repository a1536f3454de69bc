#!/usr/bin/env bash
# MIDI-text listings: `corvatune-cli mtx` against midicsv over a collection.
#
# Builds a collection tree with ../shared/tools/make-collection (20,000 files
# by default), then times in the same run, on a warm page cache:
#   - `corvatune-cli mtx --out DIR` over every file of the tree (the file
#     names handed over by xargs, so a few processes in all);
#   - midicsv converting the same files to its CSV text, one process per
#     file, as it must be run, each into its own output file;
# and prints both times and the ratio (target: corvatune-cli at least 5x
# faster). Then it makes one large MIDI file (tens of MB), lists it alone and
# prints the MB/s and the peak memory against the file and its listing.
#
# Listings take about twelve times the size of their MIDI files (some 14 GB
# for the default tree); each tool's output is removed before the next runs.
#
# usage: bench/mtx_vs_midicsv.sh [--cli PATH] [-n FILES] [--tree DIR] [--big-mb MB] [--keep]
#   --cli PATH   the batch tool to measure (default: a Release build made in
#                build-release)
#   -n FILES     size of the generated tree (default 20000)
#   --tree DIR   an existing tree to use instead of generating one
#   --big-mb MB  size of the large file (default 40)
#   --keep       keep the work folder under /tmp
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
cli=""
files=20000
tree=""
big_mb=40
keep=0
while [[ $# -gt 0 ]]; do
    case $1 in
        --cli) cli=$2; shift 2 ;;
        -n) files=$2; shift 2 ;;
        --tree) tree=$2; shift 2 ;;
        --big-mb) big_mb=$2; shift 2 ;;
        --keep) keep=1; shift ;;
        *) sed -n '2,/^set -e/{/^set -e/d; s/^# \{0,1\}//; p}' "$0" >&2; exit 2 ;;
    esac
done

command -v midicsv >/dev/null || "$root/tools/setup.sh"
if [[ -z $cli ]]; then
    cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCORVATUNE_TESTS=OFF -DCORVATUNE_BENCH=OFF >/dev/null
    cmake --build "$root/build-release" --target corvatune-cli >/dev/null
    cli=$root/build-release/bin/corvatune-cli
fi

work=$(mktemp -d /tmp/corvatune-mtx-bench.XXXXXX)
cleanup() { if [[ $keep == 1 ]]; then echo "work folder kept: $work"; else rm -rf "$work"; fi; }
trap cleanup EXIT

if [[ -z $tree ]]; then
    tree=$work/tree
    "$root/../shared/tools/make-collection" "$tree" -n "$files" >/dev/null
fi
find "$tree" -type f -print0 | sort -z >"$work/list"
count=$(tr -cd '\0' <"$work/list" | wc -c)
bytes=$(xargs -0 cat <"$work/list" | wc -c)   # also warms the page cache
echo "tree: $count files, $((bytes / 1000000)) MB in $tree"

# Runs a command under /usr/bin/time; sets `wall` and `cpu` (user + system
# seconds, children included). The machine may be shared: the CPU times show
# the work itself when the wall times carry waits for other load.
timed() {
    /usr/bin/time -f "%e %U %S" -o "$work/time" "$@" || true
    read -r wall user sys < <(tail -n 1 "$work/time")
    cpu=$(python3 -c "print(f'{$user + $sys:.2f}')")
}

# corvatune-cli: all files, one listing each, into one folder.
mkdir "$work/mtx"
sync
timed bash -c 'xargs -0 "$1" mtx --out "$2/mtx" <"$2/list" >"$2/mtx.out" 2>"$2/mtx.err"' _ "$cli" "$work"
ours=$wall ours_cpu=$cpu
echo "corvatune-cli mtx: $ours s wall, $ours_cpu s CPU ($(wc -l <"$work/mtx.out") listings written," \
     "$(du -sm "$work/mtx" | cut -f1) MB, $(wc -l <"$work/mtx.err") files not read)"
rm -rf "$work/mtx"

# midicsv: one process per file, each into its own CSV file. On some
# damaged files (a track cut short) it runs away, writing tens of GB: each
# run is limited to 60 s and a 1 GB file, and counted as failed then.
mkdir "$work/csv"
sync
timed bash -c '
    ulimit -f $((1024 * 1024))
    n=0 failed=0
    while IFS= read -r -d "" f; do
        n=$((n + 1))
        timeout 60 midicsv "$f" "$1/csv/$n.csv" 2>/dev/null || { failed=$((failed + 1)); rm -f "$1/csv/$n.csv"; }
    done <"$1/list"
    echo "$failed" >"$1/csv.failed"' _ "$work" 2>/dev/null
theirs=$wall theirs_cpu=$cpu
echo "midicsv:           $theirs s wall, $theirs_cpu s CPU ($(ls "$work/csv" | wc -l) files written," \
     "$(du -sm "$work/csv" | cut -f1) MB, $(cat "$work/csv.failed") files refused or failed)"
rm -rf "$work/csv"
python3 -c "print(f'ratio: corvatune-cli is {$theirs / $ours:.1f}x faster than midicsv over the tree (wall time; target 5x), {$theirs_cpu / $ours_cpu:.1f}x in CPU time')"

# One large file: 16 tracks of notes, controllers, pitch bends and lyrics.
python3 - "$work/big.mid" "$big_mb" <<'EOF'
import struct, sys
path, mb = sys.argv[1], int(sys.argv[2])
per_track = mb * 1_000_000 // 16
def vlq(n):
    out = [n & 0x7F]
    while n > 127:
        n >>= 7
        out.insert(0, 0x80 | (n & 0x7F))
    return bytes(out)
tracks = []
for ch in range(16):
    ev = bytearray(b"\x00\xFF\x03\x05Track" + bytes([0, 0xC0 | ch, ch * 7]))
    i = 0
    while len(ev) < per_track:
        note = 36 + (i * 7 + ch) % 60
        ev += bytes([0, 0x90 | ch, note, 90]) + vlq(60) + bytes([0x80 | ch, note, 0])
        if i % 8 == 0:
            ev += bytes([10, 0xB0 | ch, 10, i % 128, 0, 0xE0 | ch, i % 128, 64])
        if i % 32 == 0:
            ev += b"\x00\xFF\x05\x04la\r\n"
        i += 1
    ev += b"\x00\xFF\x2F\x00"
    tracks.append(b"MTrk" + struct.pack(">I", len(ev)) + ev)
with open(path, "wb") as f:
    f.write(b"MThd" + struct.pack(">IHHH", 6, 1, 16, 480) + b"".join(tracks))
EOF
big=$(stat -c %s "$work/big.mid")
mkdir "$work/big"
sync
timed bash -c '/usr/bin/time -f "%M" -o "$1/big.rss" "$2" mtx --out "$1/big" "$1/big.mid" >/dev/null' _ "$work" "$cli"
one=$wall one_cpu=$cpu
listing=$(stat -c %s "$work/big/big.mtx")
rm -rf "$work/big"
timed midicsv "$work/big.mid" "$work/big.csv"
csv=$wall csv_cpu=$cpu
rss_kb=$(cat "$work/big.rss")
python3 -c "
mb = $big / 1e6
print(f'large file: {mb:.1f} MB listed in $one s = {mb / $one:.1f} MB/s ({mb / $one_cpu:.1f} MB per CPU second);'
      f' midicsv: $csv s = {mb / $csv:.1f} MB/s ({mb / $csv_cpu:.1f} MB per CPU second)')
print(f'peak memory: {$rss_kb / 1024:.0f} MB for a {mb:.0f} MB file and its {$listing / 1e6:.0f} MB listing')"
