"""check_links.py finds what it must: a tree with a broken link, an anchor
no heading makes, a link out of the tree, a page nobody links and one three
clicks away is refused with each fault named; the same tree mended passes.

    check_links_faults.py CHECK_LINKS_PY WORK_DIR
"""
import shutil
import subprocess
import sys
from pathlib import Path

PAGES = {
    "README.md": "# Tool\n\n## C++ and `code`\n\n[a](docs/a.md), [b](docs/b.md#the-b-page), "
                 "[c](#c-and-code), [d](docs/missing.md), [e](#nowhere), ![f](docs/f.png)\n"
                 "```\n[inside a block](ignored.md)\n```\n",
    "docs/a.md": "# A\n\n[back](../README.md#tool), [out](../../elsewhere.md), [c](c.md)\n",
    "docs/b.md": "# The B page\n\n## Notes\n\n## Notes\n\n[second notes](#notes-1)\n",
    "docs/c.md": "# C\n\n[d](d.md)\n",
    "docs/d.md": "# D, three clicks away\n",
    "docs/orphan.md": "# Nobody links me\n",
    "docs/f.png": "",
}
FAULTS = [
    "README.md, line 5: docs/missing.md: no such file",
    "README.md, line 5: #nowhere: no heading makes the anchor #nowhere",
    "docs/a.md, line 3: ../../elsewhere.md: ",
    "docs/d.md: 3 clicks from the README",
    "docs/orphan.md: no page links it",
]


def run(check, tree):
    return subprocess.run([sys.executable, check, str(tree)], capture_output=True, text=True)


def main(check, work):
    tree = Path(work) / "tree"
    shutil.rmtree(tree, ignore_errors=True)
    for name, text in PAGES.items():
        (tree / name).parent.mkdir(parents=True, exist_ok=True)
        (tree / name).write_text(text, encoding="utf-8")
    (tree.parent / "elsewhere.md").write_text("# Outside\n", encoding="utf-8")
    failures = []
    broken = run(check, tree)
    if broken.returncode != 1:
        failures.append(f"the broken tree gave exit code {broken.returncode}")
    for fault in FAULTS:
        if fault not in broken.stderr:
            failures.append(f"not reported: {fault!r}\nreported:\n{broken.stderr}")
    if "ignored.md" in broken.stderr:
        failures.append("a link inside a code block was followed")

    (tree / "README.md").write_text(PAGES["README.md"].replace(", [d](docs/missing.md)", "")
                                    .replace(", [e](#nowhere)", "")
                                    + "[c](docs/c.md), [d](docs/d.md), [o](docs/orphan.md)\n",
                                    encoding="utf-8")
    (tree / "docs/a.md").write_text("# A\n\n[back](../README.md#tool)\n", encoding="utf-8")
    mended = run(check, tree)
    if mended.returncode != 0:
        failures.append(f"the mended tree was refused:\n{mended.stderr}")
    for failure in failures:
        print(failure, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2]))
