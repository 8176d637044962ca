"""slantfac: tropospheric mapping functions (Niell 1996, GMF, VMF1, VMF3 and
the Chen-Herring gradient mapping function) over NumPy arrays.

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
threads_from_environment()
    The thread count taken when a call names none.
MappingFunctions, MappingDerivatives, GradientMapping, SplitMJD
    The named tuples the functions return.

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
from ._family import gmf, gradient, vmf1, vmf3
from ._mapping import niell, slantfac
from ._results import GradientMapping, MappingDerivatives, MappingFunctions, SplitMJD
from ._times import datetime_to_mjd, mjd_to_datetime
from ._core import release_threads as _release_threads, threads_from_environment

try:
    __version__ = _version("slantfac")
except PackageNotFoundError:  # imported from a source tree that was never installed
    __version__ = "unknown"

__all__ = ["niell", "gmf", "vmf1", "vmf3", "gradient", "slantfac", "mjd_to_epoch", "epoch_to_mjd",
           "datetime_to_mjd", "mjd_to_datetime", "threads_from_environment", "MappingFunctions",
           "MappingDerivatives", "GradientMapping", "SplitMJD", "__version__"]

for _function in (niell, gmf, vmf1, vmf3, gradient, slantfac, mjd_to_epoch, epoch_to_mjd,
                  datetime_to_mjd, mjd_to_datetime, MappingFunctions, MappingDerivatives,
                  GradientMapping, SplitMJD):
    _function.__module__ = __name__
del _function

# The threads batches keep between calls end with the interpreter (in a fork
# child the core forgets the parent's by itself).
_atexit.register(_release_threads)
