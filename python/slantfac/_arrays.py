"""Turning the caller's arguments into what the compiled core reads."""
import math
import numbers
import operator
import sys

import numpy as np

from . import _core

# Largest thread count the core takes (an unsigned int).
_MAX_THREADS = 2**32 - 1

# Why an argument of a given dtype kind is refused. Kinds not listed here
# and not accepted (integers and floats of at most 64 bits) fall under
# "the other kinds" below.
_REFUSED_KINDS = {
    "b": "is boolean; the mapping functions take numbers (convert it with "
         ".astype(float) if that is meant)",
    "c": "is complex; the mapping functions take real numbers",
    "O": "holds Python objects, not numbers NumPy can store as float64 "
         "(for example None, an integer beyond 64 bits, or a mix of types)",
    "U": "holds strings, not numbers",
    "S": "holds bytes, not numbers",
    "M": "holds datetime64 values, which only the time arguments (mjd, t) take",
    "m": "holds timedelta64 values, not numbers",
    "V": "is a structured or void array, not numbers",
}


_FLOAT64 = np.dtype(np.float64)


def as_float64(function, name, value):
    """The argument as a float64 ndarray (0-d for a scalar), without copying
    a float64 array in native byte order; TypeError or ValueError, naming the
    argument, for what float64 cannot hold without loss of meaning."""
    if type(value) is np.ndarray:
        array = value
    elif isinstance(value, np.ma.MaskedArray):
        raise TypeError(f"{function}: {name} is a masked array; its mask would be "
                        "lost (fill the masked elements first, e.g. with .filled(np.nan))")
    else:
        if type(value) in (list, tuple):
            _refuse_hidden_elements(function, name, value)
        elif getattr(getattr(value, "dtype", None), "na_value", None) is not None:
            value = nullable_values(function, name, value)
        # Subclasses such as np.matrix become plain arrays, whose reshaping
        # behaves as NumPy's.
        try:
            array = np.asarray(value)
        except ValueError as error:
            raise ValueError(f"{function}: {name} is not a rectangular array of "
                             f"numbers: {error}") from None
        except TypeError as error:
            raise TypeError(f"{function}: {name} cannot be read as numbers: {error}") from None
    dtype = array.dtype
    if dtype == _FLOAT64:
        return array
    kind = dtype.kind
    if kind in "iu" or (kind == "f" and dtype.itemsize <= 8):
        return array.astype(np.float64)
    if kind == "f":
        raise TypeError(f"{function}: {name} is {dtype}, which float64 cannot hold "
                        "without rounding; convert it with .astype(np.float64) if that "
                        "is meant")
    reason = _REFUSED_KINDS.get(kind, f"has dtype {dtype}, not integers or floats")
    raise TypeError(f"{function}: {name} {reason}")


def nullable_values(function, name, value):
    """The NumPy values of a pandas Series or Index of a nullable dtype
    (Float64, Int64, boolean) that holds no pandas.NA; ValueError naming the
    argument when it does. Other values are returned as they are."""
    numpy_dtype = getattr(value.dtype, "numpy_dtype", None)
    if numpy_dtype is None or not is_instance(value, "pandas", "Series", "Index"):
        return value
    missing = value.isna()
    if missing.any():
        labels = list(value.index[missing][:3]) if hasattr(value, "index") else []
        raise ValueError(f"{function}: {name} holds missing values (pandas.NA) at {labels}; "
                         "fill or drop them first (for NaN: .to_numpy(dtype=float, "
                         "na_value=numpy.nan))")
    return value.to_numpy(dtype=numpy_dtype)


def _refuse_hidden_elements(function, name, sequence):
    """Refuses what NumPy's conversion of a list or tuple would hide: a
    masked array (whose mask it drops) or a boolean (which it takes as 0 or
    1 beside numbers) among the elements, at any depth."""
    for element in sequence:
        if isinstance(element, (bool, np.bool_)):
            raise TypeError(f"{function}: {name} holds a boolean ({element!r}) among its "
                            "elements; the functions take numbers")
        if isinstance(element, np.ma.MaskedArray) or element is np.ma.masked:
            raise TypeError(f"{function}: {name} holds a masked array among its elements; "
                            "its mask would be lost (fill the masked elements first, e.g. "
                            "with .filled(np.nan))")
        if type(element) in (list, tuple):
            _refuse_hidden_elements(function, name, element)
        elif isinstance(element, np.ndarray) and element.dtype == np.bool_:
            raise TypeError(f"{function}: {name} holds a boolean array among its elements; "
                            "the functions take numbers")


def check_dtype(function, name, dtype):
    """The rules of as_float64 for an array known by its dtype only (a dask
    array, whose values are not computed yet)."""
    as_float64(function, name, np.empty(0, dtype=dtype))


def broadcast_shape(function, names, arrays):
    """The shape the arrays broadcast to, by NumPy's rule; ValueError naming
    the first argument that does not fit the ones before it. (Written out:
    numpy.broadcast_shapes costs microseconds a call.)"""
    shape = ()
    for k, (name, array) in enumerate(zip(names, arrays)):
        other = array.shape
        if other == shape or not other:
            continue
        rank = max(len(shape), len(other))
        merged = []
        for mine, theirs in zip((1,) * (rank - len(shape)) + shape,
                                (1,) * (rank - len(other)) + other):
            if mine == theirs or theirs == 1:
                merged.append(mine)
            elif mine == 1:
                merged.append(theirs)
            else:
                before = ", ".join(names[:k])
                raise ValueError(f"{function}: {name} of shape {other} does not broadcast "
                                 f"with {before} (broadcast shape {shape})")
        shape = tuple(merged)
    return shape


def series(array, shape):
    """A one-dimensional float64 view (or, where no view exists, a copy) of
    the array broadcast to `shape`, in C order, as the core reads it: a
    single value (it serves every point), or one value per point at a fixed
    non-negative spacing in memory. Elements that lie at such a spacing,
    like a column of a C-ordered table, are read in place."""
    if array.size == 1:
        flat = array.reshape(1)
    elif array.shape == shape:
        flat = array.reshape(-1)
    else:
        flat = np.broadcast_to(array, shape).reshape(-1)
    step = flat.strides[0]
    if flat.size > 1 and (step < 0 or step % flat.itemsize != 0):
        flat = np.ascontiguousarray(flat)
    if not flat.flags.aligned:
        flat = flat.copy()
    return flat


def _described(value):
    """What a caller gave, for a message: its type, and its value (the
    shape and dtype of an array)."""
    if isinstance(value, np.ndarray):
        return f"a {value.dtype} array of shape {value.shape}"
    # A NumPy scalar's str is its value (its repr names the type in NumPy 2).
    text = str(value) if isinstance(value, np.generic) else repr(value)
    if len(text) > 60:
        text = text[:57] + "..."
    return f"{type(value).__name__} {text}"


def real_number(function, name, value):
    """A scalar option (a constant, not an elementwise input) as a float:
    any real number Python or NumPy gives (int, float, numbers.Real, NumPy
    integer and float scalars of at most 64 bits, 0-d arrays of them), if
    finite. TypeError for booleans (which are integers to Python but never
    meant as numbers here), complex numbers, wider floats and anything
    else; ValueError for NaN and infinities. Both name the argument and
    say what was received."""
    number = value
    if isinstance(value, np.ndarray):
        if value.ndim != 0:
            raise TypeError(f"{function}: {name} must be a real number, not "
                            f"{_described(value)}")
        number = value[()]
    if isinstance(number, (bool, np.bool_)):
        raise TypeError(f"{function}: {name} must be a real number, not a boolean "
                        f"({_described(value)})")
    if isinstance(number, np.floating) and number.dtype.itemsize > 8:
        raise TypeError(f"{function}: {name} is {number.dtype}, which float64 cannot hold "
                        "without rounding; convert it with numpy.float64() if that is meant")
    if not isinstance(number, (numbers.Real, np.integer, np.floating)):
        raise TypeError(f"{function}: {name} must be a real number, not {_described(value)}")
    try:
        result = float(number)
    except OverflowError:
        raise ValueError(f"{function}: {name} must be a finite real number, not "
                         f"{_described(value)} (beyond the range of float64)") from None
    if not math.isfinite(result):
        raise ValueError(f"{function}: {name} must be a finite real number, not "
                         f"{_described(value)}")
    return result


def thread_count(threads):
    """The thread count to hand the core: threads as given (0: as many as the
    hardware has), or for None the environment's default."""
    if threads is None:
        return _core.threads_from_environment()
    if isinstance(threads, (bool, np.bool_)):
        raise TypeError("threads must be a whole number or None, not a boolean")
    try:
        count = operator.index(threads)
    except TypeError:
        raise TypeError(f"threads must be a whole number or None, not "
                        f"{type(threads).__name__}") from None
    if not 0 <= count <= _MAX_THREADS:
        raise ValueError(f"threads must lie in 0 (as many as the hardware has) to "
                         f"{_MAX_THREADS}; got {count}")
    return count


def is_instance(value, module_name, *class_names):
    """isinstance against classes of a module the caller has imported (never
    importing it); False when it is not imported, or lacks them (an empty
    folder of that name, left by an uninstalled package, imports as such)."""
    module = sys.modules.get(module_name)
    if module is None:
        return False
    classes = tuple(getattr(module, name) for name in class_names if hasattr(module, name))
    return bool(classes) and isinstance(value, classes)


def dask_array_type():
    """dask.array.Array when the caller has imported dask.array, else None
    (dask is never imported here)."""
    module = sys.modules.get("dask.array")
    # A module still being imported (by another thread of a dask worker, say)
    # has no Array yet, and no dask array can exist before it has.
    return None if module is None else getattr(module, "Array", None)

