"""Shared helpers of the Python package's tests: the core's own results
through the core_points program, and bit-level comparison."""
import os
import subprocess
import sys
from pathlib import Path

import numpy as np
import pytest

# The shared reader of the worked-example table (tests/data/).
sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "data"))


# The number of results of each function of core_points.
CORE_RESULTS = {"niell": 2, "mjd_to_epoch": 6, "mjd_to_epoch_split": 6, "epoch_to_mjd_date": 1,
                "epoch_to_mjd": 1, "epoch_to_mjd_split": 2, "gradient": 4, "gpt3": 13,
                "slant_delay": 7, "mendes_pavlis": 3, "water_vapour_pressure": 1,
                "fcula_derivative": 2, "fculb_derivative": 2, "optical_slant_delay": 4,
                "optical_slant_delay_measured": 4, "precipitable_water": 1}
for _model in ("niell", "niell_portable", "gmf", "vmf1", "vmf1_ht", "vmf3", "vmf3_ht"):
    CORE_RESULTS[_model] = 2
    CORE_RESULTS[_model + "_derivatives"] = 4


def core_points(function, *columns, arguments=(), environment=None):
    """What the C++ core gives, point by point through its single-point
    functions, for the given input columns: a float64 array with one row per
    point and one column per result. `arguments` follow the function's name
    on the command line; `environment` is added to the program's."""
    program = os.environ.get("SLANTFAC_CORE_POINTS")
    if not program:
        pytest.fail("SLANTFAC_CORE_POINTS (the core_points program) is not set; run the "
                    "tests through CTest")
    table = np.column_stack([np.asarray(c, dtype=np.float64).ravel() for c in columns])
    text = "".join(" ".join(f"{bits:016x}" for bits in row) + "\n"
                   for row in table.view(np.uint64))
    env = None if environment is None else {**os.environ, **environment}
    done = subprocess.run([program, function, *map(str, arguments)], input=text,
                          capture_output=True, text=True, check=True, env=env)
    rows = [[int(field, 16) for field in line.split()] for line in done.stdout.splitlines()]
    assert len(rows) == len(table), done.stderr
    return np.array(rows, dtype=np.uint64).reshape(len(table), CORE_RESULTS[function]).view(
        np.float64)


def assert_same_doubles(actual, expected, what=""):
    """Element for element the same bits, except that a NaN matches any NaN
    (the core leaves the sign and payload of a NaN result open)."""
    actual = np.asarray(actual, dtype=np.float64)
    expected = np.asarray(expected, dtype=np.float64)
    assert actual.shape == expected.shape, what
    same = actual.view(np.uint64) == expected.view(np.uint64)
    same |= np.isnan(actual) & np.isnan(expected)
    if not same.all():
        bad = np.flatnonzero(~same.ravel())
        k = bad[0]
        pytest.fail(f"{what}: {bad.size} of {same.size} elements differ; first at flat index "
                    f"{k}: {actual.ravel()[k]!r} against {expected.ravel()[k]!r}")
