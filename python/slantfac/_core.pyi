# Types of the compiled core, slantfac._core (private: use the package's
# functions).
from typing import Optional, Tuple

import numpy as np
import numpy.typing as npt

_Array = npt.NDArray[np.float64]

def niell_point(mjd: float, elevation: float, latitude: float, height: float) -> Tuple[float, float]: ...
def niell_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    height: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    threads: int,
) -> None: ...
def mjd_to_epoch_series(mjd: _Array, seconds: Optional[_Array], epoch_out: _Array) -> None: ...
def epoch_to_mjd_series(epoch: _Array, mjd_out: _Array, seconds_out: Optional[_Array]) -> None: ...
def threads_from_environment() -> int: ...
def release_threads() -> None: ...
def kept_threads() -> int: ...
