"""The observation-shaped points of the timing scripts, as the C++
benchmarks make them: 30 s epochs in time order from MJD 60310, five sites,
eight satellites per site and epoch at elevations from 3 degrees to the
zenith; and the best-of-a-few timer."""
import time

import numpy as np

# Latitude (degrees), longitude (degrees), height (m) of the five sites.
SITES = np.array([[49.145, 12.88, 666.0], [-42.805, 147.44, 41.0], [35.0, 250.0, 1200.0],
                  [67.9, 21.06, 300.0], [-25.9, 27.69, 1400.0]])
SATELLITES = 8


def observations(points, seed=3):
    """Epochs (MJD), elevations (rad), latitudes, longitudes and heights of
    `points` observations, 40 per 30 s epoch from the five sites."""
    per_epoch = len(SITES) * SATELLITES
    epochs = -(-points // per_epoch)
    rng = np.random.default_rng(seed)
    t = np.repeat(60310.0 + np.arange(epochs) * 30.0 / 86400.0, per_epoch)[:points]
    site = np.tile(np.repeat(np.arange(len(SITES)), SATELLITES), epochs)[:points]
    el = np.radians(rng.uniform(3.0, 90.0, points))
    lat, lon, h = (SITES[site, k].copy() for k in range(3))
    return t, el, lat, lon, h


def best(function, repeats):
    """The shortest of `repeats` runs of function(), in seconds."""
    times = []
    for _ in range(repeats):
        start = time.perf_counter()
        function()
        times.append(time.perf_counter() - start)
    return min(times)
