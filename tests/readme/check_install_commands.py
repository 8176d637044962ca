"""The install commands of the README's "Install without building" are
those of docs/install.md, which its snippet test runs: each command the
README writes inline is a line of a block of docs/install.md, and those of
the Python and C++ routes lines of a block that runs (a release block, not
a skipped one).

    check_install_commands.py SOURCE_DIR

Prints each command it cannot find, and exits 1 if there is one.
"""
import re
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from run_snippets import blocks_of  # noqa: E402

SECTION = "## Install without building"
# The inline code spans that are commands, and which of them must run.
COMMAND = re.compile(r"^(/usr/bin/python3 |venv/bin/|tar |cmake |pkg |addpath\()")
MUST_RUN = re.compile(r"^(/usr/bin/python3 |venv/bin/|tar |cmake )")


def readme_commands(readme):
    text = readme.read_text(encoding="utf-8")
    start = text.index(SECTION)
    end = text.find("\n## ", start + len(SECTION))
    section = text[start:end if end >= 0 else len(text)]
    spans = (" ".join(span.split()) for span in re.findall(r"`([^`]+)`", section))
    return [span for span in spans if COMMAND.match(span)]


def page_commands(page):
    """{command line: True when its block runs}, comments removed."""
    commands = {}
    for _, _, text, marker in blocks_of(page):
        runs = marker is None or marker[0] == "release"
        for line in text.splitlines():
            line = " ".join(re.split(r"\s+[#%]\s", line, maxsplit=1)[0].split())
            if line:
                commands[line] = commands.get(line, False) or runs
    return commands


def main(source):
    source = Path(source)
    found = page_commands(source / "docs" / "install.md")
    faults = []
    commands = readme_commands(source / "README.md")
    if not commands:
        faults.append(f"README.md: no install commands found under {SECTION!r}")
    for command in commands:
        if command not in found:
            faults.append(f"README.md: {command!r} is no line of docs/install.md's blocks")
        elif MUST_RUN.match(command) and not found[command]:
            faults.append(f"README.md: {command!r} is only in a skipped block of docs/install.md")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(commands)} install commands of the README, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1]))
