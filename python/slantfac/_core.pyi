# Types of the compiled core, slantfac._core (private: use the package's
# functions).
from typing import Optional, Tuple

import numpy as np
import numpy.typing as npt

_Array = npt.NDArray[np.float64]

_Pair = Tuple[float, float]
_Four = Tuple[float, float, float, float]

def niell_point(mjd: float, elevation: float, latitude: float, height: float) -> _Pair: ...
def niell_derivatives_point(
    mjd: float, elevation: float, latitude: float, height: float
) -> _Four: ...
def gmf_point(
    mjd: float, elevation: float, latitude: float, longitude: float, height: float
) -> _Pair: ...
def gmf_derivatives_point(
    mjd: float, elevation: float, latitude: float, longitude: float, height: float
) -> _Four: ...
def vmf1_point(mjd: float, elevation: float, latitude: float, ah: float, aw: float) -> _Pair: ...
def vmf1_derivatives_point(
    mjd: float, elevation: float, latitude: float, ah: float, aw: float
) -> _Four: ...
def vmf1_ht_point(
    mjd: float, elevation: float, latitude: float, height: float, ah: float, aw: float
) -> _Pair: ...
def vmf1_ht_derivatives_point(
    mjd: float, elevation: float, latitude: float, height: float, ah: float, aw: float
) -> _Four: ...
def vmf3_point(
    mjd: float, elevation: float, latitude: float, longitude: float, ah: float, aw: float
) -> _Pair: ...
def vmf3_derivatives_point(
    mjd: float, elevation: float, latitude: float, longitude: float, ah: float, aw: float
) -> _Four: ...
def vmf3_ht_point(
    mjd: float, elevation: float, latitude: float, longitude: float, height: float,
    ah: float, aw: float
) -> _Pair: ...
def vmf3_ht_derivatives_point(
    mjd: float, elevation: float, latitude: float, longitude: float, height: float,
    ah: float, aw: float
) -> _Four: ...
def gradient_point(elevation: float, c: float) -> _Pair: ...
def gradient_azimuth_point(elevation: float, c: float, azimuth: float) -> _Four: ...
def niell_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    height: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    hydrostatic_derivative_out: Optional[_Array],
    wet_derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def gmf_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    longitude: _Array,
    height: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    hydrostatic_derivative_out: Optional[_Array],
    wet_derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def vmf1_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    height: Optional[_Array],
    ah: _Array,
    aw: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    hydrostatic_derivative_out: Optional[_Array],
    wet_derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def vmf3_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    longitude: _Array,
    height: Optional[_Array],
    ah: _Array,
    aw: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    hydrostatic_derivative_out: Optional[_Array],
    wet_derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def gradient_series(
    azimuth: Optional[_Array],
    elevation: _Array,
    c: _Array,
    mapping_out: _Array,
    derivative_out: _Array,
    north_out: Optional[_Array],
    east_out: Optional[_Array],
    threads: int,
) -> None: ...
def mjd_to_epoch_series(mjd: _Array, seconds: Optional[_Array], epoch_out: _Array) -> None: ...
def epoch_to_mjd_series(epoch: _Array, mjd_out: _Array, seconds_out: Optional[_Array]) -> None: ...
def threads_from_environment() -> int: ...
def release_threads() -> None: ...
def kept_threads() -> int: ...
