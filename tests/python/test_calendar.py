"""slantfac.mjd_to_epoch and slantfac.epoch_to_mjd against the C++ core:
the dates and times of day that pin the conversions down, random values
with special ones, shapes, and refused inputs."""
import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles, core_points

SPECIAL_DAYS = [0.0, -0.0, -1.0, 15019.0, 15078.0, 15079.0, 51543.99999, 51544.0, 51544.5,
                51603.0, 51604.0, 88127.0, 88128.0, 146462.0 + 14.0 / 1440.0, -678576.0,
                1e9, np.nan, np.inf, -np.inf]
SPECIAL_SECONDS = [0.0, -0.0, -1.0, 90.0, 3599.999999995, 3719.99999999995, 86399.999,
                   86400.0, 2 * 86400.0 + 3661.0, -86400.5, np.nan, np.inf, -np.inf]


def with_specials(rng, values, specials):
    chosen = rng.random(values.size) < 0.3
    values[chosen] = rng.choice(specials, chosen.sum())
    return values


def test_dates_and_times_of_day():
    cases = [  # (mjd, seconds or None) -> year, month, day, hour, minute, second
        ((0.0, None), [1858, 11, 17, 0, 0, 0]),
        ((51544.5, None), [2000, 1, 1, 12, 0, 0]),
        ((51603.0, None), [2000, 2, 29, 0, 0, 0]),
        ((15079.0, None), [1900, 3, 1, 0, 0, 0]),
        ((59580.25, None), [2022, 1, 1, 6, 0, 0]),
        ((51544.0, 90.0), [2000, 1, 1, 0, 1, 90.0 - 59.9999999999]),
        ((51544.0, 3719.99999999995), [2000, 1, 1, 1, 2, 119.99999999995 - 2 * 59.9999999999]),
        ((51544.0, 3599.999999995), [2000, 1, 1, 0, 60, 3599.999999995 - 60 * 59.9999999999]),
    ]
    for (mjd, seconds), expected in cases:
        epoch = slantfac.mjd_to_epoch(mjd, seconds)
        assert epoch.shape == (6,)
        assert epoch[:5].tolist() == expected[:5], (mjd, seconds)
        assert abs(epoch[5] - expected[5]) < 1e-9, (mjd, seconds)
    assert slantfac.epoch_to_mjd([1858, 11, 17]) == 0.0
    assert slantfac.epoch_to_mjd([2000, 1, 28]) == 51571.0
    assert slantfac.epoch_to_mjd([2000, 1, 1, 12, 30, 15], split=True) == (51544.0, 45015.0)
    assert slantfac.epoch_to_mjd([2000, 1, 1, 12, 30, 15]) == pytest.approx(51544.52100694, abs=1e-8)
    # The round trip meets the 59.9999999999 minute divisor.
    day, seconds = slantfac.epoch_to_mjd(slantfac.mjd_to_epoch(51544.0, 90.0), split=True)
    assert day == 51544.0 and seconds == 60.0 + (90.0 - 59.9999999999)


def test_mjd_to_epoch_matches_the_core():
    rng = np.random.default_rng(11)
    days = with_specials(rng, rng.uniform(-1e6, 1e6, 3000), SPECIAL_DAYS)
    seconds = with_specials(rng, rng.uniform(-2e5, 2e5, 3000), SPECIAL_SECONDS)
    assert_same_doubles(slantfac.mjd_to_epoch(days), core_points("mjd_to_epoch", days),
                        "fractional MJD")
    assert_same_doubles(slantfac.mjd_to_epoch(days, seconds),
                        core_points("mjd_to_epoch_split", days, seconds), "split form")


def test_epoch_to_mjd_matches_the_core():
    rng = np.random.default_rng(12)
    count = 3000
    epochs = np.column_stack([
        with_specials(rng, rng.integers(-4000, 6000, count).astype(float), [0.0, np.nan, 1.5]),
        with_specials(rng, rng.integers(1, 13, count).astype(float), [0.0, 13.0, 14.0, -1.0]),
        with_specials(rng, rng.integers(1, 32, count).astype(float), [0.0, 29.0, 31.0, 40.5]),
        with_specials(rng, rng.integers(0, 24, count).astype(float), [-1.0, 24.0, np.inf]),
        with_specials(rng, rng.integers(0, 60, count).astype(float), [60.0, -0.0, np.nan]),
        with_specials(rng, rng.uniform(0, 60, count), [59.9999999999, 60.0, -np.inf]),
    ])
    assert_same_doubles(slantfac.epoch_to_mjd(epochs),
                        core_points("epoch_to_mjd", *epochs.T)[:, 0], "fractional MJD")
    day, seconds = slantfac.epoch_to_mjd(epochs, split=True)
    core = core_points("epoch_to_mjd_split", *epochs.T)
    assert_same_doubles(day, core[:, 0], "day number")
    assert_same_doubles(seconds, core[:, 1], "seconds")
    dates = np.ascontiguousarray(epochs[:, :3])
    assert_same_doubles(slantfac.epoch_to_mjd(dates),
                        core_points("epoch_to_mjd_date", *dates.T)[:, 0], "dates")
    # Fields read in place from other layouts, and taken from integers.
    assert_same_doubles(slantfac.epoch_to_mjd(np.asfortranarray(epochs)),
                        slantfac.epoch_to_mjd(epochs), "Fortran order")
    assert_same_doubles(slantfac.epoch_to_mjd(epochs[::-1, :3])[::-1],
                        slantfac.epoch_to_mjd(dates), "reversed rows")
    whole = np.nan_to_num(epochs[:, :3], nan=1.0, posinf=1.0, neginf=1.0).astype(np.int32)
    assert_same_doubles(slantfac.epoch_to_mjd(whole), slantfac.epoch_to_mjd(whole.astype(float)),
                        "int32 fields")


def test_shapes():
    assert slantfac.mjd_to_epoch(51544.5).shape == (6,)
    assert slantfac.mjd_to_epoch(np.zeros(0)).shape == (0, 6)
    grid = slantfac.mjd_to_epoch(np.array([[51544.0], [51545.0], [51546.0]]),
                                 np.array([0.0, 60.0, 3600.0, 86400.0]))
    assert grid.shape == (3, 4, 6)
    assert_same_doubles(grid[2, 3], slantfac.mjd_to_epoch(51546.0, 86400.0))
    epochs = slantfac.mjd_to_epoch(np.linspace(50000, 60000, 24).reshape(2, 3, 4))
    assert epochs.shape == (2, 3, 4, 6)
    mjd = slantfac.epoch_to_mjd(epochs)
    assert mjd.shape == (2, 3, 4)
    assert slantfac.epoch_to_mjd(np.zeros((0, 6))).shape == (0,)
    day, seconds = slantfac.epoch_to_mjd(np.zeros((5, 0, 6)), split=True)
    assert day.shape == seconds.shape == (5, 0)
    assert type(slantfac.epoch_to_mjd([2000, 1, 1, 0, 0, 0])) is float
    assert all(type(v) is float for v in slantfac.epoch_to_mjd([2000, 1, 1, 0, 0, 0], split=True))


@pytest.mark.parametrize("call, error, message", [
    (lambda: slantfac.mjd_to_epoch("51544"), TypeError, "mjd_to_epoch: mjd holds strings"),
    (lambda: slantfac.mjd_to_epoch(51544, 1j), TypeError, "mjd_to_epoch: seconds is complex"),
    (lambda: slantfac.mjd_to_epoch([True]), TypeError, "mjd_to_epoch: mjd .*boolean"),
    (lambda: slantfac.mjd_to_epoch(np.zeros(3), np.zeros(4)), ValueError,
     "mjd_to_epoch: seconds of shape \\(4,\\) does not broadcast"),
    (lambda: slantfac.epoch_to_mjd([2000, 1, 1, 0, 0]), ValueError,
     "epoch_to_mjd: epoch must have a trailing axis of 6"),
    (lambda: slantfac.epoch_to_mjd(51544.0), ValueError, "epoch_to_mjd: epoch must have"),
    (lambda: slantfac.epoch_to_mjd([2000, 1, 1], split=True), ValueError,
     "epoch_to_mjd: split=True needs epochs of 6 fields"),
    (lambda: slantfac.epoch_to_mjd([2000, 1, None]), TypeError, "epoch_to_mjd: epoch holds"),
    (lambda: slantfac.epoch_to_mjd(np.zeros(6, dtype=np.complex128)), TypeError,
     "epoch_to_mjd: epoch is complex"),
])
def test_refused_inputs_name_the_argument(call, error, message):
    with pytest.raises(error, match=message):
        call()
