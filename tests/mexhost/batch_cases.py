"""slantfac_batch through the stand-in host: point by point against the
slantfac module of the same host on a few thousand varied points with
special values and the broadcast forms, the errors with their
identifiers, N = 0 and one output; then a batch large enough to be split
over threads, with the thread count set through SLANTFAC_NUM_THREADS,
against the same batch on one thread.

Usage: batch_cases.py HOST SLANTFAC_MODULE BATCH_MODULE
"""
import math
import random
import sys
from concurrent.futures import ThreadPoolExecutor

from mexhost_client import arg, bits, run_host

N = 2000

# Points enough that the module splits the batch over as many as 7 threads
# (it gives each thread at least 25 000 points).
LARGE_N = 200000
THREAD_SETTINGS = ["2", "3", "7", ""]  # "": not set, as many as the machine has


def varied_points(rng):
    t = [51000 + 5000 * rng.random() for _ in range(N)]
    for k in range(0, N, 40):
        t[k] = t[k + 1]  # shared epochs
    el = [-0.1 + 1.7 * rng.random() for _ in range(N)]
    lat = [180 * rng.random() - 90 for _ in range(N)]
    for k in range(0, N, 3):
        lat[k] = 49.145  # a site seen again and again
    h = [3000 * rng.random() for _ in range(N)]
    specials = [(t, 5, math.nan), (t, 6, math.inf), (t, 7, -math.inf),
                (el, 9, 0.0), (el, 10, -0.0), (el, 11, math.pi / 2), (el, 12, math.nan),
                (lat, 13, 0.0), (lat, 14, -0.0), (lat, 15, math.nan), (lat, 16, math.inf),
                (lat, 17, -math.inf), (h, 20, math.nan), (h, 21, math.inf), (h, 22, 0.0)]
    for series, k, value in specials:
        series[k] = value
    return t, el, lat, h


def observation_points(rng):
    """LARGE_N points shaped as GNSS data: 30 s epochs in time order, five
    sites of eight satellites each, special values mixed in. Values are
    rounded so that their text is short."""
    sites = [(49.145, 666.0), (-42.805, 41.0), (0.0, 12.0), (75.0, 2900.0), (-25.9, 1400.0)]
    t, el, lat, h = [], [], [], []
    epoch = 0
    while len(t) < LARGE_N:
        for site_latitude, site_height in sites:
            for _ in range(8):
                t.append(round(60310 + epoch * 30 / 86400, 6))
                el.append(round(0.05 + 1.52 * rng.random(), 5))
                lat.append(site_latitude)
                h.append(site_height)
        epoch += 1
    del t[LARGE_N:], el[LARGE_N:], lat[LARGE_N:], h[LARGE_N:]
    for series in (t, el, lat, h):
        for value in (math.nan, math.inf, -math.inf, 0.0, -0.0):
            series[rng.randrange(LARGE_N)] = value
    return t, el, lat, h


def split_over_threads(host, batch_module, rng):
    """Faults of the large batch at each thread setting against one thread."""
    t, el, lat, h = observation_points(rng)
    zeros = [0.0] * LARGE_N
    call = [(2, [arg(t, LARGE_N, 1), arg(column_major([zeros, el]), LARGE_N, 2),
                 arg(column_major([lat, zeros, h]), LARGE_N, 3)])]
    # One host process per setting, run side by side: starting one under the
    # emulator takes seconds.
    settings = ["1"] + THREAD_SETTINGS
    with ThreadPoolExecutor(len(settings)) as pool:
        replies = list(pool.map(
            lambda setting: run_host(host, batch_module, call, environment={"SLANTFAC_NUM_THREADS": setting})[0],
            settings))
    status, _, _, message, want = replies[0]
    if status != "ok":
        return [f"{LARGE_N} points on one thread: {status} {message}"]
    want_bits = [[bits(v) for v in want[slot][2]] for slot in (0, 1)]
    faults = []
    for setting, (status, _, _, message, got) in zip(settings[1:], replies[1:]):
        name = f"SLANTFAC_NUM_THREADS={setting!r}, {LARGE_N} points"
        if status != "ok" or got[0][:2] != (LARGE_N, 1) or got[1][:2] != (LARGE_N, 1):
            faults.append(f"{name}: {status} {message}")
            continue
        for slot in (0, 1):
            got_bits = [bits(v) for v in got[slot][2]]
            if got_bits != want_bits[slot]:
                k = next(k for k in range(LARGE_N) if got_bits[k] != want_bits[slot][k])
                faults.append(f"{name}: output {slot + 1} differs from one thread first at point {k}")
    print(f"{LARGE_N} points at SLANTFAC_NUM_THREADS = {settings}")
    return faults


def column_major(columns):
    """Column lists as the data of an N x len(columns) array."""
    return [v for column in columns for v in column]


def main(host, single_module, batch_module):
    with ThreadPoolExecutor(1) as background:
        large = background.submit(split_over_threads, host, batch_module, random.Random(6))
        faults = point_by_point(host, single_module, batch_module)
        faults += large.result()
    for fault in faults:
        print("FAULT:", fault)
    print(f"{len(faults)} faults")
    return 1 if faults else 0


def point_by_point(host, single_module, batch_module):
    """Faults of the batch against slantfac, of the errors, N = 0 and one
    output."""
    rng = random.Random(5)
    t, el, lat, h = varied_points(rng)
    azimuth = [rng.random() for _ in range(N)]
    longitude = [rng.random() for _ in range(N)]
    faults = []

    # The forms: (name, t values, azel rows, pos rows, point k's own index in each).
    forms = [
        ("all N points", t, list(zip(azimuth, el)), list(zip(lat, longitude, h))),
        ("one epoch", t[7:8], list(zip(azimuth, el)), list(zip(lat, longitude, h))),
        ("one direction", t, [(azimuth[3], el[3])], list(zip(lat, longitude, h))),
        ("one site", t, list(zip(azimuth, el)), [(lat[4], longitude[4], h[4])]),
    ]
    single_calls, batch_calls = [], []
    for name, times, azel, pos in forms:
        for k in range(N):
            a = azel[min(k, len(azel) - 1)]
            p = pos[min(k, len(pos) - 1)]
            single_calls.append((2, [arg([times[min(k, len(times) - 1)]]), arg(a), arg(p)]))
        batch_calls.append((2, [arg(times, len(times), 1),
                                arg(column_major(zip(*azel)), len(azel), 2),
                                arg(column_major(zip(*pos)), len(pos), 3)]))
    # One output only, and N = 0.
    batch_calls.append((1, batch_calls[0][1]))
    batch_calls.append((2, [arg([], 0, 1), arg([], 0, 2), arg([], 0, 3)]))

    errors = [
        ((2, [arg(t[:3], 3, 1), arg([0, 1, 0, 1], 2, 2)]), "slantfac_batch:nargin", ["three inputs"]),
        ((2, [arg([], 1, 1, "single"), arg([0, 1]), arg([45, 0, 0])]), "slantfac_batch:notDouble", ["t", "double"]),
        ((2, [arg([1]), arg([], 1, 2, "double+sparse"), arg([45, 0, 0])]), "slantfac_batch:sparse", ["azel"]),
        ((2, [arg([1]), arg([0, 1]), arg([45, 0, 0], kind="double+complex")]), "slantfac_batch:complex", ["pos"]),
        ((2, [arg([1, 2, 3, 4], 2, 2), arg([0, 1]), arg([45, 0, 0])]), "slantfac_batch:tShape", ["t", "2x2"]),
        ((2, [arg([1]), arg([0, 1, 2], 3, 1), arg([45, 0, 0])]), "slantfac_batch:azelColumns", ["azel", "Nx2 or 1x2", "3x1"]),
        ((2, [arg([1]), arg([0, 1]), arg([45, 0], 1, 2)]), "slantfac_batch:posColumns", ["pos", "1x2"]),
        ((2, [arg([1, 2, 3], 3, 1), arg([0, 0, 1, 1], 2, 2), arg([45, 0, 0])]), "slantfac_batch:rows", ["azel", "N = 3", "2x2"]),
        ((3, [arg([1]), arg([0, 1]), arg([45, 0, 0])]), "slantfac_batch:nargout", ["two outputs"]),
    ]
    batch_calls += [call for call, _, _ in errors]

    singles = run_host(host, single_module, single_calls)
    batches = run_host(host, batch_module, batch_calls)

    for f, (name, *_rest) in enumerate(forms):
        status, created, _, message, outputs = batches[f]
        if status != "ok" or created != 2 or outputs[0][:2] != (N, 1) or outputs[1][:2] != (N, 1):
            faults.append(f"{name}: expected two {N}x1 outputs, got {status} {message}")
            continue
        for k in range(N):
            want = singles[f * N + k][4]
            got = (outputs[0][2][k], outputs[1][2][k])
            if (bits(got[0]), bits(got[1])) != (bits(want[0][2][0]), bits(want[1][2][0])):
                faults.append(f"{name}, point {k}: {got} vs slantfac {want[0][2][0]}, {want[1][2][0]}")
                break

    status, created, _, _, outputs = batches[len(forms)]
    if status != "ok" or created != 1 or outputs[1] is not None or \
            [bits(v) for v in outputs[0][2]] != [bits(v) for v in batches[0][4][0][2]]:
        faults.append("one output: expected the hydrostatic column alone")
    status, created, _, _, outputs = batches[len(forms) + 1]
    if status != "ok" or outputs[0] != (0, 1, []) or outputs[1] != (0, 1, []):
        faults.append(f"N = 0: expected 0x1 outputs, got {outputs}")

    for (call, identifier, words), reply in zip(errors, batches[len(forms) + 2:]):
        status, created, got_id, message, outputs = reply
        if status != "error" or got_id != identifier or created != 0 or \
                any(word not in message for word in words):
            faults.append(f"{identifier}: got {status} {got_id} {message!r} (created {created})")

    print(f"{len(single_calls)} slantfac calls, {len(batch_calls)} slantfac_batch calls")
    return faults


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__)
    sys.exit(main(*sys.argv[1:]))
