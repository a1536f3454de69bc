#!/usr/bin/env bash
# Runs a real fuzzing session on one fuzz target and keeps what it finds.
#
#   bench/fuzz.sh TARGET MINUTES        (TARGET: a name from fuzz/CMakeLists.txt)
#
# FUZZ_TIMEOUT (seconds, default 10) is how long one input may take before
# it counts as a hang; raise it on a machine busy with other work, where a
# starved run can otherwise pass for a hang.
#
# Builds the libFuzzer program with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer in build-fuzz/ (installing clang first when it
# is missing), then fuzzes for MINUTES on one core, starting from the
# committed corpus fuzz/corpus/TARGET/. New inputs that reach new code are
# merged into that folder (minimised, so it stays small); a crash or a
# broken invariant leaves its input in build-fuzz/findings/TARGET/ and is
# copied into the corpus, so ./test.sh replays it from then on.
set -euo pipefail
cd "$(dirname "$0")/.."
target=${1:?usage: bench/fuzz.sh TARGET MINUTES}
minutes=${2:?usage: bench/fuzz.sh TARGET MINUTES}
corpus=fuzz/corpus/$target
[[ -d $corpus ]] || { echo "no corpus folder $corpus (is $target a fuzz target?)" >&2; exit 2; }

CORVATUNE_FUZZ=1 tools/setup.sh
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD/..}
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCORVATUNE_FUZZ=ON -DCORVATUNE_SANITIZE=ON -DCORVATUNE_TESTS=OFF -DCORVATUNE_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-fuzz --target "fuzz_${target}_libfuzzer"

work=build-fuzz/work/$target
findings=build-fuzz/findings/$target
rm -rf "$work" "$findings"
mkdir -p "$work" "$findings"
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

log=build-fuzz/fuzz-$target.log
echo "fuzzing $target for $minutes min (log: $log)"
set +e
build-fuzz/fuzz/fuzz_${target}_libfuzzer "$work" "$corpus" \
  -max_total_time=$((minutes * 60)) -max_len=32768 -rss_limit_mb=2048 -timeout=${FUZZ_TIMEOUT:-10} \
  -artifact_prefix="$findings/" -print_final_stats=1 >"$log" 2>&1
status=$?
set -e
grep -E "^#[0-9]+[[:space:]]+(INITED|DONE)|^Done [0-9]+ runs|ERROR|invariant broken|SUMMARY" "$log" || true

# Keep the new coverage, minimised against what the corpus already has.
build-fuzz/fuzz/fuzz_${target}_libfuzzer -merge=1 "$corpus" "$work" >/dev/null 2>&1 || true
for f in "$findings"/*; do
  [[ -f $f ]] || continue
  case $(basename "$f") in
  slow-unit-*)
    # One input that took over 10 s: on a busy machine (or a stopped
    # process) that is the machine, not the input. Replay it to tell.
    echo "slow input kept aside (replay it alone to see whether it is slow): $f" ;;
  *)
    cp "$f" "$corpus/$(basename "$f")"
    echo "finding kept in the corpus: $corpus/$(basename "$f")" ;;
  esac
done
runs=$(grep -o "stat::number_of_executed_units: [0-9]*" "$log" | awk '{print $2}' | tail -1)
echo "$target: ${runs:-?} runs in $minutes min, corpus now $(ls "$corpus" | wc -l) files ($(du -sh "$corpus" | cut -f1)); exit $status"
exit "$status"
