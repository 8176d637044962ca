"""Modified Julian Dates and calendar epochs over NumPy arrays."""
import numpy as np

from . import _core
from ._arrays import as_float64
from ._elementwise import Elementwise
from ._results import SplitMJD
from ._time_values import datetime64_array

_EPOCH_FIELDS = ("field", ("year", "month", "day", "hour", "minute", "second"))


def _fill_epochs(inputs, outputs, threads):
    count = outputs[0].shape[0]
    flat = [np.ascontiguousarray(np.broadcast_to(series, (count,))) for series in inputs]
    _core.mjd_to_epoch_series(flat[0], flat[1] if len(flat) > 1 else None, outputs[0])


_MJD_TO_EPOCH = Elementwise("mjd_to_epoch", ("mjd",), _fill_epochs, times=("mjd",),
                            trailing=_EPOCH_FIELDS)
_SPLIT_TO_EPOCH = Elementwise("mjd_to_epoch", ("mjd", "seconds"), _fill_epochs,
                              trailing=_EPOCH_FIELDS)


def mjd_to_epoch(mjd, seconds=None):
    """Modified Julian Dates to calendar epochs (proleptic Gregorian).

    ``epoch = mjd_to_epoch(mjd)`` or, in the split form,
    ``epoch = mjd_to_epoch(day, seconds)``.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Dates as Modified Julian Dates (days since 1858-11-17 0 h). Without
        ``seconds``, a fractional MJD whose fraction is the time of day, or
        times as ``datetime_to_mjd`` takes them (converted by it first);
        with ``seconds``, the day number of the split form (any fraction is
        dropped).
    seconds : array_like or None
        The seconds of the split form, or None. They may exceed a day or be
        negative: whole days carry into or borrow from the day number.
        Broadcasts against ``mjd``.

    Returns
    -------
    numpy.ndarray
        float64 epochs with a trailing axis of six fields, year, month
        (1-12), day of month, hour, minute, second: of shape ``S + (6,)``
        for inputs of broadcast shape S (``(6,)`` for scalars). Year, month,
        day, hour and minute hold whole numbers, second the remainder with
        its fraction. A pandas Series gives a DataFrame with its index and
        the six fields as columns; an xarray DataArray a DataArray with a
        trailing dimension ``field`` labelled year ... second.

    Notes
    -----
    1. The minute is found by dividing the seconds after the hour by
       59.9999999999, not 60, deliberately: a remainder that falls short of
       k whole minutes by about k x 1e-10 s or less counts as k minutes, so
       a time built from whole seconds does not come out one minute early
       with a second of 59.999...; the second then carries an excess of
       about minute x 1e-10 s (90 seconds give minute 1 and second
       30.0000000001).
    2. Minutes never carry into hours: the minute field can reach 60, and
       from seconds a hair below zero in the split form the hour can reach
       24. Normalise such fields before displaying an epoch.
    3. A fractional MJD resolves the time of day only to the spacing of
       doubles near 2.5e6 (about 40 microseconds), because 2468570 days are
       added before the fraction is taken: 51544 + 90/86400 gives
       00:01:29.99999... Use the split form for exact times of day.
    4. A NaN or infinite date makes year, month and day NaN, and in the
       plain form the time of day too; in the split form the time of day
       comes from ``seconds`` alone. A NaN or infinite ``seconds`` makes
       every field NaN. Nothing is checked or raised for values.
    5. Each field is, to the bit, what the C++ core's
       ``slantfac::mjd_to_epoch`` gives. Inputs are taken as ``niell`` takes
       them (numbers only, TypeError or ValueError naming the argument).

    Examples
    --------
    >>> import slantfac
    >>> slantfac.mjd_to_epoch(51544.5).tolist()
    [2000.0, 1.0, 1.0, 12.0, 0.0, 0.0]
    >>> slantfac.mjd_to_epoch([51544, 51603], 3661.0)[:, :5].tolist()
    [[2000.0, 1.0, 1.0, 1.0, 1.0], [2000.0, 2.0, 29.0, 1.0, 1.0]]
    """
    if seconds is None:
        return _MJD_TO_EPOCH(mjd, threads=1)
    return _SPLIT_TO_EPOCH(mjd, seconds, threads=1)


def epoch_to_mjd(epoch, *, split=False):
    """Calendar epochs (proleptic Gregorian) to Modified Julian Dates.

    ``mjd = epoch_to_mjd(epoch)`` or ``day, seconds = epoch_to_mjd(epoch,
    split=True)``.

    Parameters
    ----------
    epoch : array_like
        Epochs along a trailing axis: of six fields, year, month, day of
        month, hour, minute, second, or of three, year, month, day, for
        dates alone (0 h).
    split : bool, keyword only
        False (the default): return the fractional MJD. True: return the
        whole day number and the seconds of the day apart (needs six
        fields).

    Returns
    -------
    mjd : float or numpy.ndarray
        The dates (days): with ``split`` the day number of year, month and
        day, else that plus the time of day as a fraction. Of the shape of
        ``epoch`` without its trailing axis; a float for a single epoch.
    SplitMJD
        With ``split``: the named tuple ``(day, seconds)`` of the day number
        and hour x 3600 + minute x 60 + second.

    For numpy.datetime64, datetime.datetime or pandas times, use
    ``datetime_to_mjd``, which takes them directly.

    Notes
    -----
    1. January and February count as months 13 and 14 of the previous year;
       the day number is then 365 Y - 679004 + floor(Y / 400) - floor(Y /
       100) + floor(Y / 4) + floor((M + 1) x 30.6001) + day. 365 Y is not
       floored: the year is expected whole.
    2. The fractional form adds hour / 24 + day number + minute / 1440 +
       second / 86400, in that order.
    3. No field is checked or normalised: month 13, day 0 or a negative
       hour enter the formulas as they are, and NaN propagates.
    4. The round trip with ``mjd_to_epoch`` meets its 59.9999999999 minute
       divisor: from 90 seconds, ``mjd_to_epoch`` gives minute 1 and second
       30.0000000001, and this function turns them into 90.0000000001
       seconds (see ``mjd_to_epoch``, note 1).
    5. Each value is, to the bit, what the C++ core's
       ``slantfac::epoch_to_mjd`` gives (field count 3 or 6).

    Examples
    --------
    >>> import slantfac
    >>> slantfac.epoch_to_mjd([2000, 1, 28])
    51571.0
    >>> slantfac.epoch_to_mjd([2000, 1, 1, 12, 30, 15], split=True)
    SplitMJD(day=51544.0, seconds=45015.0)
    """
    if datetime64_array(epoch) is not None:
        raise TypeError("epoch_to_mjd: epoch holds times (datetime64, datetime or pandas "
                        "timestamps); this function takes calendar fields (year, month, day"
                        "[, hour, minute, second]): convert times with "
                        "slantfac.datetime_to_mjd(epoch)")
    calendar = as_float64("epoch_to_mjd", "epoch", epoch)
    if calendar.ndim == 0 or calendar.shape[-1] not in (3, 6):
        raise ValueError("epoch_to_mjd: epoch must have a trailing axis of 6 fields (year, "
                         "month, day, hour, minute, second) or 3 (year, month, day); got "
                         f"shape {calendar.shape}")
    fields = calendar.shape[-1]
    if split and fields != 6:
        raise ValueError("epoch_to_mjd: split=True needs epochs of 6 fields; got shape "
                         f"{calendar.shape}")
    shape = calendar.shape[:-1]
    rows = np.ascontiguousarray(calendar.reshape(-1, fields))
    days = np.empty(shape)
    seconds = np.empty(shape) if split else None
    _core.epoch_to_mjd_series(rows, days.reshape(-1),
                              seconds.reshape(-1) if split else None)
    if shape == ():
        return SplitMJD(float(days), float(seconds)) if split else float(days)
    return SplitMJD(days, seconds) if split else days
