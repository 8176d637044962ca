#!/usr/bin/env bash
# Builds slantfac for GNU Octave and shows what it computes for two sites.
# Installs what is missing on Debian (apt-get, through sudo when not root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/octave.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}"
build_octave_modules
run_with_modules "run('$root/examples/slantfac_demo.m')"
