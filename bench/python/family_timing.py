"""Time per point of slantfac.gmf on one thread and on all, against a
vectorised NumPy GMF written here from the published algorithm (GMF.F:
the continuous day count, unnormalised Legendre functions of degree and
order 9, the hemisphere by latitude < 0, Niell's height correction), and
the other models of the family beside it.

Points are shaped as GNSS data: 30 s epochs in time order, five sites,
eight satellites per site and epoch (40 points per epoch) at elevations
from 3 degrees to the zenith. Run with the installed package (see the
README), from any folder:

    .venv/bin/python bench/python/family_timing.py [POINTS ...]

(default 10^6 points). Timings are the best of a few runs.
"""
import os
import re
import sys
from pathlib import Path

import numpy as np

import slantfac
from observations import best, observations

# GMF.F's coefficients (units 1e-5), read from the library's table rather
# than copied.
TABLE = Path(__file__).resolve().parents[2] / "src" / "mapping" / "gmf_coefficients.hpp"
COLUMNS = ("AH_MEAN", "BH_MEAN", "AH_AMP", "BH_AMP", "AW_MEAN", "BW_MEAN", "AW_AMP", "BW_AMP")


def gmf_coefficients():
    text = TABLE.read_text(encoding="utf-8")
    found = {name: np.array([float(v) for v in values.replace("\n", " ").split(",") if v.strip()])
             for name, values in re.findall(r"GMF_(\w+)\[GMF_TERMS\] = \{([^}]*)\};", text)}
    return {name: found[name] for name in COLUMNS}


C = gmf_coefficients()


def gmf_numpy(mjd, el, lat, lon, h):
    """GMF as a NumPy user would write it, vectorised over arrays of epochs
    (MJD), elevations (rad), latitudes and longitudes (deg) and heights
    above mean sea level (m)."""
    phi, lam = np.radians(lat), np.radians(lon)
    omega = (mjd - 44239.0 + 1 - 28) / 365.25 * 2 * np.pi
    t = np.sin(phi)
    u = np.sqrt(1 - t * t)

    # The four syntheses S = sum P_nm(t) (A cos m lon + B sin m lon), term i
    # = n(n+1)/2 + m, with P_nm by the recursions in m (diagonal) and n.
    sums = {key: np.zeros_like(t) for key in ("ah_mean", "ah_amp", "aw_mean", "aw_amp")}
    p_mm = np.ones_like(t)
    for m in range(10):
        if m > 0:
            p_mm = (2 * m - 1) * u * p_mm
        cos_m, sin_m = np.cos(m * lam), np.sin(m * lam)
        p_prev, p = None, p_mm
        for n in range(m, 10):
            if n == m + 1:
                p_prev, p = p, (2 * m + 1) * t * p
            elif n > m + 1:
                p_prev, p = p, ((2 * n - 1) * t * p - (n + m - 1) * p_prev) / (n - m)
            i = n * (n + 1) // 2 + m
            pc, ps = p * cos_m, p * sin_m
            for key, a, b in (("ah_mean", "AH_MEAN", "BH_MEAN"), ("ah_amp", "AH_AMP", "BH_AMP"),
                              ("aw_mean", "AW_MEAN", "BW_MEAN"), ("aw_amp", "AW_AMP", "BW_AMP")):
                sums[key] += C[a][i] * pc + C[b][i] * ps
    season = np.cos(omega)
    ah = (sums["ah_mean"] + sums["ah_amp"] * season) * 1e-5
    aw = (sums["aw_mean"] + sums["aw_amp"] * season) * 1e-5

    south = lat < 0
    psi = np.where(south, np.pi, 0.0)
    c11h = np.where(south, 0.007, 0.005)
    c10h = np.where(south, 0.002, 0.001)
    ch = 0.062 + ((np.cos(omega + psi) + 1) * c11h / 2 + c10h) * (1 - np.cos(phi))

    s = np.sin(el)

    def fraction(a, b, c):
        return (1 + a / (1 + b / (1 + c))) / (s + a / (s + b / (s + c)))

    dm = 1 / s - fraction(2.53e-5, 5.49e-3, 1.14e-3)
    return fraction(ah, 0.0029, ch) + dm * h / 1000, fraction(aw, 0.00146, 0.04391)


def main(sizes):
    cores = os.cpu_count()
    print(f"slantfac {slantfac.__version__}, NumPy {np.__version__}, Python "
          f"{sys.version.split()[0]}, {cores} logical cores")
    for points in sizes:
        t, el, lat, lon, h = observations(points)
        repeats = 5 if points <= 10**6 else 3
        hydro, wet = slantfac.gmf(t, el, lat, lon, h, threads=1)
        vh, vw = gmf_numpy(t, el, lat, lon, h)
        difference = max(np.max(np.abs(vh - hydro) / hydro), np.max(np.abs(vw - wet) / wet))
        del vh, vw
        numpy_time = best(lambda: gmf_numpy(t, el, lat, lon, h), max(2, repeats // 2))
        ns = 1e9 / points
        print(f"\n{points} points; NumPy GMF (written here) {numpy_time * ns:.1f} ns/pt; "
              f"largest relative difference from slantfac.gmf {difference:.2g}")
        print(f"{'function':<28} {'1 thread ns/pt':>15} {'x NumPy GMF':>12} "
              f"{'all threads ns/pt':>18}")
        ah, aw = 1.23e-3, 4.7e-4
        calls = [
            ("niell", lambda threads: slantfac.niell(t, el, lat, h, threads=threads)),
            ("gmf", lambda threads: slantfac.gmf(t, el, lat, lon, h, threads=threads)),
            ("gmf, derivatives", lambda threads: slantfac.gmf(t, el, lat, lon, h,
                                                              derivatives=True,
                                                              threads=threads)),
            ("vmf1_ht", lambda threads: slantfac.vmf1(t, el, lat, h, ah, aw, threads=threads)),
            ("vmf3_ht", lambda threads: slantfac.vmf3(t, el, lat, lon, h, ah, aw,
                                                      threads=threads)),
            ("gradient with azimuth", lambda threads: slantfac.gradient(el, azimuth=el,
                                                                        threads=threads)),
        ]
        for label, call in calls:
            one = best(lambda: call(1), repeats)
            every = best(lambda: call(0), repeats)
            print(f"{label:<28} {one * ns:>15.1f} {numpy_time / one:>12.1f} {every * ns:>18.1f}")


if __name__ == "__main__":
    main([int(float(arg)) for arg in sys.argv[1:]] or [10**6])
