"""GPT3 and Vienna data through an installed artefact: the cases each
release test computes, their expected values, and the comparison of the
artefacts' results bit for bit.

Every artefact (the Octave package, the wheel, the installed C++ library)
computes the same cases from the same inputs and writes one line per
quantity,

    CASE QUANTITY BITS...

BITS the hexadecimal bit pattern of each double (big-endian, as Octave's
num2hex writes it), over the elevations 5, 10, 30 and 90 degrees where the
case has four. The cases:
  gpt3_readme          GPT3 with no file named (the built-in grid): the
                       README's slant delays at 37.5 N, 277.5 E, 100 m,
                       MJD 58447 (25 November 2018 0 h), azimuth 30 degrees
  vmf3_grid_orography  the same from the sample VMF3 5x5 grid, its
                       orography file named
  vmf3_grid_builtin    the same grid without an orography file (the
                       built-in orography_ell_5x5)
  gpt3_orekit          GPT3's 13 quantities in Orekit's case (MJD 56141,
                       48.20 N, 16.37 E, 156 m)
  vmf3_site            the site-wise file orekit_r4.vmf3_g (station OREKIT)
                       at MJD 51544.49925713, 10 degrees elevation

    installed_delays.py check RESULTS         each value within the
                                              tolerance of its printed digits
    installed_delays.py compare RESULTS...    the files give the same bits
"""
import re
import struct
import sys
from pathlib import Path

TESTS = Path(__file__).resolve().parents[1]
README = TESTS.parent / "README.md"
DELAY_CASES = TESTS / "data" / "delay_cases.txt"

DELAY_QUANTITIES = ("total", "hydro", "wet", "grad")
GPT3_QUANTITIES = ("p", "T", "dT", "Tm", "e", "ah", "aw", "la", "undu",
                   "Gn_h", "Ge_h", "Gn_w", "Ge_w")
CASES = {"gpt3_readme": DELAY_QUANTITIES, "vmf3_grid_orography": DELAY_QUANTITIES,
         "vmf3_grid_builtin": DELAY_QUANTITIES, "gpt3_orekit": GPT3_QUANTITIES,
         "vmf3_site": DELAY_QUANTITIES}


def readme_values():
    """{(case, quantity): ([printed values], tolerance)} of the README's
    Python example: GPT3 and VMF3 totals and wet delays, printed to 4
    decimals."""
    pattern = re.compile(r"^(GPT3|VMF3): total \[([^\]]*)\] m, of which wet \[([^\]]*)\] m$")
    found = {}
    for line in README.read_text(encoding="utf-8").splitlines():
        match = pattern.match(line)
        if match:
            found[match[1]] = [list(map(float, match[k].split())) for k in (2, 3)]
    if set(found) != {"GPT3", "VMF3"}:
        sys.exit(f"{README}: the GPT3 and VMF3 lines of the slant-delay example not found")
    expected = {}
    for case, source in (("gpt3_readme", "GPT3"), ("vmf3_grid_orography", "VMF3"),
                         ("vmf3_grid_builtin", "VMF3")):
        for quantity, values in zip(("total", "wet"), found[source]):
            expected[case, quantity] = (values, 0.5e-4)
    return expected


def table_values():
    """The expected values of delay_cases.txt's Orekit GPT3 case (its first
    slantfac_gpt3 line) and its site-wise case (source=orekit_r4.vmf3_g)."""
    expected = {}
    for line in DELAY_CASES.read_text(encoding="utf-8").splitlines():
        words = line.split()
        if "->" not in words:
            continue
        case = None
        if words[0] == "slantfac_gpt3" and words[1:3] == ["56141", "48.20,16.37,156"]:
            case = "gpt3_orekit"
        elif words[0] == "slantfac_delay" and "source=orekit_r4.vmf3_g" in words:
            case = "vmf3_site"
        if case is None:
            continue
        pairs = dict(w.split("=", 1) for w in words[words.index("->") + 1:])
        tolerance = float(pairs.pop("tol"))
        for quantity, value in pairs.items():
            expected[case, quantity] = ([float(value)], tolerance)
    if {case for case, _ in expected} != {"gpt3_orekit", "vmf3_site"}:
        sys.exit(f"{DELAY_CASES}: Orekit's GPT3 case or the orekit_r4.vmf3_g case not found")
    return expected


def read_results(path):
    """{(case, quantity): [bits]} of a results file; exits on a line that
    cannot be read, a quantity given twice or one missing."""
    results = {}
    for number, line in enumerate(Path(path).read_text(encoding="utf-8").splitlines(), 1):
        words = line.split()
        if not words:
            continue
        key = tuple(words[:2])
        bits = words[2:]
        if (len(words) < 3 or words[0] not in CASES or words[1] not in CASES[words[0]]
                or key in results or not all(re.fullmatch(r"[0-9a-f]{16}", b) for b in bits)):
            sys.exit(f"{path}:{number}: cannot read {line!r}")
        results[key] = bits
    missing = [f"{c} {q}" for c, quantities in CASES.items() for q in quantities
               if (c, q) not in results]
    if missing:
        sys.exit(f"{path}: no results for {', '.join(missing)}")
    return results


def value(bits):
    return struct.unpack(">d", bytes.fromhex(bits))[0]


def check(path):
    results = read_results(path)
    faults = []
    expected = {**readme_values(), **table_values()}
    for (case, quantity), (values, tolerance) in sorted(expected.items()):
        got = [value(b) for b in results[case, quantity]]
        if len(got) != len(values) or not all(abs(g - v) <= tolerance for g, v in zip(got, values)):
            faults.append(f"{case} {quantity}: {got}, expected {values} within {tolerance}")
    # The built-in orography is the published orography_ell_5x5: the same
    # heights, the same bits.
    for quantity in DELAY_QUANTITIES:
        if results["vmf3_grid_builtin", quantity] != results["vmf3_grid_orography", quantity]:
            faults.append(f"vmf3_grid {quantity}: the built-in orography gives "
                          f"{results['vmf3_grid_builtin', quantity]}, the file "
                          f"{results['vmf3_grid_orography', quantity]}")
    for fault in faults:
        print(f"{path}: {fault}", file=sys.stderr)
    print(f"{path}: {len(expected)} quantities checked, {len(faults)} faults")
    return 1 if faults else 0


def compare(first, *others):
    reference = read_results(first)
    faults = 0
    for path in others:
        results = read_results(path)
        for key in sorted(reference):
            if results[key] != reference[key]:
                print(f"{' '.join(key)}: {path} gives {results[key]}, {first} {reference[key]}",
                      file=sys.stderr)
                faults += 1
    print(f"{len(others) + 1} artefacts, {len(reference)} quantities compared, {faults} differ")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "check":
        sys.exit(check(sys.argv[2]))
    if len(sys.argv) >= 4 and sys.argv[1] == "compare":
        sys.exit(compare(*sys.argv[2:]))
    sys.exit(__doc__)
