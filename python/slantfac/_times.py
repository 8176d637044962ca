"""The public time functions: datetime_to_mjd and mjd_to_datetime, over
every kind of input the package takes (scalars, arrays, dask arrays, pandas
Series, xarray DataArrays), on the conversions of _time_values."""
import numpy as np

from ._arrays import as_float64, check_dtype, dask_array_type, is_instance
from ._elementwise import Elementwise, series_values
from ._time_values import OUTPUT_UNITS, mjd_to_datetime64


def _copy_times(inputs, outputs, threads):
    np.copyto(outputs[0], np.broadcast_to(inputs[0], outputs[0].shape))


DATETIME_TO_MJD = Elementwise("datetime_to_mjd", ("times",), _copy_times,
                              times=("times",), times_only=True)


def _datetime_block(mjd, unit):
    return mjd_to_datetime64("mjd_to_datetime", "mjd", as_float64("mjd_to_datetime", "mjd", mjd),
                             unit)


def mjd_to_datetime_any(mjd, unit):
    """mjd_to_datetime over any kind of input."""
    if unit not in OUTPUT_UNITS:
        raise ValueError(f"mjd_to_datetime: unit must be one of {', '.join(OUTPUT_UNITS)}; "
                         f"got {unit!r}")
    if is_instance(mjd, "xarray", "DataArray"):
        import xarray as xr
        return xr.apply_ufunc(mjd_to_datetime_any, mjd, unit, dask="allowed")
    if is_instance(mjd, "pandas", "Series"):
        import pandas as pd
        values = series_values("mjd_to_datetime", "mjd", mjd, False)
        return pd.Series(mjd_to_datetime_any(np.asarray(values), unit), index=mjd.index,
                         name=mjd.name)
    dask_array = dask_array_type()
    if dask_array is not None and isinstance(mjd, dask_array):
        check_dtype("mjd_to_datetime", "mjd", mjd.dtype)
        return mjd.map_blocks(_datetime_block, unit, dtype=np.dtype(f"M8[{unit}]"))
    times = _datetime_block(mjd, unit)
    return times[()] if times.ndim == 0 else times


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
    return DATETIME_TO_MJD(times)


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
    return mjd_to_datetime_any(mjd, unit)
