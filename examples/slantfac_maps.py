"""Draws the documentation's maps and model comparison from the installed
Python package, each into docs/ (or the folder given):

  slantfac-datum-mix-up.png        what taking an orthometric height for the
                                   ellipsoidal one costs in zenith delay,
                                   over the globe (GPT3's undulation and
                                   zenith delays, mean conditions, at the
                                   surface)
  slantfac-gpt3-zenith-delays.png  GPT3's zenith hydrostatic and wet delays
                                   at the surface on 1 January 2024, 0 h
  slantfac-mapping-models.png      the hydrostatic and wet mapping functions
                                   of Niell, GMF, VMF1 and VMF3 at one site
                                   and epoch, and their differences

    python examples/slantfac_maps.py [FOLDER]

Prints the area-weighted shares of the mix-up map, which the docs quote.
Needs matplotlib (Debian's python3-matplotlib); scripts/figure.sh runs it.
"""
import sys
from pathlib import Path

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402
import numpy as np  # noqa: E402

import slantfac  # noqa: E402

ROOT = Path(__file__).resolve().parents[1]
SAMPLES = ROOT / "tests" / "data" / "troposphere" / "samples"
# GPT3's own cells: 5 x 5 degrees, centres from 87.5 N and 2.5 E.
LATITUDES = np.arange(87.5, -90.0, -5.0)
LONGITUDES = np.arange(2.5, 360.0, 5.0)
MJD_2024 = 60310.0  # 2024-01-01 0 h


def surface_heights():
    """The ellipsoidal heights of the Earth's surface at GPT3's cell centres:
    the VMF3 5 x 5 degree orography, one height a line, row by row from
    87.5 N and 2.5 E, as the VMF Data Server publishes it."""
    heights = np.loadtxt(SAMPLES / "orography_ell_5x5")
    return heights.reshape(LATITUDES.size, LONGITUDES.size)


def zenith_delay(gpt3, latitude, height):
    """The zenith hydrostatic and wet delays (m) from GPT3's values."""
    hydrostatic = slantfac.zenith_hydrostatic_delay(gpt3.pressure, latitude, height)
    wet = slantfac.zenith_wet_delay(gpt3.water_vapour_pressure, gpt3.mean_temperature,
                                    gpt3.water_vapour_decrease)
    return hydrostatic, wet


def world(axes, values, title, label, cmap, levels=None):
    extent = [0.0, 360.0, -90.0, 90.0]
    image = axes.imshow(values, extent=extent, origin="upper", cmap=cmap, aspect="auto",
                        interpolation="nearest")
    if levels is not None:
        axes.contour(LONGITUDES, LATITUDES, values, levels=levels, colors="black",
                     linewidths=0.5)
    axes.set_xticks(range(0, 361, 60))
    axes.set_yticks(range(-90, 91, 30))
    axes.set_xlabel("longitude (degrees east)")
    axes.set_ylabel("latitude (degrees)")
    axes.set_title(title)
    plt.colorbar(image, ax=axes, label=label)


def datum_mix_up(folder):
    lat, lon = np.meshgrid(LATITUDES, LONGITUDES, indexing="ij")
    # Mean conditions (GPT3's static values) at a site on the surface: its
    # ellipsoidal height h, its orthometric height H = h - N, which the
    # mix-up takes for the ellipsoidal one.
    undulation = slantfac.gpt3(0.0, lat, lon, 0.0, static=True).undulation
    h = surface_heights()
    right = sum(zenith_delay(slantfac.gpt3(0.0, lat, lon, h, static=True), lat, h))
    wrong = sum(zenith_delay(slantfac.gpt3(0.0, lat, lon, h - undulation, static=True), lat,
                             h - undulation))
    cost = np.abs(wrong - right) * 1000.0
    area = np.cos(np.radians(lat))
    area /= area.sum()
    shares = {"below 6 mm": area[cost < 6.0].sum(),
              "6 to 9 mm": area[(cost >= 6.0) & (cost <= 9.0)].sum(),
              "above 9 mm": area[cost > 9.0].sum()}

    figure, (left, right_axes) = plt.subplots(1, 2, figsize=(12.0, 4.2))
    world(left, undulation, "GPT3's geoid undulation N", "N (m)", "RdBu_r",
          levels=[-80, -40, 0, 40, 80])
    world(right_axes, cost, "Zenith delay lost by taking H for h (= H + N)", "mm", "magma_r",
          levels=[6, 9, 15, 25])
    figure.text(0.5, 0.005, "Share of the Earth's surface: " +
                ", ".join(f"{name} {100 * share:.0f}%" for name, share in shares.items()) +
                " (GPT3's mean conditions at the surface, 5 x 5 degree cells).",
                ha="center", fontsize=9)
    figure.tight_layout(rect=(0, 0.04, 1, 1))
    output = folder / "slantfac-datum-mix-up.png"
    figure.savefig(output, dpi=96)
    plt.close(figure)
    for name, share in shares.items():
        print(f"datum mix-up {name}: {100 * share:.1f}% of the surface")
    print(f"datum mix-up largest: {cost.max():.1f} mm; wrote {output}")


def gpt3_zenith_delays(folder):
    lat, lon = np.meshgrid(LATITUDES, LONGITUDES, indexing="ij")
    h = surface_heights()
    hydrostatic, wet = zenith_delay(slantfac.gpt3(MJD_2024, lat, lon, h), lat, h)
    figure, (left, right) = plt.subplots(1, 2, figsize=(12.0, 4.0))
    world(left, hydrostatic, "GPT3 zenith hydrostatic delay, surface, 2024-01-01 0 h", "m",
          "viridis")
    world(right, wet * 100.0, "GPT3 zenith wet delay, surface, 2024-01-01 0 h", "cm",
          "YlGnBu")
    figure.tight_layout()
    output = folder / "slantfac-gpt3-zenith-delays.png"
    figure.savefig(output, dpi=96)
    plt.close(figure)
    print(f"wrote {output}")


def mapping_models(folder):
    # The epoch of the sample VMF1 grid; its ah and aw at the site, GPT3's
    # for VMF3 (the VMF3 sample grid is of another day).
    mjd, latitude, longitude, height = 58441.75, 48.2, 16.37, 200.0
    vmf1_grid = slantfac.load_vienna(str(SAMPLES / "VMFG_20181119.H18"),
                                     str(SAMPLES / "orography_ell"))
    gpt3 = slantfac.gpt3(mjd, latitude, longitude, height)
    undulation = slantfac.gpt3(0.0, latitude, longitude, 0.0, static=True).undulation
    elevation = np.radians(np.geomspace(3.0, 90.0, 400))
    # VMF1 from the grid's values at the site, through the slant delay: its
    # parts over those at the zenith are the mapping functions.
    args = (mjd, 0.0, elevation, latitude, longitude, height, vmf1_grid)
    slant = slantfac.slant_delay(*args, partials=True)
    zenith = slantfac.slant_delay(mjd, 0.0, np.pi / 2, latitude, longitude, height, vmf1_grid)
    vmf1 = slantfac.MappingFunctions(slant.hydrostatic / zenith.hydrostatic, slant.wet_mapping)
    models = {
        "Niell": slantfac.niell(mjd, elevation, latitude, height),
        "GMF": slantfac.gmf(mjd, elevation, latitude, longitude, height - undulation),
        "VMF1 (grid)": vmf1,
        "VMF3 (GPT3 ah, aw)": slantfac.vmf3(mjd, elevation, latitude, longitude, height,
                                            gpt3.ah, gpt3.aw),
    }
    reference = models["VMF3 (GPT3 ah, aw)"]
    # The differences as slant delay: times GPT3's zenith delays there.
    zhd, zwd = zenith_delay(gpt3, latitude, height)
    degrees = np.degrees(elevation)
    figure, axes = plt.subplots(2, 2, figsize=(11.0, 7.0), sharex=True)
    colours = ["#0072bd", "#d95319", "#77ac30", "#7e2f8e"]
    for (name, m), colour in zip(models.items(), colours):
        sine = np.sin(elevation)
        for column, (values, base, zenith) in enumerate(
                ((m.hydrostatic, reference.hydrostatic, zhd), (m.wet, reference.wet, zwd))):
            axes[0, column].plot(degrees, values * sine, color=colour, label=name)
            axes[1, column].plot(degrees, (values - base) * zenith * 1000.0, color=colour,
                                 label=name)
    for column, (kind, zenith) in enumerate((("hydrostatic", zhd), ("wet", zwd))):
        axes[0, column].set_title(f"{kind}: m × sin(e)")
        axes[1, column].set_title(f"{kind}: (m − VMF3's) × Z{'H' if column == 0 else 'W'}D"
                                  f" = {zenith:.3f} m, in mm")
        axes[1, column].set_xlabel("elevation (degrees, log scale)")
        for row in (0, 1):
            axes[row, column].set_xscale("log")
            axes[row, column].set_xticks([3, 5, 10, 20, 45, 90],
                                         labels=["3", "5", "10", "20", "45", "90"])
            axes[row, column].grid(True, alpha=0.4)
    axes[0, 0].legend(fontsize=8)
    figure.suptitle("48.2 N, 16.37 E, 200 m (ellipsoidal), 2018-11-19 18 h")
    figure.tight_layout()
    output = folder / "slantfac-mapping-models.png"
    figure.savefig(output, dpi=96)
    plt.close(figure)
    print(f"wrote {output}")


def main(folder):
    folder.mkdir(parents=True, exist_ok=True)
    datum_mix_up(folder)
    gpt3_zenith_delays(folder)
    mapping_models(folder)


if __name__ == "__main__":
    main(Path(sys.argv[1]) if len(sys.argv) > 1 else ROOT / "docs")
