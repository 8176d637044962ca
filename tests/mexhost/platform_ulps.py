"""The largest difference, in units in the last place, between the results
of the Linux and the Windows modules on one shared table of inputs.

Usage: platform_ulps.py LINUX_BIN WINDOWS_BIN [POINTS]

LINUX_BIN and WINDOWS_BIN are the bin/ folders of two built presets
(build/mexa64/bin and build/win64/bin or build/win32/bin), each holding
the stand-in host and the modules; the Windows ones run under Wine, in the
prefix of their build tree (WINDOWS_BIN/../wineprefix, made by its tests).
POINTS (default 20000) pseudo-random points of each of two tables go to
every function in one call:
  inside   what observations hold: elevations from 3 to 90 degrees,
           latitudes -90 to 90, heights -400 to 9000 m, epochs 1980 to
           2030, a coefficients of the published grids;
  beyond   the same functions outside that: elevations over (-pi, pi],
           heights to 40 km, any longitude, epochs 1900 to 2100, and first
           the elevations pi, -pi, +-pi/2, 0, 1e-8, pi - 1e-8 and 3 pi/4.
For each function and output it prints the points whose bits differ, the
largest difference in units in the last place (ulp) and the largest
relative difference, then names the functions whose results differ
anywhere. It measures, it does not judge: it is not a test (the crossbuild
comparison is). Both builds do the same IEEE arithmetic, and every function
but Niell's computes its sines, cosines, exponentials and powers with the
library's own correctly rounded ones, so only Niell's (slantfac_batch,
slantfac_niell), which keep the runtime's sin and cos, can differ
(docs/exactness.md).
"""
import math
import os
import random
import struct
import subprocess
import sys


def notation(values, rows, cols):
    return f"double:{rows}x{cols}=" + ",".join(repr(float(v)) for v in values)


def column_major(rows):
    return [v for column in zip(*rows) for v in column]


def tables(count):
    """{table: {argument: (values, rows, cols)}} for the two tables."""
    out = {}
    for name, seed in (("inside", 21), ("beyond", 22)):
        rng = random.Random(seed)
        if name == "inside":
            t = [rng.uniform(44239, 62502) for _ in range(count)]
            azel = [(rng.uniform(-math.pi, math.pi), rng.uniform(math.radians(3), math.pi / 2))
                    for _ in range(count)]
            pos = [(rng.uniform(-90, 90), rng.uniform(-180, 360), rng.uniform(-400, 9000))
                   for _ in range(count)]
        else:
            t = [rng.uniform(15020, 88069) for _ in range(count)]
            azel = [(rng.uniform(-4 * math.pi, 4 * math.pi), rng.uniform(-math.pi, math.pi))
                    for _ in range(count)]
            # The elevations where a sine or cosine is near zero come first:
            # there one unit of it is a large part of the result.
            special = [math.pi, -math.pi, math.pi / 2, -math.pi / 2, 0.0, 1e-8, math.pi - 1e-8,
                       3 * math.pi / 4]
            for k, elevation in enumerate(special[:count]):
                azel[k] = (math.pi / 2, elevation)
            pos = [(rng.uniform(-90, 90), rng.uniform(-720, 720), rng.uniform(-1000, 40000))
                   for _ in range(count)]
        ah = [rng.uniform(0.0010, 0.0016) for _ in range(count)]
        aw = [rng.uniform(0.0001, 0.0010) for _ in range(count)]
        out[name] = {"t": (t, count, 1), "azel": (column_major(azel), count, 2),
                     "pos": (column_major(pos), count, 3),
                     "latlon": (column_major([p[:2] for p in pos]), count, 2),
                     "ah": (ah, count, 1), "aw": (aw, count, 1), "c": ([0.0032], 1, 1)}
    return out


# (module, label, arguments, output names)
CALLS = [
    ("slantfac_batch", "Niell (slantfac_batch)", ["t", "azel", "pos"], ["h", "w"]),
    ("slantfac_niell", "Niell", ["t", "azel", "pos"], ["h", "w", "dh", "dw"]),
    ("slantfac_gmf", "GMF", ["t", "azel", "pos"], ["h", "w", "dh", "dw"]),
    ("slantfac_vmf1", "VMF1 with height", ["t", "azel", "pos", "ah", "aw"], ["h", "w", "dh", "dw"]),
    ("slantfac_vmf1", "VMF1", ["t", "azel", "latlon", "ah", "aw"], ["h", "w", "dh", "dw"]),
    ("slantfac_vmf3", "VMF3 with height", ["t", "azel", "pos", "ah", "aw"], ["h", "w", "dh", "dw"]),
    ("slantfac_vmf3", "VMF3", ["t", "azel", "latlon", "ah", "aw"], ["h", "w", "dh", "dw"]),
    ("slantfac_gradient", "gradient", ["azel", "c"], ["mg", "mgn", "mge", "dmg"]),
    ("slantfac_gpt3", "GPT3", ["t", "pos"],
     ["p", "T", "dT", "Tm", "e", "ah", "aw", "la", "undu", "Gn_h", "Ge_h", "Gn_w", "Ge_w"]),
    ("slantfac_delay", "slant delay (GPT3)", ["t", "azel", "pos"],
     ["total", "hydro", "wet", "grad", "mw", "mgn", "mge"]),
]


def ordered(bits):
    """A double's bit pattern as an integer whose order is the doubles'."""
    return bits if bits < 1 << 63 else (1 << 63) - bits


def results(folder, module, nlhs, arguments, windows):
    """The output columns of one call, as lists of bit patterns."""
    host = os.path.join(folder, "mexhost.exe" if windows else "mexhost")
    extension = next(e for e in (".mexw64", ".mexw32", ".mexa64")
                     if os.path.exists(os.path.join(folder, module + e)))
    command = [host, os.path.join(folder, module + extension)]
    env = dict(os.environ)
    if windows:
        command = ["wine"] + command
        env.update(WINEPREFIX=os.path.abspath(os.path.join(folder, "..", "wineprefix")), WINEDEBUG="-all",
                   WINEDLLOVERRIDES="mscoree,mshtml=", DISPLAY="")
    line = f"{nlhs} " + " ".join(notation(*a) for a in arguments) + "\n"
    run = subprocess.run(command, input=line, capture_output=True, text=True, env=env, timeout=1800)
    reply = run.stdout
    if not reply.startswith("ok "):
        raise RuntimeError(f"{module} in {folder}: {reply[:300]} {run.stderr[:300]}")
    columns = []
    for item in reply.split()[2:2 + nlhs]:
        data = item.partition(":")[2]
        columns.append([int(h, 16) for h in data.split(",")])
    return columns


def main(linux_bin, windows_bin, points="20000"):
    inputs = tables(int(points))
    print(f"{'table':7} {'function':24} {'output':6} {'points differing':>17} {'max ulp':>9} "
          f"{'max relative':>13}")
    differing_functions = set()
    for table, values in inputs.items():
        for module, label, names, outputs in CALLS:
            arguments = [values[n] for n in names]
            ours = results(linux_bin, module, len(outputs), arguments, False)
            theirs = results(windows_bin, module, len(outputs), arguments, True)
            for name, a, b in zip(outputs, ours, theirs):
                differing = 0
                most_ulp = 0
                most_relative = 0.0
                for x, y in zip(a, b):
                    if x == y:
                        continue
                    fx = struct.unpack(">d", x.to_bytes(8, "big"))[0]
                    fy = struct.unpack(">d", y.to_bytes(8, "big"))[0]
                    if fx != fx and fy != fy:
                        continue
                    differing += 1
                    if fx != fx or fy != fy or math.isinf(fx) or math.isinf(fy):
                        most_ulp = math.inf
                        continue
                    most_ulp = max(most_ulp, abs(ordered(x) - ordered(y)))
                    if fx != 0:
                        most_relative = max(most_relative, abs(fx - fy) / abs(fx))
                print(f"{table:7} {label:24} {name:6} {differing:>10} of {len(a):<5} "
                      f"{most_ulp:>9} {most_relative:>13.2e}")
                if differing:
                    differing_functions.add(label)
    same = [label for _, label, _, _ in CALLS if label not in differing_functions]
    print("bit-identical on both tables:", ", ".join(same) or "none")
    print("differing:", ", ".join(sorted(differing_functions)) or "none")
    return 0


if __name__ == "__main__":
    if len(sys.argv) not in (3, 4):
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
