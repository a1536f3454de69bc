#!/usr/bin/env bash
# Installs what is missing, builds with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test (GUI tests headless);
# the few that cannot run under the sanitizers run in a second build.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVATUNE_SANITIZE=ON -DCORVATUNE_BENCH=ON
cmake --build build-test
# The tests that limit the memory of a process cannot run under
# AddressSanitizer (it reserves terabytes of address space): a second,
# small build without the sanitizers builds only their test program and
# runs them.
cmake -S . -B build-nosan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVATUNE_SANITIZE=OFF -DCORVATUNE_BENCH=OFF
cmake --build build-nosan --target test_cli
export QT_QPA_PLATFORM=offscreen
(cd build-nosan && ctest --output-on-failure --no-tests=error -R 'RunningOutOfMemory')
export ASAN_OPTIONS=detect_leaks=1
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp"
cd build-test
ctest --output-on-failure -j2 "$@"
