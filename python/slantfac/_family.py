"""GMF, VMF1, VMF3 and the gradient mapping function over NumPy, dask,
pandas and xarray: the rest of the mapping-function family beside Niell."""
from typing import Any, NamedTuple

from . import _core
from ._elementwise import Elementwise
from ._mapping import check_derivatives, mapping_forms
from ._results import GradientMapping


def _without_height(series):
    """The fill of a Vienna function's form without height correction: the
    core's batch with height None (its 4th input, after mjd, elevation,
    latitude and for VMF3 longitude)."""
    def fill(inputs, outputs, threads):
        split = len(inputs) - 2
        series(*inputs[:split], None, *inputs[split:], *outputs,
               *(None,) * (4 - len(outputs)), threads)
    return fill


_GMF = mapping_forms("gmf", ("mjd", "elevation", "latitude", "longitude", "height"),
              _core.gmf_series, _core.gmf_point, _core.gmf_derivatives_point)
_VMF1 = mapping_forms("vmf1", ("mjd", "elevation", "latitude", "ah", "aw"), _core.vmf1_series,
               _core.vmf1_point, _core.vmf1_derivatives_point, _without_height)
_VMF1_HT = mapping_forms("vmf1", ("mjd", "elevation", "latitude", "height", "ah", "aw"),
                  _core.vmf1_series, _core.vmf1_ht_point, _core.vmf1_ht_derivatives_point)
_VMF3 = mapping_forms("vmf3", ("mjd", "elevation", "latitude", "longitude", "ah", "aw"),
               _core.vmf3_series, _core.vmf3_point, _core.vmf3_derivatives_point,
               _without_height)
_VMF3_HT = mapping_forms("vmf3", ("mjd", "elevation", "latitude", "longitude", "height", "ah", "aw"),
                  _core.vmf3_series, _core.vmf3_ht_point, _core.vmf3_ht_derivatives_point)


class _GradientElevation(NamedTuple):
    # The gradient mapping function without azimuth partials, as computed.
    mapping: Any
    derivative: Any


def _fill_gradient(inputs, outputs, threads):
    elevation, c, *azimuth = inputs
    _core.gradient_series(azimuth[0] if azimuth else None, elevation, c, *outputs,
                          *(None,) * (4 - len(outputs)), threads)


_GRADIENT = Elementwise("gradient", ("elevation", "c"), _fill_gradient, _GradientElevation,
                        point=_core.gradient_point)
_GRADIENT_AZIMUTH = Elementwise("gradient", ("elevation", "c", "azimuth"), _fill_gradient,
                                GradientMapping, point=_core.gradient_azimuth_point)

# What the docstrings share: the inputs taken, broadcasting, the kinds of
# result, threads and dask are those of niell.
_SHARED = """
    Inputs, results, threads
    ------------------------
    Everything ``niell`` says of its inputs holds here: they broadcast as
    NumPy arrays do (or by dimension name for xarray DataArrays, by index
    for pandas Series, whose kind the results take), times may be given as
    datetimes for ``mjd``, anything refused there is refused here, dask
    arrays give lazy dask results (one task per block for all results), and
    a call with Python floats only takes the core's single-point path.
    Every element is, to the bit, what the C++ core's single-point function
    gives for the same doubles, for any memory layout and thread count; a
    NaN result may differ in sign. The arithmetic runs without the GIL, and
    Ctrl-C stops a long call (KeyboardInterrupt, nothing returned)."""


def gmf(mjd, elevation, latitude, longitude, height, *, derivatives=False, threads=None):
    """Global Mapping Function (GMF) of Boehm et al. (2006): hydrostatic
    (with Niell's height correction) and wet.

    ``hydro, wet = gmf(mjd, elevation, latitude, longitude, height)``

    The empirical mapping function of the IERS Conventions (2010), as their
    routine GMF.F computes it: the a coefficients from spherical harmonics
    of degree and order 9 (mean and annual amplitude), b and c as in VMF1.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days, the fraction the time of
        day), or datetimes as ``niell`` takes them. GMF.F's continuous day
        count mjd - 44239 + 1 - 28 sets the season.
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Geodetic latitudes, in degrees, north positive.
    longitude : array_like
        Longitudes, in degrees, east positive (any range: -180 and 180 or 0
        and 360 agree to rounding).
    height : array_like
        Heights above mean sea level, in metres, as GMF.F expects (not the
        ellipsoidal height: 100 m of such datum confusion, about the size
        of the largest geoid undulations, changes the hydrostatic function
        by 2.2e-3 at 5 degrees elevation, of about 10).
    derivatives : bool, keyword only
        True gives the derivatives with respect to the elevation as well.
    threads : int or None, keyword only
        As for ``niell``: 1 the calling thread, 0 all the hardware has,
        None SLANTFAC_NUM_THREADS or all. The results do not depend on it.

    Returns
    -------
    MappingFunctions or MappingDerivatives
        ``(hydrostatic, wet)``, dimensionless; with ``derivatives=True``
        ``(hydrostatic, wet, hydrostatic_derivative, wet_derivative)``, the
        same two functions to the bit and d/de per radian (the negatives of
        derivatives with respect to the zenith distance). Floats when every
        input is a scalar, else arrays of the broadcast shape.
    {shared}

    Special values
    --------------
    - Zenith: at elevation ``np.pi / 2`` (the double nearest pi/2) both
      functions are exactly 1 for any finite inputs; the height term is
      exactly 0.
    - Latitudes below 0 take GMF.F's southern phase and c coefficients; 0.0
      and -0.0 are northern. Latitudes are not clamped.
    - A NaN or infinite mjd, latitude, longitude or elevation makes both
      functions NaN; a NaN or infinite height only the hydrostatic one (an
      infinity of the height's sign for elevations in (0, pi/2), NaN at the
      zenith). At elevation 0 the height term's slope 1/sin(e) is infinite
      (hydrostatic +-inf, NaN at height 0); the wet function stays finite.

    References
    ----------
    J. Boehm, A. Niell, P. Tregoning, H. Schuh (2006), Global Mapping
    Functions (GMF): a new empirical mapping function based on numerical
    weather model data, Geophys. Res. Lett. 33, L07304,
    doi:10.1029/2005GL025545. IERS Conventions (2010), IERS Technical Note
    36, section 9.2, and the routine GMF.F. The height correction: A. E.
    Niell (1996), J. Geophys. Res. 101(B2), 3227-3246, eq. 4.

    Examples
    --------
    GMF.F's own test (Green Bank, 15 August 2009, 16.7 degrees elevation):

    >>> import numpy as np
    >>> import slantfac
    >>> hydro, wet = slantfac.gmf(55055.0, np.pi / 2 - 1.278564131,
    ...                           np.degrees(0.6708665767), np.degrees(-1.393397187), 844.715)
    >>> print(f"{{hydro:.12f}} {{wet:.12f}}")
    3.425245519339 3.449589116182
    >>> r = slantfac.gmf(55055.0, np.radians([5.0, 90.0]), 38.4, -79.8, 844.7,
    ...                  derivatives=True)
    >>> print(r.hydrostatic, r.wet)
    [10.12206568  1.        ] [10.75830775  1.        ]
    >>> print(np.round(r.hydrostatic_derivative, 4))
    [-92.1221  -0.    ]
    """
    form = _GMF[check_derivatives("gmf", derivatives)]
    return form(mjd, elevation, latitude, longitude, height, threads=threads)


def vmf1(mjd, elevation, latitude, height, ah, aw, *, derivatives=False, threads=None):
    """Vienna Mapping Functions 1 (VMF1) of Boehm, Werl and Schuh (2006),
    from the a coefficients of the VMF1 data files.

    ``hydro, wet = vmf1(mjd, elevation, latitude, height, ah, aw)``

    The IERS Conventions' routines: with ``height=None`` the site-wise
    ``vmf1`` (for the ah, aw of the site-wise files, which refer to the
    site), with a height the corrected (2012) ``vmf1_ht``, which adds
    Niell's height correction to the hydrostatic function (for the grid
    files' ah, aw, valid at sea level).

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes; the season
        follows vmf1.f's continuous day count mjd - 44239 + 1 - 28.
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Ellipsoidal latitudes, in degrees, north positive (below 0 the
        southern phase and c coefficients).
    height : None or array_like
        None for no height correction; else ellipsoidal heights, in metres
        (not above mean sea level: 100 m of datum confusion changes the
        hydrostatic function by 2.2e-3 at 5 degrees elevation). A height of
        0 gives the site-wise values at every elevation above 0.
    ah, aw : array_like
        The hydrostatic and wet a coefficients (dimensionless, about 1.2e-3
        and 5e-4), as the VMF1 files give them for the epoch and site.
    derivatives : bool, keyword only
        True gives the derivatives with respect to the elevation as well.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    MappingFunctions or MappingDerivatives
        ``(hydrostatic, wet)``, dimensionless, and with
        ``derivatives=True`` their derivatives d/de per radian as well.
    {shared}

    Special values
    --------------
    - Zenith: at elevation ``np.pi / 2`` both functions are exactly 1 (the
      height term exactly 0).
    - NaNs and infinities propagate to the functions that use them: ah only
      to the hydrostatic, aw only to the wet, height only to the
      hydrostatic one. At elevation 0 without height both are finite; with
      a height the hydrostatic one is infinite (NaN at height 0).

    References
    ----------
    J. Boehm, B. Werl, H. Schuh (2006), Troposphere mapping functions for
    GPS and very long baseline interferometry from European Centre for
    Medium-Range Weather Forecasts operational analysis data, J. Geophys.
    Res. 111, B02406, doi:10.1029/2005JB003629; the b and c of the IERS
    routine vmf1.f, not the c table of the paper's online version. IERS
    Conventions (2010), section 9.2.

    Examples
    --------
    The IERS test of vmf1.f and vmf1_ht.f (as corrected in 2012):

    >>> import numpy as np
    >>> import slantfac
    >>> e, lat = np.pi / 2 - 1.278564131, np.degrees(0.6708665767)
    >>> hydro, wet = slantfac.vmf1(55055.0, e, lat, None, 0.00127683, 0.00060955)
    >>> print(f"{{hydro:.12f}} {{wet:.12f}}")
    3.424342122738 3.448299714693
    >>> hydro, wet = slantfac.vmf1(55055.0, e, lat, 824.17, 0.00127683, 0.00060955)
    >>> print(f"{{hydro:.12f}}")
    3.425088087973
    """
    derivatives = check_derivatives("vmf1", derivatives)
    if height is None:
        return _VMF1[derivatives](mjd, elevation, latitude, ah, aw, threads=threads)
    return _VMF1_HT[derivatives](mjd, elevation, latitude, height, ah, aw, threads=threads)


def vmf3(mjd, elevation, latitude, longitude, height, ah, aw, *, derivatives=False,
         threads=None):
    """Vienna Mapping Functions 3 (VMF3) of Landskron and Boehm (2018),
    from the a coefficients of the VMF3 data files or GPT3.

    ``hydro, wet = vmf3(mjd, elevation, latitude, longitude, height, ah, aw)``

    TU Wien's routines (2016): with ``height=None`` the site-wise ``vmf3``,
    with a height ``vmf3_ht``, which adds Niell's height correction to the
    hydrostatic function (for the grid's ah, aw, valid at sea level). b and
    c come from spherical harmonics of degree and order 12 with annual and
    semi-annual terms.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes. The season
        follows the calendar day of year plus the time of day (1 January 0 h
        is 1.0), with no 28-day shift.
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Ellipsoidal latitudes, in degrees, north positive.
    longitude : array_like
        Longitudes, in degrees, east positive (any range).
    height : None or array_like
        None for no height correction; else ellipsoidal heights, in metres,
        TU Wien's convention (100 m of datum confusion changes the
        hydrostatic function by 2.2e-3 at 5 degrees elevation).
    ah, aw : array_like
        The hydrostatic and wet a coefficients (dimensionless).
    derivatives : bool, keyword only
        True gives the derivatives with respect to the elevation as well.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    MappingFunctions or MappingDerivatives
        ``(hydrostatic, wet)``, dimensionless, and with
        ``derivatives=True`` their derivatives d/de per radian as well.
    {shared}

    Special values
    --------------
    - Zenith: at elevation ``np.pi / 2`` both functions are exactly 1 (the
      height term exactly 0).
    - No clamping and no hemisphere switch: latitudes beyond +-90 enter the
      harmonics as they are. A NaN or infinite mjd, elevation, latitude or
      longitude makes both functions NaN; ah only the hydrostatic, aw only
      the wet one, height only the hydrostatic one.

    References
    ----------
    D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete and
    empirical troposphere mapping functions, J. Geod. 92, 349-360,
    doi:10.1007/s00190-017-1066-2.

    Examples
    --------
    The grid node 37.5 N 277.5 E of 25 November 2018, 0 h, at 5 degrees:

    >>> import numpy as np
    >>> import slantfac
    >>> e = np.radians([5.0, 90.0])
    >>> hydro, wet = slantfac.vmf3(58447.0, e, 37.5, 277.5, None, 0.00123462, 0.00047101)
    >>> print(np.round(hydro, 6), np.round(wet, 6))
    [10.132802  1.      ] [10.879154  1.      ]
    """
    derivatives = check_derivatives("vmf3", derivatives)
    if height is None:
        return _VMF3[derivatives](mjd, elevation, latitude, longitude, ah, aw, threads=threads)
    return _VMF3_HT[derivatives](mjd, elevation, latitude, longitude, height, ah, aw,
                                 threads=threads)


def gradient(elevation, c=0.0032, *, azimuth=None, threads=None):
    """The gradient mapping function of Chen and Herring (1997),
    m_g(e) = 1 / (sin e tan e + C), and its azimuth partials.

    ``r = gradient(elevation, c=0.0032, azimuth=None)``

    The slant delay of the horizontal gradients G_N, G_E (a length, as
    estimated with the zenith delays) is ``m_g (G_N cos a + G_E sin a)`` =
    ``r.north * G_N + r.east * G_E``, a the azimuth.

    Parameters
    ----------
    elevation : array_like
        Elevation angles, in radians.
    c : array_like
        The constant C: 0.0032 (Chen and Herring, the IERS Conventions 2003,
        TU Wien, Orekit) by default; the IERS 2010 a-priori gradient routine
        APG.F uses 0.0031 (0.9% more at 5 degrees). Broadcasts like the
        other inputs; a single value is the fast case.
    azimuth : None or array_like, keyword only
        Azimuths, in radians from north towards east; None when only m_g
        is wanted.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    GradientMapping
        The named tuple ``(mapping, derivative, north, east)``: m_g
        (dimensionless), dm_g/de per radian, and m_g cos a and m_g sin a,
        which are None when ``azimuth`` is None.
    {shared}

    Special values
    --------------
    - m_g is 92.38 at 5 degrees, 29.57 at 10, 3.426 at 30 (C = 0.0032); 1/C
      at elevation 0; at the zenith about 6e-17 (cos e of the double nearest
      pi/2), not 0. Negative elevations give the value of |e|. A NaN or
      infinite elevation gives NaN.

    References
    ----------
    G. Chen, T. A. Herring (1997), Effects of atmospheric azimuthal
    asymmetry on the analysis of space geodetic data, J. Geophys. Res.
    102(B9), 20489-20502, doi:10.1029/97JB01739.

    Examples
    --------
    >>> import numpy as np
    >>> import slantfac
    >>> r = slantfac.gradient(np.radians([5.0, 10.0, 30.0]))
    >>> print(np.round(r.mapping, 2), r.north)
    [92.38 29.57  3.43] None
    >>> r = slantfac.gradient(np.radians(50.0), 0.0031, azimuth=np.radians(15.0))
    >>> delay = (r.north * -0.1042668498 + r.east * 0.0466251538) / 1000   # mm to m
    >>> print(f"{{delay:.6e}}")
    -9.677190e-05
    """
    if azimuth is None:
        mapping, derivative = _GRADIENT(elevation, c, threads=threads)
        return GradientMapping(mapping, derivative, None, None)
    return _GRADIENT_AZIMUTH(elevation, c, azimuth, threads=threads)


for _function in (gmf, vmf1, vmf3, gradient):
    if _function.__doc__:  # None under python -OO
        _function.__doc__ = _function.__doc__.format(shared=_SHARED)
del _function
