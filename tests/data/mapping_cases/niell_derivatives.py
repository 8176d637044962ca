#!/usr/bin/env python3
"""Prints the rows of niell.txt: the elevation derivatives of the Niell (1996)
mapping functions, from the published formulas evaluated with 40 digits and
differentiated numerically by mpmath (an evaluation independent of the
library's analytic derivative). Needs mpmath (not run by the tests).

Usage: python3 tests/data/mapping_cases/niell_derivatives.py
"""
import mpmath as mp

mp.mp.dps = 40

GRID = [15, 30, 45, 60, 75]
AVG = [[1.2769934e-3, 1.2683230e-3, 1.2465397e-3, 1.2196049e-3, 1.2045996e-3],
       [2.9153695e-3, 2.9152299e-3, 2.9288445e-3, 2.9022565e-3, 2.9024912e-3],
       [62.610505e-3, 62.837393e-3, 63.721774e-3, 63.824265e-3, 64.258455e-3]]
AMP = [[0.0, 1.2709626e-5, 2.6523662e-5, 3.4000452e-5, 4.1202191e-5],
       [0.0, 2.1414979e-5, 3.0160779e-5, 7.2562722e-5, 11.723375e-5],
       [0.0, 9.0128400e-5, 4.3497037e-5, 84.795348e-5, 170.37206e-5]]
WET = [[5.8021897e-4, 5.6794847e-4, 5.8118019e-4, 5.9727542e-4, 6.1641693e-4],
       [1.4275268e-3, 1.5138625e-3, 1.4572752e-3, 1.5007428e-3, 1.7599082e-3],
       [4.3472961e-2, 4.6729510e-2, 4.3908931e-2, 4.4626982e-2, 5.4736038e-2]]
HT = (2.53e-5, 5.49e-3, 1.14e-3)


def interp(values, lat):
    x = abs(mp.mpf(lat))
    if x <= GRID[0]:
        return mp.mpf(values[0])
    if x >= GRID[-1]:
        return mp.mpf(values[-1])
    i = max(k for k in range(4) if GRID[k] <= x)
    r = (x - GRID[i]) / (GRID[i + 1] - GRID[i])
    return (1 - r) * mp.mpf(values[i]) + mp.mpf(values[i + 1]) * r


def fraction(e, a, b, c):
    s = mp.sin(e)
    return (1 + a / (1 + b / (1 + c))) / (s + a / (s + b / (s + c)))


def niell(t, t0, lat, height):
    season = mp.cos(2 * mp.pi * (mp.mpf(t) - t0) / mp.mpf("365.25"))
    if lat < 0:
        season = -season
    hydro = [interp(AVG[k], lat) - interp(AMP[k], lat) * season for k in range(3)]
    wet = [interp(WET[k], lat) for k in range(3)]
    h = lambda e: fraction(e, *hydro) + (1 / mp.sin(e) - fraction(e, *HT)) * mp.mpf(height) / 1000
    w = lambda e: fraction(e, *wet)
    return h, w


# t, t0 (28 January of t's year), elevation (the double, as decimal), latitude, height, note
CASES = [
    (51544.5, 51571, "0.5235987755982988", 45, 0, "2000-01-01 12 h, pi/6, 45 N (a worked example's inputs)"),
    (51544.5, 51571, "0.5235987755982988", 45, 1000, "the same 1000 m up: the height term's derivative"),
    (51571, 51571, "0.08726646259971647", 37.5, 100, "5 deg, 37.5 N at t0 (a worked example's inputs)"),
    (51571, 51571, "0.08726646259971647", -37.5, 100, "the same at 37.5 S: season negated"),
    (51753.625, 51571, "0.17453292519943295", 80, 0, "10 deg, 80 N half a period after t0"),
    (51600.25, 51571, "0.05235987755982988", -62.0, 2500, "3 deg, 62 S, 2500 m: steep, with a large height term"),
    (51600.25, 51571, "1.3962634015954636", 12.0, -50, "80 deg, 12 N, below sea level"),
]

for t, t0, e, lat, height, note in CASES:
    h, w = niell(t, t0, lat, height)
    x = mp.mpf(e)
    dh = mp.diff(h, x)
    dw = mp.diff(w, x)
    # Absolute tolerance: about 50 units in the last place of the larger.
    tolerance = "1e-13" if max(abs(dh), abs(dw)) < 10 else "1e-11"
    print(f"{t} {e} {lat} {height} {mp.nstr(dh, 17, min_fixed=-1, max_fixed=1)} "
          f"{mp.nstr(dw, 17, min_fixed=-1, max_fixed=1)} {tolerance}  # {note}")
