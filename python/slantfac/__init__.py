"""slantfac: the Niell (1996) tropospheric mapping functions over NumPy arrays.

A mapping function is the dimensionless ratio by which a zenith
tropospheric delay is scaled to the slant delay at a given elevation. This
package evaluates the hydrostatic (with its height correction) and the wet
mapping functions of Niell (1996) with the same C++ core, bit for bit, as
the project's MATLAB and Octave functions.

Functions
---------
niell(mjd, elevation, latitude, height, *, threads=None)
    Both mapping functions; the four inputs broadcast as NumPy arrays do,
    dask arrays give lazy dask results.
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
MappingFunctions, MappingDerivatives, SplitMJD
    The named tuples the functions return.

Units: epochs as Modified Julian Dates (days) or datetimes, elevation in
radians, latitude in degrees (north positive), height in metres. pandas
Series and xarray DataArrays come back as such, with their index or
coordinates; neither library is imported unless the caller has.

Reference: A. E. Niell (1996), Global mapping functions for the atmosphere
delay at radio wavelengths, J. Geophys. Res. 101(B2), 3227-3246.
"""
import atexit as _atexit
from importlib.metadata import PackageNotFoundError, version as _version

from ._calendar import epoch_to_mjd, mjd_to_epoch
from ._mapping import niell, slantfac
from ._results import MappingDerivatives, MappingFunctions, SplitMJD
from ._times import datetime_to_mjd, mjd_to_datetime
from ._core import release_threads as _release_threads, threads_from_environment

try:
    __version__ = _version("slantfac")
except PackageNotFoundError:  # imported from a source tree that was never installed
    __version__ = "unknown"

__all__ = ["niell", "slantfac", "mjd_to_epoch", "epoch_to_mjd", "datetime_to_mjd",
           "mjd_to_datetime", "threads_from_environment", "MappingFunctions",
           "MappingDerivatives", "SplitMJD", "__version__"]

for _function in (niell, slantfac, mjd_to_epoch, epoch_to_mjd, datetime_to_mjd, mjd_to_datetime,
                  MappingFunctions, MappingDerivatives, SplitMJD):
    _function.__module__ = __name__
del _function

# The threads batches keep between calls end with the interpreter (in a fork
# child the core forgets the parent's by itself).
_atexit.register(_release_threads)
