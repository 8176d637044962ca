"""The Niell mapping functions over NumPy, dask, pandas and xarray."""
import numpy as np

from . import _core
from ._arrays import as_float64, thread_count
from ._elementwise import Elementwise
from ._results import MappingDerivatives, MappingFunctions
from ._time_values import mjd_from_time_argument


def mapping_fill(series):
    """The fill function of a mapping function's Elementwise: the core's
    batch `series` with the outputs given and the derivatives None when
    only the two functions are asked for."""
    def fill(inputs, outputs, threads):
        series(*inputs, *outputs, *(None,) * (4 - len(outputs)), threads)
    return fill


def check_flag(function, name, value):
    """A True-or-False option as a bool (NumPy's bools taken too)."""
    if not isinstance(value, (bool, np.bool_)):
        raise TypeError(f"{function}: {name} must be True or False, not "
                        f"{type(value).__name__}")
    return bool(value)


def check_derivatives(function, derivatives):
    """The derivatives option as a bool (NumPy's bools taken too)."""
    return check_flag(function, "derivatives", derivatives)


def mapping_forms(name, arguments, series, point, derivatives_point, fill=mapping_fill):
    """The two Elementwise forms of a mapping function, indexed by
    ``derivatives``: the two functions, and the two with their
    derivatives."""
    return (Elementwise(name, arguments, fill(series), MappingFunctions, times=("mjd",),
                        point=point),
            Elementwise(name, arguments, fill(series), MappingDerivatives, times=("mjd",),
                        point=derivatives_point))


def niell_fill(series):
    """mapping_fill with the portable flag, the context of a bound form
    (unbound: the C library's sine and cosine)."""
    def fill(inputs, outputs, threads, portable=False):
        series(*inputs, *outputs, *(None,) * (4 - len(outputs)), threads, portable)
    return fill


_NIELL = mapping_forms("niell", ("mjd", "elevation", "latitude", "height"), _core.niell_series,
                       _core.niell_point, _core.niell_derivatives_point, fill=niell_fill)


def niell(mjd, elevation, latitude, height, *, derivatives=False, threads=None,
          portable=False):
    """Niell (1996) hydrostatic and wet tropospheric mapping functions.

    ``hydro, wet = niell(mjd, elevation, latitude, height)``

    A mapping function is the dimensionless ratio by which a zenith
    tropospheric delay is scaled to the slant delay at a given elevation:
    ``slant_delay = hydro * zenith_hydrostatic + wet * zenith_wet``. Both are
    exactly 1 at the zenith and about 10 at 5 degrees elevation.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates: days since 1858-11-17 0 h, the
        fraction being the time of day (UTC or whatever scale the caller
        uses; the functions only see the time of year). Also
        numpy.datetime64 of any unit, datetime.datetime, pandas Timestamps
        and datetime Series, converted as ``datetime_to_mjd`` does.
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Geodetic latitudes, in degrees, north positive.
    height : array_like
        Site heights above the ellipsoid, in metres.
    derivatives : bool, keyword only
        False (the default) gives the two mapping functions; True gives
        their derivatives with respect to the elevation as well.
    threads : int or None, keyword only
        The most threads to compute on: 1 uses the calling thread alone, 0
        as many as the hardware has, and None (the default) the value of the
        environment variable SLANTFAC_NUM_THREADS when it holds a whole
        number from 1 to 4096 (read at each call), else as many as the
        hardware has. The results do not depend on it.
    portable : bool, keyword only
        False (the default) computes the sines and cosines with the C
        library's sin and cos, as Niell's definition names them, so the
        last bits may differ between platforms (Windows' and Linux', for
        example). True uses the library's own correctly rounded sine and
        cosine, which every other mapping function uses: the same bits on
        every platform, within an ulp or so of the default's.

    Returns
    -------
    MappingFunctions
        A named tuple ``(hydrostatic, wet)``: ``hydro, wet = niell(...)``
        unpacks it, ``r.hydrostatic`` and ``r.wet`` name its members.
    hydrostatic : float or numpy.ndarray
        The hydrostatic mapping function, including the height correction
        of Niell (1996), eq. 4. Dimensionless.
    wet : float or numpy.ndarray
        The wet mapping function. Dimensionless.

    With ``derivatives=True`` a ``MappingDerivatives`` named tuple
    ``(hydrostatic, wet, hydrostatic_derivative, wet_derivative)``: the
    same two functions, to the bit, and their derivatives d/de with
    respect to the elevation, per radian (the hydrostatic one includes the
    height correction's; about -90 to -110 at 5 degrees). A derivative with
    respect to the zenith distance is the negative.

    All are new C-ordered float64 arrays of the broadcast shape of the four
    inputs, or two plain floats when that shape is () (every input a Python
    number, a NumPy scalar or a 0-d array).

    pandas and xarray
    -----------------
    When an input is a pandas Series, both results are Series with its
    index (named hydrostatic and wet); every Series input must have the same
    index (else ValueError: Series are never combined by position), the
    other inputs scalars or arrays of its length. Nullable Float64 and
    Int64 Series are taken when they hold no pandas.NA (else ValueError).
    When an input is an xarray DataArray, the inputs broadcast by
    dimension name and the results are DataArrays with the inputs'
    coordinates (coordinates must match exactly, else ValueError); the
    other inputs must be scalars. Dask-backed DataArrays give lazy results.

    Broadcasting
    ------------
    The four inputs broadcast against each other as NumPy arrays do. For
    epochs ``t`` of shape (T,), elevations ``el`` of shape (T, S, K) for S
    sites and K satellites, and site latitudes and heights of shape (S,)::

        hydro, wet = niell(t[:, None, None], el, lat[:, None], h[:, None])

    gives arrays of shape (T, S, K). Inputs of zero size give empty results
    of the broadcast shape. An input that holds one value, or whose values
    lie at a fixed spacing in memory (a column of an (N, 3) array, a slice
    with a step), is read in place; other layouts are copied to a
    contiguous one first.

    Accepted and refused inputs
    ---------------------------
    Anything NumPy holds as integers or floats of at most 64 bits is taken
    and converted to float64: Python ints and floats, lists and tuples of
    them, NumPy integer, float16, float32 and float64 arrays in any memory
    layout or byte order. Integers beyond 2**53 round to the nearest double
    as in NumPy. Refused, with a TypeError naming the argument: booleans,
    complex numbers, strings and bytes, object arrays (None, integers
    beyond 64 bits, mixed types), timedelta64, datetime64 anywhere but in
    ``mjd``, structured arrays, long double (float128, which float64 cannot
    hold without rounding) and masked arrays (whose mask would be lost),
    also as elements of lists and tuples, where booleans are refused too.
    Ragged sequences and shapes that do not broadcast raise a ValueError
    naming the argument. A bad ``threads`` (a negative number, a float, a bool)
    raises ValueError or TypeError.

    Dask
    ----
    When any input is a ``dask.array.Array`` the results are two lazy dask
    arrays of the broadcast shape and chunks, built with
    ``dask.array.apply_gufunc``: each block is computed by this function
    once for both results. ``threads`` then applies to each block, and None
    means 1 there, since dask already computes blocks in parallel. The
    workers of a ``dask.distributed`` cluster need slantfac installed.

    Values and special cases
    ------------------------
    Every element is, to the bit, what the C++ core's ``slantfac::niell``
    gives for the same four doubles (with ``portable=True``, in the form
    ``slantfac::niell_form::portable``), for any memory layout and any
    thread count. Where that result is a NaN the element is a NaN too, possibly of
    the other sign. No value is range-checked and nothing warns: NaNs and
    infinities pass through IEEE arithmetic.

    - Zenith: at elevation ``np.pi / 2`` (the double nearest pi/2, whose
      sine is exactly 1) both results are exactly 1.0 for any finite mjd,
      latitude and height.
    - Latitude: the coefficients of Niell's table are interpolated linearly
      in |latitude| between 15, 30, 45, 60 and 75 degrees, without
      extrapolation: |latitude| <= 15 takes the 15 degree values,
      |latitude| >= 75 (infinities included) the 75 degree ones. A NaN
      latitude makes both results NaN. Latitudes below zero are southern,
      and their seasonal term is shifted by half a year (its sign turned);
      0.0 and -0.0 both count as northern and give the same results.
    - Season: the hydrostatic coefficients vary as
      cos(2 pi (mjd - t0) / 365.25), with t0 the MJD of 28 January 0 h of
      the epoch's own calendar year, so the hydrostatic result jumps at
      every 1 January 0 h. Within 15 degrees of the equator there is no
      seasonal term. The wet result depends on elevation and latitude only.
    - Elevation 0: at +0.0 the height correction's slope 1/sin(e) is
      infinite, so hydro is +inf for a positive height, -inf for a negative
      one and NaN at height 0; at -0.0 the infinities change sign. The wet
      result stays finite (57.1386383 at 45 degrees). Negative elevations
      are evaluated by the same formulas. A NaN or infinite elevation makes
      both results NaN.
    - A NaN or infinite mjd makes hydro NaN, at the zenith too, and leaves
      wet alone. A NaN height makes hydro NaN; an infinite one makes it an
      infinity of the sign of height (for elevations in (0, pi/2)), and NaN
      at the zenith.

    Speed and the GIL
    -----------------
    The arithmetic runs without holding the GIL, so other Python threads go
    on meanwhile. Data in time order with a handful of sites is the fastest
    case: work that depends only on the site, or on the site and the epoch,
    is shared by consecutive points with the very same values. A call with
    four Python floats takes the single-point path of the core directly and
    keeps the GIL (it takes well under a microsecond).

    See Also
    --------
    slantfac : the same with the arguments of the MATLAB function.

    References
    ----------
    A. E. Niell (1996), Global mapping functions for the atmosphere delay
    at radio wavelengths, J. Geophys. Res. 101(B2), 3227-3246 (Table 3 for
    the coefficients, eq. 4 for the height correction).

    Examples
    --------
    >>> import numpy as np
    >>> import slantfac
    >>> hydro, wet = slantfac.niell(51544.5, np.pi / 6, 45.0, 1000.0)
    >>> print(f"{hydro:.8f} {wet:.8f}")
    1.99293930 1.99654407
    >>> elevation = np.radians([5.0, 10.0, 30.0, 90.0])
    >>> hydro, wet = slantfac.niell(60310.0, elevation, [[45.0], [-45.0]], 0.0)
    >>> hydro.shape
    (2, 4)
    >>> print(hydro[:, -1], wet[:, -1])
    [1. 1.] [1. 1.]
    >>> r = slantfac.niell(51544.5, np.pi / 6, 45.0, 1000.0, derivatives=True)
    >>> print(f"{r.hydrostatic_derivative:.7f} {r.wet_derivative:.7f}")
    -3.4196053 -3.4422417
    """
    form = _NIELL[check_derivatives("niell", derivatives)]
    if check_flag("niell", "portable", portable):
        form = form.bound(True)
    return form(mjd, elevation, latitude, height, threads=threads)


_SLANTFAC_ARGUMENTS = ("t", "azel", "pos")


def slantfac(t, azel, pos, *, threads=None):
    """Niell (1996) mapping functions with the arguments of the MATLAB
    functions ``slantfac`` and ``slantfac_batch``.

    ``hydro, wet = slantfac(t, azel, pos)``

    For scripts ported from MATLAB or Octave: ``[hydro, wet] =
    slantfac(t, azel, pos)`` and ``[hydro, wet] = slantfac_batch(t, azel,
    pos)`` become this call with the same arrays. New code may find
    ``niell``, which takes the four quantities apart and broadcasts them,
    more convenient; the results are the same bits.

    Parameters
    ----------
    t : array_like or datetime-like
        N epochs as Modified Julian Dates (days, the fraction being the time
        of day), or as times ``datetime_to_mjd`` takes: a scalar, or a
        vector of shape (N,), (N, 1) or (1, N).
    azel : array_like
        Directions as rows ``[azimuth, elevation]`` in radians, of shape
        (N, 2), or one direction of shape (2,) or (1, 2). Only the elevation
        is read.
    pos : array_like
        Sites as rows ``[latitude, longitude, height]``: geodetic latitude
        in degrees (north positive), longitude (not read), height in metres
        above the ellipsoid; of shape (N, 3), or one site of shape (3,) or
        (1, 3).
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    MappingFunctions
        The named tuple ``(hydrostatic, wet)`` of NumPy arrays (use
        ``niell`` for pandas and xarray inputs):
    hydrostatic : float or numpy.ndarray
        The hydrostatic mapping functions with the height correction, of
        shape (N,) (MATLAB gives N x 1 columns).
    wet : float or numpy.ndarray
        The wet mapping functions, of shape (N,).

    As in ``slantfac_batch``, any of the three may hold a single point that
    serves all N (one site observed at many epochs, say), and N = 0 gives
    empty results. A single point given as MATLAB's ``slantfac`` takes it,
    a scalar ``t``, ``azel`` of shape (2,) and ``pos`` of shape (3,), gives
    two plain floats. Element k is, to the bit, what ``niell(t[k],
    azel[k, 1], pos[k, 0], pos[k, 2])`` gives; the columns are read in place,
    not copied. A single point of Python floats (``azel`` and ``pos`` lists
    or tuples) takes the core's single-point path, about a microsecond a
    call.

    Raises
    ------
    TypeError
        An input that is not numbers (see ``niell`` for the kinds refused).
    ValueError
        ``t`` that is not a vector, ``azel`` without 2 columns, ``pos``
        without 3 columns, or inputs holding different numbers of points
        other than 1. The message names the argument and the shape received.

    Examples
    --------
    >>> import numpy as np
    >>> import slantfac
    >>> hydro, wet = slantfac.slantfac(51544.5, [0.0, np.pi / 6], [45.0, 0.0, 1000.0])
    >>> print(f"{hydro:.8f} {wet:.8f}")
    1.99293930 1.99654407
    >>> t = 60310 + np.arange(30) * 30 / 86400        # 15 minutes of 30 s epochs
    >>> elevation = np.radians(np.linspace(5, 90, 30))
    >>> azel = np.column_stack([np.zeros(30), elevation])
    >>> hydro, wet = slantfac.slantfac(t, azel, [49.145, 12.878, 666.0])
    >>> hydro.shape, wet.shape
    ((30,), (30,))
    """
    # The single point of a ported loop, with Python floats throughout.
    if (isinstance(t, float) and type(azel) in (list, tuple) and len(azel) == 2
            and type(pos) in (list, tuple) and len(pos) == 3
            and all(isinstance(value, float) for value in (*azel, *pos))):
        if threads is not None:
            thread_count(threads)
        return MappingFunctions(*_core.niell_point(t, azel[1], pos[0], pos[2]))
    t_array = mjd_from_time_argument("slantfac", "t", t)
    if t_array is None:
        t_array = as_float64("slantfac", "t", t)
    azel_array, pos_array = (as_float64("slantfac", name, value)
                             for name, value in zip(_SLANTFAC_ARGUMENTS[1:], (azel, pos)))
    if t_array.ndim > 2 or (t_array.ndim == 2 and 1 not in t_array.shape):
        raise ValueError("slantfac: t must be a scalar or a vector of N epochs (shape (N,), "
                         f"(N, 1) or (1, N)); got shape {t_array.shape}")
    epochs = t_array.reshape(-1)
    columns = {"azel": (azel_array, 2, "[azimuth, elevation]"),
               "pos": (pos_array, 3, "[latitude, longitude, height]")}
    rows = {}
    for name, (array, width, fields) in columns.items():
        if array.ndim not in (1, 2) or array.shape[-1] != width:
            raise ValueError(f"slantfac: {name} must have {width} columns {fields}, as an "
                             f"(N, {width}) array or one row of shape ({width},); got "
                             f"shape {array.shape}")
        rows[name] = array.reshape(1, width) if array.ndim == 1 else array
    counts = {"t": epochs.shape[0], "azel": rows["azel"].shape[0], "pos": rows["pos"].shape[0]}
    points = {count for count in counts.values() if count != 1}
    if len(points) > 1:
        held = ", ".join(f"{name} {count}" for name, count in counts.items())
        raise ValueError(f"slantfac: each input must hold N points or 1; they hold {held}")

    hydro, wet = niell(epochs, rows["azel"][:, 1], rows["pos"][:, 0], rows["pos"][:, 2],
                       threads=threads)
    if t_array.ndim == 0 and azel_array.ndim == 1 and pos_array.ndim == 1:
        return MappingFunctions(float(hydro[0]), float(wet[0]))
    return MappingFunctions(hydro, wet)
