"""The slant-delay family's MEX functions through the stand-in host.

Usage: delay_cases.py HOST CORE_VALUES TABLE DATA_DIR GRID GPT3 ZHD ZWD VIENNA DELAY

TABLE (tests/data/delay_cases.txt) gives the published cases, each within
its tolerance; DATA_DIR is tests/data/troposphere (the table's files and
samples/), GRID the source tree's gpt3_5.grd, which core_values reads. The
modules (slantfac_gpt3, ... of this host) must also
- give the bits of the C++ core's single-point functions (core_values) on
  random points in one batch call each, GPT3 time-varying and static, the
  slant delay from GPT3 and from the sample VMF3 5x5 grid passed by value;
  with the options, GPT3 at orthometric heights giving the bits of GPT3 at
  H + N and slant delays the core's with the same mapping, datum and C;
- refuse an unknown option, a value not allowed and a name without value
  with FUNCTION:option, naming the option and what it allows;
- refuse a truncated grid and a data set of two grids with
  slantfac_vienna:file, naming the argument, the file and the line, and
  return nothing; an epoch outside the data set with slantfac_delay:span;
  a vector that is no data set with slantfac_delay:source;
- refuse the calls of tests/data/mex_argument_errors.txt that are theirs;
- take the GPT3 grid built into the module with SLANTFAC_GPT3_GRID empty,
  also as a copy in a folder with no file beside it, with the bits of the
  grid file SLANTFAC_GPT3_GRID names; a variable naming no file fails with
  slantfac_gpt3:grid, naming the variable and the file.
"""
import os
import random
import shutil
import sys
import tempfile
from math import pi

from mexhost_client import (arg, bits, cell_arg, hex_line, program_replies, reply_bits, run_host,
                            text_arg)

# An empty variable counts as unset: the built-in grid.
NO_GRID = {"SLANTFAC_GPT3_GRID": ""}


def read_table(path):
    """({function: [output names]}, [(function, [inputs], {name: value}, tol)]);
    an input is a list of numbers or ("source", [files])."""
    outputs, cases = {}, []
    for line in open(path, encoding="utf-8"):
        words = line.split()
        if not words or words[0].startswith("#"):
            continue
        if words[0] == "outputs":
            outputs[words[1]] = words[2:]
            continue
        arrow = words.index("->")
        inputs = [("source", w[len("source="):].split("+")) if w.startswith("source=")
                  else [float(v) for v in w.split(",")] for w in words[1:arrow]]
        expected = dict((k, float(v)) for k, v in (w.split("=") for w in words[arrow + 1:]))
        cases.append((words[0], inputs, expected, expected.pop("tol")))
    return outputs, cases


def core_results(program, lines, grid):
    """The core's results' bit patterns for each line of core_values'
    notation but those that set the source or the options."""
    replies = program_replies([program], lines, environment={"SLANTFAC_GPT3_GRID": grid})
    return [reply_bits(reply) for reply, line in zip(replies, lines)
            if not line.startswith(("source", "options"))]


def main(host, core_program, table, data_dir, grid, gpt3, zhd, zwd, vienna, delay):
    modules = {"slantfac_gpt3": gpt3, "slantfac_zhd": zhd, "slantfac_zwd": zwd,
               "slantfac_vienna": vienna, "slantfac_delay": delay}
    faults = []

    def load(files, status="ok"):
        """The data set of the files (under data_dir) by value, or the reply."""
        paths = [os.path.join(data_dir, f) for f in files]
        grids = len(paths) > 1 and "orography" in os.path.basename(paths[-1])
        call = [cell_arg([text_arg(p) for p in paths[:-1]]), text_arg(paths[-1])] if grids \
            else [text_arg(paths[0])]
        reply = run_host(host, vienna, [(1, call)])[0]
        return reply[4][0][2] if status == "ok" and reply[0] == "ok" else reply

    # The table's cases, each within its tolerance, with no grid named.
    outputs, cases = read_table(table)
    for function, inputs, expected, tolerance in cases:
        arguments = [arg(load(i[1]), len(load(i[1])), 1) if i[0] == "source" else arg(i)
                     for i in inputs]
        names = outputs[function]
        status, _, identifier, message, got = run_host(
            host, modules[function], [(len(names), arguments)], environment=NO_GRID)[0]
        if status != "ok":
            faults.append(f"{function} {inputs}: {identifier} {message}")
            continue
        for name, value in expected.items():
            result = got[names.index(name)][2][0]
            print(f"{function} {name} = {result!r} (expected {value} within {tolerance})")
            if not abs(result - value) <= tolerance:
                faults.append(f"{function} {inputs}: {name} = {result!r}, expected {value} +- {tolerance}")

    # The core's bits on random points, one batch call per function.
    rng = random.Random(15)
    n = 24
    t = [rng.uniform(50000, 62000) for _ in range(n)]
    pos = [(rng.uniform(-90, 90), rng.uniform(-360, 360), rng.uniform(-200, 5000)) for _ in range(n)]
    pos[0], pos[1] = (89.9, 10.0, 0.0), (-87.5, 181.0, 30.0)  # the polar cells
    azel = [(rng.uniform(-pi, pi), rng.uniform(0.05, pi / 2)) for _ in range(n)]
    column = lambda rows: [v for c in zip(*rows) for v in c]
    positions = arg(column(pos), n, 3)
    grid_files = ["samples/VMF3_20181125.H00_5x5", "samples/orography_ell_5x5"]
    source = load(grid_files)
    grid_pos = [(rng.uniform(-89, 89), rng.uniform(0, 360), rng.uniform(-100, 3000)) for _ in range(n)]
    checks = [
        ("slantfac_gpt3", 13, [arg(t), positions, arg([0.0])],
         [hex_line("gpt3", [t[k], *pos[k], 0.0]) for k in range(n)]),
        ("slantfac_gpt3", 13, [arg(t), positions, arg([1.0])],
         [hex_line("gpt3", [t[k], *pos[k], 1.0]) for k in range(n)]),
        ("slantfac_gpt3", 13, [arg(t), positions, "logical:1x1=1"],
         [hex_line("gpt3", [t[k], *pos[k], 1.0]) for k in range(n)]),
        ("slantfac_zhd", 1, [arg([p for p in t]), positions],
         [hex_line("zhd", [t[k], pos[k][0], pos[k][2]]) for k in range(n)]),
        ("slantfac_zwd", 1, [arg([v / 3000 for v in t]), arg([v / 200 for v in t]), arg([2.5])],
         [hex_line("zwd", [t[k] / 3000, t[k] / 200, 2.5]) for k in range(n)]),
        ("slantfac_delay", 7, [arg(t), arg(column(azel), n, 2), positions],
         ["source gpt3"] + [hex_line("delay", [t[k], *azel[k], *pos[k]]) for k in range(n)]),
        ("slantfac_delay", 7, [arg([58447.0]), arg(column(azel), n, 2), arg(column(grid_pos), n, 3),
                               arg(source, len(source), 1)],
         ["source " + " ".join(os.path.join(data_dir, f) for f in grid_files[:1]) + " -o "
          + os.path.join(data_dir, grid_files[1])]
         + [hex_line("delay", [58447.0, *azel[k], *grid_pos[k]]) for k in range(n)]),
        # Options: names and values in any case; orthometric heights are
        # H + N; a chosen mapping and C as the core's.
        ("slantfac_gpt3", 13, [arg(t), positions, arg([1.0]), text_arg("datum"), text_arg("ORTHOMETRIC")],
         [hex_line("gpt3_orthometric", [t[k], *pos[k], 1.0]) for k in range(n)]),
        ("slantfac_gpt3", 13, [arg(t), positions, text_arg("Datum"), text_arg("orthometric")],
         [hex_line("gpt3_orthometric", [t[k], *pos[k], 0.0]) for k in range(n)]),
        ("slantfac_delay", 7, [arg(t), arg(column(azel), n, 2), positions, text_arg("Datum"),
                               text_arg("orthometric"), text_arg("Mapping"), text_arg("gmf"),
                               text_arg("GradientC"), arg([0.0031])],
         ["source gpt3", hex_line("options 5 1", [0.0031])]
         + [hex_line("delay", [t[k], *azel[k], *pos[k]]) for k in range(n)]),
        ("slantfac_delay", 7, [arg([58447.0]), arg(column(azel), n, 2), arg(column(grid_pos), n, 3),
                               arg(source, len(source), 1), text_arg("MAPPING"), text_arg("Vmf1_ht"),
                               text_arg("datum"), text_arg("orthometric")],
         ["source " + " ".join(os.path.join(data_dir, f) for f in grid_files[:1]) + " -o "
          + os.path.join(data_dir, grid_files[1]), hex_line("options 3 1", [0.0032])]
         + [hex_line("delay", [58447.0, *azel[k], *grid_pos[k]]) for k in range(n)]),
    ]
    for function, count, arguments, lines in checks:
        want = core_results(core_program, lines, grid)
        status, _, identifier, message, got = run_host(
            host, modules[function], [(count, arguments)], environment=NO_GRID)[0]
        if status != "ok":
            faults.append(f"{function} on random points: {identifier} {message}")
            continue
        for k in range(n):
            module_bits = [bits(got[j][2][k]) for j in range(count)]
            if module_bits != want[k]:
                faults.append(f"{function}, point {k} ({lines[-n + k]}): {module_bits} != core {want[k]}")
        print(f"{function}: {n} points, the core's bits")

    # Refused files and data sets.
    with tempfile.TemporaryDirectory() as folder:
        truncated = os.path.join(folder, "VMF3_20181125.H00")
        with open(os.path.join(data_dir, grid_files[0])) as whole, open(truncated, "w") as part:
            part.writelines(whole.readlines()[:500])
        orography = os.path.join(data_dir, grid_files[1])
        refusals = [
            ("a truncated grid", [text_arg(truncated), text_arg(orography)],
             "slantfac_vienna:file", ["files: ", truncated]),
            ("two grids of different kinds", [cell_arg([text_arg(os.path.join(data_dir, grid_files[0])),
                                                        text_arg(os.path.join(data_dir, "samples/VMFG_20181119.H18"))]),
                                              text_arg(orography)],
             "slantfac_vienna:file", ["files: ", "VMFG_20181119.H18", "VMF3_20181125.H00_5x5"]),
            ("a file name that is a number", [arg([1.0])], "slantfac_vienna:files", ["files must be"]),
        ]
        for what, arguments, identifier, words in refusals:
            status, _, got_id, message, outputs_left = run_host(host, vienna, [(1, arguments)])[0]
            print(f"{what}: {status} {got_id} {message}")
            if status != "error" or got_id != identifier or any(w not in message for w in words) \
                    or outputs_left.get(0) is not None:
                faults.append(f"{what}: expected {identifier} naming {words} and no output, got "
                              f"{status} {got_id} {message} {outputs_left}")
    for what, arguments, identifier, start in [
            ("an epoch after the grid's", [arg([58447.25]), arg([0.0, 0.3], 1, 2), arg([40.0, 10.0, 0.0]),
                                           arg(source, len(source), 1)], "slantfac_delay:span", "t: "),
            ("a vector that is no data set", [arg([58447.0]), arg([0.0, 0.3], 1, 2), arg([40.0, 10.0, 0.0]),
                                              arg(source[:20], 20, 1)], "slantfac_delay:source", "source: ")]:
        status, _, got_id, message, _ = run_host(host, delay, [(1, arguments)])[0]
        print(f"{what}: {status} {got_id} {message}")
        if status != "error" or got_id != identifier or not message.startswith(start):
            faults.append(f"{what}: expected {identifier} with '{start}...', got {status} {got_id} {message}")

    # Refused options: FUNCTION:option naming the option and what it allows.
    site = [arg([58447.0]), arg([0.0, 0.3], 1, 2), arg([40.0, 10.0, 0.0])]
    for module, function, arguments, words in [
            (delay, "slantfac_delay", site + [text_arg("Datums"), text_arg("orthometric")],
             ["'Datums'", "'Datum', 'Mapping', 'GradientC'"]),
            (delay, "slantfac_delay", site + [text_arg("Mapping"), text_arg("vmf2")],
             ["Mapping", "'vmf2'", "'automatic', 'vmf3_ht', 'vmf3', 'vmf1_ht', 'vmf1', 'gmf', 'niell'"]),
            (delay, "slantfac_delay", site + [text_arg("GradientC"), text_arg("0.0031")],
             ["GradientC", "real double scalar", "char"]),
            (delay, "slantfac_delay", site + [text_arg("Mapping"), text_arg("gmf"), text_arg("Datum")],
             ["Datum", "no value"]),
            (delay, "slantfac_delay", site + [text_arg("Mapping"), text_arg("gmf"), arg([5.0])],
             ["'Datum', 'Mapping', 'GradientC'", "not text"]),
            (gpt3, "slantfac_gpt3", [arg([58447.0]), arg([40.0, 10.0, 0.0]), text_arg("Datum"),
                                     text_arg("geoid")], ["Datum", "'ellipsoidal', 'orthometric'", "'geoid'"]),
            (gpt3, "slantfac_gpt3", [arg([58447.0]), arg([40.0, 10.0, 0.0]), text_arg("Mapping"),
                                     text_arg("gmf")], ["'Mapping'", "'Datum'"])]:
        status, _, got_id, message, left = run_host(host, module, [(1, arguments)], environment=NO_GRID)[0]
        print(f"option refused: {status} {got_id} {message}")
        if status != "error" or got_id != function + ":option" or any(w not in message for w in words) \
                or left.get(0) is not None:
            faults.append(f"expected {function}:option naming {words} and no output, got "
                          f"{status} {got_id} {message} {left}")

    # The table's refused calls of these modules, as the mapping family's.
    errors = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                          "mex_argument_errors.txt")
    for line in open(errors, encoding="ascii"):
        data, _, note = line.partition("#")
        if not data.split() or data.split()[0] not in modules:
            continue
        function, nlhs, identifier, words, *arguments = data.split()
        status, created, got_id, message, _ = run_host(host, modules[function],
                                                       [(int(nlhs), arguments)], environment=NO_GRID)[0]
        print(f"{note.strip()}: {status} {got_id} {message}")
        if status != "error" or got_id != identifier or created != 0 \
                or any(w not in message for w in words.split(",")):
            faults.append(f"{note.strip()}: expected {identifier} naming {words}, got {status} "
                          f"{got_id} {message!r} (created {created})")

    # The built-in grid, in the module's own folder and alone in another;
    # the variable naming no file.
    call = (13, [arg([56141.0]), arg([48.2, 16.37, 156.0])])
    builtin = run_host(host, gpt3, [call], environment=NO_GRID)[0]
    missing = os.path.join(tempfile.gettempdir(), "no-such-folder", "gpt3_5.grd")
    with tempfile.TemporaryDirectory() as root:
        folder = os.path.join(root, "modules")  # with no data/ beside it either
        os.mkdir(folder)
        alone = shutil.copy(gpt3, folder)
        alone_builtin = run_host(host, alone, [call], environment=NO_GRID)[0]
        named = run_host(host, alone, [call], environment={"SLANTFAC_GPT3_GRID": grid})[0]
        unreadable = run_host(host, alone, [call], environment={"SLANTFAC_GPT3_GRID": missing})[0]
    print(f"built in: {builtin[0]}; alone: {alone_builtin[0]}; named: {named[0]}; "
          f"naming no file: {unreadable[0]} {unreadable[2]} {unreadable[3]}")
    if builtin[0] != "ok" or alone_builtin[0] != "ok" or named[0] != "ok" \
            or not builtin[4] == alone_builtin[4] == named[4]:
        faults.append(f"the built-in grid and the one named give {builtin}, {alone_builtin}, {named}")
    if unreadable[0] != "error" or unreadable[2] != "slantfac_gpt3:grid" \
            or "SLANTFAC_GPT3_GRID names " + missing not in unreadable[3]:
        faults.append(f"a variable naming no file: expected slantfac_gpt3:grid naming it, got {unreadable}")

    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 11:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
