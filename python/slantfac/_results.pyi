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
