"""run_snippets.py fails a page whose blocks fail or break the marker
conventions, and passes a page whose blocks all run.

Usage: check_runner.py RUN_SNIPPETS WORK_DIR -- OPTIONS...

OPTIONS are those of run_snippets.py after the page (--source-dir ...,
without --work-dir). Each page of the table is run on its own.
"""
import subprocess
import sys
from pathlib import Path

FENCE = "```"

# (name, page text, expected: "pass", or a text the FAULT line must hold)
PAGES = [
    ("doctest output differs", f"{FENCE}python\n>>> 1 + 1\n3\n{FENCE}\n", "exit status"),
    ("sh block fails", f"{FENCE}sh\ntrue\nfalse\necho not reached\n{FENCE}\n", "exit status"),
    ("python script raises", f"{FENCE}python\nraise SystemExit('no')\n{FENCE}\n", "exit status"),
    ("matlab block errors", f"{FENCE}matlab\nerror('snippet:fails', 'on purpose')\n{FENCE}\n",
     "exit status"),
    # Exit status 1 when the zenith gives exactly 1, as it does.
    ("cpp program fails", f"{FENCE}cpp\n#include <slantfac/slantfac.hpp>\nint main() {{\n"
     f"    return slantfac::niell(51544.5, 1.5707963267948966, 45.0, 0.0).hydrostatic == 1.0;\n}}\n"
     f"{FENCE}\n", "exit status"),
    ("cpp program does not compile", f"{FENCE}cpp\nint main() {{ return undefined_name; }}\n{FENCE}\n",
     "compiling"),
    ("a later block fails after a good one", f"{FENCE}sh\ntrue\n{FENCE}\n\n{FENCE}sh\nexit 3\n{FENCE}\n",
     "exit status 3"),
    ("marker followed by prose", "<!-- snippet: skip (reason) -->\nSome text.\n\n"
     f"{FENCE}sh\ntrue\n{FENCE}\n", "marker without a block"),
    ("marker at the end", f"{FENCE}sh\ntrue\n{FENCE}\n<!-- snippet: skip (reason) -->\n",
     "marker without a block"),
    ("skip without a reason", f"<!-- snippet: skip -->\n{FENCE}sh\nfalse\n{FENCE}\n", "unknown marker"),
    ("unknown marker", f"<!-- snippet: ignore -->\n{FENCE}sh\nfalse\n{FENCE}\n", "unknown marker"),
    ("file outside the copy", f"<!-- snippet: file ../x.txt -->\n{FENCE}sh\nx\n{FENCE}\n",
     "inside the project"),
    ("unknown language", f"{FENCE}text\nhello\n{FENCE}\n", "no way to run"),
    ("no language", f"{FENCE}\nhello\n{FENCE}\n", "no way to run"),
    ("release block not sh", f"<!-- snippet: release -->\n{FENCE}python\nprint(1)\n{FENCE}\n",
     "must be sh"),
    # VERSION is read as the number, and the block runs in a folder of release
    # files, not in the project's.
    ("release block fails", f"<!-- snippet: release -->\n{FENCE}sh\n"
     f"test -f slantfac-VERSION-src.tar.gz\ntest -f slantfac-VERSION-missing.zip\n{FENCE}\n",
     "exit status"),
    ("release files there", f"<!-- snippet: release -->\n{FENCE}sh\n"
     f"test -f slantfac-VERSION-src.tar.gz\ntest -f python/slantfac-VERSION.tar.gz\n"
     f"ls python/slantfac-VERSION-*.whl\ntest ! -e CMakeLists.txt\n"
     f"case VERSION in *.*.*) ;; *) exit 1 ;; esac\n{FENCE}\n", "pass"),
    ("cmake without a file marker", f"{FENCE}cmake\nproject(x)\n{FENCE}\n", "file marker"),
    ("indented fence", f"- item\n\n  {FENCE}sh\n  false\n  {FENCE}\n", "indented fence"),
    ("block never closed", f"{FENCE}sh\ntrue\n", "never closed"),
    ("markers, files and a doctest that pass",
     "<!-- snippet: skip (would fail) -->\n"
     f"{FENCE}sh\nfalse\n{FENCE}\n\n"
     "<!-- snippet: file notes/hello.txt -->\n"
     f"{FENCE}text\nhello from the page\n{FENCE}\n\n"
     "An example of a marker, indented, is prose:\n\n    <!-- snippet: skip (example) -->\n\n"
     f"{FENCE}sh\ngrep -qx 'hello from the page' notes/hello.txt\ntest -f CMakeLists.txt\n"
     f"test ! -e build\n{FENCE}\n\n"
     f"{FENCE}python\n>>> sorted({{3, 1, 2}})\n[1, 2, 3]\n{FENCE}\n", "pass"),
]


def main(run_snippets, work, options):
    work = Path(work)
    work.mkdir(parents=True, exist_ok=True)
    faults = []
    for k, (name, text, expected) in enumerate(PAGES):
        page = work / f"page{k}.md"
        page.write_text(text, encoding="utf-8")
        done = subprocess.run([sys.executable, run_snippets, str(page), "--work-dir",
                               str(work / f"run{k}"), *options],
                              capture_output=True, text=True, timeout=600)
        faults_shown = [line for line in done.stdout.splitlines() if line.startswith("FAULT:")]
        print(f"{name}: exit status {done.returncode}; {faults_shown[:1]}")
        if expected == "pass":
            if done.returncode != 0:
                faults.append(f"{name}: failed\n{done.stdout}{done.stderr}")
        elif done.returncode == 0 or not any(expected in line for line in faults_shown):
            faults.append(f"{name}: expected a fault with {expected!r}, got exit status "
                          f"{done.returncode}\n{done.stdout}{done.stderr}")
        elif "Traceback" in done.stderr:
            faults.append(f"{name}: a traceback\n{done.stderr}")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(PAGES)} pages, {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 4 or sys.argv[3] != "--":
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[4:]))
