"""The compiled module's private functions take numpy.ndarray objects
themselves: a list, a tuple or another dtype is refused with the argument's
name (a converted copy would not live as long as the call reads or writes
it), as are outputs that are not writable float64 arrays. And the public
functions refuse what NumPy's conversion of a list would hide: masked
arrays and booleans among its elements."""
import subprocess
import sys

import numpy as np
import pytest

import slantfac
from slantfac import _core


def fresh(n=3):
    return np.zeros(n)


def read_only(n=3):
    array = np.empty(n)
    array.flags.writeable = False
    return array


# (function, arguments by name); each case replaces one of them.
CALLS = {
    "niell_series": (_core.niell_series, lambda: {
        "mjd": fresh(), "elevation": fresh(), "latitude": fresh(), "height": fresh(),
        "hydrostatic_out": fresh(), "wet_out": fresh(), "hydrostatic_derivative_out": fresh(),
        "wet_derivative_out": fresh(), "threads": 1}),
    "gmf_series": (_core.gmf_series, lambda: {
        "mjd": fresh(), "elevation": fresh(), "latitude": fresh(), "longitude": fresh(),
        "height": fresh(), "hydrostatic_out": fresh(), "wet_out": fresh(),
        "hydrostatic_derivative_out": fresh(), "wet_derivative_out": fresh(), "threads": 1}),
    "vmf1_series": (_core.vmf1_series, lambda: {
        "mjd": fresh(), "elevation": fresh(), "latitude": fresh(), "height": fresh(),
        "ah": fresh(), "aw": fresh(), "hydrostatic_out": fresh(), "wet_out": fresh(),
        "hydrostatic_derivative_out": fresh(), "wet_derivative_out": fresh(), "threads": 1}),
    "vmf3_series": (_core.vmf3_series, lambda: {
        "mjd": fresh(), "elevation": fresh(), "latitude": fresh(), "longitude": fresh(),
        "height": fresh(), "ah": fresh(), "aw": fresh(), "hydrostatic_out": fresh(),
        "wet_out": fresh(), "hydrostatic_derivative_out": fresh(), "wet_derivative_out": fresh(),
        "threads": 1}),
    "gradient_series": (_core.gradient_series, lambda: {
        "azimuth": fresh(), "elevation": fresh(), "c": fresh(), "mapping_out": fresh(),
        "derivative_out": fresh(), "north_out": fresh(), "east_out": fresh(), "threads": 1}),
    "mjd_to_epoch_series": (_core.mjd_to_epoch_series, lambda: {
        "mjd": fresh(), "seconds": fresh(), "epoch_out": np.zeros((3, 6))}),
    "epoch_to_mjd_series": (_core.epoch_to_mjd_series, lambda: {
        "epoch": np.zeros((3, 6)), "mjd_out": fresh(), "seconds_out": fresh()}),
}
ARRAY_ARGUMENTS = [(function, name) for function, (_, make) in CALLS.items()
                   for name in make() if name != "threads"]


def call(function, **replaced):
    run, make = CALLS[function]
    arguments = make()
    arguments.update(replaced)
    return run(*arguments.values())


@pytest.mark.parametrize("function, name", ARRAY_ARGUMENTS)
@pytest.mark.parametrize("kind", ["list", "tuple", "float32", "int64", "big-endian"])
def test_private_functions_take_float64_ndarrays_only(function, name, kind):
    good = CALLS[function][1]()[name]
    value = {"list": good.tolist(), "tuple": tuple(good.tolist()),
             "float32": good.astype(np.float32), "int64": good.astype(np.int64),
             "big-endian": good.astype(">f8")}[kind]
    with pytest.raises(TypeError, match=f"^{name}: must be a"):
        call(function, **{name: value})


@pytest.mark.parametrize("function, name", [(f, n) for f, n in ARRAY_ARGUMENTS
                                            if n.endswith("_out")])
def test_private_functions_refuse_outputs_they_cannot_write(function, name):
    shape = CALLS[function][1]()[name].shape
    with pytest.raises(ValueError, match=f"^{name}: must be .*writable"):
        call(function, **{name: read_only(int(np.prod(shape))).reshape(shape)})


# Outputs that alias an earlier one, and inputs the core cannot go without.
SHARED = fresh()
SHARED_OR_MISSING = [
    ("gmf_series", {"hydrostatic_out": SHARED, "wet_derivative_out": SHARED}, ValueError,
     "wet_derivative_out: must not share memory with hydrostatic_out"),
    ("niell_series", {"wet_out": None}, ValueError, "wet_out: must be a float64 array, not None"),
    ("gradient_series", {"azimuth": None}, ValueError,
     "azimuth: must be given for north_out and east_out"),
    ("vmf3_series", {"ah": None}, TypeError, "ah: must be a numpy.ndarray"),
]


@pytest.mark.parametrize("function, replaced, error, message", SHARED_OR_MISSING)
def test_private_functions_refuse_aliased_outputs_and_missing_inputs(function, replaced, error,
                                                                     message):
    with pytest.raises(error, match=f"^{message}"):
        call(function, **replaced)


def test_optional_outputs_are_left_alone_and_optional_inputs_omitted():
    hydro, wet = np.zeros(2), np.zeros(2)
    el = np.array([0.3, np.pi / 2])
    one = np.array([55055.0])
    _core.vmf1_series(one, el, np.array([45.0]), None, np.array([1.2e-3]), np.array([5e-4]),
                      hydro, wet, None, None, 1)
    assert hydro.tolist() == [slantfac.vmf1(55055.0, 0.3, 45.0, None, 1.2e-3, 5e-4)[0], 1.0]
    mapping, derivative = np.zeros(2), np.zeros(2)
    _core.gradient_series(None, el, np.array([0.0032]), mapping, derivative, None, None, 1)
    assert mapping[0] == slantfac.gradient(0.3).mapping


def test_results_reach_the_caller():
    epochs = np.array([[2000.0, 1, 1, 12, 30, 15], [1858, 11, 17, 0, 0, 1]])
    days, seconds = np.full(2, -1.0), np.full(2, -1.0)
    _core.epoch_to_mjd_series(epochs, days, seconds)
    assert days.tolist() == [51544.0, 0.0] and seconds.tolist() == [45015.0, 1.0]


def test_the_freed_memory_reproducer_is_refused():
    # With a list as seconds, a temporary array was read after it was freed.
    script = ("import numpy as np\n"
              "from slantfac import _core\n"
              "n = 200000\n"
              "try:\n"
              "    _core.mjd_to_epoch_series(np.full(n, 51544.0), "
              "[float(k % 86400) for k in range(n)], np.empty((n, 6)))\n"
              "except TypeError as error:\n"
              "    print(error)\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True)
    assert done.returncode == 0, done.stderr
    assert done.stdout.startswith("seconds: must be a numpy.ndarray"), done.stdout


PUBLIC = {
    "niell": lambda value: slantfac.niell(51544.0, value, 45.0, 0.0),
    "slantfac": lambda value: slantfac.slantfac(51544.0, [0.0, 0.3], [45.0, 0.0, value]),
    "mjd_to_epoch": lambda value: slantfac.mjd_to_epoch(value),
    "epoch_to_mjd": lambda value: slantfac.epoch_to_mjd([2000, 1, 1, 0, 0, value]),
    "mjd_to_datetime": lambda value: slantfac.mjd_to_datetime(value),
}
HIDDEN = [
    ([True, 1.0], "holds a boolean \\(True\\) among its elements"),
    ([1.0, np.False_], "holds a boolean \\(False\\) among its elements"),
    ([[1.0], [True]], "holds a boolean"),
    ((1.0, np.array([True])), "holds a boolean array"),
    ([np.ma.masked_array([1.0, 2.0], mask=[0, 1]), [3.0, 4.0]], "holds a masked array"),
    ([1.0, np.ma.masked], "holds a masked array"),
    (np.ma.masked_array([1.0, 2.0]), "is a masked array"),
]


@pytest.mark.parametrize("function", PUBLIC)
@pytest.mark.parametrize("value, message", HIDDEN, ids=[m for _, m in HIDDEN])
def test_masked_arrays_and_booleans_are_refused_where_they_sit(function, value, message):
    if function in ("slantfac", "epoch_to_mjd"):       # the value sits inside their list
        message = message.replace("is a", "holds a")
    with pytest.raises(TypeError, match=f"{function}: .*{message}"):
        PUBLIC[function](value)
