#!/usr/bin/env bash
# Builds everything and runs every test through CTest: the core library's
# tests, the Octave MEX functions' tests and the Python package's tests (the
# core and Octave tests once more under AddressSanitizer and
# UndefinedBehaviorSanitizer, and once more built with Clang), the 64-bit
# Linux MATLAB modules' tests, the Windows x86 and x64 modules' tests under
# Wine, the core's tests built for aarch64 under qemu, and last the
# comparison of the results of the x86-64, Windows x86, Windows x64 and
# aarch64 builds; then builds the release files (scripts/dist.sh, from the
# trees just built) and installs and uses each of them. Installs what is missing on Debian (apt-get, through sudo
# when not root) and stops at the first failure.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${CLANG_PACKAGES[@]}" "${OCTAVE_PACKAGES[@]}" \
    "${PYTHON_PACKAGES[@]}" "${MEXA64_PACKAGES[@]}" "${WIN32_PACKAGES[@]}" \
    "${WIN64_PACKAGES[@]}" "${AARCH64_PACKAGES[@]}"
cd "$root"
# Build and test in parallel, one job per core.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
export CTEST_PARALLEL_LEVEL="${CTEST_PARALLEL_LEVEL:-$(nproc)}"

# Every workflow's output is kept in build/logs/PRESET.log; at the end (or
# at the first failure) one line sums up the CTest runs of them all.
logs="$root/build/logs"
rm -rf "$logs"
mkdir -p "$logs"
started=$SECONDS
summary() {
    local status=$?
    awk -v seconds=$((SECONDS - started)) -v status="$status" '
        /tests passed, [0-9]+ tests? failed out of [0-9]+/ {
            for (i = 1; i < NF; i++) if ($(i + 2) == "failed") failed += $i
            runs++; total += $NF
        }
        /\((Skipped|Disabled)\)$/ { skipped++ }
        END {
            printf "== %s: %d CTest runs, %d tests: %d passed, %d failed, %d skipped, in %d min %d s\n",
                (status == 0 ? "all passed" : "FAILED"), runs, total, total - failed - skipped,
                failed, skipped, seconds / 60, seconds % 60
        }' "$logs"/*.log
}
trap summary EXIT

# Runs one workflow, its output shown and kept in its log.
workflow() {
    cmake --workflow --preset "$1" 2>&1 | tee "$logs/$1.log"
    return "${PIPESTATUS[0]}"
}

# Runs the workflows of independent presets side by side, each into its log,
# which is shown when all have ended; fails when one did.
side_by_side() {
    local preset status=0
    local -A jobs=()
    for preset in "$@"; do
        cmake --workflow --preset "$preset" >"$logs/$preset.log" 2>&1 &
        jobs[$preset]=$!
    done
    for preset in "$@"; do
        if wait "${jobs[$preset]}"; then
            echo "== $preset: passed"
        else
            echo "== $preset: FAILED"
            status=1
        fi
        cat "$logs/$preset.log"
    done
    return "$status"
}

for preset in default mexa64; do
    workflow "$preset"
done
# The cross builds mostly wait on Wine and qemu: side by side, with the
# sanitizer and Clang trees.
side_by_side win32 win64 aarch64 sanitize clang
# Reads the results the default, win32, win64 and aarch64 trees' tests
# have just written.
workflow crossbuild
# The release files from the trees above, then each unpacked, installed
# and used as a user does (preset release).
scripts/dist.sh
workflow release
