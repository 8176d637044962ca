# Installs missing Debian packages. Source it, then:
#   ensure_packages NAME[:ARCH]...
# Packages already installed are left alone; the rest are installed with
# apt-get (through sudo when not root). Any failure ends the calling script.

ensure_packages() {
    local missing=() package
    for package in "$@"; do
        if ! dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null | grep -qx installed; then
            missing+=("$package")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0

    local sudo=()
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null || { echo "error: need root or sudo to install: ${missing[*]}" >&2; return 1; }
        sudo=(sudo)
    fi
    if printf '%s\n' "${missing[@]}" | grep -q ':i386$' \
        && ! dpkg --print-foreign-architectures | grep -qx i386; then
        "${sudo[@]}" dpkg --add-architecture i386
    fi
    echo "Installing Debian packages: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# Build tools and the libraries the tests and benchmarks link (MPFR: the
# reference of the elementary functions' tests only).
BUILD_PACKAGES=(cmake make g++ libgtest-dev googletest libbenchmark-dev libmpfr-dev)
# The second compiler (GCC's sanitizer runtimes come with g++).
CLANG_PACKAGES=(clang)
# GNU Octave with mkoctfile, the host of the Linux MEX functions.
OCTAVE_PACKAGES=(octave octave-dev)
# The Windows x86 cross build, Wine to run it, and pefile for the checks.
WIN32_PACKAGES=(g++-mingw-w64-i686 binutils-mingw-w64-i686 wine wine32:i386 python3 python3-pefile)
# The Python package: Debian's Python with venv, the build tools and the
# libraries it is built with and tested against (pandas and xarray: the
# tables it returns; mypy: its type stubs).
PYTHON_PACKAGES=(python3 python3-dev python3-venv python3-setuptools python3-wheel python3-build
                 pybind11-dev python3-pybind11 python3-numpy python3-pytest python3-dask
                 python3-distributed python3-pandas python3-xarray python3-mypy)
# Drawing the Python package's figure.
PYTHON_FIGURE_PACKAGES=(python3-matplotlib)
# The Windows x64 cross build (posix thread model), Wine's 64-bit loader.
WIN64_PACKAGES=(g++-mingw-w64-x86-64 binutils-mingw-w64-x86-64 wine wine64 python3 python3-pefile)
# The Linux MATLAB modules: readelf for their checks.
MEXA64_PACKAGES=(g++ binutils python3)
# The aarch64 cross build, run under qemu with the cross glibc.
AARCH64_PACKAGES=(g++-aarch64-linux-gnu binutils-aarch64-linux-gnu libc6-arm64-cross qemu-user python3)
