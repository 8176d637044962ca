#!/usr/bin/env bash
# Builds everything and runs every test through CTest: the core library's
# tests and the Octave MEX functions' tests (once more under AddressSanitizer
# and UndefinedBehaviorSanitizer, and once more built with Clang), and the
# Windows x86 module's tests under Wine. Installs what is missing on Debian
# (apt-get, through sudo when not root) and stops at the first failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"
# The Python package, which the default preset's tests install and test.
ensure_packages "${PYTHON_PACKAGES[@]}"

ensure_packages "${BUILD_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}" "${WIN32_PACKAGES[@]}"
cd "$root"
# Build and test in parallel, one job per core.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"
cmake --workflow --preset default
cmake --workflow --preset sanitize
cmake --workflow --preset clang
cmake --workflow --preset win32
