# Types of the named results: generic in the type of their members, float
# for a single point and float64 arrays for arrays.
from typing import Generic, NamedTuple, Optional, TypeVar

_T = TypeVar("_T")

class MappingFunctions(NamedTuple, Generic[_T]):
    hydrostatic: _T
    wet: _T

class MappingDerivatives(NamedTuple, Generic[_T]):
    hydrostatic: _T
    wet: _T
    hydrostatic_derivative: _T
    wet_derivative: _T

class GradientMapping(NamedTuple, Generic[_T]):
    mapping: _T
    derivative: _T
    north: Optional[_T]
    east: Optional[_T]

class SplitMJD(NamedTuple, Generic[_T]):
    day: _T
    seconds: _T

class Gpt3Values(NamedTuple, Generic[_T]):
    pressure: _T
    temperature: _T
    temperature_lapse_rate: _T
    mean_temperature: _T
    water_vapour_pressure: _T
    ah: _T
    aw: _T
    water_vapour_decrease: _T
    undulation: _T
    gn_h: _T
    ge_h: _T
    gn_w: _T
    ge_w: _T

class SlantDelay(NamedTuple, Generic[_T]):
    total: _T
    hydrostatic: _T
    wet: _T
    gradient: _T

class SlantDelayPartials(NamedTuple, Generic[_T]):
    total: _T
    hydrostatic: _T
    wet: _T
    gradient: _T
    wet_mapping: _T
    gradient_north: _T
    gradient_east: _T

class MendesPavlisDelays(NamedTuple, Generic[_T]):
    hydrostatic: _T
    non_hydrostatic: _T
    total: _T

class OpticalMapping(NamedTuple, Generic[_T]):
    mapping: _T
    derivative: _T

class OpticalSlantDelay(NamedTuple, Generic[_T]):
    total: _T
    hydrostatic: _T
    non_hydrostatic: _T
    mapping: _T
