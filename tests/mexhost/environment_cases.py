"""The environment and the module's folder as the system holds them,
through the stand-in host.

Usage: environment_cases.py HOST GPT3 GRID

GPT3 is slantfac_gpt3 of this host, GRID a copy of gpt3_5.grd. A copy of
the module in a folder without the grid must
- read the grid SLANTFAC_GPT3_GRID names when MATLAB sets it after the
  host started (setenv, through the system: on Windows the C runtime's own
  copy of the environment does not see it), with the bits of the grid
  named at the start;
- in a folder whose name the ANSI code page of Windows cannot write
  (Cyrillic), take the grid built into it, with those bits too (the
  module's folder is not looked at).
"""
import os
import shutil
import sys
import tempfile

from mexhost_client import arg, escaped, host_replies, parse, run_host


def main(host, gpt3, grid):
    faults = []
    call = (13, [arg([56141.0]), arg([48.2, 16.37, 156.0])])
    no_grid = {"SLANTFAC_GPT3_GRID": os.path.join(tempfile.gettempdir(), "no-such-folder", "gpt3_5.grd")}
    with tempfile.TemporaryDirectory() as root:
        alone = shutil.copy(gpt3, os.path.join(root, os.path.basename(gpt3)))
        named = run_host(host, alone, [call], environment={"SLANTFAC_GPT3_GRID": grid})[0]
        replies = host_replies(host, alone, [f"setenv SLANTFAC_GPT3_GRID {escaped(grid)}",
                                             f"{call[0]} {' '.join(call[1])}"], environment=no_grid)
        set_later = [replies[0], parse(replies[1])]
        print(f"named at the start: {named[0]}; set by setenv: {set_later[1][0]} {set_later[1][3][:100]}")
        if named[0] != "ok" or set_later[1][0] != "ok" or set_later[1][4] != named[4]:
            faults.append(f"SLANTFAC_GPT3_GRID set by setenv after the start: got {set_later[1][:4]}, "
                          f"expected the bits of the grid named at the start ({named[:4]})")

        folder = os.path.join(root, "модули")
        os.mkdir(folder)
        moved = shutil.copy(gpt3, os.path.join(folder, os.path.basename(gpt3)))
        builtin = run_host(host, moved, [call], environment={"SLANTFAC_GPT3_GRID": ""})[0]
        print(f"in {folder}: {builtin[0]} {builtin[2]} {builtin[3]}")
        if builtin[0] != "ok" or builtin[4] != named[4]:
            faults.append(f"a module in {folder}: expected the built-in grid's bits, got "
                          f"{builtin[:4]}")
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
