# Types of the slantfac package. Scalars in, floats out; arrays or nested
# sequences of numbers in, float64 arrays out; pandas, xarray and dask
# objects in, results of their kind (typed Any). Strings are refused.
import datetime
import os
from typing import Any, Literal, Optional, Protocol, Sequence, Tuple, Union, overload

import numpy as np
import numpy.typing as npt

from ._results import GradientMapping as GradientMapping
from ._results import MappingDerivatives as MappingDerivatives
from ._results import MappingFunctions as MappingFunctions
from ._results import SplitMJD as SplitMJD
from ._results import Gpt3Values as Gpt3Values
from ._results import SlantDelay as SlantDelay
from ._results import SlantDelayPartials as SlantDelayPartials
from ._results import MendesPavlisDelays as MendesPavlisDelays
from ._results import OpticalMapping as OpticalMapping
from ._results import OpticalSlantDelay as OpticalSlantDelay
from ._sources import DataFileError as DataFileError
from ._sources import Gpt3Grid as Gpt3Grid
from ._sources import ViennaData as ViennaData
from ._fetch import ViennaFetchError as ViennaFetchError
from ._fetch import ViennaFiles as ViennaFiles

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
    portable: bool = ...,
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
    portable: bool = ...,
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
    portable: bool = ...,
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
    portable: bool = ...,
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
    portable: bool = ...,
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
    portable: bool = ...,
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
    portable: bool = ...,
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

_Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]

def load_gpt3_grid(path: _Path) -> Gpt3Grid: ...
def load_vienna(
    paths: Union[_Path, Sequence[_Path]], orography: Optional[_Path] = ...
) -> ViennaData: ...

# fetch_vienna: the files of a span, fetched into the cache.
class _Progress(Protocol):
    def __call__(self, files_done: int, files_total: int, bytes: int) -> object: ...

def fetch_vienna(
    product: str,
    start: Union[_Number, _Time, str],
    end: Union[_Number, _Time, str],
    *,
    resolution: Optional[str] = ...,
    kind: str = ...,
    variant: str = ...,
    cache: Optional[_Path] = ...,
    base_url: Optional[str] = ...,
    offline: Optional[bool] = ...,
    progress: Union[None, bool, _Progress] = ...,
    auth: Optional[Tuple[str, str]] = ...,
    timeout: float = ...,
    retries: int = ...,
) -> ViennaFiles: ...

_Datum = Literal["ellipsoidal", "orthometric"]
_Grid = Union[None, _Path, Gpt3Grid]
_Source = Union[None, Gpt3Grid, ViennaData]
_Mapping = Optional[Literal["niell", "gmf", "vmf1", "vmf3", "vmf1_ht", "vmf3_ht"]]
# A scalar option: a real number, or a 0-d array of one.
_RealNumber = Union[_Number, npt.NDArray[np.floating[Any]], npt.NDArray[np.integer[Any]]]

@overload
def gpt3(
    mjd: Union[_Number, _Time],
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    *,
    static: bool = ...,
    datum: _Datum = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> Gpt3Values[float]: ...
@overload
def gpt3(
    mjd: _Times,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    *,
    static: bool = ...,
    datum: _Datum = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> Gpt3Values[_Floats]: ...
@overload
def gpt3(
    mjd: Union[_Times, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    static: bool = ...,
    datum: _Datum = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> Gpt3Values[Any]: ...
@overload
def zenith_hydrostatic_delay(pressure: _Number, latitude: _Number, height: _Number) -> float: ...
@overload
def zenith_hydrostatic_delay(pressure: _Values, latitude: _Values, height: _Values) -> _Floats: ...
@overload
def zenith_hydrostatic_delay(
    pressure: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
) -> Any: ...
@overload
def zenith_wet_delay(
    water_vapour_pressure: _Number, mean_temperature: _Number, water_vapour_decrease: _Number
) -> float: ...
@overload
def zenith_wet_delay(
    water_vapour_pressure: _Values, mean_temperature: _Values, water_vapour_decrease: _Values
) -> _Floats: ...
@overload
def zenith_wet_delay(
    water_vapour_pressure: Union[_Values, _ArrayContainer],
    mean_temperature: Union[_Values, _ArrayContainer],
    water_vapour_decrease: Union[_Values, _ArrayContainer],
) -> Any: ...
@overload
def slant_delay(
    mjd: Union[_Number, _Time],
    azimuth: _Number,
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    source: _Source = ...,
    *,
    mapping: _Mapping = ...,
    datum: _Datum = ...,
    partials: Literal[False] = ...,
    gradient_c: _RealNumber = ...,
    station: Union[None, str, bytes] = ...,
    threads: Optional[int] = ...,
) -> SlantDelay[float]: ...
@overload
def slant_delay(
    mjd: Union[_Number, _Time],
    azimuth: _Number,
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    source: _Source = ...,
    *,
    mapping: _Mapping = ...,
    datum: _Datum = ...,
    partials: Literal[True],
    gradient_c: _RealNumber = ...,
    station: Union[None, str, bytes] = ...,
    threads: Optional[int] = ...,
) -> SlantDelayPartials[float]: ...
@overload
def slant_delay(
    mjd: _Times,
    azimuth: _Values,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    source: _Source = ...,
    *,
    mapping: _Mapping = ...,
    datum: _Datum = ...,
    partials: Literal[False] = ...,
    gradient_c: _RealNumber = ...,
    station: Union[None, str, bytes] = ...,
    threads: Optional[int] = ...,
) -> SlantDelay[_Floats]: ...
@overload
def slant_delay(
    mjd: _Times,
    azimuth: _Values,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    source: _Source = ...,
    *,
    mapping: _Mapping = ...,
    datum: _Datum = ...,
    partials: Literal[True],
    gradient_c: _RealNumber = ...,
    station: Union[None, str, bytes] = ...,
    threads: Optional[int] = ...,
) -> SlantDelayPartials[_Floats]: ...
@overload
def slant_delay(
    mjd: Union[_Times, _ArrayContainer],
    azimuth: Union[_Values, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    source: _Source = ...,
    *,
    mapping: _Mapping = ...,
    datum: _Datum = ...,
    partials: bool = ...,
    gradient_c: _RealNumber = ...,
    station: Union[None, str, bytes] = ...,
    threads: Optional[int] = ...,
) -> Union[SlantDelay[Any], SlantDelayPartials[Any]]: ...

# The laser-ranging models and the precipitable water.
_OpticalMapping = Literal["fcula", "fculb"]
@overload
def mendes_pavlis(
    pressure: _Number,
    temperature: _Number,
    water_vapour_pressure: _Number,
    wavelength: _Number,
    latitude: _Number,
    height: _Number,
    *,
    threads: Optional[int] = ...,
) -> MendesPavlisDelays[float]: ...
@overload
def mendes_pavlis(
    pressure: _Values,
    temperature: _Values,
    water_vapour_pressure: _Values,
    wavelength: _Values,
    latitude: _Values,
    height: _Values,
    *,
    threads: Optional[int] = ...,
) -> MendesPavlisDelays[_Floats]: ...
@overload
def mendes_pavlis(
    pressure: Union[_Values, _ArrayContainer],
    temperature: Union[_Values, _ArrayContainer],
    water_vapour_pressure: Union[_Values, _ArrayContainer],
    wavelength: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    threads: Optional[int] = ...,
) -> MendesPavlisDelays[Any]: ...
@overload
def water_vapour_pressure(
    relative_humidity: _Number,
    temperature: _Number,
    pressure: _Number,
) -> float: ...
@overload
def water_vapour_pressure(
    relative_humidity: _Values,
    temperature: _Values,
    pressure: _Values,
) -> _Floats: ...
@overload
def water_vapour_pressure(
    relative_humidity: Union[_Values, _ArrayContainer],
    temperature: Union[_Values, _ArrayContainer],
    pressure: Union[_Values, _ArrayContainer],
) -> Any: ...
@overload
def fcula(
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    temperature: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> float: ...
@overload
def fcula(
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    temperature: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[float]: ...
@overload
def fcula(
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    temperature: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> _Floats: ...
@overload
def fcula(
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    temperature: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[_Floats]: ...
@overload
def fcula(
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    temperature: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> Any: ...
@overload
def fcula(
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    temperature: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[Any]: ...
@overload
def fcula(
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    temperature: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[Any, OpticalMapping[Any]]: ...
@overload
def fculb(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> float: ...
@overload
def fculb(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    height: _Number,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[float]: ...
@overload
def fculb(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> _Floats: ...
@overload
def fculb(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    height: _Values,
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[_Floats]: ...
@overload
def fculb(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[False] = ...,
    threads: Optional[int] = ...,
) -> Any: ...
@overload
def fculb(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: Literal[True],
    threads: Optional[int] = ...,
) -> OpticalMapping[Any]: ...
@overload
def fculb(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    *,
    derivatives: bool,
    threads: Optional[int] = ...,
) -> Union[Any, OpticalMapping[Any]]: ...
@overload
def optical_slant_delay(
    mjd: Union[_Number, _Time],
    elevation: _Number,
    latitude: _Number,
    longitude: _Number,
    height: _Number,
    wavelength: _Number,
    *,
    source: Optional[Gpt3Grid] = ...,
    pressure: Optional[_Number] = ...,
    temperature: Optional[_Number] = ...,
    water_vapour_pressure: Optional[_Number] = ...,
    mapping: _OpticalMapping = ...,
    datum: _Datum = ...,
    threads: Optional[int] = ...,
) -> OpticalSlantDelay[float]: ...
@overload
def optical_slant_delay(
    mjd: _Times,
    elevation: _Values,
    latitude: _Values,
    longitude: _Values,
    height: _Values,
    wavelength: _Values,
    *,
    source: Optional[Gpt3Grid] = ...,
    pressure: Optional[_Values] = ...,
    temperature: Optional[_Values] = ...,
    water_vapour_pressure: Optional[_Values] = ...,
    mapping: _OpticalMapping = ...,
    datum: _Datum = ...,
    threads: Optional[int] = ...,
) -> OpticalSlantDelay[_Floats]: ...
@overload
def optical_slant_delay(
    mjd: Union[_Times, _ArrayContainer],
    elevation: Union[_Values, _ArrayContainer],
    latitude: Union[_Values, _ArrayContainer],
    longitude: Union[_Values, _ArrayContainer],
    height: Union[_Values, _ArrayContainer],
    wavelength: Union[_Values, _ArrayContainer],
    *,
    source: Optional[Gpt3Grid] = ...,
    pressure: Optional[Union[_Values, _ArrayContainer]] = ...,
    temperature: Optional[Union[_Values, _ArrayContainer]] = ...,
    water_vapour_pressure: Optional[Union[_Values, _ArrayContainer]] = ...,
    mapping: _OpticalMapping = ...,
    datum: _Datum = ...,
    threads: Optional[int] = ...,
) -> OpticalSlantDelay[Any]: ...
@overload
def precipitable_water(
    zenith_wet_delay: _Number,
    mean_temperature: Optional[_Number] = ...,
    *,
    surface_temperature: Optional[_Number] = ...,
    mjd: Optional[Union[_Number, _Time]] = ...,
    latitude: Optional[_Number] = ...,
    longitude: Optional[_Number] = ...,
    height: Optional[_Number] = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> float: ...
@overload
def precipitable_water(
    zenith_wet_delay: _Values,
    mean_temperature: Optional[_Values] = ...,
    *,
    surface_temperature: Optional[_Values] = ...,
    mjd: Optional[_Times] = ...,
    latitude: Optional[_Values] = ...,
    longitude: Optional[_Values] = ...,
    height: Optional[_Values] = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> _Floats: ...
@overload
def precipitable_water(
    zenith_wet_delay: Union[_Values, _ArrayContainer],
    mean_temperature: Optional[Union[_Values, _ArrayContainer]] = ...,
    *,
    surface_temperature: Optional[Union[_Values, _ArrayContainer]] = ...,
    mjd: Optional[Union[_Times, _ArrayContainer]] = ...,
    latitude: Optional[Union[_Values, _ArrayContainer]] = ...,
    longitude: Optional[Union[_Values, _ArrayContainer]] = ...,
    height: Optional[Union[_Values, _ArrayContainer]] = ...,
    grid: _Grid = ...,
    threads: Optional[int] = ...,
) -> Any: ...
