"""The Python wheel as a user installs it: into a fresh virtual environment
(Debian's Python, whose NumPy it sees) with pip --no-index, then imported
and used from an empty folder outside the source tree.

    wheel.py PYTHON_DIST_DIR WORK_DIR VERSION WORKED_EXAMPLES
"""
import shutil
import subprocess
import sys
import textwrap
from pathlib import Path

USE = textwrap.dedent("""
    import math, sys
    from importlib.metadata import version
    from pathlib import Path
    import slantfac
    venv, release, table = sys.argv[1:]
    where = Path(slantfac.__file__).resolve()
    assert Path(venv).resolve() in where.parents, f"imported from {where}, not from {venv}"
    assert slantfac.__version__ == release == version("slantfac"), (slantfac.__version__, release)
    rows = [line.split("#")[0].split() for line in open(table, encoding="utf-8")]
    rows = [list(map(float, row)) for row in rows if len(row) == 6]
    assert rows, table
    for t, elevation, latitude, height, hydro, wet in rows:
        got = slantfac.niell(t, elevation, latitude, height)
        for value, printed in zip(got, (hydro, wet)):
            digits = math.floor(math.log10(abs(printed))) - 8
            assert abs(float(value) - printed) <= 0.5 * 10 ** digits, (t, elevation, value, printed)
    print(f"slantfac {release} from {where.parent}: {len(rows)} worked examples")
""")


def main(dist, work, release, table):
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    (work / "user").mkdir(parents=True)
    wheels = sorted(Path(dist).glob(f"slantfac-{release}-*.whl"))
    if len(wheels) != 1:
        sys.exit(f"{dist}: expected one wheel of slantfac {release}, found {wheels}")
    venv = work / "venv"
    subprocess.run(["/usr/bin/python3", "-m", "venv", "--system-site-packages", str(venv)],
                   check=True)
    subprocess.run([str(venv / "bin" / "pip"), "install", "--quiet", "--no-index",
                    "--disable-pip-version-check", str(wheels[0])], check=True)
    script = work / "use.py"
    script.write_text(USE, encoding="utf-8")
    # -I: neither the current folder nor PYTHON* variables on the path.
    return subprocess.run([str(venv / "bin" / "python"), "-I", str(script), str(venv), release,
                           table], cwd=work / "user").returncode


if __name__ == "__main__":
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
