# Types of the slantfac package. Scalars in, floats out; arrays or nested
# sequences of numbers in, float64 arrays out; pandas, xarray and dask
# objects in, results of their kind (typed Any). Strings are refused.
import datetime
from typing import Any, Literal, Optional, Protocol, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

from ._results import GradientMapping as GradientMapping
from ._results import MappingDerivatives as MappingDerivatives
from ._results import MappingFunctions as MappingFunctions
from ._results import SplitMJD as SplitMJD

__version__: str

_Floats = npt.NDArray[np.float64]
_Number = Union[float, int, np.floating[Any], np.integer[Any]]
_Time = Union[datetime.date, np.datetime64]
_NumberArray = Union[
    npt.NDArray[np.floating[Any]],
    npt.NDArray[np.integer[Any]],
    Sequence[_Number],
    Sequence[Sequence[_Number]],
    Sequence[Sequence[Sequence[_Number]]],
]
_TimeArray = Union[npt.NDArray[np.datetime64], Sequence[_Time]]

class _ArrayContainer(Protocol):
    # pandas Series, xarray DataArrays, dask arrays: anything NumPy reads.
    def __array__(self) -> Any: ...

_Values = Union[_Number, _NumberArray]
_Times = Union[_Number, _Time, _NumberArray, _TimeArray]

@overload
def niell(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[float]: ...
@overload
def niell(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[float]: ...
@overload
def niell(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[_Floats]: ...
@overload
def niell(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[_Floats]: ...
@overload
def niell(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[Any]: ...
@overload
def niell(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[Any]: ...
@overload
def niell(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[MappingFunctions[Any], MappingDerivatives[Any]]: ...
@overload
def gmf(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[float]: ...
@overload
def gmf(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[float]: ...
@overload
def gmf(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[_Floats]: ...
@overload
def gmf(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[_Floats]: ...
@overload
def gmf(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[Any]: ...
@overload
def gmf(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[Any]: ...
@overload
def gmf(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[MappingFunctions[Any], MappingDerivatives[Any]]: ...
@overload
def vmf1(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: Optional[_Number],
    ah: _Number,
    aw: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[float]: ...
@overload
def vmf1(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: Optional[_Number],
    ah: _Number,
    aw: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[float]: ...
@overload
def vmf1(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: Union[None, _Values],
    ah: _Values,
    aw: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[_Floats]: ...
@overload
def vmf1(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: Union[None, _Values],
    ah: _Values,
    aw: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[_Floats]: ...
@overload
def vmf1(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[Any]: ...
@overload
def vmf1(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[Any]: ...
@overload
def vmf1(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[MappingFunctions[Any], MappingDerivatives[Any]]: ...
@overload
def vmf3(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: Optional[_Number],
    ah: _Number,
    aw: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[float]: ...
@overload
def vmf3(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: Optional[_Number],
    ah: _Number,
    aw: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[float]: ...
@overload
def vmf3(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: Union[None, _Values],
    ah: _Values,
    aw: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[_Floats]: ...
@overload
def vmf3(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: Union[None, _Values],
    ah: _Values,
    aw: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[_Floats]: ...
@overload
def vmf3(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> MappingFunctions[Any]: ...
@overload
def vmf3(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> MappingDerivatives[Any]: ...
@overload
def vmf3(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[None, _Values, _ArrayContainer],
    ah: Union[_Values, _ArrayContainer],
    aw: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[MappingFunctions[Any], MappingDerivatives[Any]]: ...
@overload
def gradient(
    elevation: _Number,
    c: _Number = ...,
    *,
    azimuth: Optional[_Number] = ...,
    threads: Optional[int] = ...,
) -> GradientMapping[float]: ...
@overload
def gradient(
    elevation: _Values,
    c: _Values = ...,
    *,
    azimuth: Optional[_Values] = ...,
    threads: Optional[int] = ...,
) -> GradientMapping[_Floats]: ...
@overload
def gradient(
    elevation: Union[_Values, _ArrayContainer],
    c: Union[_Values, _ArrayContainer] = ...,
    *,
    azimuth: Optional[Union[_Values, _ArrayContainer]] = ...,
    threads: Optional[int] = ...,
) -> GradientMapping[Any]: ...
@overload
def slantfac(
    t: Union[_Number, _Time], azel: Tuple[_Number, _Number],
    pos: Tuple[_Number, _Number, _Number], *, threads: Optional[int] = ...
) -> MappingFunctions[float]: ...
@overload
def slantfac(
    t: Union[_Times, _ArrayContainer], azel: Union[_Values, _ArrayContainer],
    pos: Union[_Values, _ArrayContainer], *, threads: Optional[int] = ...
) -> MappingFunctions[_Floats]: ...
@overload
def mjd_to_epoch(mjd: _Times, seconds: Optional[_Values] = ...) -> _Floats: ...
@overload
def mjd_to_epoch(
    mjd: Union[_Times, _ArrayContainer], seconds: Union[None, _Values, _ArrayContainer] = ...
) -> Any: ...
@overload
def epoch_to_mjd(epoch: Sequence[_Number], *, split: Literal[False] = ...) -> float: ...
@overload
def epoch_to_mjd(epoch: Sequence[Sequence[_Number]], *, split: Literal[False] = ...) -> _Floats: ...
@overload
def epoch_to_mjd(epoch: Sequence[_Number], *, split: Literal[True]) -> SplitMJD[float]: ...
@overload
def epoch_to_mjd(
    epoch: Sequence[Sequence[_Number]], *, split: Literal[True]
) -> SplitMJD[_Floats]: ...
@overload
def epoch_to_mjd(epoch: _NumberArray, *, split: bool = ...) -> Any: ...
@overload
def datetime_to_mjd(times: _Time) -> float: ...
@overload
def datetime_to_mjd(times: _TimeArray) -> _Floats: ...
@overload
def datetime_to_mjd(times: _ArrayContainer) -> Any: ...
@overload
def mjd_to_datetime(mjd: _Number, unit: str = ...) -> np.datetime64: ...
@overload
def mjd_to_datetime(mjd: _NumberArray, unit: str = ...) -> npt.NDArray[np.datetime64]: ...
@overload
def mjd_to_datetime(mjd: _ArrayContainer, unit: str = ...) -> Any: ...
def threads_from_environment() -> int: ...
