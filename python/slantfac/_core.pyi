# Types of the compiled core, slantfac._core (private: use the package's
# functions).
from typing import Any, Dict, List, Optional, Sequence, Tuple, Union

import numpy as np
import numpy.typing as npt

_Array = npt.NDArray[np.float64]

_Pair = Tuple[float, float]
_Four = Tuple[float, float, float, float]

def niell_point(
    mjd: float, elevation: float, latitude: float, height: float, portable: bool = ...
) -> _Pair: ...
def niell_derivatives_point(
    mjd: float, elevation: float, latitude: float, height: float, portable: bool = ...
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
    portable: bool = ...,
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

class Gpt3Grid:
    @property
    def path(self) -> str: ...
    @property
    def resolution(self) -> int: ...
    @property
    def cells(self) -> int: ...

class ViennaData:
    @property
    def is_vmf1(self) -> bool: ...
    @property
    def gridded(self) -> bool: ...
    @property
    def has_gradients(self) -> bool: ...
    @property
    def epochs(self) -> _Array: ...
    @property
    def paths(self) -> List[str]: ...
    @property
    def orography_path(self) -> str: ...
    @property
    def latitude_spacing(self) -> float: ...
    @property
    def longitude_spacing(self) -> float: ...
    @property
    def latitudes(self) -> int: ...
    @property
    def longitudes(self) -> int: ...
    @property
    def stations(self) -> List[str]: ...

class DataFileError(ValueError):
    path: str
    line: int

def load_gpt3_grid(path: Union[str, bytes]) -> Gpt3Grid: ...
def builtin_gpt3_grid() -> Gpt3Grid: ...
def load_vienna(paths: Sequence[Union[str, bytes]], orography: Union[str, bytes]) -> ViennaData: ...
def vienna_values(data: ViennaData) -> _Array: ...
def vienna_from_values(values: _Array) -> ViennaData: ...
def gpt3_values(grid: Gpt3Grid) -> _Array: ...
def gpt3_from_values(values: _Array) -> Gpt3Grid: ...
def gpt3_series(
    grid: Gpt3Grid,
    mjd: _Array,
    latitude: _Array,
    longitude: _Array,
    height: _Array,
    is_static: bool,
    orthometric: bool,
    outputs: Tuple[_Array, ...],
    threads: int,
) -> None: ...
def gpt3_point(
    grid: Gpt3Grid,
    mjd: float,
    latitude: float,
    longitude: float,
    height: float,
    is_static: bool,
    orthometric: bool,
) -> Tuple[float, ...]: ...
def zenith_hydrostatic_delay_series(
    pressure: _Array, latitude: _Array, height: _Array, delay_out: _Array
) -> None: ...
def zenith_hydrostatic_delay_point(pressure: float, latitude: float, height: float) -> float: ...
def zenith_wet_delay_series(
    water_vapour_pressure: _Array,
    mean_temperature: _Array,
    water_vapour_decrease: _Array,
    delay_out: _Array,
) -> None: ...
def zenith_wet_delay_point(
    water_vapour_pressure: float, mean_temperature: float, water_vapour_decrease: float
) -> float: ...
def slant_delay_series(
    grid: Optional[Gpt3Grid],
    is_static: bool,
    data: Optional[ViennaData],
    station: Union[str, bytes],
    mapping: int,
    orthometric: bool,
    gradient_c: float,
    mjd: _Array,
    azimuth: _Array,
    elevation: _Array,
    latitude: _Array,
    longitude: _Array,
    height: _Array,
    total_out: _Array,
    hydrostatic_out: _Array,
    wet_out: _Array,
    gradient_out: _Array,
    wet_mapping_out: Optional[_Array],
    gradient_north_out: Optional[_Array],
    gradient_east_out: Optional[_Array],
    threads: int,
) -> None: ...
def slant_delay_point(
    grid: Optional[Gpt3Grid],
    is_static: bool,
    data: Optional[ViennaData],
    station: Union[str, bytes],
    mapping: int,
    orthometric: bool,
    gradient_c: float,
    partials: bool,
    mjd: float,
    azimuth: float,
    elevation: float,
    latitude: float,
    longitude: float,
    height: float,
) -> Tuple[float, ...]: ...

# The VMF Data Server's layout: each file a dict of path, content ("grid",
# "site-wise", "orography"), product, first_epoch, last_epoch,
# latitude_spacing, longitude_spacing, published, description, publication.
def vienna_server_files(
    product: str, kind: str, resolution: str, variant: str, start: float, end: float
) -> List[Dict[str, Any]]: ...
def vienna_server_orography(product: str, resolution: str) -> Dict[str, Any]: ...
def mendes_pavlis_point(
    pressure: float,
    temperature: float,
    water_vapour_pressure: float,
    wavelength: float,
    latitude: float,
    height: float,
) -> Tuple[float, float, float]: ...
def water_vapour_pressure_point(
    relative_humidity: float, temperature: float, pressure: float
) -> float: ...
def fcula_point(elevation: float, latitude: float, height: float, temperature: float) -> float: ...
def fcula_derivative_point(
    elevation: float, latitude: float, height: float, temperature: float
) -> _Pair: ...
def fculb_point(mjd: float, elevation: float, latitude: float, height: float) -> float: ...
def fculb_derivative_point(mjd: float, elevation: float, latitude: float, height: float) -> _Pair: ...
def optical_slant_delay_point(
    grid: Gpt3Grid,
    mapping: str,
    orthometric: bool,
    mjd: float,
    elevation: float,
    latitude: float,
    longitude: float,
    height: float,
    wavelength: float,
) -> _Four: ...
def optical_slant_delay_measured_point(
    grid: Optional[Gpt3Grid],
    mapping: str,
    orthometric: bool,
    mjd: float,
    elevation: float,
    latitude: float,
    longitude: float,
    height: float,
    wavelength: float,
    pressure: float,
    temperature: float,
    water_vapour_pressure: float,
) -> _Four: ...
def precipitable_water_point(zenith_wet_delay: float, mean_temperature: float) -> float: ...
def bevis_mean_temperature_point(surface_temperature: float) -> float: ...
def mendes_pavlis_series(
    pressure: _Array,
    temperature: _Array,
    water_vapour_pressure: _Array,
    wavelength: _Array,
    latitude: _Array,
    height: _Array,
    hydrostatic_out: _Array,
    non_hydrostatic_out: Optional[_Array],
    total_out: Optional[_Array],
    threads: int,
) -> None: ...
def water_vapour_pressure_series(
    relative_humidity: _Array,
    temperature: _Array,
    pressure: _Array,
    water_vapour_pressure_out: _Array,
) -> None: ...
def fcula_series(
    elevation: _Array,
    latitude: _Array,
    height: _Array,
    temperature: _Array,
    mapping_out: _Array,
    derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def fculb_series(
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    height: _Array,
    mapping_out: _Array,
    derivative_out: Optional[_Array],
    threads: int,
) -> None: ...
def optical_slant_delay_series(
    grid: Optional[Gpt3Grid],
    mapping: str,
    orthometric: bool,
    mjd: _Array,
    elevation: _Array,
    latitude: _Array,
    longitude: _Array,
    height: _Array,
    wavelength: _Array,
    pressure: Optional[_Array],
    temperature: Optional[_Array],
    water_vapour_pressure: Optional[_Array],
    total_out: _Array,
    hydrostatic_out: Optional[_Array],
    non_hydrostatic_out: Optional[_Array],
    mapping_out: Optional[_Array],
    threads: int,
) -> None: ...
def precipitable_water_series(
    zenith_wet_delay: _Array, mean_temperature: _Array, pwv_out: _Array, threads: int
) -> None: ...
def bevis_mean_temperature_series(
    surface_temperature: _Array, mean_temperature_out: _Array, threads: int
) -> None: ...
