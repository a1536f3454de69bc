#!/usr/bin/env bash
# Installs what is missing, builds a Release build and starts Corvatune.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DCORVATUNE_TESTS=OFF
cmake --build build
exec build/bin/corvatune "$@"
