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
