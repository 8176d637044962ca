#!/usr/bin/env bash
# Draws docs/slantfac-mapping-functions.png, the README's figure, from the
# built Octave module (Octave with gnuplot, no display needed), and from the
# Python package (matplotlib) docs/slantfac-python-season.png and the maps
# and comparison of examples/slantfac_maps.py (the datum mix-up's cost,
# GPT3's zenith delays, the models' mapping functions).
# Installs what is missing on Debian (apt-get, through sudo when not root).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
source "$root/scripts/lib/octave.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}" gnuplot-nox fonts-freefont-otf
build_octave_modules
mkdir -p "$root/docs"
run_with_modules "output = '$root/docs/slantfac-mapping-functions.png'; run('$root/examples/slantfac_figure.m')"

ensure_packages "${PYTHON_PACKAGES[@]}" "${PYTHON_FIGURE_PACKAGES[@]}"
source "$root/scripts/lib/python.sh"
python="$(install_python_package)"
"$python" "$root/examples/slantfac_figure.py" "$root/docs/slantfac-python-season.png"
"$python" "$root/examples/slantfac_maps.py" "$root/docs"
