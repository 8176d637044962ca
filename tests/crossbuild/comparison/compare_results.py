"""Compares the results of the builds for each platform (written by each
tree's crossbuild_results test) on the worked examples and on 10^5
pseudo-random points.

Usage: compare_results.py REPLAY WORKED_EXAMPLES LABEL=RESULTS...

The first RESULTS is the reference, the x86-64 Linux build with glibc's
sin and cos. For every file:
- it exists, holds the same points as the reference, and comes from the
  same sources as this tree (else: build and test its tree again);
- the worked examples agree with the table to nine digits;
- REPLAY (replay_results) recomputes every point with this tree's
  arithmetic and the file's own sin and cos values and gets the file's
  results to the bit: the build's own arithmetic is the reference's;
- against the reference: where sin and cos agree to the bit, so do the
  mapping functions; where the platform's sin or cos differs from glibc's,
  the difference is at most MAX_LIBRARY_ULPS, and the mapping functions
  differ by at most MAX_RESULT_ULPS. The counts are printed.
"""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "data"))
from worked_examples import agrees_to_nine_digits, worked_examples  # noqa: E402

# A sine or cosine of another runtime may differ from glibc's in its last
# bits (near a zero of the cosine, where the argument's reduction costs
# precision, by a few units).
MAX_LIBRARY_ULPS = 4
# The height correction is the difference of 1/sin(e) and a continued
# fraction close to it, times height / 1000 km: a sine one unit off moves
# the hydrostatic value by up to about height / 1000 m units (9 at the
# highest sites).
MAX_RESULT_ULPS = 16

COLUMNS = ["t", "elevation", "latitude", "height", "hydrostatic", "wet", "sin", "cos"]


def read_results(path):
    """(header dict, {(kind, index): [8 bit patterns]})."""
    header, rows = {}, {}
    with open(path, encoding="ascii") as lines:
        first = lines.readline().split()
        if first != ["slantfac-crossbuild-results", "1"]:
            raise ValueError(f"{path} is not a results file of this version")
        for line in lines:
            fields = line.split()
            if fields[0] in ("W", "P"):
                if len(fields) != 10:
                    raise ValueError(f"{path}: cannot read the line {line!r}")
                rows[(fields[0], int(fields[1]))] = [int(value, 16) for value in fields[2:]]
            else:
                header[fields[0]] = " ".join(fields[1:])
    return header, rows


def value(bits):
    return struct.unpack(">d", bits.to_bytes(8, "big"))[0]


def ulps(a, b):
    """Distance of two doubles in units in the last place (their places
    in the ordered sequence of doubles)."""
    def ordered(bits):
        return bits if bits < 1 << 63 else -(bits & ((1 << 63) - 1))
    return abs(ordered(a) - ordered(b))


def main(replay, table, results):
    faults = []
    builds = []
    for item in results:
        label, _, path = item.partition("=")
        if not os.path.exists(path):
            faults.append(f"{label}: {path} is missing: build and test that tree first "
                          f"(cmake --workflow --preset ...)")
            continue
        try:
            builds.append((label, path, *read_results(path)))
        except ValueError as error:
            faults.append(f"{label}: {error}")
    if faults:
        for fault in faults:
            print("FAULT:", fault)
        return 1

    examples = worked_examples(table)
    reference_label, _, reference_header, reference = builds[0]
    print(f"reference {reference_label}: {reference_header.get('platform')}, "
          f"{len(reference)} points")
    for label, path, header, rows in builds:
        if header.get("points") != reference_header.get("points") or \
                [r[:4] for r in rows.values()] != [r[:4] for r in reference.values()]:
            faults.append(f"{label}: other points than the reference's")
            continue

        # The worked examples, to the table's nine digits.
        for k, example in enumerate(examples):
            row = rows.get(("W", k))
            if row is None or not (agrees_to_nine_digits(value(row[4]), example.hydrostatic)
                                   and agrees_to_nine_digits(value(row[5]), example.wet)):
                faults.append(f"{label}: worked example {k} ({example.note}) gives "
                              f"{row and (value(row[4]), value(row[5]))}")

        # This tree's arithmetic with the build's own sin and cos.
        replayed = subprocess.run([replay, path], capture_output=True, text=True, timeout=300)
        report = replayed.stdout.strip().splitlines() or [""]
        print(f"{label}: {report[-1]}")
        ours = report[0].removeprefix("sources ")
        if header.get("sources") != ours:
            faults.append(f"{label}: built from other sources ({header.get('sources')}) than "
                          f"this tree ({ours}): build and test its tree again")
        elif replayed.returncode != 0:
            faults.append(f"{label}: the replay with its own sin and cos does not give its "
                          f"results: {' / '.join(report[1:])} {replayed.stderr.strip()}")

        if label == reference_label:
            continue
        library = {"sin": [0, 0], "cos": [0, 0]}  # points differing, most ulps
        result_points = 0
        result_ulps = {"hydrostatic": 0, "wet": 0}
        for key, mine in rows.items():
            theirs = reference[key]
            library_differs = False
            for name, column in (("sin", 6), ("cos", 7)):
                if mine[column] != theirs[column]:
                    library_differs = True
                    distance = ulps(mine[column], theirs[column])
                    library[name][0] += 1
                    library[name][1] = max(library[name][1], distance)
                    if distance > MAX_LIBRARY_ULPS:
                        faults.append(f"{label}: point {key}: {name} {distance} units off glibc's")
            if mine[4:6] == theirs[4:6]:
                continue
            result_points += 1
            if not library_differs:
                faults.append(f"{label}: point {key}: results differ with glibc's sin and cos")
            for name, column in (("hydrostatic", 4), ("wet", 5)):
                distance = ulps(mine[column], theirs[column])
                result_ulps[name] = max(result_ulps[name], distance)
                if distance > MAX_RESULT_ULPS:
                    faults.append(f"{label}: point {key}: {name} {distance} units off")
        print(f"{label} against {reference_label}: sin differs at {library['sin'][0]} points "
              f"(at most {library['sin'][1]} ulp), cos at {library['cos'][0]} "
              f"(at most {library['cos'][1]} ulp); the mapping functions differ at "
              f"{result_points} of {len(rows)} points (hydrostatic at most "
              f"{result_ulps['hydrostatic']} ulp, wet {result_ulps['wet']} ulp), "
              f"all other points bit-identical")

    for fault in faults[:40]:
        print("FAULT:", fault)
    if len(faults) > 40:
        print(f"... and {len(faults) - 40} more faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 4:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1], sys.argv[2], sys.argv[3:]))
