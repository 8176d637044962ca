"""Text as MATLAB hands it to the modules, through the stand-in host.

Usage: text_cases.py HOST VIENNA DELAY GPT3 DATA_DIR

DATA_DIR is tests/data/troposphere. The modules (slantfac_vienna,
slantfac_delay, slantfac_gpt3 of this host) must
- take a string scalar (MATLAB's "...", an object the MEX interface
  cannot read, which the host's char function converts) wherever they take
  text: an option's name and value, a file name, the file names of a cell,
  the orography file, with the bits of the same call written with char
  rows; and refuse a string array of several elements, naming the argument;
- open a file whose name is not ASCII, as MATLAB gives it (UTF-16 code
  units, two for a character beyond U+FFFF), exactly as the same file under
  an ASCII name (the library takes names as UTF-8, and opens them by their
  UTF-16 form on Windows);
- refuse text holding a NUL character, naming the argument, rather than
  open the file its first part names or take the option its first part
  spells;
- report a refused file whose path is longer than 1 KiB with the whole
  path and the problem after it.
"""
import os
import shutil
import sys
import tempfile

from mexhost_client import arg, cell_arg, run_host, string_arg, text_arg

GRID = "samples/VMF3_20181125.H00_5x5"
OROGRAPHY = "samples/orography_ell_5x5"


class Checks:
    def __init__(self):
        self.faults = []

    def expect(self, condition, what):
        if not condition:
            self.faults.append(what)
        return condition


def main(host, vienna, delay, gpt3, data_dir):
    checks = Checks()
    grid = os.path.join(data_dir, GRID)
    orography = os.path.join(data_dir, OROGRAPHY)

    def values_of(reply):
        return reply[4][0][2] if reply[0] == "ok" else None

    # The data set loaded with char rows, for the other forms to give.
    reference = run_host(host, vienna, [(1, [text_arg(grid), text_arg(orography)])])[0]
    want = values_of(reference)
    checks.expect(want is not None, f"the sample grid does not load: {reference}")

    # String scalars wherever text is taken.
    site = [arg([58447.0]), arg([0.0, 0.3], 1, 2), arg([40.0, 10.0, 0.0])]
    source = arg(want or [0.0], len(want or [0.0]), 1)
    same_calls = [
        (vienna, "a string file name and orography",
         [string_arg(grid), string_arg(orography)], [text_arg(grid), text_arg(orography)]),
        (vienna, "a cell of a string file name",
         [cell_arg([string_arg(grid)]), text_arg(orography)], [text_arg(grid), text_arg(orography)]),
        (delay, "string option names and values",
         site + [string_arg("Datum"), string_arg("orthometric"), string_arg("Mapping"), string_arg("gmf")],
         site + [text_arg("Datum"), text_arg("orthometric"), text_arg("Mapping"), text_arg("gmf")]),
        (delay, "a string option after a data set",
         site + [source, string_arg("GradientC"), arg([0.0031])],
         site + [source, text_arg("GradientC"), arg([0.0031])]),
        (gpt3, "a string datum", [arg([58447.0]), arg([40.0, 10.0, 0.0]), string_arg("Datum"),
                                  string_arg("ORTHOMETRIC")],
         [arg([58447.0]), arg([40.0, 10.0, 0.0]), text_arg("Datum"), text_arg("orthometric")]),
    ]
    for module, what, with_strings, with_chars in same_calls:
        nlhs = 1 if module == vienna else 7
        got, expected = run_host(host, module, [(nlhs, with_strings), (nlhs, with_chars)])
        print(f"{what}: {got[0]} {got[2]} {got[3][:100]}")
        checks.expect(got[0] == "ok" and expected[0] == "ok" and got[4] == expected[4],
                      f"{what}: {got[:4]} differs from the char rows' {expected[:4]}")

    # Text that must be refused, naming the argument.
    refused = [
        (vienna, "a 1x2 string array of files", [f"string:1x2", text_arg(orography)],
         "slantfac_vienna:files", ["files", "string"]),
        (vienna, "a NUL in a file name", [text_arg(grid + "\0.bak"), text_arg(orography)],
         "slantfac_vienna:files", ["files", "NUL"]),
        (vienna, "a NUL in a file name of a cell", [cell_arg([text_arg(grid), text_arg(grid + "\0x")]),
                                                   text_arg(orography)],
         "slantfac_vienna:files", ["files{2}", "NUL"]),
        (vienna, "a NUL in the orography", [text_arg(grid), string_arg(orography + "\0x")],
         "slantfac_vienna:orography", ["orography", "NUL"]),
        (delay, "a NUL in an option name", site + [text_arg("Datum\0x"), text_arg("orthometric")],
         "slantfac_delay:option", ["NUL"]),
        (delay, "a NUL in an option value", site + [text_arg("Datum"), text_arg("orthometric\0x")],
         "slantfac_delay:option", ["Datum", "NUL"]),
        (delay, "a string array as an option name", site + ["string:2x1", text_arg("gmf")],
         "slantfac_delay:option", ["string array"]),
    ]
    for module, what, arguments, identifier, words in refused:
        status, _, got_id, message, outputs = run_host(host, module, [(1, arguments)])[0]
        print(f"{what}: {status} {got_id} {message}")
        checks.expect(status == "error" and got_id == identifier and all(w in message for w in words)
                      and outputs.get(0) is None,
                      f"{what}: expected {identifier} naming {words}, got {status} {got_id} {message}")

    # The delays from the data set, for a copy under another name to give
    # (the values of a data set also hold its files' names).
    points = [arg([58447.0]), arg([0.0, 0.3, 1.0, 0.5], 2, 2), arg([40.0, -30.0, 10.0, 200.0, 0.0, 300.0], 2, 3)]
    want_delays = run_host(host, delay, [(7, points + [source])])[0]
    checks.expect(want_delays[0] == "ok", f"the delays from the sample grid: {want_delays[:4]}")

    with tempfile.TemporaryDirectory() as root:
        # Names beyond ASCII: an accent (two bytes of UTF-8, one MATLAB
        # character) and a character beyond U+FFFF (four bytes, two MATLAB
        # characters).
        for name in ["stationé", "grid\U0001F30D"]:
            folder = os.path.join(root, name)
            os.mkdir(folder)
            copy_grid = shutil.copy(grid, os.path.join(folder, f"{name}.vmf3_g"))
            copy_orography = shutil.copy(orography, os.path.join(folder, f"orography_{name}"))
            for form in (text_arg, string_arg):
                got = run_host(host, vienna, [(1, [form(copy_grid), form(copy_orography)])])[0]
                print(f"{name} as {form.__name__}: {got[0]} {got[3][:120]}")
                if checks.expect(got[0] == "ok", f"{copy_grid} ({form.__name__}): {got[:4]}"):
                    loaded = values_of(got)
                    delays = run_host(host, delay, [(7, points + [arg(loaded, len(loaded), 1)])])[0]
                    checks.expect(delays[0] == "ok" and delays[4] == want_delays[4],
                                  f"{copy_grid} ({form.__name__}): the delays {delays[:4]} differ "
                                  f"from those of the data set under its own name")

        # A refused file whose path passes 1 KiB: the whole path, then the
        # problem.
        folder = root
        while len(folder) < 1100:
            folder = os.path.join(folder, "d" * 200)
        try:
            os.makedirs(folder)
            truncated = os.path.join(folder, "VMF3_20181125.H00")
            with open(grid) as whole, open(truncated, "w") as part:
                part.writelines(whole.readlines()[:500])
        except OSError as e:
            truncated = os.path.join(folder, "VMF3_20181125.H00")
            print(f"the long path cannot be made here ({e}): the module is given it all the same")
        status, _, got_id, message, _ = run_host(host, vienna, [(1, [text_arg(truncated),
                                                                      text_arg(orography)])])[0]
        print(f"a path of {len(truncated)} bytes: {status} {got_id} ({len(message)} bytes) ...{message[-80:]}")
        problem = message.partition("files: " + truncated)[2]
        checks.expect(status == "error" and got_id == "slantfac_vienna:file" and len(problem) > 2,
                      f"a path of {len(truncated)} bytes: the message lost the path's end or the "
                      f"problem: {status} {got_id} ...{message[-200:]}")

    for fault in checks.faults:
        print("FAULT:", fault)
    print(f"{len(checks.faults)} faults")
    return 1 if checks.faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 6:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
