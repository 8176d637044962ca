"""A second run of scripts/dist.sh gives the same files, byte for byte.

    check_reproducible.py DIST_SH FIRST_DIR SECOND_DIR

Runs DIST_SH into SECOND_DIR and compares every file of FIRST_DIR's
SHA256SUMS with its namesake there (and the two lists themselves).
"""
import hashlib
import shutil
import subprocess
import sys
from pathlib import Path


def sums(folder):
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()}


def main(dist_sh, first, second):
    first, second = Path(first), Path(second)
    shutil.rmtree(second, ignore_errors=True)
    subprocess.run(["bash", dist_sh, str(second)], check=True, stdout=subprocess.DEVNULL)
    before, after = sums(first), sums(second)
    faults = [f"{name}: {before.get(name)} then {after.get(name)}"
              for name in sorted(set(before) | set(after)) if before.get(name) != after.get(name)]
    for fault in faults:
        print(fault, file=sys.stderr)
    for name, digest in after.items():
        print(f"{digest}  {name}")
    return 1 if faults or not after else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
