"""Checks what the Python package's source distribution and wheel hold.

    python check_distributions.py SDIST WHEEL

The source distribution must carry every source and header of the C++ core
that the source tree has (the wheel was built from it, so it also proves them
sufficient), the version, the licence, the citation and the data folder; the
wheel must carry the compiled module, the package's Python files, its type
stubs, py.typed and the data files of data/installed.txt.
"""
import fnmatch
import sys
import tarfile
import zipfile
from pathlib import Path

SOURCE_DIR = Path(__file__).resolve().parents[2]
CORE_FOLDERS = [line.strip() for line in
                (SOURCE_DIR / "cmake" / "core_folders.txt").read_text(encoding="utf-8").splitlines()
                if line.strip() and not line.startswith("#")]
CORE_PATTERNS = [f"src/{folder}/{pattern}" for folder in CORE_FOLDERS
                 for pattern in ("*.cpp", "*.hpp", "*.inc")] + [
                 "include/slantfac/*.hpp", "python/src/*.cpp", "python/src/*.hpp",
                 "python/slantfac/*.py",
                 "python/slantfac/*.pyi", "python/slantfac/py.typed",
                 "cmake/exactness_flags.txt", "cmake/core_folders.txt", "CMakeLists.txt",
                 "setup.py", "pyproject.toml", "VERSION", "LICENSE", "CITATION.cff", "data/*"]
# The data files the package carries, as data/installed.txt lists them.
DATA_FILES = [line.strip() for line in
              (SOURCE_DIR / "data" / "installed.txt").read_text(encoding="utf-8").splitlines()
              if line.strip() and not line.startswith("#")]
WHEEL_PATTERNS = ["slantfac/__init__.py", "slantfac/__init__.pyi", "slantfac/_core.pyi",
                  "slantfac/_results.pyi", "slantfac/_sources.pyi", "slantfac/_delay.py",
                  "slantfac/_sources.py",
                  "slantfac/py.typed", "slantfac/_core.*.so"] + [f"slantfac/data/{name}"
                                                                for name in DATA_FILES]


def main(sdist_path, wheel_path):
    failures = []
    with tarfile.open(sdist_path) as sdist:
        # Members are named slantfac-VERSION/relative/path.
        held = {name.split("/", 1)[1] for name in sdist.getnames() if "/" in name}
    expected = {path.relative_to(SOURCE_DIR).as_posix()
                for pattern in CORE_PATTERNS for path in SOURCE_DIR.glob(pattern)}
    failures += [f"{sdist_path}: lacks {name}" for name in sorted(expected - held)]

    with zipfile.ZipFile(wheel_path) as wheel:
        names = wheel.namelist()
    for pattern in WHEEL_PATTERNS:
        if not fnmatch.filter(names, pattern):
            failures.append(f"{wheel_path}: lacks {pattern}")
    strays = [name for name in names if not name.startswith(("slantfac/", "slantfac-"))]
    failures += [f"{wheel_path}: holds {name}, which is not the package's" for name in strays]

    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
