"""GPT3, the zenith delays and the slant delay of an observation, through
the package's one elementwise path (the grid, data set and options are
the bound context of each form, see _elementwise.py)."""
import os

from . import _core
from ._arrays import real_number
from ._elementwise import Elementwise
from ._results import Gpt3Values, SlantDelay, SlantDelayPartials
from ._sources import Gpt3Grid, ViennaData, default_gpt3_grid, grid_argument, printable


def _flag(function, name, value):
    if value is True or value is False:
        return value
    raise TypeError(f"{function}: {name} must be True or False, not {value!r}")


def _orthometric(function, datum):
    if datum in ("ellipsoidal", "orthometric"):
        return datum == "orthometric"
    raise ValueError(f"{function}: datum must be 'ellipsoidal' or 'orthometric', not {datum!r}")


# --- GPT3 ---------------------------------------------------------------------

def _fill_gpt3(inputs, outputs, threads, grid, is_static, orthometric):
    _core.gpt3_series(grid._core, *inputs, is_static, orthometric, tuple(outputs), threads)


def _gpt3_point(mjd, latitude, longitude, height, grid, is_static, orthometric):
    return _core.gpt3_point(grid._core, mjd, latitude, longitude, height, is_static, orthometric)


_GPT3 = Elementwise("gpt3", ("mjd", "latitude", "longitude", "height"), _fill_gpt3, Gpt3Values,
                    times=("mjd",), point=_gpt3_point)

# What the docstrings share with niell's.
_SHARED = """
    Inputs, results, threads
    ------------------------
    As for ``niell``: the elementwise inputs broadcast as NumPy arrays do
    (by dimension name for xarray DataArrays, by index for pandas Series,
    whose kind the results take), epochs may be datetimes, dask arrays give
    lazy dask results (the grid or data set travels with the tasks to
    dask.distributed workers), and a call with Python floats only takes the
    core's single-point path. Every element is, to the bit, what the C++
    core's single-point function gives, for any thread count. The
    arithmetic runs without the GIL, and Ctrl-C stops a long call
    (KeyboardInterrupt, nothing returned)."""


def gpt3(mjd, latitude, longitude, height, *, static=False, datum="ellipsoidal", grid=None,
         threads=None):
    """GPT3, the empirical Global Pressure and Temperature model 3 of
    Landskron and Boehm (2018): surface meteorology, the VMF3 a
    coefficients, the geoid undulation and the gradients at any epoch and
    place, with nothing to download.

    ``g = gpt3(mjd, latitude, longitude, height)``

    As TU Wien's 5 x 5 degree routine gives them: the four cells around the
    site, each reduced to the site's height, interpolated bilinearly; the
    nearest cell alone within half a cell of a pole (|latitude| of 87.5
    degrees or more on the 5 degree grid, 89.5 on a 1 degree grid), so
    that there the values change with the longitude, in steps of a cell.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes; the season is
        the calendar day of year plus the time of day. Not read with
        ``static=True``.
    latitude : array_like
        Ellipsoidal latitudes, in degrees, north positive (-90 to 90).
    longitude : array_like
        Longitudes, in degrees, east positive (any range: 181 and -179, 180
        and -180, 0 and 360 agree).
    height : array_like
        Heights in metres: ellipsoidal (the default, GPT3's own), or
        orthometric (above mean sea level) with ``datum="orthometric"``,
        taken to ellipsoidal with GPT3's undulation N first. Taking one for
        the other misplaces the site by N (-107 to +86 m; 20 to 50 m in much
        of Europe and North America): about 0.3 mm of zenith hydrostatic
        delay per metre: over the Earth's surface (area-weighted) less than
        6 mm on 47% of it, 6 to 9 mm on 18%, more than 9 mm on 35%, up to
        39 mm (the map of examples/slantfac_maps.py).
    static : bool, keyword only
        True for the mean values (no annual or semi-annual terms).
    datum : {{"ellipsoidal", "orthometric"}}, keyword only
        The datum of ``height``.
    grid : None, path or Gpt3Grid, keyword only
        None for the default grid (the file SLANTFAC_GPT3_GRID names when it
        is set, else the 5 x 5 degree grid built into the package); a
        path (a 1 x 1 degree gpt3_1.grd, say), read once and kept; or a grid
        from ``slantfac.load_gpt3_grid``.
    threads : int or None, keyword only
        As for ``niell``: 1 the calling thread, 0 all the hardware has, None
        SLANTFAC_NUM_THREADS or all. The results do not depend on it.

    Returns
    -------
    Gpt3Values
        The named tuple ``(pressure, temperature, temperature_lapse_rate,
        mean_temperature, water_vapour_pressure, ah, aw,
        water_vapour_decrease, undulation, gn_h, ge_h, gn_w, ge_w)``:
        pressure (hPa), temperature (degrees C) and water-vapour pressure e
        (hPa) at the site's height; the temperature lapse rate (K/km,
        negative: cooler upwards), the mean temperature Tm (K) and the
        water-vapour decrease factor lambda; ah, aw, the hydrostatic and
        wet VMF3 a coefficients, at sea level (use them with vmf3's height
        correction); the geoid undulation N (m: ellipsoidal height =
        orthometric + N); the hydrostatic and wet north and east gradients
        (m). Floats for scalar inputs, else arrays of the broadcast shape.
    {shared}

    Special values
    --------------
    A NaN or infinite latitude or longitude, or a latitude beyond +-90,
    gives NaN for every quantity; a NaN height NaN for those that depend on
    it. Heights are not clamped: far below the surface or above the
    troposphere the formulas still give numbers, which mean nothing there.

    References
    ----------
    D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete and empirical
    troposphere mapping functions, J. Geod. 92, 349-360,
    doi:10.1007/s00190-017-1066-2. The grid gpt3_5.grd: TU Wien, VMF Data
    Server, doi:10.17616/R3RD2H.

    Examples
    --------
    Vienna, 14 August 2012 (the first of TU Wien's cases that Orekit tests):

    >>> import slantfac
    >>> g = slantfac.gpt3(56141.0, 48.20, 16.37, 156.0)
    >>> print(f"{{g.pressure:.2f}} hPa {{g.temperature:.2f}} C {{g.undulation:.2f}} m")
    1002.58 hPa 22.06 C 44.06 m
    """
    grid = grid_argument("gpt3", grid)
    form = _GPT3.bound(grid, _flag("gpt3", "static", static), _orthometric("gpt3", datum))
    return form(mjd, latitude, longitude, height, threads=threads)


# --- zenith delays ------------------------------------------------------------

def _fill_hydrostatic(inputs, outputs, threads):
    _core.zenith_hydrostatic_delay_series(*inputs, outputs[0])


def _fill_wet(inputs, outputs, threads):
    _core.zenith_wet_delay_series(*inputs, outputs[0])


_ZHD = Elementwise("zenith_hydrostatic_delay", ("pressure", "latitude", "height"),
                   _fill_hydrostatic, point=_core.zenith_hydrostatic_delay_point)
_ZWD = Elementwise("zenith_wet_delay",
                   ("water_vapour_pressure", "mean_temperature", "water_vapour_decrease"),
                   _fill_wet, point=_core.zenith_wet_delay_point)


def zenith_hydrostatic_delay(pressure, latitude, height):
    """The zenith hydrostatic delay of Saastamoinen (1972) in the form of
    Davis et al. (1985), in metres.

    ``zhd = 0.0022768 p / (1 - 0.00266 cos(2 latitude) - 0.00000028 height)``

    Parameters
    ----------
    pressure : array_like
        Total pressure at the site, in hPa (GPT3's ``pressure`` at the
        site's height, say).
    latitude : array_like
        Ellipsoidal latitude, in degrees.
    height : array_like
        Ellipsoidal height of the site, in metres (the height the pressure
        is for).

    Returns
    -------
    float or array
        The delay in metres, of the inputs' broadcast shape and kind (as for
        ``niell``). Nothing is clamped; NaNs propagate.

    References
    ----------
    J. Saastamoinen (1972), Geophys. Monogr. Ser. 15, AGU; J. L. Davis et
    al. (1985), Radio Science 20(6), 1593-1607; IERS Conventions (2010),
    eq. 9.11. (TU Wien's saasthyd.m quotes 2.2695 m for the example below,
    which its own formula does not give.)

    Examples
    --------
    >>> import slantfac
    >>> print(f"{{slantfac.zenith_hydrostatic_delay(1000.0, 48.0, 200.0):.8f}}")
    2.27629456
    """
    return _ZHD(pressure, latitude, height)


def zenith_wet_delay(water_vapour_pressure, mean_temperature, water_vapour_decrease):
    """The zenith wet delay of Askne and Nordius (1987), in metres, from the
    quantities GPT3 gives.

    ``zwd = 1e-6 (k2' + k3 / Tm) R_d / ((lambda + 1) g_m) e``

    with k2' = 16.5203 K/hPa, k3 = 377600 K^2/hPa, R_d = 287.0464 J/(kg K),
    g_m = 9.80665 m/s^2 (TU Wien's asknewet.m).

    Parameters
    ----------
    water_vapour_pressure : array_like
        e at the site, in hPa.
    mean_temperature : array_like
        Tm, the mean temperature of the water vapour above the site (K).
    water_vapour_decrease : array_like
        lambda, the water-vapour decrease factor (dimensionless).

    Returns
    -------
    float or array
        The delay in metres, at the height e is for. Nothing is clamped;
        NaNs propagate.

    References
    ----------
    J. Askne, H. Nordius (1987), Estimation of tropospheric delay for
    microwaves from surface weather data, Radio Science 22(3), 379-386.

    Examples
    --------
    >>> import slantfac
    >>> print(f"{{slantfac.zenith_wet_delay(10.9621, 273.8720, 2.8071):.4f}}")
    0.1176
    """
    return _ZWD(water_vapour_pressure, mean_temperature, water_vapour_decrease)


# --- slant delays -------------------------------------------------------------

_ARGUMENTS = ("mjd", "azimuth", "elevation", "latitude", "longitude", "height")


def _fill_slant(inputs, outputs, threads, grid, is_static, data, station, mapping, orthometric,
                gradient_c):
    _core.slant_delay_series(None if grid is None else grid._core, is_static,
                             None if data is None else data._core, station, mapping, orthometric,
                             gradient_c, *inputs, *outputs, *(None,) * (7 - len(outputs)),
                             threads)


def _point(partials):
    def point(mjd, azimuth, elevation, latitude, longitude, height, grid, is_static, data,
              station, mapping, orthometric, gradient_c):
        return _core.slant_delay_point(None if grid is None else grid._core, is_static,
                                       None if data is None else data._core, station, mapping,
                                       orthometric, gradient_c, partials, mjd, azimuth,
                                       elevation, latitude, longitude, height)
    return point


_SLANT = Elementwise("slant_delay", _ARGUMENTS, _fill_slant, SlantDelay, times=("mjd",),
                     point=_point(False))
_SLANT_PARTIALS = Elementwise("slant_delay", _ARGUMENTS, _fill_slant, SlantDelayPartials,
                              times=("mjd",), point=_point(True))


def _mapping_code(mapping):
    """The index of a mapping's name in the core's table (None: automatic);
    each name means one function for every host (slantfac::mapping_choice)."""
    if mapping is None:
        return 0
    names = _core.MAPPING_NAMES
    if not isinstance(mapping, str) or mapping.lower() not in names:
        raise ValueError("slant_delay: mapping must be None or one of "
                         f"{', '.join(repr(name) for name in names)}, not {mapping!r}")
    return names.index(mapping.lower())


def slant_delay(mjd, azimuth, elevation, latitude, longitude, height, source=None, *,
                mapping=None, datum="ellipsoidal", partials=False, gradient_c=0.0032,
                station=None, threads=None):
    """The tropospheric slant delay of observations, in metres, with its
    hydrostatic, wet and gradient parts, from GPT3 (nothing to download) or
    a loaded Vienna data set.

    ``d = slant_delay(mjd, azimuth, elevation, latitude, longitude, height)``

    delay = m_h(e) ZHD + m_w(e) ZWD + m_g(e) (G_N cos a + G_E sin a), with
    m_g = 1 / (sin e tan e + C) of Chen and Herring (1997) and G_N, G_E the
    sums of the hydrostatic and wet gradients.

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes; for Vienna data
        in UTC, as TU Wien writes the files' epochs.
    azimuth : array_like
        Azimuths, in radians from north, positive towards east.
    elevation : array_like
        Elevation angles, in radians. Their range is not checked: an
        elevation in degrees (45.0 for 45 degrees) is taken as radians and
        gives a plausible but wrong delay; convert with ``np.radians``.
    latitude : array_like
        Ellipsoidal latitudes, in degrees, north positive.
    longitude : array_like
        Longitudes, in degrees, east positive (any range).
    height : array_like
        Site heights in metres: ellipsoidal by default, orthometric with
        ``datum="orthometric"`` (taken to ellipsoidal with GPT3's undulation
        N of the source's grid, or of the default grid for Vienna data).
        Each model is given the height its reference routine expects,
        whatever the datum: the ellipsoidal one for GPT3, the lifting of the
        grid delays (their orography is ellipsoidal), Saastamoinen, the
        height corrections of vmf3 and vmf1, and Niell; the height above
        mean sea level (ellipsoidal less N) for GMF. A mix-up of the two
        costs about 0.3 mm x N of zenith delay, times the mapping function:
        over the Earth's surface (area-weighted) less than 6 mm on 47% of
        it, 6 to 9 mm on 18%, more than 9 mm on 35%, up to 39 mm (the map
        of examples/slantfac_maps.py).
    source : None, Gpt3Grid or ViennaData
        None for GPT3 (time-varying) on the default grid (as ``gpt3``
        finds it); a grid from ``load_gpt3_grid`` for GPT3 on it; a data set
        from ``load_vienna``: grids give ah, aw (at sea level) and the
        zenith delays lifted to the site's height, bilinear in space and
        linear in time; site-wise files the station's values, linear in
        time (name it with ``station``).
    mapping : None or str, keyword only
        None for the source's own: GPT3 and VMF3 grids with VMF3 and its
        height correction (vmf3_ht), VMF1 grids with vmf1_ht, site-wise
        files vmf3 or vmf1 without it ("automatic" says the same). Else
        "niell", "gmf" (both ignore ah, aw), "vmf1" or "vmf3" (with the
        height correction for GPT3 and grids, whose ah refer to sea level;
        without for site-wise files), "vmf1_ht" or "vmf3_ht" (with it
        always). Each name means the same in C++ (slantfac::mapping_choice)
        and in MATLAB/Octave (slantfac_delay's 'Mapping').
    datum : {{"ellipsoidal", "orthometric"}}, keyword only
        The datum of ``height``.
    partials : bool, keyword only
        True adds the partials an estimator needs.
    gradient_c : real number, keyword only
        The constant C of the gradient mapping function: 0.0032 (IERS
        Conventions 2010, TU Wien, Orekit). Any finite real number (a NumPy
        scalar or 0-d array too); booleans are refused.
    station : None, str or bytes, keyword only
        The station of a site-wise data set (required for one, refused for
        the others), as ``stations`` lists it; bytes are the name as the
        file writes it.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    SlantDelay or SlantDelayPartials
        ``(total, hydrostatic, wet, gradient)`` in metres: m_h ZHD, m_w ZWD,
        m_g (G_N cos a + G_E sin a) (0 for data without gradients) and total
        = (hydrostatic + wet) + gradient; with ``partials=True`` also
        ``wet_mapping`` (m_w, the partial with respect to ZWD),
        ``gradient_north`` and ``gradient_east`` (m_g cos a and m_g sin a,
        those with respect to G_N and G_E), dimensionless.
    {shared}

    Low elevations and negative heights
    -----------------------------------
    Nothing is clamped or masked: the mapping functions keep their formula
    values at every elevation. They are fitted down to 3 degrees (VMF1,
    VMF3) and m_g's forms agree to 10 % above 10 degrees only; at 0 degrees
    the hydrostatic height correction is infinite (1/sin e) and below 0 the
    values have no physical meaning. The models are made for 3 degrees and
    above (VMF1's and VMF3's a come from ray tracing at 3 degrees, the
    gradient's C = 0.0032 matches a tilted atmosphere down to 5 degrees),
    and their errors grow fast below. Apply an elevation cut-off (3 to 5
    degrees or more) before using the delays. Negative heights (below the
    ellipsoid) are fine: every formula continues smoothly.

    The poles
    ---------
    With GPT3 (``source=None`` or a grid), within half a cell of a pole
    (|latitude| of 87.5 degrees or more on the 5 degree grid) GPT3 takes
    the nearest cell alone, so the delays there change with the longitude,
    in steps of a cell.

    Errors
    ------
    ValueError for an epoch outside a Vienna data set's span (the message
    names the epoch and the span; nothing is extrapolated, nothing
    returned), a mapping or datum not listed, a station missing, unknown or
    given for another source; TypeError for a source of another type.
    NaN inputs give NaN results.

    References
    ----------
    D. Landskron, J. Boehm (2018), VMF3/GPT3: refined discrete and empirical
    troposphere mapping functions, J. Geod. 92, 349-360,
    doi:10.1007/s00190-017-1066-2. Gridded and site-wise VMF data: VMF Data
    Server, TU Wien, doi:10.17616/R3RD2H, from ECMWF numerical weather
    models (acknowledge ECMWF). J. Boehm, B. Werl, H. Schuh (2006), J.
    Geophys. Res. 111, B02406 (VMF1). G. Chen, T. A. Herring (1997), J.
    Geophys. Res. 102(B9), 20489-20502 (gradients).

    Examples
    --------
    Vienna on 25 November 2018, 0 h, from GPT3, at 10 degrees (azimuth 30)
    and at the zenith:

    >>> import numpy as np
    >>> import slantfac
    >>> d = slantfac.slant_delay(58447.0, np.radians(30.0), np.radians([10.0, 90.0]),
    ...                          48.2, 16.37, 200.0)
    >>> print(np.round(d.total, 4), np.round(d.wet, 4))
    [13.0951  2.3568] [0.4543 0.0802]
    >>> print(f"{{d.gradient[0] * 1000:.2f}} mm")
    -7.75 mm
    """
    orthometric = _orthometric("slant_delay", datum)
    partials = _flag("slant_delay", "partials", partials)
    gradient_c = real_number("slant_delay", "gradient_c", gradient_c)
    if isinstance(station, bytes):
        # As the file holds it: the name the stations property shows.
        station = os.fsdecode(station)
    elif station is not None and not isinstance(station, str):
        raise TypeError(f"slant_delay: station must be None, a str or bytes, not "
                        f"{type(station).__name__}")
    data = None
    if source is None:
        grid = default_gpt3_grid()
    elif isinstance(source, Gpt3Grid):
        grid = source
    elif isinstance(source, ViennaData):
        data = source
        grid = default_gpt3_grid() if orthometric else None
    else:
        raise TypeError("slant_delay: source must be None (GPT3), a grid from "
                        "slantfac.load_gpt3_grid or a data set from slantfac.load_vienna, not "
                        f"{type(source).__name__}")
    stations = data is not None and not data.gridded
    if stations:
        names = ", ".join(printable(name) for name in data.stations)
        if station is None:
            raise ValueError("slant_delay: station: the source is a site-wise data set; name "
                             f"one of its stations ({names})")
        if station not in data.stations:
            raise ValueError(f"slant_delay: station: expected one of the data set's stations "
                             f"({names}), received {station!r}")
    elif station is not None:
        raise ValueError(f"slant_delay: station: given ({station!r}) for a source without "
                         "stations (GPT3 or a grid data set)")
    form = _SLANT_PARTIALS if partials else _SLANT
    form = form.bound(grid, False, data, station or "", _mapping_code(mapping),
                      orthometric, gradient_c)
    return form(mjd, azimuth, elevation, latitude, longitude, height, threads=threads)


for _function in (gpt3, zenith_hydrostatic_delay, zenith_wet_delay, slant_delay):
    if _function.__doc__:  # None under python -OO
        _function.__doc__ = _function.__doc__.format(shared=_SHARED)
del _function
