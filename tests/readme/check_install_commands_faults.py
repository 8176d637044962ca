"""check_install_commands.py fails a README whose install commands differ
from docs/install.md's or stand there only in a skipped block, and passes
one whose commands are all there.

    check_install_commands_faults.py CHECK WORK_DIR
"""
import subprocess
import sys
from pathlib import Path

FENCE = "```"
README = "# x\n\n## Install without building\n\n- **Python**: {}\n\n## Documentation\n\n`cmake -x`\n"
PAGE = "# Install\n\n{marker}{FENCE}sh\n/usr/bin/python3 -m venv venv    # a comment\n" \
       "venv/bin/pip install --no-index --no-build-isolation python/x-VERSION.tar.gz\n{FENCE}\n"
RELEASE = "<!-- snippet: release -->\n"
SKIP = "<!-- snippet: skip (a reason) -->\n"

# (name, the README's bullet, the page's marker, expected exit status)
CASES = [
    ("same commands, split over lines", "`/usr/bin/python3 -m venv venv`, then `venv/bin/pip\n"
     "  install --no-index --no-build-isolation python/x-VERSION.tar.gz`", RELEASE, 0),
    ("an option missing", "`venv/bin/pip install --no-index python/x-VERSION.tar.gz`", RELEASE, 1),
    ("a command the page lacks", "`tar xzf x-VERSION-src.tar.gz`", RELEASE, 1),
    ("only in a skipped block", "`/usr/bin/python3 -m venv venv`", SKIP, 1),
    ("no command at all", "see the page", RELEASE, 1),
]


def main(check, work):
    faults = []
    for k, (name, bullet, marker, expected) in enumerate(CASES):
        tree = Path(work) / f"case{k}"
        (tree / "docs").mkdir(parents=True, exist_ok=True)
        (tree / "README.md").write_text(README.format(bullet), encoding="utf-8")
        (tree / "docs" / "install.md").write_text(PAGE.format(marker=marker, FENCE=FENCE),
                                                  encoding="utf-8")
        done = subprocess.run([sys.executable, check, str(tree)], capture_output=True, text=True)
        print(f"{name}: exit status {done.returncode}")
        if done.returncode != expected or "Traceback" in done.stderr:
            faults.append(f"{name}: expected exit status {expected}\n{done.stdout}{done.stderr}")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
