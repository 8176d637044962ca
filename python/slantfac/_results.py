"""The named results of the package's functions. Each is a tuple, so that
``hydro, wet = niell(...)`` unpacks it, with the members named as in the
C++ API (``slantfac::niell_result``)."""
from typing import Any, NamedTuple


class MappingFunctions(NamedTuple):
    """Hydrostatic and wet mapping functions (dimensionless): floats for a
    single point, else arrays, pandas Series or xarray DataArrays of the
    inputs' kind."""
    hydrostatic: Any
    wet: Any


class MappingDerivatives(NamedTuple):
    """Mapping functions with their derivatives with respect to elevation
    (per radian), for the mapping functions that give them."""
    hydrostatic: Any
    wet: Any
    hydrostatic_derivative: Any
    wet_derivative: Any


class GradientMapping(NamedTuple):
    """The gradient mapping function m_g (dimensionless), its derivative
    with respect to elevation (per radian), and its azimuth partials
    m_g cos(a) and m_g sin(a), which scale the north and east gradients
    (None when no azimuth was given)."""
    mapping: Any
    derivative: Any
    north: Any
    east: Any


class SplitMJD(NamedTuple):
    """A Modified Julian Date split into its whole day number (days) and
    the seconds of that day."""
    day: Any
    seconds: Any


class Gpt3Values(NamedTuple):
    """GPT3 at a place and epoch: pressure (hPa), temperature (degrees
    Celsius), its lapse rate (K/km), the mean temperature Tm (K), the
    water-vapour pressure e (hPa), the VMF3 a coefficients ah, aw (at sea
    level), the water-vapour decrease factor lambda, the geoid undulation
    (m) and the hydrostatic and wet north and east gradients (m)."""
    pressure: Any
    temperature: Any
    temperature_lapse_rate: Any
    mean_temperature: Any
    water_vapour_pressure: Any
    ah: Any
    aw: Any
    water_vapour_decrease: Any
    undulation: Any
    gn_h: Any
    ge_h: Any
    gn_w: Any
    ge_w: Any


class SlantDelay(NamedTuple):
    """A slant tropospheric delay and its parts, in metres: total =
    (hydrostatic + wet) + gradient."""
    total: Any
    hydrostatic: Any
    wet: Any
    gradient: Any


class SlantDelayPartials(NamedTuple):
    """A slant delay with its parts (m) and the partials an estimator
    needs: the wet mapping function m_w (d delay / d ZWD) and m_g cos a,
    m_g sin a (d delay / d G_N, d delay / d G_E), dimensionless."""
    total: Any
    hydrostatic: Any
    wet: Any
    gradient: Any
    wet_mapping: Any
    gradient_north: Any
    gradient_east: Any


class MendesPavlisDelays(NamedTuple):
    """The zenith delays of Mendes and Pavlis at an optical wavelength, in
    metres: hydrostatic, non-hydrostatic and their sum, the total that a
    single optical mapping function scales."""
    hydrostatic: Any
    non_hydrostatic: Any
    total: Any


class OpticalMapping(NamedTuple):
    """An optical mapping function (FCULa, FCULb; dimensionless) with its
    derivative with respect to elevation (per radian)."""
    mapping: Any
    derivative: Any


class OpticalSlantDelay(NamedTuple):
    """An optical slant delay and its parts, in metres: total = mapping x
    the total zenith delay, hydrostatic and non_hydrostatic its parts
    mapped the same way, and the mapping function itself (the partial
    with respect to the zenith delay, dimensionless)."""
    total: Any
    hydrostatic: Any
    non_hydrostatic: Any
    mapping: Any
