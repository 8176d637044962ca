#!/usr/bin/env bash
# Builds the release files into dist/ (or the folder given as the one
# argument), from a clone of the repository:
#   slantfac-VERSION-toolbox.zip       the MATLAB toolbox: every prebuilt module
#                                      (.mexa64, .mexw64, .mexw32), unzip and addpath
#   slantfac-VERSION.tar.gz            the Octave package, for pkg install
#   slantfac-VERSION-src.tar.gz        the C++ library's sources, built with CMake
#   python/slantfac-VERSION.tar.gz     the Python source distribution
#   python/slantfac-VERSION-*.whl      the Python wheel
#   SHA256SUMS
# The MATLAB modules come from the build trees of the presets mexa64, win64
# and win32, which scripts/test.sh leaves behind; they are configured and
# built here when missing. Every file is dated at the last commit's time
# (or at SOURCE_DATE_EPOCH, when set), so that two runs over the same commit
# give the same bytes, in this clone or another. scripts/dist.py says what each archive holds.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$root/scripts/lib/packages.sh"

ensure_packages "${BUILD_PACKAGES[@]}" "${PYTHON_PACKAGES[@]}" "${MEXA64_PACKAGES[@]}" \
    "${WIN32_PACKAGES[@]}" "${WIN64_PACKAGES[@]}" git
out="${1:-$root/dist}"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
cd "$root"
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
# The time every file is dated at: the last commit's, unless given.
SOURCE_DATE_EPOCH="${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}"
export SOURCE_DATE_EPOCH
if [ -n "$(git status --porcelain --untracked-files=no)" ]; then
    echo "dist.sh: the tree has uncommitted changes; the files hold them, dated at the last commit" >&2
fi

# The modules of every function of matlab/gateway/mex_functions.txt, and nothing
# else of the trees.
functions=($(awk '!/^#/ && NF == 2 { print $1 }' matlab/gateway/mex_functions.txt))
for tree in mexa64:mexa64 win64:mexw64 win32:mexw32; do
    preset="${tree%%:*}" host="${tree#*:}"
    [ -f "build/$preset/CMakeCache.txt" ] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" --target "${functions[@]/%/_$host}" >/dev/null
done

# The Python sdist and, from it, the wheel, with Debian's Python as the
# tests build them. No debug information: it would record the build's
# folders.
work="$root/build/dist"
rm -rf "$work/python" "$work/setuptools"
mkdir -p "$work/setuptools"
[ -x "$work/venv/bin/python" ] || /usr/bin/python3 -m venv --system-site-packages "$work/venv"
printf '[build]\nbuild_base = %s\n[egg_info]\negg_base = %s\n' "$work/setuptools" "$work/setuptools" \
    >"$work/setuptools.cfg"
DIST_EXTRA_CONFIG="$work/setuptools.cfg" CFLAGS="-g0" SLANTFAC_BUILD_JOBS="$(nproc)" \
    "$work/venv/bin/python" -m build --no-isolation --outdir "$work/python" . >"$work/python-build.log" 2>&1 \
    || { cat "$work/python-build.log" >&2; exit 1; }

/usr/bin/python3 scripts/dist.py "$out" "$work/python"
