"""Compares every model but Niell's default form across the builds (each
tree's crossbuild_models test writes its models.txt; the native x86-64
tree also one file per forced vector path, models-PATH.txt).

Usage: compare_models.py LABEL=MODELS...

The first MODELS is the reference, x86-64 Linux. These models compute
their sines, cosines, exponentials, logarithms and powers with the
library's own correctly rounded functions, and every other operation is
one IEEE-754 double operation, so every build must give the reference's
bits on every line: the elementary functions on their edge arguments (E)
and the models on the edge grid and the random points (M). Two NaNs count
as equal (their sign and payload are not part of a result). Each file must
come from the same sources as the reference. Prints, per build, the lines
compared and the lines that differ (with the first few).
"""
import math
import struct
import sys


def read_models(path):
    """(header dict, {(kind, index): [bit patterns]})."""
    header, rows = {}, {}
    with open(path, encoding="ascii") as lines:
        first = lines.readline().split()
        if first != ["slantfac-crossbuild-models", "1"]:
            raise ValueError(f"{path} is not a models file of this version")
        for number, line in enumerate(lines, start=2):
            fields = line.split()
            if not fields:
                raise ValueError(f"{path}, line {number}: empty")
            if fields[0] in ("E", "M"):
                try:
                    rows[(fields[0], int(fields[1]))] = [int(v, 16) for v in fields[2:]]
                except ValueError:
                    raise ValueError(f"{path}, line {number}: cannot read {line!r}") from None
            else:
                header[fields[0]] = " ".join(fields[1:])
    return header, rows


def is_nan(bits):
    return math.isnan(struct.unpack(">d", bits.to_bytes(8, "big"))[0])


def same(a, b):
    return a == b or (is_nan(a) and is_nan(b))


def main(items):
    builds, faults = [], []
    for item in items:
        label, _, path = item.partition("=")
        try:
            builds.append((label, *read_models(path)))
        except FileNotFoundError:
            faults.append(f"{label}: {path} is missing: build and test that tree first")
        except ValueError as error:
            faults.append(f"{label}: {error}")
    if faults or not builds:
        for fault in faults:
            print("FAULT:", fault)
        return 1
    reference_label, reference_header, reference = builds[0]
    print(f"reference {reference_label}: {reference_header.get('platform')}, "
          f"{len(reference)} lines")
    for label, header, rows in builds[1:]:
        if header.get("sources") != reference_header.get("sources"):
            faults.append(f"{label}: built from other sources than {reference_label}: "
                          f"build and test both trees again")
            continue
        if rows.keys() != reference.keys():
            faults.append(f"{label}: other lines than the reference's")
            continue
        differing = []
        for key, theirs in reference.items():
            mine = rows[key]
            if len(mine) != len(theirs):
                differing.append((key, "another number of values"))
                continue
            columns = [k for k, (a, b) in enumerate(zip(mine, theirs)) if not same(a, b)]
            if columns:
                differing.append((key, f"values {columns}"))
        print(f"{label} ({header.get('platform')}, {header.get('simd')} path) against "
              f"{reference_label}: {len(rows)} lines, {len(differing)} differ")
        for key, what in differing[:10]:
            faults.append(f"{label}: line {key[0]} {key[1]}: {what} differ")
        if len(differing) > 10:
            faults.append(f"{label}: ... and {len(differing) - 10} more lines")
    for fault in faults:
        print("FAULT:", fault)
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    sys.exit(main(sys.argv[1:]))
