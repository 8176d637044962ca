"""A second build of the release files, from another clone in another
folder, gives the same files byte for byte.

    check_reproducible.py SOURCE_DIR FIRST_DIR WORK_DIR

Clones SOURCE_DIR into WORK_DIR/clone at the state of its tracked files (the
last commit, with the changes not yet committed), runs the clone's
scripts/dist.sh there, which builds its own trees, with the source's
SOURCE_DATE_EPOCH, and compares every file with FIRST_DIR's (what
scripts/dist.sh made in SOURCE_DIR).
"""
import hashlib
import os
import shutil
import subprocess
import sys
from pathlib import Path


def sums(folder):
    return {path.relative_to(folder).as_posix(): hashlib.sha256(path.read_bytes()).hexdigest()
            for path in sorted(folder.rglob("*")) if path.is_file()}


def git(*arguments, cwd):
    return subprocess.run(["git", *arguments], cwd=cwd, check=True, capture_output=True,
                          text=True).stdout.strip()


def main(source, first, work):
    source, first, work = Path(source), Path(first), Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    epoch = git("log", "-1", "--format=%ct", cwd=source)
    # A commit of the tracked files as they are (HEAD itself when nothing
    # changed), reachable from the clone through --shared.
    state = git("stash", "create", cwd=source) or git("rev-parse", "HEAD", cwd=source)
    clone = work / "clone"
    git("clone", "--quiet", "--shared", "--no-checkout", str(source), str(clone), cwd=work)
    git("checkout", "--quiet", "--detach", state, cwd=clone)
    second = work / "dist"
    subprocess.run(["bash", str(clone / "scripts" / "dist.sh"), str(second)], check=True,
                   stdout=subprocess.DEVNULL, env=dict(os.environ, SOURCE_DATE_EPOCH=epoch))
    before, after = sums(first), sums(second)
    faults = [f"{name}: {before.get(name)} in {first}, {after.get(name)} from the clone"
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
