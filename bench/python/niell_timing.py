"""Time per point of slantfac.niell, on one thread and on all, against a
vectorised NumPy evaluation of the same formulas, and the cost of a call for
a single point.

Points are shaped as GNSS data: 30 s epochs in time order, five sites, eight
satellites per site and epoch at elevations from 3 degrees to the zenith.
Run with the installed package (see the README), from any folder:

    .venv/bin/python bench/python/niell_timing.py [POINTS ...]

(default 10^6 and 10^7 points). Timings are the best of a few runs.
"""
import os
import re
import sys
import timeit
from pathlib import Path

import numpy as np

import slantfac
from observations import best, observations

# The coefficient tables and constants, read from the library's headers
# rather than copied.
ROOT = Path(__file__).resolve().parents[2]
HEADERS = [ROOT / "include" / "slantfac" / "niell_tables.hpp",
           ROOT / "src" / "common" / "constants.hpp"]


def header_constants():
    text = "\n".join(header.read_text(encoding="utf-8") for header in HEADERS)
    tables = {name: np.array([float(v) for v in values.replace("\n", " ").split(",")])
              for name, values in re.findall(
                  r"constexpr double (\w+)\[LATITUDE_COUNT\] = \{([^}]*)\};", text)}
    scalars = {name: float(value) for name, value in re.findall(
        r"constexpr double (\w+) = ([0-9.e+-]+);", text)}
    return tables, scalars


TABLES, SCALARS = header_constants()
SERIES = ["HYDRO_AVG_A", "HYDRO_AVG_B", "HYDRO_AVG_C", "HYDRO_AMP_A", "HYDRO_AMP_B",
          "HYDRO_AMP_C", "WET_A", "WET_B", "WET_C"]
COEFFICIENTS = np.stack([TABLES[name] for name in SERIES])   # 9 series x 5 latitudes
GRID = TABLES["LATITUDE_GRID"]


def niell_numpy(t, el, lat, h):
    """The Niell mapping functions as a NumPy user would write them,
    vectorised over arrays of epochs (MJD), elevations (rad), latitudes (deg)
    and heights (m)."""
    # Linear interpolation at |latitude|, held to the 15 and 75 degree ends.
    x = np.clip(np.abs(lat), GRID[0], GRID[-1])
    i = np.minimum(np.searchsorted(GRID, x, side="right") - 1, len(GRID) - 2)
    r = (x - GRID[i]) / (GRID[i + 1] - GRID[i])
    k = (1 - r) * COEFFICIENTS[:, i] + COEFFICIENTS[:, i + 1] * r

    # Year of each epoch, and the MJD of 28 January of that year.
    n = np.floor(t + 2468570)
    c = np.floor(n / 36524.25)
    d = n - np.floor(36524.25 * c + 0.75)
    e = np.floor((d + 1) / 365.25025)
    f = d - np.floor(365.25 * e) + 31
    g = np.floor(f / 30.59)
    y = (c - 49) * 100 + e + np.floor(g / 11) - 1
    t0 = 365 * y - 679004 + np.floor(y / 400) - np.floor(y / 100) + np.floor(y / 4) + 428 + 28
    s = np.cos((t - t0) * SCALARS["TWO_PI"] / SCALARS["SEASON_DAYS"])
    s = np.where(lat < 0, -s, s)

    sine = np.sin(el)

    def fraction(a, b, c):
        return (1 + a / (1 + b / (1 + c))) / (sine + a / (sine + b / (sine + c)))

    dm = 1 / sine - fraction(SCALARS["A_HT"], SCALARS["B_HT"], SCALARS["C_HT"])
    hydro = fraction(k[0] - k[3] * s, k[1] - k[4] * s, k[2] - k[5] * s) + dm * h / 1000
    wet = fraction(k[6], k[7], k[8])
    return hydro, wet


def main(sizes):
    cores = os.cpu_count()
    print(f"slantfac {slantfac.__version__}, NumPy {np.__version__}, Python "
          f"{sys.version.split()[0]}, {cores} logical cores; "
          f"threads=None here means {slantfac.threads_from_environment() or cores}")
    header = (f"{'points':>10} {'NumPy ns/pt':>12} {'1 thread ns/pt':>15} {'x NumPy':>8} "
              f"{'all threads ns/pt':>18} {'x NumPy':>8} {'x 1 thread':>10} {'max rel diff':>13}")
    print(header)
    for points in sizes:
        t, el, lat, _, h = observations(points)
        repeats = 5 if points <= 10**6 else 3
        hydro, wet = slantfac.niell(t, el, lat, h, threads=1)
        vh, vw = niell_numpy(t, el, lat, h)
        difference = max(np.max(np.abs(vh - hydro) / hydro), np.max(np.abs(vw - wet) / wet))
        del vh, vw
        numpy_time = best(lambda: niell_numpy(t, el, lat, h), repeats)
        one = best(lambda: slantfac.niell(t, el, lat, h, threads=1), repeats)
        every = best(lambda: slantfac.niell(t, el, lat, h, threads=0), repeats)
        ns = 1e9 / points
        print(f"{points:>10} {numpy_time * ns:>12.1f} {one * ns:>15.1f} "
              f"{numpy_time / one:>8.1f} {every * ns:>18.1f} {numpy_time / every:>8.1f} "
              f"{one / every:>10.1f} {difference:>13.2g}")

    calls = 200_000
    print(f"single point, best of 5 x {calls} calls, microseconds per call:")
    for label, statement in [
            ("niell(four floats)", "niell(60310.0, 0.5, 45.0, 100.0)"),
            ("niell(four floats, threads=1)", "niell(60310.0, 0.5, 45.0, 100.0, threads=1)"),
            ("slantfac(t, [az, el], [lat, lon, h])",
             "slantfac.slantfac(60310.0, (0.0, 0.5), (45.0, 0.0, 100.0))"),
            ("niell(four 1-element arrays)", "niell(a, a, a, a)")]:
        timer = timeit.Timer(statement, globals={"niell": slantfac.niell, "slantfac": slantfac,
                                                  "a": np.array([0.5])})
        print(f"  {label:<40} {min(timer.repeat(5, calls)) / calls * 1e6:6.2f}")


if __name__ == "__main__":
    main([int(float(arg)) for arg in sys.argv[1:]] or [10**6, 10**7])
