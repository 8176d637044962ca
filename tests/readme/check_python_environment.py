"""pip install of the package with a Python that lacks what the build needs
ends at once with the README's advice: no traceback, no wait for a package
index.

Usage: check_python_environment.py PYTHON SOURCE_DIR WORK_DIR

PYTHON is Debian's /usr/bin/python3; its virtual environments made without
--system-site-packages stand for a Python that cannot see Debian's packages
(pyenv, conda). Cases: neither pybind11 nor NumPy importable; pybind11
alone (Debian's, linked into the environment), NumPy not.
"""
import os
import shutil
import subprocess
import sys
from pathlib import Path

ADVICE = ["/usr/bin/python3 -m venv --system-site-packages", "--no-build-isolation",
          "python3-pybind11", "install pybind11 and NumPy into it"]


def install(venv, source):
    """pip install --no-build-isolation --no-index of the source tree into
    venv; its exit status and output. --isolated: no pip configuration of
    the machine applies."""
    done = subprocess.run(
        [str(venv / "bin" / "pip"), "--isolated", "--disable-pip-version-check", "install",
         "--no-build-isolation", "--no-index", str(source)],
        capture_output=True, text=True, timeout=300,
        env={k: v for k, v in os.environ.items() if not k.startswith(("PIP_", "PYTHON"))})
    return done.returncode, done.stdout + done.stderr


def main(python, source, work):
    source, work = Path(source), Path(work)
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    venv = work / "venv"
    subprocess.run([python, "-m", "venv", str(venv)], check=True)
    faults = []

    def expect_refusal(case, missing):
        status, output = install(venv, source)
        print(f"--- {case}: exit status {status}\n{output}")
        wanted = [f"cannot import {missing}"] + ADVICE
        if status == 0:
            faults.append(f"{case}: pip install succeeded")
        faults.extend(f"{case}: the message lacks {text!r}" for text in wanted if text not in output)
        if "Traceback" in output:
            faults.append(f"{case}: a traceback")

    expect_refusal("no pybind11, no NumPy", "pybind11 or NumPy")

    site_packages = Path(subprocess.run(
        [str(venv / "bin" / "python"), "-c", "import sysconfig; print(sysconfig.get_path('purelib'))"],
        check=True, capture_output=True, text=True).stdout.strip())
    pybind11 = subprocess.run([python, "-c", "import pybind11, os; print(os.path.dirname(pybind11.__file__))"],
                              check=True, capture_output=True, text=True).stdout.strip()
    (site_packages / "pybind11").symlink_to(pybind11)
    expect_refusal("pybind11 without NumPy", "NumPy.")

    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
