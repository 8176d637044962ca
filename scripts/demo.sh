#!/usr/bin/env bash
# Builds slantfac for GNU Octave and shows what it computes for two sites.
# Installs what is missing on Debian (apt-get, through sudo when not root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset octave >/dev/null
cmake --build --preset octave >/dev/null
octave-cli --norc --no-history --quiet --eval \
    "addpath('$root/build/octave/octave'); run('$root/examples/slantfac_demo.m')"
