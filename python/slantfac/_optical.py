"""The laser-ranging models of the IERS Conventions (2010), section 9.1
(the Mendes-Pavlis zenith delays, the FCULa and FCULb mapping functions and
their slant delay), the water-vapour pressure from relative humidity, and
the precipitable water of GNSS meteorology, through the package's one
elementwise path (the grid and options are the bound context of the slant
delay, see _elementwise.py)."""
from . import _core
from ._delay import gpt3
from ._elementwise import Elementwise
from ._mapping import check_derivatives
from ._results import MendesPavlisDelays, OpticalMapping, OpticalSlantDelay
from ._sources import Gpt3Grid, ViennaData, default_gpt3_grid, grid_argument

# What the docstrings share.
_SHARED = """
    Inputs, results, threads
    ------------------------
    As for ``niell``: the inputs broadcast as NumPy arrays do (by dimension
    name for xarray DataArrays, by index for pandas Series, whose kind the
    results take), epochs may be datetimes, dask arrays give lazy dask
    results, and a call with Python floats only takes the core's
    single-point path. Every element is, to the bit, what the C++ core's
    single-point function gives, for any thread count. The arithmetic runs
    without the GIL, and Ctrl-C stops a long call (KeyboardInterrupt,
    nothing returned)."""

# How an input outside its domain is refused, for the docstrings.
_REFUSED = """
    Refused inputs
    --------------
    A value outside the model's domain raises ValueError naming the
    function, the argument, the domain and the value (and, for arrays, the
    element of the inputs broadcast together and flattened); nothing is
    returned then. A NaN is a missing value: it is never refused and gives
    NaN. Temperatures are in kelvin, from 150 to 350 K, so that a value in
    degrees Celsius is refused rather than computed with."""


def _orthometric(function, datum):
    if datum in ("ellipsoidal", "orthometric"):
        return datum == "orthometric"
    raise ValueError(f"{function}: datum must be 'ellipsoidal' or 'orthometric', not {datum!r}")


# --- Mendes-Pavlis and the water-vapour pressure ----------------------------

def _fill_mendes_pavlis(inputs, outputs, threads):
    _core.mendes_pavlis_series(*inputs, *outputs, threads)


def _fill_water_vapour_pressure(inputs, outputs, threads):
    _core.water_vapour_pressure_series(*inputs, outputs[0])


_MENDES_PAVLIS = Elementwise(
    "mendes_pavlis", ("pressure", "temperature", "water_vapour_pressure", "wavelength", "latitude",
                      "height"), _fill_mendes_pavlis, MendesPavlisDelays,
    point=_core.mendes_pavlis_point)
_WATER_VAPOUR_PRESSURE = Elementwise(
    "water_vapour_pressure", ("relative_humidity", "temperature", "pressure"),
    _fill_water_vapour_pressure, point=_core.water_vapour_pressure_point)


def mendes_pavlis(pressure, temperature, water_vapour_pressure, wavelength, latitude, height, *,
                  threads=None):
    """The zenith tropospheric delay at an optical wavelength of Mendes and
    Pavlis (2004), as the IERS Conventions (2010) routine FCUL_ZD_HPA.F
    computes it, in metres.

    ``z = mendes_pavlis(pressure, temperature, water_vapour_pressure, wavelength, latitude, height)``

    d_h = 0.002416579 f_h(lambda) p / f_s and d_nh = 1e-4 (5.316 f_nh(lambda)
    - 3.759 f_h(lambda)) e / f_s, with f_s = 1 - 0.00266 cos(2 latitude) -
    0.00000028 height and the dispersions f_h, f_nh of TN36 eqs. 9.5 and 9.7
    (CO2 at 375 ppm). One optical mapping function (``fcula``, ``fculb``)
    scales the total.

    Parameters
    ----------
    pressure : array_like
        Surface pressure, in hPa.
    temperature : array_like
        Surface temperature, in K (150 to 350). It does not enter the
        formulas: it bounds ``water_vapour_pressure`` by the saturation
        pressure (100 % relative humidity, CIPM-81/91 with its enhancement
        factor), so that a relative humidity given in its place is refused.
    water_vapour_pressure : array_like
        Surface water-vapour pressure e, in hPa (from a relative humidity:
        ``water_vapour_pressure(relative_humidity, temperature, pressure)``).
    wavelength : array_like
        Laser wavelength, in micrometres, 0.355 to 1.064 (0.532 for
        frequency-doubled Nd:YAG).
    latitude : array_like
        Geodetic latitude, in degrees.
    height : array_like
        Geodetic (ellipsoidal) height, in metres.
    threads : int or None, keyword only
        As for ``niell``. The results do not depend on it.

    Returns
    -------
    MendesPavlisDelays
        ``(hydrostatic, non_hydrostatic, total)`` zenith delays, metres. The
        non-hydrostatic delay is no radio zenith wet delay (some 0.16 mm per
        hPa of e, 70 times less): ``precipitable_water`` does not apply to
        it.
    {shared}
    {refused}
    Here: a wavelength outside 0.355 to 1.064 micrometres, a temperature
    outside 150 to 350 K, an e below 0 or above the saturation pressure.
    A NaN temperature gives NaN (e cannot be checked without it).

    Notes
    -----
    FCUL_ZD_HPA.F prints ZTD 1.935225924846803 m for its test case
    (30.67166667 degrees, 798.4188 hPa, e 14.322 hPa, 0.532 micrometres),
    which its equations give at 2003.344 m, not at the 2010.344 m printed
    beside it (3.8 micrometres less); its single-precision 0.00266 and 3.759
    move ZTD by less than 1e-10 m from TN36's doubles, which slantfac uses.

    References
    ----------
    V. B. Mendes, E. C. Pavlis (2004), High-accuracy zenith delay
    prediction at optical wavelengths, Geophys. Res. Lett. 31, L14602,
    doi:10.1029/2004GL020308. IERS Conventions (2010), IERS Technical Note
    36, section 9.1.

    Examples
    --------
    The IERS routine's test case at the height its outputs belong to:

    >>> import slantfac
    >>> z = slantfac.mendes_pavlis(798.4188, 300.15, 14.322, 0.532, 30.67166667, 2003.344)
    >>> print(f"{{z.total:.9f}} {{z.hydrostatic:.9f}} {{z.non_hydrostatic:.9f}}")
    1.935225925 1.932992177 0.002233748
    """
    return _MENDES_PAVLIS(pressure, temperature, water_vapour_pressure, wavelength, latitude,
                          height, threads=threads)


def water_vapour_pressure(relative_humidity, temperature, pressure):
    """The water-vapour pressure from the relative humidity, in hPa, with
    the CIPM-81/91 formulas (Giacomo 1982, Davis 1992; unchanged in
    CIPM-2007): the relative-humidity form of ``mendes_pavlis``.

    ``e = relative_humidity f(p, T) e_sv(T)``

    with the saturation pressure over water e_sv = exp(A T^2 + B T + C + D /
    T) Pa (A = 1.2378847e-5, B = -1.9121316e-2, C = 33.93711047, D =
    -6.3431645e3) and the enhancement factor f = 1.00062 + 3.14e-8 p +
    5.6e-7 t^2 (p in Pa, t in degrees Celsius).

    Parameters
    ----------
    relative_humidity : array_like
        Relative humidity as a fraction, 0 to 1 (40 % is 0.4; a value in per
        cent above 1 is refused).
    temperature : array_like
        Air temperature, in K (150 to 350).
    pressure : array_like
        Total air pressure, in hPa.

    Returns
    -------
    float or array
        e in hPa, of the inputs' broadcast shape and kind (as for ``niell``).
    {refused}

    Notes
    -----
    This is the formula that reproduces the water-vapour pressure of the
    IERS routine's test case (14.322 hPa at 300.15 K, 40 %, 798.4188 hPa;
    Marini and Murray's formula gives 14.265 hPa there, which moves the
    optical zenith delay by 9 micrometres).

    Examples
    --------
    >>> import slantfac
    >>> print(f"{{slantfac.water_vapour_pressure(0.4, 300.15, 798.4188):.6f}}")
    14.322206
    """
    return _WATER_VAPOUR_PRESSURE(relative_humidity, temperature, pressure)


# --- FCULa and FCULb --------------------------------------------------------------

def _fcul_fill(series):
    def fill(inputs, outputs, threads):
        series(*inputs, outputs[0], outputs[1] if len(outputs) > 1 else None, threads)
    return fill


_FCULA = (Elementwise("fcula", ("elevation", "latitude", "height", "temperature"),
                      _fcul_fill(_core.fcula_series), point=_core.fcula_point),
          Elementwise("fcula", ("elevation", "latitude", "height", "temperature"),
                      _fcul_fill(_core.fcula_series), OpticalMapping,
                      point=_core.fcula_derivative_point))
_FCULB = (Elementwise("fculb", ("mjd", "elevation", "latitude", "height"),
                      _fcul_fill(_core.fculb_series), times=("mjd",), point=_core.fculb_point),
          Elementwise("fculb", ("mjd", "elevation", "latitude", "height"),
                      _fcul_fill(_core.fculb_series), OpticalMapping, times=("mjd",),
                      point=_core.fculb_derivative_point))

_FCUL_COMMON = """
    The continued fraction of Marini, 1 at the zenith (TN36 eq. 9.9),
    valid above 3 degrees and from 0.355 to 1.064 micrometres (the
    wavelength does not enter it); it scales the whole Mendes-Pavlis zenith
    delay and ignores horizontal gradients."""


def fcula(elevation, latitude, height, temperature, *, derivatives=False, threads=None):
    """The FCULa optical mapping function of Mendes et al. (2002), from the
    site's latitude, height and surface temperature, as the IERS Conventions
    (2010) routine FCUL_A.F computes it.

    ``m = fcula(elevation, latitude, height, temperature)``
    {common}

    Parameters
    ----------
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Geodetic latitudes, in degrees.
    height : array_like
        Geodetic heights, in metres (TN36's "geodetic height"; FCUL_A.F's
        header says mean sea level: 30 m of undulation change m by 2.7e-5 at
        15 degrees).
    temperature : array_like
        Surface temperature, in K (150 to 350), as FCUL_A.F takes it; the
        coefficients use it in degrees Celsius.
    derivatives : bool, keyword only
        True gives the derivative with respect to the elevation as well.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    float, array or OpticalMapping
        The mapping function (dimensionless); with ``derivatives=True``
        ``OpticalMapping(mapping, derivative)``, the same mapping function to
        the bit and dm/de per radian.
    {shared}
    {refused}

    References
    ----------
    V. B. Mendes, G. Prates, E. C. Pavlis, D. E. Pavlis, R. B. Langley
    (2002), Improved mapping functions for atmospheric refraction
    correction in SLR, Geophys. Res. Lett. 29(10), 1414,
    doi:10.1029/2001GL014394. IERS Conventions (2010), section 9.1, Table
    9.1.

    Examples
    --------
    FCUL_A.F's test case (3.800243667312344087):

    >>> import numpy as np
    >>> import slantfac
    >>> print(slantfac.fcula(np.radians(15.0), 30.67166667, 2075.0, 300.15))
    3.800243667312344
    """
    form = _FCULA[check_derivatives("fcula", derivatives)]
    return form(elevation, latitude, height, temperature, threads=threads)


def fculb(mjd, elevation, latitude, height, *, derivatives=False, threads=None):
    """The FCULb optical mapping function of Mendes et al. (2002), from the
    site's latitude, height and the day of the year, for sites without a
    temperature, as the IERS routine FCUL_B.F computes it.

    ``m = fculb(mjd, elevation, latitude, height)``
    {common}

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes; the day of year
        is the calendar one plus the time of day (1 January 0 h is 1.0),
        shifted by 365.25 / 2 days south of the equator (latitude 0 and -0
        are northern).
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Geodetic latitudes, in degrees.
    height : array_like
        Geodetic heights, in metres.
    derivatives : bool, keyword only
        True gives the derivative with respect to the elevation as well.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    float, array or OpticalMapping
        As for ``fcula``. Nothing is refused.
    {shared}

    References
    ----------
    As for ``fcula``; FCULb's coefficients are Table 1 of Mendes et al.
    (2002), not printed in TN36.

    Examples
    --------
    FCUL_B.F's test case, 12 August 2009 (day 224; 3.800758725284345996):

    >>> import numpy as np
    >>> import slantfac
    >>> print(slantfac.fculb(np.datetime64("2009-08-12"), np.radians(15.0), 30.67166667, 2075.0))
    3.800758725284346
    """
    form = _FCULB[check_derivatives("fculb", derivatives)]
    return form(mjd, elevation, latitude, height, threads=threads)


# --- the optical slant delay ----------------------------------------------------

_ARGUMENTS = ("mjd", "elevation", "latitude", "longitude", "height", "wavelength")
_METEOROLOGY = ("pressure", "temperature", "water_vapour_pressure")


def _fill_optical(inputs, outputs, threads, grid, mapping, orthometric):
    measured = inputs[6:] if len(inputs) > 6 else (None, None, None)
    _core.optical_slant_delay_series(None if grid is None else grid._core, mapping, orthometric,
                                     *inputs[:6], *measured, *outputs, threads)


def _optical_point(mjd, elevation, latitude, longitude, height, wavelength, grid, mapping,
                   orthometric):
    return _core.optical_slant_delay_point(grid._core, mapping, orthometric, mjd, elevation,
                                           latitude, longitude, height, wavelength)


def _optical_measured_point(mjd, elevation, latitude, longitude, height, wavelength, pressure,
                            temperature, water_vapour_pressure, grid, mapping, orthometric):
    return _core.optical_slant_delay_measured_point(
        None if grid is None else grid._core, mapping, orthometric, mjd, elevation, latitude,
        longitude, height, wavelength, pressure, temperature, water_vapour_pressure)


_OPTICAL = Elementwise("optical_slant_delay", _ARGUMENTS, _fill_optical, OpticalSlantDelay,
                       times=("mjd",), point=_optical_point)
_OPTICAL_MEASURED = Elementwise("optical_slant_delay", _ARGUMENTS + _METEOROLOGY, _fill_optical,
                                OpticalSlantDelay, times=("mjd",), point=_optical_measured_point)


def optical_slant_delay(mjd, elevation, latitude, longitude, height, wavelength, *, source=None,
                        pressure=None, temperature=None, water_vapour_pressure=None,
                        mapping="fcula", datum="ellipsoidal", threads=None):
    """The tropospheric slant delay of laser-ranging observations, in
    metres, as the IERS Conventions (2010), section 9.1, form it: the
    Mendes-Pavlis zenith delay scaled by one optical mapping function,
    FCULa by default, with the surface meteorology of GPT3 (nothing to
    download) or the values measured at each point.

    ``d = optical_slant_delay(mjd, elevation, latitude, longitude, height, wavelength)``

    delay = m(e) (d_h + d_nh) (TN36 eq. 9.8); no horizontal gradients enter
    (TN36 ignores them; they reach 5 cm at low elevations).

    Parameters
    ----------
    mjd : array_like or datetime-like
        Epochs as Modified Julian Dates (days) or datetimes: GPT3's season
        and FCULb's day of year.
    elevation : array_like
        Elevation angles, in radians.
    latitude : array_like
        Ellipsoidal latitudes, in degrees.
    longitude : array_like
        Longitudes, in degrees, east positive (any range).
    height : array_like
        Site heights in metres: ellipsoidal by default, orthometric with
        ``datum="orthometric"`` (taken to ellipsoidal with GPT3's undulation
        N). GPT3, Mendes-Pavlis and FCUL all take the ellipsoidal height.
    wavelength : array_like
        Laser wavelength, in micrometres, 0.355 to 1.064.
    source : None or Gpt3Grid, keyword only
        None for GPT3 on the default grid (as ``gpt3`` finds it), a grid from
        ``load_gpt3_grid`` for GPT3 on it. Not with measured values.
    pressure, temperature, water_vapour_pressure : array_like, keyword only
        The meteorology measured at each point, all three or none: pressure
        and e in hPa, temperature in K (as ``mendes_pavlis`` and ``fcula``
        check them). They broadcast with the other inputs.
    mapping : {{"fcula", "fculb"}}, keyword only
        The mapping function: FCULa of the temperature (the default), or
        FCULb of the day of year.
    datum : {{"ellipsoidal", "orthometric"}}, keyword only
        The datum of ``height``.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    OpticalSlantDelay
        ``(total, hydrostatic, non_hydrostatic, mapping)``: m ZTD, m d_h and m
        d_nh in metres (the parts may differ from the total in the last
        place), and the mapping function m, the partial with respect to the
        zenith delay.
    {shared}
    {refused}
    Here: a wavelength outside 0.355 to 1.064 micrometres, and measured
    values as ``mendes_pavlis`` and ``fcula`` refuse them (GPT3's are the
    model's and are used as they are).

    Low elevations
    --------------
    Nothing is clamped: FCULa and FCULb are fitted down to 3 degrees and keep
    their formula values below it.

    References
    ----------
    V. B. Mendes, E. C. Pavlis (2004), Geophys. Res. Lett. 31, L14602,
    doi:10.1029/2004GL020308; V. B. Mendes et al. (2002), Geophys. Res.
    Lett. 29(10), 1414, doi:10.1029/2001GL014394; IERS Conventions (2010),
    section 9.1. GPT3: D. Landskron, J. Boehm (2018), J. Geod. 92, 349-360,
    doi:10.1007/s00190-017-1066-2, and the VMF Data Server
    (doi:10.17616/R3RD2H).

    Examples
    --------
    Orekit's test case: McDonald Observatory, 38 degrees, measured
    meteorology with e from 40 % relative humidity at 300.15 K:

    >>> import numpy as np
    >>> import slantfac
    >>> e = slantfac.water_vapour_pressure(0.4, 300.15, 798.4188)
    >>> d = slantfac.optical_slant_delay(55055.0, np.radians(38.0), 30.67166667, 255.98,
    ...                                  2010.344, 0.532, pressure=798.4188,
    ...                                  temperature=300.15, water_vapour_pressure=e)
    >>> print(f"{{d.total:.6f}} m = {{d.hydrostatic:.6f}} + {{d.non_hydrostatic:.6f}}")
    3.136995 m = 3.133374 + 0.003621
    """
    function = "optical_slant_delay"
    orthometric = _orthometric(function, datum)
    if mapping not in ("fcula", "fculb"):
        raise ValueError(f"{function}: mapping must be 'fcula' or 'fculb', not {mapping!r}")
    measured = [value is not None for value in (pressure, temperature, water_vapour_pressure)]
    if any(measured):
        if not all(measured):
            missing = [name for name, given in zip(_METEOROLOGY, measured) if not given]
            raise ValueError(f"{function}: measured meteorology needs pressure, temperature and "
                             f"water_vapour_pressure together; {', '.join(missing)} missing")
        if source is not None:
            raise ValueError(f"{function}: source: GPT3 gives no meteorology where it is "
                             "measured: give the source or the measured values, not both")
        grid = default_gpt3_grid() if orthometric else None
        form = _OPTICAL_MEASURED.bound(grid, mapping, orthometric)
        return form(mjd, elevation, latitude, longitude, height, wavelength, pressure,
                    temperature, water_vapour_pressure, threads=threads)
    if source is None:
        grid = default_gpt3_grid()
    elif isinstance(source, Gpt3Grid):
        grid = source
    elif isinstance(source, ViennaData):
        raise TypeError(f"{function}: source: Vienna data sets hold zenith delays for radio "
                        "waves, not the surface meteorology an optical delay needs; give None "
                        "(GPT3), a GPT3 grid or the measured values")
    else:
        raise TypeError(f"{function}: source must be None (GPT3) or a grid from "
                        f"slantfac.load_gpt3_grid, not {type(source).__name__}")
    form = _OPTICAL.bound(grid, mapping, orthometric)
    return form(mjd, elevation, latitude, longitude, height, wavelength, threads=threads)


# --- precipitable water ---------------------------------------------------------

def _fill_pwv(inputs, outputs, threads):
    _core.precipitable_water_series(*inputs, outputs[0], threads)


def _fill_bevis(inputs, outputs, threads):
    _core.bevis_mean_temperature_series(inputs[0], outputs[0], threads)


_PWV = Elementwise("precipitable_water", ("zenith_wet_delay", "mean_temperature"), _fill_pwv,
                   point=_core.precipitable_water_point)
_BEVIS = Elementwise("precipitable_water", ("surface_temperature",), _fill_bevis,
                     point=_core.bevis_mean_temperature_point)


def precipitable_water(zenith_wet_delay, mean_temperature=None, *, surface_temperature=None,
                       mjd=None, latitude=None, longitude=None, height=None, grid=None,
                       threads=None):
    """The precipitable water vapour of a radio zenith wet delay, as GNSS
    meteorology forms it (Bevis et al. 1992, 1994), in the unit of the
    delay.

    ``pwv = precipitable_water(zenith_wet_delay, mean_temperature)``

    PWV = Pi ZWD, Pi = 1e6 / (rho_w R_v (k3 / Tm + k2')) with k2' = 22.1
    K/hPa, k3 = 3.739e5 K^2/hPa (Bevis et al. 1994), rho_w = 1000 kg/m^3 and
    R_v = 461.5 J/(kg K): about 0.15. The integrated water vapour in kg/m^2
    is 1000 PWV (m), numerically PWV in mm.

    Only radio zenith wet delays (GNSS, VLBI: ``zenith_wet_delay``, an
    estimated one) convert so; the optical non-hydrostatic delay of
    ``mendes_pavlis`` is some 70 times smaller per hPa of water vapour and
    must not be converted.

    Parameters
    ----------
    zenith_wet_delay : array_like
        ZWD, in metres (or any length unit, which PWV keeps).
    mean_temperature : array_like or None
        Tm, the mean temperature of the water vapour above the site, in K
        (150 to 350). When None, Tm is Bevis' 70.2 + 0.72 Ts from
        ``surface_temperature`` if given, else GPT3's Tm at ``mjd``,
        ``latitude``, ``longitude``, ``height`` (keyword only, as ``gpt3``
        takes them, on its ``grid``).
    surface_temperature : array_like, keyword only
        Ts, in K, for the Tm of Bevis et al. (1992); that relation depends on
        the site and the season, which GPT3's Tm follows.
    mjd, latitude, longitude, height, grid : keyword only
        GPT3's epoch and place, and its grid, when neither Tm nor Ts is
        given. GPT3's Tm is its grid's value at the place (interpolated, not
        reduced to the height), so the height and its datum do not change
        it.
    threads : int or None, keyword only
        As for ``niell``.

    Returns
    -------
    float or array
        PWV, in the unit of ``zenith_wet_delay`` (negative for a negative
        estimated delay).
    {shared}
    {refused}

    Notes
    -----
    A ZWD from Askne and Nordius with Thayer's constants (``zenith_wet_delay``)
    converted with Bevis' constants gives a PWV about 0.6 % larger than with
    Thayer's own.

    References
    ----------
    M. Bevis, S. Businger, T. A. Herring, C. Rocken, R. A. Anthes, R. H.
    Ware (1992), GPS meteorology: remote sensing of atmospheric water vapor
    using the Global Positioning System, J. Geophys. Res. 97(D14),
    15787-15801; M. Bevis, S. Businger, S. Chiswell, T. A. Herring, R. A.
    Anthes, C. Rocken, R. H. Ware (1994), GPS meteorology: mapping zenith
    wet delays onto precipitable water, J. Appl. Meteorol. 33, 379-386.

    Examples
    --------
    0.2 m at Tm = 270 K, and Vienna's GPT3 Tm on 14 August 2012:

    >>> import slantfac
    >>> print(f"{{slantfac.precipitable_water(0.2, 270.0) * 1000:.3f}} mm")
    30.803 mm
    >>> pwv = slantfac.precipitable_water(0.17953, mjd=56141.0, latitude=48.20,
    ...                                   longitude=16.37, height=156.0)
    >>> print(f"{{pwv * 1000:.2f}} mm")
    28.76 mm
    """
    function = "precipitable_water"
    place = {"mjd": mjd, "latitude": latitude, "longitude": longitude, "height": height}
    given = [name for name, value in place.items() if value is not None]
    if mean_temperature is not None or surface_temperature is not None:
        if mean_temperature is not None and surface_temperature is not None:
            raise ValueError(f"{function}: give mean_temperature or surface_temperature, not "
                             "both")
        if given or grid is not None:
            unused = given + (["grid"] if grid is not None else [])
            raise ValueError(f"{function}: {', '.join(unused)}: GPT3's place and grid serve "
                             "only when neither mean_temperature nor surface_temperature is "
                             "given")
        if mean_temperature is None:
            mean_temperature = _BEVIS(surface_temperature, threads=threads)
        return _PWV(zenith_wet_delay, mean_temperature, threads=threads)
    if len(given) < len(place):
        missing = [name for name in place if place[name] is None]
        raise ValueError(f"{function}: without mean_temperature or surface_temperature, Tm is "
                         f"GPT3's at mjd, latitude, longitude and height; {', '.join(missing)} "
                         "missing")
    tm = gpt3(mjd, latitude, longitude, height, grid=grid, threads=threads).mean_temperature
    return _PWV(zenith_wet_delay, tm, threads=threads)


for _function in (mendes_pavlis, water_vapour_pressure, fcula, fculb, optical_slant_delay,
                  precipitable_water):
    if _function.__doc__:  # None under python -OO
        _function.__doc__ = _function.__doc__.format(shared=_SHARED, refused=_REFUSED,
                                                     common=_FCUL_COMMON)
del _function
