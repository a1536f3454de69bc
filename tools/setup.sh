#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need,
# when any of them is missing. Shared by ./run.sh and ./test.sh.
# With CORVATUNE_FUZZ=1 (bench/fuzz.sh sets it) it also installs clang and
# its libFuzzer runtime, which only the fuzzing build needs.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libfluidsynth-dev libsndfile1-dev libasound2-dev fluid-soundfont-gm timgm6mb-soundfont
  libsqlite3-dev libxxhash-dev libuchardet-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core
  python3 python3-mido midicsv
  locales
  desktop-file-utils appstream shared-mime-info
  dpkg-dev file lintian man-db
)
if [ "${CORVATUNE_FUZZ:-0}" = 1 ]; then
  PACKAGES+=(clang libclang-rt-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  if [ "$(id -u)" -ne 0 ]; then
    echo "Missing packages and not root: run as root, or install them: ${missing[*]}" >&2
    exit 1
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
