"""The MEX functions of the mapping-function family through the stand-in
host: every row of the case tables (tests/data/mapping_cases/*.txt) within
its tolerance; the bits of the C++ core's single-point functions (the
program core_values, built for the same platform) on random points with
special values, with every argument in turn holding one point for all N;
the zenith exactly 1; outputs only as many as asked for; N = 0; Niell's
h and w those of slantfac_batch; and the refused calls of
tests/data/mex_argument_errors.txt.

Usage: family_cases.py HOST CORE_VALUES BATCH_MODULE MODULE...
MODULE files are named FUNCTION.EXT (slantfac_gmf.mexa64, ...).
"""
import math
import os
import random
import sys
from concurrent.futures import ThreadPoolExecutor

from mexhost_client import arg, bits, core_values, hex_line, run_host

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data"))
from mapping_cases import mapping_cases, models  # noqa: E402

ERRORS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data",
                      "mex_argument_errors.txt")

# Each function: its arguments, and the core function (with its inputs)
# that gives its four outputs point by point, with the height and without
# (an N x 2 pos, where the function takes one).
SIGNATURES = {
    "slantfac_niell": (("t", "azel", "pos"),
                       ("niell", "mjd elevation latitude height"), None),
    "slantfac_gmf": (("t", "azel", "pos"),
                     ("gmf", "mjd elevation latitude longitude height"), None),
    "slantfac_vmf1": (("t", "azel", "pos", "ah", "aw"),
                      ("vmf1_ht", "mjd elevation latitude height ah aw"),
                      ("vmf1", "mjd elevation latitude ah aw")),
    "slantfac_vmf3": (("t", "azel", "pos", "ah", "aw"),
                      ("vmf3_ht", "mjd elevation latitude longitude height ah aw"),
                      ("vmf3", "mjd elevation latitude longitude ah aw")),
    "slantfac_gradient": (("azel", "c"), ("gradient", "azimuth elevation c"), None),
}
# The quantities each argument holds, by column.
ARGUMENT_COLUMNS = {"t": ["mjd"], "azel": ["azimuth", "elevation"],
                    "pos": ["latitude", "longitude", "height"], "ah": ["ah"], "aw": ["aw"],
                    "c": ["c"]}
# Quantities a table may leave out.
DEFAULTS = {"azimuth": 0.0, "longitude": 0.0, "c": 0.0032}
# The columns of expected values, by output slot.
EXPECTED = ["hydrostatic", "wet", "hydrostatic_derivative", "wet_derivative"]
POINTS = 240


def arguments(function, points, height=True, single=None):
    """The call's arguments for the points (dicts of quantities): every
    argument holds N rows, except `single`, which holds point 0's alone;
    pos is N x 2 without the height. A c column is passed only when the
    points carry one."""
    names, _, _ = SIGNATURES[function]
    texts = []
    for name in names:
        columns = ARGUMENT_COLUMNS[name]
        if name == "pos" and not height:
            columns = columns[:2]
        if name == "c" and "c" not in points[0]:
            continue
        rows = points[:1] if name == single or name == "c" else points
        values = [row.get(q, DEFAULTS.get(q)) for q in columns for row in rows]
        texts.append(arg(values, len(rows), len(columns)))
    return texts


def core_requests(function, points, height=True):
    _, with_height, without_height = SIGNATURES[function]
    core, inputs = with_height if height else without_height
    return [(core, [p.get(q, DEFAULTS.get(q)) for q in inputs.split()]) for p in points]


def core_request_values(program, requests):
    """The core's four results' bit patterns for each request (function,
    inputs), through one run of the program."""
    return core_values(program, [hex_line(function, inputs) for function, inputs in requests])


def random_points(rng, function):
    """POINTS points with special values: NaN and infinities in every
    quantity, the poles and the equator, longitudes -180, 180 and 360,
    elevation 0 and the zenith, height 0, and points that share a site or
    an epoch."""
    points = []
    for k in range(POINTS):
        points.append({
            "mjd": 44000 + 18000 * rng.random(), "azimuth": -math.pi + 3 * math.pi * rng.random(),
            "elevation": -0.1 + 1.7 * rng.random(), "latitude": -90 + 180 * rng.random(),
            "longitude": -200 + 600 * rng.random(), "height": -500 + 5500 * rng.random(),
            "ah": 1e-3 + 1.9e-2 * rng.random(), "aw": 1e-4 + 1.9e-3 * rng.random()})
    for k in range(0, POINTS, 7):
        points[k + 1].update(latitude=points[k]["latitude"], longitude=points[k]["longitude"],
                             height=points[k]["height"], mjd=points[k]["mjd"])
    specials = {"mjd": [math.nan, math.inf, -math.inf],
                "elevation": [0.0, -0.0, math.pi / 2, math.nan, math.inf],
                "latitude": [90.0, -90.0, 0.0, -0.0, math.nan, math.inf, -math.inf],
                "longitude": [-180.0, 180.0, 360.0, math.nan, math.inf],
                "height": [0.0, -0.0, math.nan, math.inf],
                "ah": [0.0, math.nan], "aw": [0.0, math.nan],
                "azimuth": [0.0, math.pi, math.nan, math.inf]}
    k = 2
    for quantity, values in specials.items():
        for value in values:
            points[k][quantity] = value
            k += 3
    return points


def zenith_points(rng):
    return [{"mjd": 50000 + 10000 * rng.random(), "elevation": math.pi / 2,
             "latitude": latitude, "longitude": 360 * rng.random() - 180,
             "height": 3000 * rng.random(), "ah": 1e-3 + 1e-3 * rng.random(),
             "aw": 1e-4 + 1e-3 * rng.random()}
            for latitude in (-90.0, -45.0, -0.0, 0.0, 30.0, 89.9, 90.0)]


def read_errors():
    rows = []
    with open(ERRORS, encoding="ascii") as lines:
        for line in lines:
            data, _, note = line.partition("#")
            fields = data.split()
            if fields:
                function, nlhs, identifier, words, *args = fields
                rows.append((function, int(nlhs), identifier, words.split(","), args, note.strip()))
    return rows


class Plan:
    """The calls of one module, each with the check of its reply."""

    def __init__(self):
        self.calls = []
        self.checks = []

    def add(self, nlhs, args, check):
        self.calls.append((nlhs, args))
        self.checks.append(check)


def outputs_of(reply, count, n):
    """The values of the first `count` slots as lists, or None when the
    reply is not ok with exactly `count` N x 1 slots filled."""
    status, created, _, _, outputs = reply
    if status != "ok" or created != count:
        return None
    if any(outputs[k] is None or outputs[k][:2] != (n, 1) for k in range(count)):
        return None
    if any(outputs[k] is not None for k in outputs if k >= count):
        return None
    return [outputs[k][2] for k in range(count)]


def main(host, core_program, batch_module, *modules):
    rng = random.Random(14)
    faults = []
    table_checked = []
    plans = {}
    core_wanted = []  # (function, name, points, height, compare(core bits list))

    def check_bits(function, what, points, height, nlhs=4):
        """A check of a reply against the core's bits, resolved once the
        core has run."""
        slot = {"got": None}
        core_wanted.append((function, what, points, height, slot, nlhs))

        def check(reply):
            slot["got"] = outputs_of(reply, nlhs, len(points))
            if slot["got"] is None:
                faults.append(f"{function}, {what}: expected {nlhs} {len(points)}x1 outputs, got {reply[:4]}")
        return check

    available = {os.path.basename(m).split(".")[0]: m for m in modules}
    for function in SIGNATURES:
        if function not in available:
            faults.append(f"no module given for {function}")
    tables = models()
    for function, module in available.items():
        plan = plans[function] = Plan()
        names, _, without_height = SIGNATURES[function]
        gradient = function == "slantfac_gradient"

        # The case table, one batch call per form.
        model = function.removeprefix("slantfac_")
        if model in tables:
            rows = mapping_cases(model)
            forms = [(True, [r for r in rows if not math.isnan(r.get("height", 0.0))])]
            if without_height:
                # No height (NaN) is the form without height correction;
                # height 0 gives the same values in both.
                forms.append((False, [r for r in rows if r.get("height", 0.0) == 0.0
                                      or math.isnan(r.get("height", 0.0))]))
            for height, table_rows in forms:
                for c_rows in ({r.get("c") for r in table_rows} if gradient else {None}):
                    group = [r for r in table_rows if r.get("c") == c_rows]
                    if not group:
                        continue

                    def check_table(reply, group=group, height=height, function=function, model=model,
                                    gradient=gradient):
                        got = outputs_of(reply, 4, len(group))
                        if got is None:
                            faults.append(f"{function} table {model}: got {reply[:4]}")
                            return
                        table_checked.append(len(group))
                        for k, row in enumerate(group):
                            results = dict(zip(EXPECTED, (got[s][k] for s in range(4))))
                            if gradient:
                                # The slant delay (m) of the gradients G_N, G_E (mm).
                                results = {"delay": (got[1][k] * row["north"] + got[2][k] * row["east"]) / 1000,
                                           "mapping": got[0][k], "derivative": got[3][k]}
                            for column, value in results.items():
                                want = row.get(column, math.nan)
                                if not math.isnan(want) and not abs(value - want) <= row["tolerance"]:
                                    faults.append(f"{function} ({'pos Nx3' if height else 'pos Nx2'}), "
                                                  f"{row['note']}: {column} {value!r}, expected {want!r} "
                                                  f"within {row['tolerance']}")
                    plan.add(4, arguments(function, group, height), check_table)
        # Random points with special values against the core, every
        # argument in turn holding one point.
        points = random_points(rng, function)
        for height in (True, False) if without_height else (True,):
            point_arguments = [n for n in names if n != "c"]
            # With one point argument, a single point makes N = 1.
            for single in [None] + (point_arguments if len(point_arguments) > 1 else []):
                shaped = [dict(p) for p in points]
                if single is not None:
                    for p in shaped:
                        for q in ARGUMENT_COLUMNS[single]:
                            p[q] = points[0].get(q)
                if gradient:
                    for p in shaped:
                        p["c"] = 0.0031
                what = f"random points, pos {'Nx3' if height else 'Nx2'}" + \
                    (f", one point of {single} for all" if single else "")
                plan.add(4, arguments(function, shaped, height, single),
                         check_bits(function, what, shaped, height))
        if gradient:
            # Without c: Chen and Herring's 0.0032.
            defaulted = [dict(p, c=0.0032) for p in points]
            plan.add(4, arguments(function, points), check_bits(function, "random points, c not given",
                                                                defaulted, True))
        # Fewer outputs: only those asked for, the same values.
        for nlhs in (0, 1, 2, 3):
            plan.add(nlhs, arguments(function, points[:20]),
                     check_bits(function, f"nlhs {nlhs}", [dict(p, c=0.0032) for p in points[:20]]
                                if gradient else points[:20], True, max(nlhs, 1)))
        # N = 0.
        empty = [arg([], 0, len(ARGUMENT_COLUMNS[n])) for n in names if n != "c"]

        def check_empty(reply, function=function):
            if outputs_of(reply, 4, 0) is None:
                faults.append(f"{function}, N = 0: expected four 0x1 outputs, got {reply[:4]}")
        plan.add(4, empty, check_empty)
        # The zenith: exactly 1.
        if not gradient:
            zenith = zenith_points(rng)
            for height in (True, False) if without_height else (True,):
                def check_zenith(reply, n=len(zenith), height=height, function=function):
                    got = outputs_of(reply, 2, n)
                    if got is None or any(v != 1.0 for v in got[0] + got[1]):
                        faults.append(f"{function}, zenith (pos {'Nx3' if height else 'Nx2'}): "
                                      f"expected exactly 1, got {got or reply[:4]}")
                plan.add(2, arguments(function, zenith, height), check_zenith)

    for function, nlhs, identifier, words, args, note in read_errors():
        if function not in plans:
            continue

        def refused(reply, identifier=identifier, words=words, note=note):
            status, created, got_id, message, outputs = reply
            if status != "error" or got_id != identifier or created != 0 or \
                    any(word not in message for word in words):
                faults.append(f"{note}: expected {identifier} naming {words}, got {status} "
                              f"{got_id} {message!r} (created {created})")
        plans[function].add(nlhs, args, refused)

    # Niell's h and w are slantfac_batch's.
    niell_points = random_points(rng, "slantfac_niell")
    batch_calls = [(2, arguments("slantfac_niell", niell_points))]
    niell_reply = []
    if "slantfac_niell" in plans:
        plans["slantfac_niell"].add(2, batch_calls[0][1], niell_reply.append)

    with ThreadPoolExecutor(len(plans) + 2) as pool:
        runs = {f: pool.submit(run_host, host, available[f], plan.calls) for f, plan in plans.items()}
        batch_run = pool.submit(run_host, host, batch_module, batch_calls)
        requests = [r for function, _, points, height, _, _ in core_wanted
                    for r in core_requests(function, points, height)]
        core = pool.submit(core_request_values, core_program, requests)
        for function, plan in plans.items():
            for check, reply in zip(plan.checks, runs[function].result()):
                check(reply)
        batch_reply = batch_run.result()[0]
        core_bits = core.result()

    start = 0
    for function, what, points, height, slot, nlhs in core_wanted:
        want = core_bits[start:start + len(points)]
        start += len(points)
        if slot["got"] is None:
            continue
        for k in range(len(points)):
            got = [bits(slot["got"][s][k]) for s in range(nlhs)]
            if got != want[k][:nlhs]:
                faults.append(f"{function}, {what}, point {k} {points[k]}: {got} vs the core's {want[k][:nlhs]}")
                break
    if niell_reply:
        ours, theirs = outputs_of(niell_reply[0], 2, POINTS), outputs_of(batch_reply, 2, POINTS)
        if ours is None or theirs is None or \
                [[bits(v) for v in s] for s in ours] != [[bits(v) for v in s] for s in theirs]:
            faults.append("slantfac_niell's h and w differ from slantfac_batch's")

    for fault in faults:
        print("FAULT:", fault)
    print(f"{sum(len(p.calls) for p in plans.values())} calls of {len(plans)} functions, "
          f"{sum(table_checked)} table rows (of {', '.join(tables)}), {len(requests)} core points, "
          f"{len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    if len(sys.argv) < 5:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
