"""A check that must refuse: runs COMMAND, which must exit with status 1
and print, among its FAULT lines, one containing each TEXT.

Usage: expect_faults.py TEXT... -- COMMAND...
"""
import subprocess
import sys


def main(texts, command):
    result = subprocess.run(command, capture_output=True, text=True, timeout=120)
    print(result.stdout, end="")
    faults = [line for line in result.stdout.splitlines() if line.startswith("FAULT:")]
    missing = [text for text in texts if not any(text in fault for fault in faults)]
    if result.returncode != 1 or missing:
        print(f"expected exit status 1 and faults naming {missing or texts}; "
              f"got exit status {result.returncode}: {result.stderr.strip()}")
        return 1
    print(f"refused, as it must be, with the {len(texts)} expected faults")
    return 0


if __name__ == "__main__":
    if "--" not in sys.argv[1:]:
        sys.exit(__doc__)
    split = sys.argv.index("--")
    sys.exit(main(sys.argv[1:split], sys.argv[split + 1:]))
