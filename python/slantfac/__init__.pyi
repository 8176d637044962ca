# Types of the slantfac package: plain floats in, plain floats out; arrays
# (or anything NumPy converts to a float64 array) in, float64 arrays out.
from typing import Any, Literal, Optional, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

__version__: str

_Array = npt.NDArray[np.float64]
_Number = Union[float, int]

@overload
def niell(
    mjd: float, elevation: float, latitude: float, height: float, *, threads: Optional[int] = ...
) -> Tuple[float, float]: ...
@overload
def niell(
    mjd: npt.ArrayLike,
    elevation: npt.ArrayLike,
    latitude: npt.ArrayLike,
    height: npt.ArrayLike,
    *,
    threads: Optional[int] = ...,
) -> Tuple[Any, Any]: ...
@overload
def slantfac(
    t: _Number, azel: Tuple[_Number, _Number], pos: Tuple[_Number, _Number, _Number], *,
    threads: Optional[int] = ...
) -> Tuple[float, float]: ...
@overload
def slantfac(
    t: npt.ArrayLike, azel: npt.ArrayLike, pos: npt.ArrayLike, *, threads: Optional[int] = ...
) -> Tuple[Any, Any]: ...
def mjd_to_epoch(mjd: npt.ArrayLike, seconds: Optional[npt.ArrayLike] = ...) -> _Array: ...
@overload
def epoch_to_mjd(epoch: npt.ArrayLike, *, split: Literal[False] = ...) -> Any: ...
@overload
def epoch_to_mjd(epoch: npt.ArrayLike, *, split: Literal[True]) -> Tuple[Any, Any]: ...
def threads_from_environment() -> int: ...
