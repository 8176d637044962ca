"""Draws docs/slantfac-python-season.png from the installed Python package:
the hydrostatic mapping function at 5 degrees elevation over latitude and
the days of 2024, from one broadcast call, and the two functions against
elevation at three latitudes.

    python examples/slantfac_figure.py [OUTPUT.png]

Needs matplotlib (Debian's python3-matplotlib); scripts/figure.sh runs it.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import slantfac  # noqa: E402


def main(output):
    figure, (season, curves) = plt.subplots(1, 2, figsize=(10.4, 4.4),
                                            gridspec_kw={"width_ratios": [1.25, 1]})

    # One call over a grid: days (rows) against latitudes (columns).
    start = slantfac.epoch_to_mjd([2024, 1, 1])
    days = np.arange(0.0, 366.0, 0.5)
    latitudes = np.linspace(-90.0, 90.0, 361)
    hydro, _ = slantfac.niell(start + days[:, None], np.radians(5.0), latitudes, 0.0)
    image = season.pcolormesh(days, latitudes, hydro.T, shading="auto", cmap="viridis")
    contours = season.contour(days, latitudes, hydro.T, levels=8, colors="white",
                              linewidths=0.6)
    season.clabel(contours, fmt="%.3f", fontsize=7)
    figure.colorbar(image, ax=season, label="hydrostatic mapping function")
    season.set_xlabel("day of 2024")
    season.set_ylabel("latitude (degrees)")
    season.set_title("Hydrostatic at 5° elevation, sea level")

    elevation = np.radians(np.geomspace(3.0, 90.0, 300))
    colours = ["#0072bd", "#d95319", "#77ac30"]
    for latitude, colour in zip([15.0, 45.0, 75.0], colours):
        hydro, wet = slantfac.niell(start + 27.0, elevation, latitude, 0.0)
        sine = np.sin(elevation)
        curves.plot(np.degrees(elevation), hydro * sine, "-", color=colour, linewidth=2,
                    label=f"{latitude:.0f}° hydro")
        curves.plot(np.degrees(elevation), wet * sine, "--", color=colour, linewidth=2,
                    label=f"{latitude:.0f}° wet")
    curves.set_xscale("log")
    curves.set_xticks([3, 5, 10, 20, 45, 90], labels=["3", "5", "10", "20", "45", "90"])
    curves.set_xlim(3, 90)
    curves.set_xlabel("elevation (degrees, log scale)")
    curves.set_ylabel("mapping function × sin(elevation)")
    curves.set_title("28 Jan 2024: hydrostatic (solid), wet (dashed)")
    curves.grid(True, alpha=0.4)
    curves.legend(loc="lower right", fontsize=8)

    figure.tight_layout()
    figure.savefig(output, dpi=96)
    print(f"wrote {output}")


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "slantfac-python-season.png")
