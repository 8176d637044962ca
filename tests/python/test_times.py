"""Times as Modified Julian Dates: datetime_to_mjd and mjd_to_datetime on
chosen values whose MJD is known exactly, every datetime64 unit, the
round trip, and the time arguments of niell, slantfac and mjd_to_epoch,
which must give the bits their MJDs give."""
import datetime
from fractions import Fraction

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles

UTC = datetime.timezone.utc


def days_before_mjd0(year, month, day):
    """Days from a date to 1858-11-17, by Python's own calendar."""
    return (datetime.date(1858, 11, 17) - datetime.date(year, month, day)).days


# (time, exact MJD): each MJD is a double, so the conversion must give it.
EXACT = [
    (np.datetime64("2000-01-01T12:00"), 51544.5),
    (np.datetime64("2000-01-01T12:00:00.000000000"), 51544.5),
    (np.datetime64("1858-11-17", "D"), 0.0),
    (np.datetime64("1858-11-16T18", "h"), -0.25),
    (np.datetime64("1800-01-01"), -float(days_before_mjd0(1800, 1, 1))),
    (np.datetime64("0001-01-01"), -float(days_before_mjd0(1, 1, 1))),
    (np.datetime64("1969-12-31T18:00"), 40586.75),
    (np.datetime64("2000", "Y"), 51544.0),
    (np.datetime64("2000-03", "M"), 51604.0),
    (np.datetime64(1500, "W"), 40587.0 + 7 * 1500),
    (np.datetime64("1858-11-17T00:00:00.000000001"), float(Fraction(1, 86400 * 10**9))),
    (np.datetime64("1858-11-16T12:00:00.000000"), -0.5),
    (np.datetime64("1970-01-01T01:30", "fs"), 40587.0 + 0.0625),
    (np.datetime64("1969-12-31T23:59:58.5", "as"), 40587.0 - float(Fraction(3, 2 * 86400))),
    (np.array(3, dtype="M8[6h]"), 40587.75),
    (datetime.datetime(2000, 1, 1, 12), 51544.5),
    (datetime.datetime(2000, 1, 1, 14, tzinfo=datetime.timezone(datetime.timedelta(hours=2))),
     51544.5),
    (datetime.datetime(1858, 11, 17, 6, tzinfo=UTC), 0.25),
    (datetime.date(2000, 1, 1), 51544.0),
    (np.datetime64("NaT", "ns"), np.nan),
    (np.datetime64("NaT", "D"), np.nan),
    (np.datetime64("NaT"), np.nan),
]


@pytest.mark.parametrize("time, mjd", EXACT, ids=[repr(t) for t, _ in EXACT])
def test_chosen_times_give_their_exact_mjd(time, mjd):
    result = slantfac.datetime_to_mjd(time)
    assert type(result) is float
    assert_same_doubles(result, mjd, repr(time))
    # Lists of them, and arrays of one, are read alike.
    assert_same_doubles(slantfac.datetime_to_mjd([time, time]), [mjd, mjd], repr(time))


def documented_mjd(ticks, units_per_day):
    """The documented conversion with Python integers: (days + 40587) +
    remainder / U, each of the two steps rounded once."""
    days, remainder = divmod(int(ticks), units_per_day)
    return float(days + 40587) + Fraction(remainder, units_per_day).__float__()


@pytest.mark.parametrize("unit, per_day", [("s", 86400), ("ms", 86_400_000),
                                           ("us", 86_400 * 10**6), ("ns", 86_400 * 10**9),
                                           ("ps", 86_400 * 10**12), ("as", 86_400 * 10**18)])
def test_every_unit_follows_the_documented_order_of_operations(unit, per_day):
    rng = np.random.default_rng(31)
    limit = min(2**62, per_day * 10**6)
    ticks = rng.integers(-limit, limit, 400, dtype=np.int64)
    special = [t for t in (0, -1, per_day // 2, -per_day) if abs(t) < limit]
    ticks[:len(special)] = special
    result = slantfac.datetime_to_mjd(ticks.view(f"M8[{unit}]"))
    expected = [documented_mjd(t, per_day) for t in ticks]
    assert_same_doubles(result, expected, unit)
    # Within a rounding of the fraction and one of the sum of the true value.
    exact = [Fraction(int(t), per_day) + 40587 for t in ticks]
    assert all(abs(Fraction(r) - e) <= Fraction(max(abs(r), 1.0)) * 2**-52
               for r, e in zip(result.tolist(), exact))


def test_microseconds_survive_the_round_trip_before_2038():
    # Below MJD 65536 a double resolves 0.63 us of a day, so a time in whole
    # microseconds comes back to the very microsecond.
    rng = np.random.default_rng(32)
    ticks = rng.integers((0 - 40587) * 86400 * 10**6, (65536 - 40587) * 86400 * 10**6, 20000)
    times = ticks.view("M8[us]")
    mjd = slantfac.datetime_to_mjd(times)
    back = slantfac.mjd_to_datetime(mjd, unit="us")
    assert back.dtype == np.dtype("M8[us]")
    np.testing.assert_array_equal(back, times)
    seconds = times.astype("M8[s]")
    np.testing.assert_array_equal(slantfac.mjd_to_datetime(slantfac.datetime_to_mjd(seconds),
                                                           unit="s"), seconds)


def test_mjd_to_datetime_values_units_and_limits():
    assert slantfac.mjd_to_datetime(51544.5) == np.datetime64("2000-01-01T12:00", "ns")
    assert slantfac.mjd_to_datetime(51544.5).dtype == np.dtype("M8[ns]")
    days = slantfac.mjd_to_datetime([0.0, -0.25, 51544.999999999999, np.nan, np.inf], unit="h")
    assert days.dtype == np.dtype("M8[h]")
    assert days[:3].tolist() == [datetime.datetime(1858, 11, 17), datetime.datetime(1858, 11, 16, 18),
                                 datetime.datetime(2000, 1, 2)]
    assert np.isnat(days[3:]).all()
    assert slantfac.mjd_to_datetime(np.zeros((2, 0)), unit="D").shape == (2, 0)
    assert slantfac.mjd_to_datetime(-1e7, unit="D") == (np.datetime64("1858-11-17")
                                                          - np.timedelta64(10**7, "D"))
    with pytest.raises(ValueError, match="mjd_to_datetime: mjd holds 1000000.0, outside"):
        slantfac.mjd_to_datetime([51544.0, 1e6])           # beyond 2262 in nanoseconds
    with pytest.raises(ValueError, match="mjd_to_datetime: unit must be one of"):
        slantfac.mjd_to_datetime(51544.0, unit="ps")
    with pytest.raises(TypeError, match="mjd_to_datetime: mjd holds strings"):
        slantfac.mjd_to_datetime("51544")


@pytest.mark.parametrize("value, message", [
    (51544.0, "datetime_to_mjd: times must hold times"),
    ([51544.0], "datetime_to_mjd: times must hold times"),
    ("2000-01-01", "datetime_to_mjd: times must hold times"),
    (np.array([1, 2], dtype="m8[s]"), "datetime_to_mjd: times must hold times"),
])
def test_datetime_to_mjd_takes_times_only(value, message):
    with pytest.raises(TypeError, match=message):
        slantfac.datetime_to_mjd(value)


def test_time_arguments_give_the_bits_of_their_mjd():
    rng = np.random.default_rng(33)
    times = rng.integers(-2**62, 2**62, 3000).view("M8[ns]")
    times[::50] = np.datetime64("NaT")
    mjd = slantfac.datetime_to_mjd(times)
    elevation = rng.uniform(0.05, 1.5, 3000)
    latitude = rng.uniform(-90.0, 90.0, 3000)
    expected = slantfac.niell(mjd, elevation, latitude, 100.0)
    got = slantfac.niell(times, elevation, latitude, 100.0)
    assert_same_doubles(got.hydrostatic, expected.hydrostatic, "datetime64")
    assert_same_doubles(got.wet, expected.wet, "datetime64")
    # datetime.datetime objects hold microseconds.
    in_us = times[~np.isnat(times)].astype("M8[us]")
    chosen = np.flatnonzero(~np.isnat(times))
    got = slantfac.niell(in_us.tolist(), elevation[chosen], latitude[chosen], 100.0)
    expected = slantfac.niell(slantfac.datetime_to_mjd(in_us), elevation[chosen],
                              latitude[chosen], 100.0)
    assert_same_doubles(got.hydrostatic, expected.hydrostatic, "datetime.datetime")
    point = slantfac.niell(datetime.datetime(2000, 1, 1, 12), 0.3, 45.0, 10.0)
    assert point == slantfac.niell(51544.5, 0.3, 45.0, 10.0)
    assert type(point.hydrostatic) is float
    direct = slantfac.slantfac(times[:10], np.column_stack([np.zeros(10), elevation[:10]]),
                               [45.0, 0.0, 100.0])
    assert_same_doubles(direct.hydrostatic, slantfac.niell(mjd[:10], elevation[:10], 45.0,
                                                           100.0).hydrostatic)
    assert_same_doubles(slantfac.mjd_to_epoch(times[:100]), slantfac.mjd_to_epoch(mjd[:100]))


def test_dask_arrays_of_datetime64_stay_lazy():
    da = pytest.importorskip("dask.array")
    times = np.datetime64("2000-01-01T00", "ns") + np.arange(48) * np.timedelta64(1, "h")
    lazy = slantfac.niell(da.from_array(times, chunks=10), 0.4, 45.0, 0.0)
    assert isinstance(lazy.hydrostatic, da.Array)
    expected = slantfac.niell(times, 0.4, 45.0, 0.0)
    assert_same_doubles(lazy.hydrostatic.compute(scheduler="synchronous"), expected.hydrostatic)
    lazy_mjd = slantfac.datetime_to_mjd(da.from_array(times, chunks=7))
    assert isinstance(lazy_mjd, da.Array)
    assert_same_doubles(lazy_mjd.compute(scheduler="synchronous"), slantfac.datetime_to_mjd(times))
    back = slantfac.mjd_to_datetime(lazy_mjd, unit="s")
    assert isinstance(back, da.Array)
    np.testing.assert_array_equal(back.compute(scheduler="synchronous"), times.astype("M8[s]"))


@pytest.mark.parametrize("call, error, message", [
    (lambda: slantfac.epoch_to_mjd(np.datetime64("2000-01-01")), TypeError,
     "epoch_to_mjd: epoch holds times .*takes calendar fields .*slantfac.datetime_to_mjd"),
    (lambda: slantfac.epoch_to_mjd([datetime.datetime(2000, 1, 1)]), TypeError,
     "epoch_to_mjd: epoch holds times"),
    (lambda: slantfac.niell(51544.0, np.datetime64("2000-01-01"), 45.0, 0.0), TypeError,
     "niell: elevation holds datetime64 values, which only the time arguments"),
    (lambda: slantfac.mjd_to_epoch(51544.0, np.datetime64("2000-01-01")), TypeError,
     "mjd_to_epoch: seconds holds datetime64"),
    (lambda: slantfac.niell(np.array([1], dtype="m8[D]"), 0.3, 45.0, 0.0), TypeError,
     "niell: mjd holds timedelta64"),
])
def test_times_where_no_time_is_taken_are_refused(call, error, message):
    with pytest.raises(error, match=message):
        call()
