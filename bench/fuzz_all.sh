#!/usr/bin/env bash
# Runs bench/fuzz.sh on every fuzz target, one after another, and prints
# each target's run count at the end.
#
#   bench/fuzz_all.sh MINUTES [TARGET...]
#
# MINUTES is the time of each target's session; without TARGETs it takes
# every target of fuzz/CMakeLists.txt, in the order listed there. The
# sessions run one at a time (each on one core), so the whole run takes
# about MINUTES times the number of targets, plus the builds. A session
# that finds a fault does not stop the others; the exit status is 1 when
# any of them failed.
set -euo pipefail
cd "$(dirname "$0")/.."
minutes=${1:?usage: bench/fuzz_all.sh MINUTES [TARGET...]}
shift
if (($# > 0)); then
  targets=("$@")
else
  mapfile -t targets < <(sed -n 's/^corvatune_fuzz_target(\([a-z0-9_]*\).*/\1/p' fuzz/CMakeLists.txt)
fi

summary=()
status=0
for target in "${targets[@]}"; do
  log=build-fuzz/fuzz_all-$target.out
  mkdir -p build-fuzz
  if bench/fuzz.sh "$target" "$minutes" 2>&1 | tee "$log"; then
    result=ok
  else
    result=FAILED
    status=1
  fi
  # fuzz.sh ends with "TARGET: N runs in M min, ..."
  runs=$(sed -n "s/^$target: \([0-9?]*\) runs in .*/\1/p" "$log" | tail -1)
  summary+=("$(printf '%-14s %12s runs  %s' "$target" "${runs:-?}" "$result")")
done

echo
echo "runs per target ($minutes min each):"
printf '%s\n' "${summary[@]}"
exit "$status"
