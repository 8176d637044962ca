"""The Python wheel as a user installs it: into a fresh virtual environment
(Debian's Python, whose NumPy it sees) with pip --no-index, then imported
and used from an empty temporary folder outside the source tree: the
worked examples, and GPT3 with no file named and the Vienna sample files
of TROPOSPHERE_DIR, whose results go to RESULTS (installed_delays.py
checks them; the release tests compare them with the other artefacts').

    wheel.py PYTHON_DIST_DIR WORK_DIR VERSION WORKED_EXAMPLES TROPOSPHERE_DIR RESULTS
"""
import os
import shutil
import subprocess
import sys
import tempfile
import textwrap
from pathlib import Path

HERE = Path(__file__).resolve().parent

USE = textwrap.dedent("""
    import math, sys
    from importlib.metadata import version
    from pathlib import Path
    import slantfac
    venv, release, table, troposphere, results = sys.argv[1:]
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

    # GPT3 with no file named, the VMF3 sample grid with and without its
    # orography file and a site-wise file: the README's case at azimuth 30
    # and elevations 5, 10, 30, 90 degrees, Orekit's GPT3 case, the
    # site-wise file's record (tests/release/installed_delays.py).
    import struct
    import numpy as np
    degree = math.pi / 180.0
    elevations = np.array([5.0, 10.0, 30.0, 90.0]) * degree
    site = (37.5, 277.5, 100.0)
    hex_of = lambda values: " ".join(struct.pack(">d", float(v)).hex() for v in np.atleast_1d(values))
    lines = []
    def delays(case, d):
        for quantity, values in zip(("total", "hydro", "wet", "grad"), d):
            lines.append(f"{case} {quantity} {hex_of(values)}")
    delays("gpt3_readme", slantfac.slant_delay(58447.0, 30.0 * degree, elevations, *site))
    grid = f"{troposphere}/samples/VMF3_20181125.H00_5x5"
    named = slantfac.load_vienna(grid, f"{troposphere}/samples/orography_ell_5x5")
    delays("vmf3_grid_orography", slantfac.slant_delay(58447.0, 30.0 * degree, elevations, *site, named))
    builtin = slantfac.load_vienna(grid)
    assert builtin.orography == "(built-in orography_ell_5x5)", builtin.orography
    delays("vmf3_grid_builtin", slantfac.slant_delay(58447.0, 30.0 * degree, elevations, *site, builtin))
    g = slantfac.gpt3(56141.0, 48.20, 16.37, 156.0)
    for quantity, v in zip(("p", "T", "dT", "Tm", "e", "ah", "aw", "la", "undu",
                            "Gn_h", "Ge_h", "Gn_w", "Ge_w"), g):
        lines.append(f"gpt3_orekit {quantity} {hex_of(v)}")
    station = slantfac.load_vienna(f"{troposphere}/orekit_r4.vmf3_g")
    delays("vmf3_site", slantfac.slant_delay(51544.49925713, 0.0, 10.0 * degree, *site, station,
                                             station="OREKIT"))
    Path(results).write_text("\\n".join(lines) + "\\n", encoding="utf-8")
""")


def main(dist, work, release, table, troposphere, results):
    work = Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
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
    # -I: neither the current folder nor PYTHON* variables on the path; no
    # variable naming a GPT3 grid.
    environment = {k: v for k, v in os.environ.items() if k != "SLANTFAC_GPT3_GRID"}
    with tempfile.TemporaryDirectory(prefix="slantfac-user-") as user:
        status = subprocess.run([str(venv / "bin" / "python"), "-I", str(script), str(venv),
                                 release, table, troposphere, results],
                                cwd=user, env=environment).returncode
    if status != 0:
        return status
    return subprocess.run([sys.executable, str(HERE / "installed_delays.py"), "check",
                           results]).returncode


if __name__ == "__main__":
    if len(sys.argv) != 7:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
