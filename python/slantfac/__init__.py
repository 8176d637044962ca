"""slantfac: tropospheric mapping functions (Niell 1996, GMF, VMF1, VMF3 and
the Chen-Herring gradient mapping function), slant delays and the
laser-ranging models of the IERS Conventions over NumPy arrays.

A mapping function is the dimensionless ratio by which a zenith
tropospheric delay is scaled to the slant delay at a given elevation. This
package evaluates the hydrostatic (with its height correction) and the wet
mapping functions, and on request their elevation derivatives, with the
same C++ core, bit for bit, as the project's MATLAB and Octave functions.

Functions
---------
niell(mjd, elevation, latitude, height, *, derivatives=False, threads=None)
    Niell's mapping functions; the inputs broadcast as NumPy arrays do,
    dask arrays give lazy dask results.
gmf(mjd, elevation, latitude, longitude, height, *, derivatives=False, threads=None)
    The Global Mapping Function (Boehm et al. 2006), height above mean sea level.
vmf1(mjd, elevation, latitude, height, ah, aw, *, derivatives=False, threads=None)
vmf3(mjd, elevation, latitude, longitude, height, ah, aw, *, derivatives=False, threads=None)
    The Vienna Mapping Functions from the a coefficients of their data
    files; height None for none, else the ellipsoidal height.
gradient(elevation, c=0.0032, *, azimuth=None, threads=None)
    The gradient mapping function of Chen and Herring (1997).
slantfac(t, azel, pos, *, threads=None)
    The same with the arguments of the MATLAB functions slantfac and
    slantfac_batch.
mjd_to_epoch(mjd, seconds=None), epoch_to_mjd(epoch, *, split=False)
    The calendar conversions the seasonal term uses, over arrays.
datetime_to_mjd(times), mjd_to_datetime(mjd, unit="ns")
    numpy.datetime64, datetime.datetime and pandas times to Modified Julian
    Dates and back.
gpt3(mjd, latitude, longitude, height, *, static=False, datum="ellipsoidal", grid=None, threads=None)
    GPT3 (Landskron and Boehm 2018) from the grid the package carries.
zenith_hydrostatic_delay(pressure, latitude, height), zenith_wet_delay(e, Tm, lambda)
    Saastamoinen/Davis and Askne-Nordius zenith delays.
load_gpt3_grid(path), load_vienna(paths, orography=None)
    A GPT3 grid, or VMF1/VMF3 grid or site-wise files, loaded once.
fetch_vienna(product, start, end, *, resolution=None, kind="grid", variant="operational", ...)
    The Vienna data files of a span, fetched from the VMF Data Server into
    a local cache shared with MATLAB and Octave: load_vienna(fetch_vienna(
    "VMF3", t0, t1, resolution="1x1")) is a data set in one call.
slant_delay(mjd, azimuth, elevation, latitude, longitude, height, source=None, *, ...)
    The slant delay of observations and its parts, from GPT3 or Vienna data.
mendes_pavlis(pressure, temperature, water_vapour_pressure, wavelength, latitude, height)
    The Mendes-Pavlis zenith delays at optical wavelengths (laser ranging).
fcula(elevation, latitude, height, temperature), fculb(mjd, elevation, latitude, height)
    The FCULa and FCULb optical mapping functions, with derivatives=True
    their elevation derivatives.
optical_slant_delay(mjd, elevation, latitude, longitude, height, wavelength, *, ...)
    The optical slant delay of laser-ranging observations, from GPT3 or
    measured meteorology.
water_vapour_pressure(relative_humidity, temperature, pressure)
    e from the relative humidity (CIPM-81/91).
precipitable_water(zenith_wet_delay, mean_temperature=None, *, ...)
    Precipitable water vapour from radio zenith wet delays (Bevis), Tm from
    GPT3 when none is given.
threads_from_environment()
    The thread count taken when a call names none.
MappingFunctions, MappingDerivatives, GradientMapping, SplitMJD, Gpt3Values,
SlantDelay, SlantDelayPartials, MendesPavlisDelays, OpticalMapping, OpticalSlantDelay
    The named tuples the functions return.
Gpt3Grid, ViennaData, DataFileError
    Loaded grids and data sets, and the error of a refused data file.
ViennaFiles, ViennaFetchError
    The paths fetch_vienna returns, and the error of a file it cannot have.

Units: epochs as Modified Julian Dates (days) or datetimes, elevation and
azimuth in radians, latitude and longitude in degrees (north and east
positive), height in metres. pandas
Series and xarray DataArrays come back as such, with their index or
coordinates; neither library is imported unless the caller has.

References: each function's documentation; Niell's is A. E. Niell (1996),
Global mapping functions for the atmosphere delay at radio wavelengths, J.
Geophys. Res. 101(B2), 3227-3246.
"""
import atexit as _atexit
from importlib.metadata import PackageNotFoundError, version as _version

from ._calendar import epoch_to_mjd, mjd_to_epoch
from ._delay import gpt3, slant_delay, zenith_hydrostatic_delay, zenith_wet_delay
from ._family import gmf, gradient, vmf1, vmf3
from ._mapping import niell, slantfac
from ._optical import (fcula, fculb, mendes_pavlis, optical_slant_delay, precipitable_water,
                       water_vapour_pressure)
from ._results import (GradientMapping, Gpt3Values, MappingDerivatives, MappingFunctions,
                       MendesPavlisDelays, OpticalMapping, OpticalSlantDelay, SlantDelay,
                       SlantDelayPartials, SplitMJD)
from ._sources import DataFileError, Gpt3Grid, ViennaData, load_gpt3_grid, load_vienna
from ._times import datetime_to_mjd, mjd_to_datetime
from ._core import release_threads as _release_threads, threads_from_environment
from ._fetch import ViennaFetchError, ViennaFiles, fetch_vienna

try:
    __version__ = _version("slantfac")
except PackageNotFoundError:  # imported from a source tree that was never installed
    __version__ = "unknown"

__all__ = ["niell", "gmf", "vmf1", "vmf3", "gradient", "slantfac", "mjd_to_epoch", "epoch_to_mjd",
           "datetime_to_mjd", "mjd_to_datetime", "threads_from_environment", "MappingFunctions",
           "MappingDerivatives", "GradientMapping", "SplitMJD", "gpt3", "load_gpt3_grid",
           "zenith_hydrostatic_delay", "zenith_wet_delay", "load_vienna", "slant_delay",
           "Gpt3Values", "SlantDelay", "SlantDelayPartials", "Gpt3Grid", "ViennaData",
           "DataFileError", "fetch_vienna", "ViennaFiles", "ViennaFetchError", "mendes_pavlis",
           "water_vapour_pressure", "fcula", "fculb", "optical_slant_delay", "precipitable_water",
           "MendesPavlisDelays", "OpticalMapping", "OpticalSlantDelay", "__version__"]

# The public objects belong to the package (the pybind function
# threads_from_environment keeps its own module).
for _name in __all__:
    if _name not in ("__version__", "threads_from_environment"):
        globals()[_name].__module__ = __name__
del _name

# The threads batches keep between calls end with the interpreter (in a fork
# child the core forgets the parent's by itself).
_atexit.register(_release_threads)
