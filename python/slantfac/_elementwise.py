"""One path from the caller's arguments to the compiled core and back, for
every function that is evaluated element by element.

An ``Elementwise`` takes the caller's values, refuses what the core cannot
read (naming the argument), turns times into MJDs, broadcasts (NumPy's
rules for arrays, dimension names for xarray, one shared index for
pandas), hands 1-D float64 series to a fill function and wraps what it
fills: floats for scalar inputs, arrays, lazy dask arrays (one task per
block for all outputs), pandas Series or xarray DataArrays, in the named
result type.

Adding a function (gmf, say):
1. Binding: ``gmf_series`` reads its inputs with ``input_series``, its
   outputs with ``mapping_outputs`` (None for a derivative not wanted),
   and calls the core inside ``run_batch`` (as ``niell_series`` does);
   ``gmf_point`` for Python floats if wanted.
2. At import of its module (as _family.py does, so that dask workers find
   it by name): ``GMF = Elementwise("gmf", ("mjd", "elevation", "latitude",
   "longitude", "height"), _fill_gmf, MappingFunctions, times=("mjd",),
   point=_core.gmf_point)``, where ``_fill_gmf(inputs, outputs, threads)``
   calls ``_core.gmf_series(*inputs, *outputs, threads)``. A second form
   of the same name (with derivatives, say) is a second Elementwise with
   another result type: name, arguments and output count tell them apart.
3. ``def gmf(mjd, ..., *, threads=None): return GMF(mjd, ..., threads=threads)``
   with its docstring; export it in __init__.py, type it in __init__.pyi.
   Tests: its bits against the core (the shared behaviour is tested once).

Arguments that are not elementwise (a loaded grid or data set, options)
are the context of a bound form: ``FORM.bound(grid, is_static)`` is the
same function whose fill is called as ``fill(inputs, outputs, threads,
grid, is_static)`` and whose point as ``point(*values, grid, is_static)``;
it pickles with its context (which must pickle itself), so that dask
workers receive the data set with the function (as _delay.py does).
"""
import sys

import numpy as np

from ._arrays import (as_float64, broadcast_shape, check_dtype, dask_array_type,
                      is_instance, nullable_values, series, thread_count)
from ._time_values import datetime64_array, datetime64_to_mjd, mjd_from_time_argument


_REGISTRY = {}


def _registered(*key):
    """The Elementwise of that name and arguments (once the package is
    imported, all of them are)."""
    import slantfac  # noqa: F401

    return _REGISTRY[key]


def _registered_bound(key, context):
    """The Elementwise of that key bound to its context (unpickled)."""
    return _registered(*key).bound(*context)


# A named tuple made from a tuple without its Python-level constructor.
_new_tuple = tuple.__new__


class Elementwise:
    """A function of elementwise arguments with one or more float64 outputs.

    name: the function's name, the start of every message; arguments: the
    argument names in order; fill(inputs, outputs, threads): fills the
    outputs (1-D C-contiguous float64 arrays of the point count, or of
    shape (count,) + trailing) from the inputs (1-D float64 arrays of one
    value or one per point at a fixed spacing); result: the named result
    type, or None for a single output; times: the arguments that take
    datetimes (numbers there are MJDs); times_only: refuse numbers in them;
    point: a callable of Python floats giving the result tuple at once;
    trailing: (dimension, labels) of a trailing output axis."""

    def __init__(self, name, arguments, fill, result=None, *, times=(), times_only=False,
                 point=None, trailing=None):
        self.name = name
        self.arguments = tuple(arguments)
        self.fill = fill
        self.result = result
        self.times = frozenset(times)
        self.times_only = times_only
        self.point = point
        self.trailing = trailing
        self.outputs = 1 if result is None else len(result._fields)
        self.context = ()
        _REGISTRY[self._key()] = self

    def bound(self, *context):
        """This function with its non-elementwise arguments fixed (see the
        module's documentation); the registered form stays unbound."""
        # Not copy.copy: that goes through __reduce__, which names the
        # registered form itself.
        form = object.__new__(type(self))
        form.__dict__.update(self.__dict__)
        form.context = context
        return form

    def _key(self):
        # The output count tells a function's forms apart (with and without
        # derivatives, say).
        return (self.name,) + self.arguments + (self.outputs,)

    def __reduce__(self):
        # Pickled by name, for the workers of a dask cluster: the compiled
        # functions it holds cannot be pickled themselves. A bound form
        # carries its context along.
        if self.context:
            return (_registered_bound, (self._key(), self.context))
        return (_registered, self._key())

    # --- the caller's values -------------------------------------------------

    def __call__(self, *values, threads=None):
        if self.point is not None:
            for value in values:
                if not isinstance(value, float):
                    break
            else:
                if threads is not None:
                    thread_count(threads)
                point = self.point(*values, *self.context)
                return point if self.result is None else _new_tuple(self.result, point)
        count = thread_count(threads)
        modules = sys.modules
        if "xarray" in modules or "pandas" in modules:
            if any(is_instance(value, "xarray", "DataArray") for value in values):
                return self._xarray(values, threads)
            for name, value in zip(self.arguments, values):
                if is_instance(value, "xarray", "Dataset", "Variable"):
                    raise TypeError(f"{self.name}: {name} is an xarray {type(value).__name__}; "
                                    "give DataArrays")
                if is_instance(value, "pandas", "DataFrame"):
                    raise TypeError(f"{self.name}: {name} is a pandas DataFrame; give one "
                                    "column of it (a Series)")
            if any(is_instance(value, "pandas", "Series") for value in values):
                return self._pandas(values, count)
        dask_array = dask_array_type()
        if dask_array is not None and any(isinstance(value, dask_array) for value in values):
            lazy = self._dask(values, 1 if threads is None else count)
            return self._named((lazy,) if self.outputs == 1 else lazy)
        return self._named(self.arrays(values, count, scalars=True))

    def _named(self, outputs):
        if self.result is None:
            return outputs[0]
        return _new_tuple(self.result, outputs)

    def convert(self, name, value):
        """One argument as a float64 ndarray (times as MJDs)."""
        if name in self.times:
            mjd = mjd_from_time_argument(self.name, name, value)
            if mjd is not None:
                return mjd
            if self.times_only:
                raise TypeError(f"{self.name}: {name} must hold times (numpy.datetime64, "
                                "datetime.datetime, pandas timestamps), not "
                                f"{type(value).__name__}")
        return as_float64(self.name, name, value)

    # --- NumPy ---------------------------------------------------------------

    def prepare(self, values, converted=False):
        """The values as float64 ndarrays, and their broadcast shape. With
        `converted`, the values are numbers already (times as MJDs)."""
        arrays = [as_float64(self.name, name, value) if converted else self.convert(name, value)
                  for name, value in zip(self.arguments, values)]
        return arrays, broadcast_shape(self.name, self.arguments, arrays)

    def arrays(self, values, threads, scalars=False, converted=False, prepared=None):
        """The outputs for NumPy-convertible values (or for what `prepare`
        made of them), as a tuple: arrays of the broadcast shape, or floats
        for shape () when `scalars`."""
        arrays, shape = prepared or self.prepare(values, converted)
        trailing = () if self.trailing is None else (len(self.trailing[1]),)
        outputs = [np.empty(shape + trailing) for _ in range(self.outputs)]
        self.fill([series(array, shape) for array in arrays],
                  [output.reshape((-1,) + trailing) for output in outputs], threads,
                  *self.context)
        if scalars and shape == () and not trailing:
            return tuple(float(output) for output in outputs)
        return tuple(outputs)

    # --- dask ----------------------------------------------------------------

    def _block(self, *arrays, threads):
        outputs = self.arrays(arrays, threads, converted=True)
        return outputs[0] if self.outputs == 1 else outputs

    def _dask(self, values, threads):
        import dask.array as da
        from dask.array.core import unify_chunks

        arrays = []
        for name, value in zip(self.arguments, values):
            if isinstance(value, da.Array):
                if name in self.times and value.dtype.kind == "M":
                    value = value.map_blocks(datetime64_to_mjd, dtype=np.float64)
                elif name in self.times and self.times_only:
                    self.convert(name, np.empty(0, dtype=value.dtype))
                else:
                    check_dtype(self.name, name, value.dtype)
            else:
                value = da.asarray(self.convert(name, value))
            arrays.append(value)
        if not any(np.isnan(size) for array in arrays for size in array.shape):
            broadcast_shape(self.name, self.arguments, arrays)
        # Blocks that meet must cover the same points: split the inputs at
        # the union of their chunk boundaries, axes aligned from the last as
        # in broadcasting.
        ndim = max(array.ndim for array in arrays)
        indexed = []
        for array in arrays:
            indexed += [array, tuple(range(ndim - array.ndim, ndim))]
        _, arrays = unify_chunks(*indexed)
        core = "()" if self.trailing is None else "(field)"
        signature = ",".join("()" for _ in arrays) + "->" + ",".join([core] * self.outputs)
        sizes = {} if self.trailing is None else {"field": len(self.trailing[1])}
        lazy = da.apply_gufunc(self._block, signature, *arrays,
                               output_dtypes=(np.float64,) * self.outputs if self.outputs > 1
                               else np.float64, output_sizes=sizes, threads=threads)
        return lazy if self.outputs == 1 else tuple(lazy)

    def _lazy_or_arrays(self, values, threads):
        dask_array = dask_array_type()
        if dask_array is not None and any(isinstance(value, dask_array) for value in values):
            outputs = self._dask(values, 1 if threads is None else thread_count(threads))
            return (outputs,) if self.outputs == 1 else outputs
        return self.arrays(values, thread_count(threads))

    # --- pandas --------------------------------------------------------------

    def _pandas(self, values, threads):
        import pandas as pd

        first = None
        arrays = []
        for name, value in zip(self.arguments, values):
            if isinstance(value, pd.Series):
                if first is None:
                    first = (name, value.index)
                elif not value.index.equals(first[1]):
                    raise ValueError(
                        f"{self.name}: the index of {name} differs from that of {first[0]}; "
                        "Series are combined by index, never by position: align them "
                        f"first (for example {name}.reindex({first[0]}.index))")
                value = series_values(self.name, name, value, name in self.times)
            arrays.append(value)
        name, index = first
        prepared = self.prepare(arrays)
        shape = prepared[1]
        if shape != (len(index),):
            raise ValueError(f"{self.name}: the inputs broadcast to shape {shape}, which "
                             f"cannot carry the index of the Series {name} ({len(index)} "
                             "rows); give the other inputs as scalars, Series with that "
                             "index or arrays of that length")
        outputs = self.arrays(None, threads, prepared=prepared)
        fields = (None,) * self.outputs if self.result is None else self.result._fields
        if self.trailing is not None:
            wrapped = [pd.DataFrame(output, index=index, columns=list(self.trailing[1]))
                       for output in outputs]
        else:
            wrapped = [pd.Series(output, index=index, name=field)
                       for output, field in zip(outputs, fields)]
        return self._named(wrapped)

    # --- xarray --------------------------------------------------------------

    def _xarray(self, values, threads):
        import xarray as xr

        for name, value in zip(self.arguments, values):
            if is_instance(value, "pandas", "Series", "DataFrame"):
                raise TypeError(f"{self.name}: {name} is a pandas {type(value).__name__} while "
                                "other inputs are xarray DataArrays; convert it with "
                                "xarray.DataArray or DataArray.from_series")
            if not isinstance(value, xr.DataArray) and np.ndim(value) != 0:
                raise ValueError(f"{self.name}: {name} is an array of shape {np.shape(value)} "
                                 "without dimension names while other inputs are DataArrays; "
                                 "give it as a DataArray (or a scalar)")

        def evaluate(*arrays):
            outputs = self._lazy_or_arrays(arrays, threads)
            return outputs[0] if self.outputs == 1 else outputs

        core = [[]] if self.trailing is None else [[self.trailing[0]]]
        try:
            result = xr.apply_ufunc(evaluate, *values, output_core_dims=core * self.outputs,
                                    dask="allowed", join="exact")
        except ValueError as error:
            if "exact" not in str(error) and "not equal" not in str(error):
                raise
            raise ValueError(f"{self.name}: the DataArrays' coordinates differ ({error}); "
                             "they are combined by label, never by position: align them "
                             "first (xarray.align)") from None
        outputs = (result,) if self.outputs == 1 else result
        fields = (None,) * self.outputs if self.result is None else self.result._fields
        if self.trailing is not None:
            outputs = [output.assign_coords({self.trailing[0]: list(self.trailing[1])})
                       for output in outputs]
        return self._named([output.rename(field) for output, field in zip(outputs, fields)])


def series_values(function, name, value, is_time):
    """The values of a pandas Series as an ndarray the package reads:
    datetimes (time zones to UTC) for a time argument, the NumPy values of
    a nullable dtype (Float64, Int64) when no value is missing."""
    if is_time:
        times = datetime64_array(value)
        if times is not None:
            return times
    values = nullable_values(function, name, value)
    return values.to_numpy() if values is value else values
