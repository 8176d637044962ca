"""The laser-ranging family's MEX functions and the precipitable water
through the stand-in host.

Usage: optical_cases.py HOST CORE_VALUES GRID MENDES_PAVLIS VAPOUR_PRESSURE
       FCULA FCULB OPTICAL_DELAY PWV

GRID is the source tree's gpt3_5.grd, which core_values reads; the modules
take the one built into them. They must
- give every case of tests/data/optical_cases.txt within its tolerance;
- give the bits of the C++ core's single-point functions (core_values) on
  random points in one batch call each, with an argument holding one point
  for all, with the options ('Mapping', 'Datum' in any case) and the
  measured meteorology; the precipitable water with Bevis' and GPT3's Tm
  (returned too);
- make only the outputs asked for, and 0x1 ones for N = 0;
- refuse the calls of tests/data/mex_argument_errors.txt for these
  functions with their identifiers and words (the argument errors before
  any output exists), and bad options with FUNCTION:option.
"""
import os
import random
import sys
from math import nan, pi

from mexhost_client import arg, bits, hex_line, program_replies, reply_bits, run_host, text_arg

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data")
sys.path.insert(0, DATA)
from optical_cases import optical_cases  # noqa: E402

# An empty variable counts as unset: the built-in grid.
NO_GRID = {"SLANTFAC_GPT3_GRID": ""}
FUNCTIONS = ("slantfac_mendes_pavlis", "slantfac_vapour_pressure", "slantfac_fcula",
             "slantfac_fculb", "slantfac_optical_delay", "slantfac_pwv")


def core_results(program, lines, grid):
    """The core's results' bit patterns for each line that asks for values."""
    replies = program_replies([program], lines, environment={"SLANTFAC_GPT3_GRID": grid})
    return [reply_bits(reply) for reply, line in zip(replies, lines)
            if not line.startswith("optical_options")]


def read_errors():
    rows = []
    with open(os.path.join(DATA, "mex_argument_errors.txt"), encoding="ascii") as lines:
        for line in lines:
            data, _, note = line.partition("#")
            fields = data.split()
            if fields and fields[0] in FUNCTIONS:
                function, nlhs, identifier, words, *args = fields
                rows.append((function, int(nlhs), identifier, words.split(","), args, note.strip()))
    return rows


def column(rows):
    """The values of N rows column-major, as the host's notation fills them."""
    return [v for c in zip(*rows) for v in c]


def main(host, core_program, grid, *paths):
    modules = dict(zip(FUNCTIONS, paths))
    faults = []

    def call(function, nlhs, arguments, environment=NO_GRID):
        return run_host(host, modules[function], [(nlhs, arguments)], environment=environment)[0]

    # The reference table, each case within its tolerance, no grid named.
    outputs, cases = optical_cases()
    for case in cases:
        names = outputs[case["function"]]
        arguments = [arg(values) for values in case["inputs"]]
        status, _, identifier, message, got = call(case["function"], len(names), arguments)
        if status != "ok":
            faults.append(f"line {case['line']}: {identifier} {message}")
            continue
        for name, value in case["expected"].items():
            result = got[names.index(name)][2][0]
            if not abs(result - value) <= case["tolerance"]:
                faults.append(f"line {case['line']}: {name} = {result!r}, expected {value} "
                              f"within {case['tolerance']}")
    print(f"{len(cases)} table cases")

    # The core's bits on random points.
    rng = random.Random(2004)
    n = 30
    t = [rng.uniform(45000, 62000) for _ in range(n)]
    azel = [(rng.uniform(0, 2 * pi), rng.uniform(0.03, pi / 2)) for _ in range(n)]
    pos = [(rng.uniform(-90, 90), rng.uniform(-180, 360), rng.uniform(-100, 4000)) for _ in range(n)]
    wavelength = [rng.uniform(0.355, 1.064) for _ in range(n)]
    pressure = [rng.uniform(600, 1050) for _ in range(n)]
    temperature = [rng.uniform(240, 310) for _ in range(n)]
    rh = [rng.random() for _ in range(n)]
    zwd = [rng.uniform(-0.01, 0.4) for _ in range(n)]
    e_reply = call("slantfac_vapour_pressure", 1, [arg(rh), arg(temperature), arg(pressure)])
    e = e_reply[4][0][2]
    azel[3] = (azel[3][0], nan)
    pos[5] = (pos[5][0], pos[5][1], nan)
    pressure[7] = nan
    el = [a[1] for a in azel]
    lines = lambda name, *columns: [hex_line(name, values) for values in zip(*columns)]
    lat, lon, h = ([p[j] for p in pos] for j in range(3))
    directions, sites = arg(column(azel), n, 2), arg(column(pos), n, 3)
    met = [(pressure[k], temperature[k], e[k]) for k in range(n)]
    checks = [
        ("slantfac_mendes_pavlis", 3,
         [arg(pressure), arg(temperature), arg(e), arg(wavelength), sites],
         lines("mendes_pavlis", pressure, temperature, e, wavelength, lat, h)),
        ("slantfac_mendes_pavlis", 3,
         [arg(pressure[:1]), arg(temperature[:1]), arg(e[:1]), arg(wavelength), arg(pos[0])],
         lines("mendes_pavlis", [pressure[0]] * n, [temperature[0]] * n, [e[0]] * n, wavelength,
               [lat[0]] * n, [h[0]] * n)),
        ("slantfac_vapour_pressure", 1, [arg(rh), arg(temperature), arg(pressure)],
         lines("vapour_pressure", rh, temperature, pressure)),
        ("slantfac_fcula", 2, [directions, sites, arg(temperature)],
         lines("fcula", el, lat, h, temperature)),
        ("slantfac_fculb", 2, [arg(t), directions, sites], lines("fculb", t, el, lat, h)),
        ("slantfac_fculb", 2, [arg(t[:1]), directions, arg(pos[0])],
         lines("fculb", [t[0]] * n, el, [lat[0]] * n, [h[0]] * n)),
        ("slantfac_optical_delay", 4, [arg(t), directions, sites, arg(wavelength)],
         lines("optical", t, el, lat, lon, h, wavelength)),
        ("slantfac_optical_delay", 4, [arg(t), directions, sites, arg(wavelength), text_arg("MAPPING"),
                                       text_arg("fculb"), text_arg("datum"), text_arg("Orthometric")],
         ["optical_options 1 1"] + lines("optical", t, el, lat, lon, h, wavelength)),
        ("slantfac_optical_delay", 4, [arg(t), directions, sites, arg(wavelength), arg(column(met), n, 3)],
         lines("optical_measured", t, el, lat, lon, h, wavelength, pressure, temperature, e)),
        ("slantfac_optical_delay", 4, [arg(t), directions, sites, arg([0.532]), arg(met[1]),
                                       text_arg("Mapping"), text_arg("fculb")],
         ["optical_options 1 0"] + lines("optical_measured", t, el, lat, lon, h, [0.532] * n,
                                         [pressure[1]] * n, [temperature[1]] * n, [e[1]] * n)),
        ("slantfac_pwv", 1, [arg(zwd), arg(temperature)], lines("pwv", zwd, temperature)),
    ]
    for function, count, arguments, core_lines in checks:
        want = core_results(core_program, core_lines, grid)
        status, _, identifier, message, got = call(function, count, arguments)
        if status != "ok":
            faults.append(f"{function} on random points: {identifier} {message}")
            continue
        for k in range(n):
            module_bits = [bits(got[j][2][k]) for j in range(count)]
            if module_bits != want[k]:
                faults.append(f"{function}, point {k}: {module_bits} != core {want[k]}")
                break
    print(f"{len(checks)} batch calls against the core")

    # The precipitable water with Bevis' Tm, and with GPT3's (that of
    # slantfac_pwv's own GPT3, returned as its second output).
    bevis = core_results(core_program, lines("bevis", temperature), grid)
    status, _, _, message, got = call("slantfac_pwv", 2, [arg(zwd), arg(temperature), text_arg("Tm"),
                                                          text_arg("BEVIS")])
    if status != "ok" or [bits(v) for v in got[1][2]] != [b[0] for b in bevis]:
        faults.append(f"slantfac_pwv with Bevis' Tm: {status} {message}")
    else:
        tm = got[1][2]
        want = core_results(core_program, lines("pwv", zwd, tm), grid)
        if [bits(v) for v in got[0][2]] != [w[0] for w in want]:
            faults.append("slantfac_pwv with Bevis' Tm: the water differs from the core's")
    status, _, _, message, got = call("slantfac_pwv", 2, [arg(zwd), arg(t), sites])
    if status != "ok":
        faults.append(f"slantfac_pwv with GPT3's Tm: {message}")
    else:
        want = core_results(core_program, lines("pwv", zwd, got[1][2]), grid)
        if [bits(v) for v in got[0][2]] != [w[0] for w in want] or \
                not all(200 < v < 320 for v in got[1][2]):
            faults.append(f"slantfac_pwv with GPT3's Tm: {got[1][2][:3]}")

    # Only the outputs asked for; N = 0.
    status, created, _, _, got = call("slantfac_optical_delay", 1, [arg(t), directions, sites,
                                                                    arg(wavelength)])
    if status != "ok" or created != 1 or got.get(1) is not None:
        faults.append(f"slantfac_optical_delay, one output: {status} created {created}")
    empty = {"slantfac_fcula": [arg([], 0, 2), arg([], 0, 3), arg([], 0, 1)],
             "slantfac_fculb": [arg([], 0, 1), arg([], 0, 2), arg([], 0, 3)],
             "slantfac_optical_delay": [arg([], 0, 1), arg([], 0, 2), arg([], 0, 3), arg([0.532])],
             "slantfac_mendes_pavlis": [arg([], 0, 1), arg([290.0]), arg([10.0]), arg([0.532]),
                                        arg([45.0, 0.0, 0.0])],
             "slantfac_vapour_pressure": [arg([], 0, 1), arg([290.0]), arg([1000.0])],
             "slantfac_pwv": [arg([], 0, 1), arg([270.0])]}
    for function, arguments in empty.items():
        status, _, _, message, got = call(function, 1, arguments)
        if status != "ok" or got[0][:2] != (0, 1):
            faults.append(f"{function}, N = 0: {status} {message} {got.get(0)}")

    # Refused calls: the table's, and bad options.
    refusals = [(function, nlhs, identifier, words, args, note)
                for function, nlhs, identifier, words, args, note in read_errors()]
    site = [arg([58447.0]), arg([0.0, 0.3], 1, 2), arg([40.0, 10.0, 0.0]), arg([0.532])]
    refusals += [
        ("slantfac_optical_delay", 1, "slantfac_optical_delay:option",
         ["Mapping", "'fcula', 'fculb'", "'vmf3'"], site + [text_arg("Mapping"), text_arg("vmf3")],
         "a radio mapping function for an optical delay"),
        ("slantfac_pwv", 1, "slantfac_pwv:option", ["Tm", "'given', 'bevis'", "'surface'"],
         [arg([0.2]), arg([288.0]), text_arg("Tm"), text_arg("surface")], "an unknown Tm"),
        ("slantfac_pwv", 1, "slantfac_pwv:option", ["second of two"],
         [arg([0.2]), arg([58447.0]), arg([40.0, 10.0, 0.0]), text_arg("Tm"), text_arg("bevis")],
         "Bevis' Tm with GPT3's arguments")]
    for function, nlhs, identifier, words, args, note in refusals:
        status, created, got_id, message, _ = call(function, nlhs, args)
        # A value outside its domain is found once the outputs exist (the
        # host discards them); every other refusal comes first.
        early = not identifier.endswith("Domain")
        if status != "error" or got_id != identifier or any(w not in message for w in words) or \
                (early and created != 0):
            faults.append(f"{note}: expected {identifier} naming {words}, got {status} {got_id} "
                          f"{message!r} (created {created})")
    print(f"{len(refusals)} refused calls")

    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) != 10:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
