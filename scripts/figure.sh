#!/usr/bin/env bash
# Draws docs/slantfac-mapping-functions.png, the README's figure, from the
# built Octave module (Octave with gnuplot, no display needed). Installs what
# is missing on Debian (apt-get, through sudo when not root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}" gnuplot-nox fonts-freefont-otf
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
cmake --preset octave >/dev/null
cmake --build --preset octave >/dev/null
mkdir -p docs
octave-cli --norc --no-history --quiet --eval \
    "addpath('$root/build/octave/octave'); output = '$root/docs/slantfac-mapping-functions.png'; run('$root/examples/slantfac_figure.m')"
