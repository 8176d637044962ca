"""Times as Modified Julian Dates: the conversions of NumPy datetime64,
datetime.datetime and pandas timestamps to MJD and back that every
function taking a time uses (_elementwise among them); the public
functions built on them are in _times.

The conversion only counts days from MJD 0 = 1858-11-17T00:00 on the
proleptic Gregorian calendar; the time scale (UTC, GPS time, TT...) is the
caller's and is neither read nor changed. For datetime64 values of unit u,
held as a whole number n of u since 1970-01-01T00:00 (MJD 40587):

    days, remainder = floor division of n by the units per day U, n = days U + remainder
    mjd = (days + 40587) + remainder / U

remainder / U is rounded once (to nearest), and the sum once. For units
of a nanosecond or coarser, days + 40587, the remainder and U are exact in
double, so the fraction is the correctly rounded one; finer units are
divided on Python integers. A time of day that is a dyadic fraction of the
day (0 h, 6 h, 12 h, 18 h...) is exact: 2000-01-01T12:00 gives 51544.5.
"""
import datetime as _datetime
import sys

import numpy as np

from ._arrays import is_instance

# MJD of 1970-01-01T00:00, the origin of datetime64.
MJD_OF_1970 = 40587
_INT64_MIN = np.iinfo(np.int64).min
_INT64_MAX = np.iinfo(np.int64).max
_UNITS_PER_DAY = {"D": 1, "h": 24, "m": 1440, "s": 86400, "ms": 86_400_000,
                  "us": 86_400_000_000, "ns": 86_400_000_000_000,
                  "ps": 86_400 * 10**12, "fs": 86_400 * 10**15, "as": 86_400 * 10**18}
# Units whose count per day converts to a double exactly, with every
# remainder below it.
_EXACT_IN_DOUBLE = 2**53
# The units mjd_to_datetime gives.
OUTPUT_UNITS = ("D", "h", "m", "s", "ms", "us", "ns")




def _naive_utc(value):
    """A datetime.datetime without time zone: the value itself when naive,
    else the same instant in UTC."""
    offset = value.utcoffset() if value.tzinfo is not None else None
    if offset is None:
        return value
    return (value.replace(tzinfo=None) - offset)


def scalar_datetime64(value):
    """A datetime-like scalar as a numpy.datetime64, or None when it is not
    one (pandas Timestamps keep their nanoseconds; aware datetimes are taken
    in UTC)."""
    if isinstance(value, np.datetime64):
        return value
    pandas = sys.modules.get("pandas")
    if pandas is not None and (is_instance(value, "pandas", "Timestamp")
                               or value is getattr(pandas, "NaT", ())):
        return value.to_datetime64()   # UTC for a timestamp with a time zone
    if isinstance(value, _datetime.datetime):
        return np.datetime64(_naive_utc(value), "us")
    if isinstance(value, _datetime.date):
        return np.datetime64(value, "D")
    return None


def _is_datetime_like(value):
    return scalar_datetime64(value) is not None


def _holds_times(sequence):
    """Whether a list or tuple holds a time at any depth (looked at before
    NumPy converts it, which would drop masks and warn)."""
    for element in sequence:
        if isinstance(element, (list, tuple)):
            if _holds_times(element):
                return True
        elif (_is_datetime_like(element)
              or (isinstance(element, np.ndarray) and element.dtype.kind == "M")):
            return True
    return False


def datetime64_array(value):
    """The value as a datetime64 ndarray when it holds times (datetime64
    arrays and scalars, datetime.datetime and datetime.date objects, pandas
    Timestamps, DatetimeIndex and datetime Series, and lists or tuples of
    them), else None."""
    if isinstance(value, np.ndarray):
        if value.dtype.kind == "M":
            return value
        if value.dtype.kind != "O" or value.size == 0:
            return None
        flat = value.ravel()
        if not all(_is_datetime_like(v) for v in flat):
            return None
        return np.array([scalar_datetime64(v) for v in flat]).reshape(value.shape)
    scalar = scalar_datetime64(value)
    if scalar is not None:
        return np.asarray(scalar)
    if is_instance(value, "pandas", "Series", "Index"):
        dtype = value.dtype
        if is_instance(dtype, "pandas", "DatetimeTZDtype"):
            utc = (value.dt.tz_convert(None) if is_instance(value, "pandas", "Series")
                   else value.tz_convert(None))
            return utc.to_numpy()
        if dtype.kind == "M":
            return value.to_numpy()
        return None
    if isinstance(value, (list, tuple)) and _holds_times(value):
        try:
            array = np.asarray(value)
        except (ValueError, TypeError):
            return None
        return datetime64_array(array)
    return None


def datetime64_to_mjd(times):
    """float64 MJDs of a datetime64 ndarray (NaT gives NaN)."""
    unit, count = np.datetime_data(times.dtype)
    if unit == "generic":              # only NaT has no unit
        return np.full(times.shape, np.nan)
    if unit in ("Y", "M", "W"):
        times, unit, count = times.astype("M8[D]"), "D", 1
    per_day = _UNITS_PER_DAY[unit]
    if per_day % count == 0:
        per_day //= count
    else:
        times, count = times.astype(f"M8[{unit}]"), 1
    ticks = times.view(np.int64)
    not_a_time = ticks == _INT64_MIN
    if per_day < _EXACT_IN_DOUBLE:
        days, remainder = np.divmod(ticks, np.int64(per_day))
        fraction = remainder.astype(np.float64) / np.float64(per_day)
    else:
        # Units finer than a nanosecond: Python integers hold the division
        # exactly, and their true division rounds once.
        exact = ticks.astype(object)
        days = np.floor_divide(exact, per_day)
        fraction = np.asarray(np.true_divide(exact - days * per_day, per_day),
                              dtype=object).astype(np.float64)
        days = np.asarray(days, dtype=object).astype(np.float64)
    mjd = (np.asarray(days, dtype=np.float64) + np.float64(MJD_OF_1970)) + fraction
    return np.where(not_a_time, np.nan, mjd)


def mjd_from_time_argument(function, name, value):
    """The MJDs of a time argument that holds times, or None when it holds
    something else (numbers are then read as MJDs)."""
    if isinstance(value, (float, int)) or (type(value) is np.ndarray
                                           and value.dtype.kind not in "MO"):
        return None
    times = datetime64_array(value)
    if times is None:
        return None
    if np.datetime_data(times.dtype)[0] == "generic" and not np.isnat(times).all():
        raise TypeError(f"{function}: {name} holds datetime64 values without a unit, which "
                        "cannot be counted in days")
    return datetime64_to_mjd(times)


def mjd_to_datetime64(function, name, mjd, unit):
    """datetime64[unit] of float64 MJDs (NaN and infinities give NaT)."""
    per_day = _UNITS_PER_DAY[unit]
    with np.errstate(invalid="ignore"):          # infinities give NaT below
        whole = np.floor(mjd)
        fraction = mjd - whole                   # exact
        ticks_of_day = np.rint(fraction * np.float64(per_day))
    days = whole - np.float64(MJD_OF_1970)        # exact below 2**53
    finite = np.isfinite(mjd)
    limit = (_INT64_MAX // per_day) - 1
    outside = finite & (np.abs(np.where(finite, days, 0.0)) > limit)
    if outside.any():
        bad = mjd[outside].ravel()[0]
        raise ValueError(f"{function}: {name} holds {bad!r}, outside the dates datetime64[{unit}] "
                         f"can hold (MJD {MJD_OF_1970 - limit} to {MJD_OF_1970 + limit}); "
                         "choose a coarser unit")
    ticks = np.full(mjd.shape, _INT64_MIN, dtype=np.int64)
    ticks[finite] = (days[finite].astype(np.int64) * np.int64(per_day)
                     + ticks_of_day[finite].astype(np.int64))
    return ticks.view(f"M8[{unit}]")
