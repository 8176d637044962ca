"""Times as Modified Julian Dates: NumPy datetime64, datetime.datetime and
pandas timestamps to MJD and back.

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


def datetime_to_mjd(times):
    """Times as Modified Julian Dates (days since 1858-11-17T00:00).

    ``mjd = datetime_to_mjd(times)``

    Parameters
    ----------
    times : datetime-like or array_like of them
        numpy.datetime64 values of any unit (Y and M count from the first of
        the month, W and multiples such as 10ms are taken exactly),
        datetime.datetime and datetime.date objects, pandas Timestamps,
        DatetimeIndex and datetime Series, or lists or tuples of them. A
        naive datetime is taken as it is; a datetime or pandas time with a
        time zone is first converted to UTC. The time scale is the
        caller's: only days are counted.

    Returns
    -------
    float, numpy.ndarray, pandas.Series or xarray.DataArray
        float64 MJDs of the shape of ``times`` (a float for a single time),
        a Series with the index of a Series, a DataArray with the
        coordinates of a DataArray (lazy when dask-backed). NaT gives NaN.

    Notes
    -----
    A datetime64 value of unit u is a whole number n of u since
    1970-01-01T00:00 (MJD 40587). With U the units per day, n is split by
    floor division into days and a remainder in [0, U), and
    ``mjd = (days + 40587) + remainder / U``, with ``remainder / U``
    rounded once to nearest and the sum rounded once: times before
    1858-11-17 give negative MJDs, and 2000-01-01T12:00 gives 51544.5
    exactly. For units finer than a nanosecond the division is done on
    Python integers, still rounded once. datetime.datetime values are
    converted with their microseconds, pandas Timestamps with their
    nanoseconds. A double near MJD 60000 resolves about 1 microsecond
    (7.3e-12 days), so nanoseconds survive only as the nearest double.

    Examples
    --------
    >>> import numpy as np
    >>> import slantfac
    >>> slantfac.datetime_to_mjd(np.datetime64("2000-01-01T12:00"))
    51544.5
    >>> slantfac.datetime_to_mjd(np.array(["1858-11-16", "NaT"], dtype="M8[D]")).tolist()
    [-1.0, nan]
    """
    from ._elementwise import DATETIME_TO_MJD
    return DATETIME_TO_MJD(times)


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


def mjd_to_datetime(mjd, unit="ns"):
    """Modified Julian Dates as numpy.datetime64 values.

    ``times = mjd_to_datetime(mjd, unit="ns")``

    Parameters
    ----------
    mjd : array_like
        Modified Julian Dates (days since 1858-11-17T00:00); a pandas
        Series or xarray DataArray keeps its index or coordinates.
    unit : str
        The datetime64 unit of the result: "D", "h", "m", "s", "ms", "us"
        or "ns" (the default, the unit pandas holds).

    Returns
    -------
    numpy.datetime64, numpy.ndarray, pandas.Series or xarray.DataArray
        datetime64[unit] values of the shape of ``mjd``; NaN and infinities
        give NaT. A date outside what datetime64[unit] holds raises a
        ValueError naming ``mjd``.

    Notes
    -----
    The inverse of ``datetime_to_mjd``: with ``day = floor(mjd)``, the
    fraction ``mjd - day`` (exact) is multiplied by the units per day U
    (rounded once) and rounded to the nearest whole unit, ties to even;
    the result is ``(day - 40587) U`` plus that many units after
    1970-01-01T00:00. A time of day that rounds to a whole day carries into
    the next day.

    Examples
    --------
    >>> import slantfac
    >>> slantfac.mjd_to_datetime(51544.5)
    numpy.datetime64('2000-01-01T12:00:00.000000000')
    >>> slantfac.mjd_to_datetime([0.0, 60310.25], unit="s").tolist()[1]
    datetime.datetime(2024, 1, 1, 6, 0)
    """
    from ._elementwise import mjd_to_datetime_any
    return mjd_to_datetime_any(mjd, unit)
