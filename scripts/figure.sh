#!/usr/bin/env bash
# Draws docs/slantfac-mapping-functions.png, the README's figure, from the
# built Octave module (Octave with gnuplot, no display needed), and
# docs/slantfac-python-season.png from the Python package (matplotlib).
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
"$(install_python_package)" "$root/examples/slantfac_figure.py" "$root/docs/slantfac-python-season.png"
