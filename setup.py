"""Builds the extension module slantfac._core: the project's C++ core (every
source of the folders under src/ that cmake/core_folders.txt lists) and its binding (python/src/), compiled
with the project's floating-point flags. The package's metadata lives in
pyproject.toml."""
import importlib.util
import os
import platform
import re
import site
import struct
import sys
from glob import glob
from pathlib import Path


def missing_build_requirements():
    """The packages this build needs from the Python that runs it and cannot
    find there: pybind11 to compile the module, NumPy to run it. NumPy is
    looked for only when the build runs in that Python's own environment
    (pip --no-build-isolation); an isolated build sees neither it nor the
    interpreter's own packages, and pip installs NumPy as a dependency."""
    pybind11 = importlib.util.find_spec("pybind11")
    if pybind11 is None:
        return ["pybind11"] + (["NumPy"] if importlib.util.find_spec("numpy") is None else [])
    own = [sys.prefix, sys.base_prefix, sys.exec_prefix, site.getusersitepackages()]
    location = os.path.realpath(pybind11.origin or "")
    in_own_environment = any(location.startswith(os.path.realpath(folder) + os.sep)
                             for folder in own if folder)
    if in_own_environment and importlib.util.find_spec("numpy") is None:
        return ["NumPy"]
    return []


MISSING = missing_build_requirements()
if MISSING:
    sys.exit(f"""\
error: slantfac is built with pybind11 and runs with NumPy; this Python
({sys.executable}) cannot import {" or ".join(MISSING)}.
On Debian or Ubuntu, use the system's Python, which sees their packages:
    sudo apt-get install python3-dev python3-venv python3-setuptools python3-wheel \\
        python3-pybind11 pybind11-dev python3-numpy
    /usr/bin/python3 -m venv --system-site-packages .venv
    .venv/bin/pip install --no-build-isolation .
With another Python (pyenv, conda, a venv without --system-site-packages),
install pybind11 and NumPy into it first (for example with its own package
manager), then run pip install --no-build-isolation . with it again.""")

from pybind11.setup_helpers import ParallelCompile, Pybind11Extension, build_ext  # noqa: E402
from setuptools import setup  # noqa: E402
from setuptools.command.build_py import build_py  # noqa: E402

# setuptools runs this file from its own folder, the project's root; paths
# stay relative, as a source distribution needs them.
ROOT = Path(__file__).resolve().parent


def project_version():
    """The release's version, written once in VERSION."""
    version = (ROOT / "VERSION").read_text(encoding="utf-8").strip()
    if re.fullmatch(r"[0-9]+\.[0-9]+\.[0-9]+", version) is None:
        raise RuntimeError(f"VERSION: expected MAJOR.MINOR.PATCH, found {version!r}")
    return version


def exactness_flags():
    """The floating-point flags of cmake/exactness_flags.txt for this target."""
    groups = {}
    for line in (ROOT / "cmake" / "exactness_flags.txt").read_text(encoding="utf-8").splitlines():
        if line.strip() and not line.startswith("#"):
            group, _, flags = line.partition(":")
            groups[group.strip()] = flags.split()
    flags = list(groups["all"])
    if platform.machine().lower() in ("i386", "i486", "i586", "i686", "x86", "x86_64", "amd64") \
            and struct.calcsize("P") == 4:
        flags += groups["x86-32"]
    return flags


def listed(path):
    """The entries of a list file of the tree: its lines, stripped, without
    blank lines and # comments."""
    lines = (ROOT / path).read_text(encoding="utf-8").splitlines()
    return [line.strip() for line in lines if line.strip() and not line.startswith("#")]


def core_folders():
    """The core's subsystem folders, as cmake/core_folders.txt lists them."""
    return listed("cmake/core_folders.txt")


def installed_data():
    """The data files the package carries: those data/installed.txt lists."""
    return listed("data/installed.txt")


class build_py_with_data(build_py):
    """Copies the listed data files into the package as slantfac/data/NAME,
    from the project's data/ folder, which lies outside the package's."""

    def run(self):
        super().run()
        for name in installed_data():
            target = Path(self.build_lib) / "slantfac" / "data" / name
            self.mkpath(str(target.parent))
            self.copy_file(str(Path("data") / name), str(target))


# Every core source, so that a file added to the core is built here too.
FOLDERS = core_folders()
SOURCES = [source for folder in FOLDERS for source in sorted(glob(f"src/{folder}/*.cpp"))] \
    + sorted(glob("python/src/*.cpp"))
HEADERS = sorted(glob("include/slantfac/*.hpp")
                 + [header for folder in FOLDERS
                    for header in glob(f"src/{folder}/*.hpp") + glob(f"src/{folder}/*.inc")])

extension = Pybind11Extension(
    "slantfac._core",
    SOURCES,
    include_dirs=["include", "src"],
    depends=HEADERS,
    cxx_std=17,
    # After the interpreter's own flags (-O2 on Debian), so that these win;
    # -O3 as in the CMake Release build.
    extra_compile_args=exactness_flags() + ["-O3", "-pthread"],
    extra_link_args=["-pthread"],
)

ParallelCompile("SLANTFAC_BUILD_JOBS", default=0).install()
(ROOT / "build" / "python").mkdir(parents=True, exist_ok=True)

setup(
    version=project_version(),
    package_dir={"": "python"},
    packages=["slantfac"],
    package_data={"slantfac": ["py.typed", "*.pyi"]},
    ext_modules=[extension],
    cmdclass={"build_ext": build_ext, "build_py": build_py_with_data},
    # Intermediate files under the project's git-ignored build/, beside the
    # CMake trees.
    options={"build": {"build_base": "build/python"},
             "egg_info": {"egg_base": "build/python"}},
)
