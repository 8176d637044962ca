"""slantfac.niell and slantfac.slantfac against the C++ core: the worked
examples, random points with special values in every memory layout and
broadcast form, the shapes of the results, the refused inputs, threads and
the GIL."""
import re
import threading
import time

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles, core_points
from worked_examples import agrees_to_nine_digits, worked_examples

ARGUMENTS = ("mjd", "elevation", "latitude", "height")

# Values that select a branch of the formulas or go through IEEE special
# cases: signed zeros, the zenith, grid latitudes and their neighbours, the
# seasonal factor's jump at 1 January, NaNs, infinities, subnormals.
SPECIAL = {
    "mjd": [0.0, -0.0, 51544.0, 51543.99999, 51909.99999, 51571.0, 51753.625, -1.0,
            -678576.0, 1e9, -1e9, 5e-324, np.nan, np.inf, -np.inf],
    "elevation": [0.0, -0.0, np.pi / 2, np.nextafter(np.pi / 2, 0.0), -np.pi / 2, np.pi,
                  5e-324, 1e-300, np.radians(3.0), np.nan, np.inf, -np.inf],
    "latitude": [0.0, -0.0, 15.0, -15.0, np.nextafter(15.0, 0.0), 30.0, 37.5, -37.5, 45.0,
                 60.0, 75.0, -75.0, np.nextafter(75.0, 90.0), 90.0, -90.0, np.nan, np.inf,
                 -np.inf],
    "height": [0.0, -0.0, -500.0, 1e6, 5e-324, np.nan, np.inf, -np.inf],
}
RANGES = {"mjd": (-1e5, 2e5), "elevation": (-0.2, np.pi / 2 + 0.2),
          "latitude": (-100.0, 100.0), "height": (-500.0, 9000.0)}


def random_points(seed, count):
    """Four columns of random values, a quarter of them special values."""
    rng = np.random.default_rng(seed)
    columns = []
    for name in ARGUMENTS:
        low, high = RANGES[name]
        column = rng.uniform(low, high, count)
        special = rng.random(count) < 0.25
        column[special] = rng.choice(SPECIAL[name], special.sum())
        columns.append(column)
    return columns


def observation_points(seed, epochs=60, sites=10, satellites=6):
    """Points as GNSS data come: 30 s epochs in time order, each seen from a
    set of sites (more than the core keeps at once) by a few satellites,
    with a NaN latitude, a zenith and a zero elevation among them."""
    rng = np.random.default_rng(seed)
    latitudes = np.array([48.1, -33.9, 64.8, 5.2, 37.5, -0.0, 75.0, np.nan, -71.3, 30.0])
    heights = np.array([600.0, 20.0, 150.0, -12.0, 1200.0, 0.0, 3000.0, 5.0, 40.0, 0.0])
    t = 60310.0 + np.arange(epochs) * 30.0 / 86400.0
    shape = (epochs, sites, satellites)
    mjd = np.broadcast_to(t[:, None, None], shape).ravel()
    latitude = np.broadcast_to(latitudes[:sites, None], shape).ravel()
    height = np.broadcast_to(heights[:sites, None], shape).ravel()
    elevation = rng.uniform(np.radians(3.0), np.pi / 2, shape).ravel()
    elevation[::97] = np.pi / 2
    elevation[5::101] = 0.0
    return [mjd, elevation, latitude, height]


def points():
    return [np.concatenate(parts) for parts in zip(random_points(1, 3000), observation_points(2))]


def core_niell(*columns):
    """The core's single-point results: (hydro, wet) columns."""
    result = core_points("niell", *columns)
    return result[:, 0], result[:, 1]


@pytest.fixture(scope="module")
def table():
    """The points and the core's results for them."""
    columns = points()
    return columns, core_niell(*columns)


def test_worked_examples_to_nine_digits_and_to_the_bit():
    rows = worked_examples()
    columns = [np.array([getattr(row, name) for row in rows])
               for name in ("t", "elevation", "latitude", "height")]
    core_hydro, core_wet = core_niell(*columns)
    hydro, wet = slantfac.niell(*columns)
    assert_same_doubles(hydro, core_hydro, "hydro")
    assert_same_doubles(wet, core_wet, "wet")
    for k, row in enumerate(rows):
        point = slantfac.niell(row.t, row.elevation, row.latitude, row.height)
        assert_same_doubles(point, (core_hydro[k], core_wet[k]), row.note)
        assert agrees_to_nine_digits(point[0], row.hydrostatic), row.note
        assert agrees_to_nine_digits(point[1], row.wet), row.note
        direct = slantfac.slantfac(row.t, [0.0, row.elevation], [row.latitude, 0.0, row.height])
        assert_same_doubles(direct, point, row.note)


def test_contiguous_arrays_match_the_core(table):
    columns, (core_hydro, core_wet) = table
    hydro, wet = slantfac.niell(*columns)
    assert_same_doubles(hydro, core_hydro, "hydro")
    assert_same_doubles(wet, core_wet, "wet")


def test_single_point_calls_match_the_core(table):
    columns, (core_hydro, core_wet) = table
    rows = np.column_stack(columns)[::7]
    results = np.array([slantfac.niell(*map(float, row)) for row in rows])
    assert_same_doubles(results[:, 0], core_hydro[::7], "hydro")
    assert_same_doubles(results[:, 1], core_wet[::7], "wet")


def layouts(columns):
    """The same four columns in other memory layouts and kinds, by name."""
    stacked = np.column_stack(columns)                       # C order: columns 4 doubles apart
    fortran = np.asfortranarray(stacked)
    doubled = [np.repeat(c, 2) for c in columns]              # every other element
    reversed_copies = [c[::-1].copy() for c in columns]       # read back to front below
    count = len(columns[0])
    rows = count // 3 * 3
    return {
        "columns of a C-ordered table": [stacked[:, k] for k in range(4)],
        "columns of a Fortran-ordered table": [fortran[:, k] for k in range(4)],
        "every other element": [c[::2] for c in doubled],
        "negative steps": [c[::-1] for c in reversed_copies],
        "big-endian": [c.astype(">f8") for c in columns],
        "transposed 2-d blocks": [c[:rows].reshape(-1, 3).T for c in columns],
        "lists": [c.tolist() for c in columns],
        "read-only": [np.broadcast_to(c, c.shape) for c in columns],
    }


@pytest.mark.parametrize("layout", list(layouts(points())))
def test_every_memory_layout_matches_the_core(table, layout):
    columns, (core_hydro, core_wet) = table
    arguments = layouts(columns)[layout]
    kept = [np.array(a, copy=True) for a in arguments]
    hydro, wet = slantfac.niell(*arguments)
    expected_shape = np.shape(arguments[0])
    order = np.arange(len(columns[0]))
    if layout == "transposed 2-d blocks":
        order = order[:expected_shape[0] * expected_shape[1]].reshape(-1, 3).T
    assert hydro.shape == wet.shape == expected_shape
    assert hydro.flags.c_contiguous and hydro.dtype == np.float64
    assert_same_doubles(hydro, core_hydro[order], "hydro")
    assert_same_doubles(wet, core_wet[order], "wet")
    for before, after in zip(kept, arguments):
        assert_same_doubles(np.asarray(after), before, "an input was changed")


@pytest.mark.parametrize("dtype", [np.int8, np.int16, np.int32, np.int64, np.uint8, np.uint16,
                                   np.uint32, np.uint64, np.float16, np.float32])
def test_integer_and_narrow_float_inputs_are_converted_exactly(dtype):
    info = np.iinfo(dtype) if np.dtype(dtype).kind in "iu" else np.finfo(dtype)
    low, high = max(float(info.min), -2000.0), min(float(info.max), 60000.0)
    rng = np.random.default_rng(3)
    values = [rng.uniform(low, high, 200).astype(dtype) for _ in range(4)]
    values[1] = np.linspace(0, min(high, 1.5), 200).astype(dtype)   # radians
    as_doubles = [v.astype(np.float64) for v in values]
    core_hydro, core_wet = core_niell(*as_doubles)
    hydro, wet = slantfac.niell(*values)
    assert_same_doubles(hydro, core_hydro, str(dtype))
    assert_same_doubles(wet, core_wet, str(dtype))
    scalars = [v[7] for v in values]                           # NumPy scalars of that type
    assert_same_doubles(slantfac.niell(*scalars), (core_hydro[7], core_wet[7]), str(dtype))


def test_python_ints_are_taken_as_numbers():
    assert slantfac.niell(51571, 1, 45, 100) == slantfac.niell(51571.0, 1.0, 45.0, 100.0)
    hydro, _ = slantfac.niell([51571, 51572], 1, [45, -45], 0)
    assert_same_doubles(hydro, core_niell([51571, 51572], [1, 1], [45, -45], [0, 0])[0])


@pytest.mark.filterwarnings("ignore:the matrix subclass:PendingDeprecationWarning")
def test_array_subclasses_give_plain_arrays():
    hydro, wet = slantfac.niell(np.matrix([[51571.0, 51572.0, 51573.0]]), 0.2, 45.0, 0.0)
    assert type(hydro) is np.ndarray and hydro.shape == (1, 3)
    assert_same_doubles(hydro.ravel(), core_niell([51571.0, 51572.0, 51573.0], [0.2] * 3,
                                                  [45.0] * 3, [0.0] * 3)[0])


# (shapes of mjd, elevation, latitude, height) -> shape of the results
BROADCASTS = [
    (((), (), (), ()), ()),
    (((5,), (), (), ()), (5,)),
    (((1,), (), (), ()), (1,)),
    (((), (4,), (4,), (1,)), (4,)),
    (((6, 1, 1), (6, 5, 8), (5, 1), (5, 1)), (6, 5, 8)),
    (((3, 1), (1, 4), (4,), ()), (3, 4)),
    (((2, 1, 3), (4, 1), (), (1, 1, 1, 1)), (1, 2, 4, 3)),
    (((0,), (), (), ()), (0,)),
    (((0, 3), (3,), (1,), ()), (0, 3)),
    (((4, 0), (1,), (4, 1), ()), (4, 0)),
    (((), (), (0,), (1,)), (0,)),
]


@pytest.mark.parametrize("shapes, result_shape", BROADCASTS)
def test_inputs_broadcast_as_numpy_arrays(shapes, result_shape):
    rng = np.random.default_rng(4)
    arguments = []
    for name, shape in zip(ARGUMENTS, shapes):
        low, high = RANGES[name]
        arguments.append(rng.uniform(low, high, shape))
    hydro, wet = slantfac.niell(*arguments)
    expanded = [a.ravel() for a in np.broadcast_arrays(*arguments)]
    core_hydro, core_wet = core_niell(*expanded)
    if result_shape == ():
        assert type(hydro) is float and type(wet) is float
    else:
        assert isinstance(hydro, np.ndarray) and hydro.shape == wet.shape == result_shape
        assert hydro.dtype == wet.dtype == np.float64
    assert_same_doubles(np.reshape(hydro, -1), core_hydro, "hydro")
    assert_same_doubles(np.reshape(wet, -1), core_wet, "wet")


def test_scalar_forms_give_plain_floats():
    expected = slantfac.niell(51571.0, 0.2, 45.0, 100.0)
    for arguments in [(np.float64(51571.0), 0.2, 45.0, 100.0),
                      (np.array(51571.0), np.array(0.2), 45, np.float32(100.0)),
                      (51571, 0.2, np.int64(45), 100)]:
        result = slantfac.niell(*arguments)
        assert type(result) is slantfac.MappingFunctions and all(type(r) is float for r in result)
        assert_same_doubles(result, expected)


def test_big_broadcast_matches_the_core_point_by_point():
    columns = random_points(5, 400)
    t, el = columns[0][:20, None], columns[1][None, :]
    lat, h = columns[2][:20, None], columns[3][:20, None]
    hydro, wet = slantfac.niell(t, el, lat, h)
    assert hydro.shape == (20, 400)
    expanded = [a.ravel() for a in np.broadcast_arrays(t, el, lat, h)]
    core_hydro, core_wet = core_niell(*expanded)
    assert_same_doubles(hydro.ravel(), core_hydro, "hydro")
    assert_same_doubles(wet.ravel(), core_wet, "wet")


class Opaque:
    pass


REFUSED = [
    (True, TypeError, "boolean"),
    (np.array([True, False]), TypeError, "boolean"),
    (1 + 2j, TypeError, "complex"),
    (np.array([1.0, 2.0], dtype=np.complex64), TypeError, "complex"),
    ("51544.5", TypeError, "strings"),
    (["1", "2"], TypeError, "strings"),
    (b"1", TypeError, "bytes"),
    (None, TypeError, "objects"),
    ([1.0, None], TypeError, "objects"),
    (np.array([1.0, 2.0], dtype=object), TypeError, "objects"),
    (10**30, TypeError, "objects"),
    (Opaque(), TypeError, "objects"),
    (np.longdouble(1.5), TypeError, "rounding"),
    (np.array([1.0], dtype=np.longdouble), TypeError, "rounding"),
    (np.array([1, 2], dtype="m8[s]"), TypeError, "timedelta64"),
    (np.zeros(2, dtype=[("a", "f8"), ("b", "f8")]), TypeError, "structured"),
    (np.ma.masked_array([1.0, 2.0], mask=[False, True]), TypeError, "masked"),
    ([[1.0, 2.0], [3.0]], ValueError, "rectangular"),
]


@pytest.mark.parametrize("position", range(4), ids=ARGUMENTS)
@pytest.mark.parametrize("value, error, reason", REFUSED,
                         ids=[f"{type(v).__name__}-{r}" for v, _, r in REFUSED])
def test_refused_inputs_name_the_argument(position, value, error, reason):
    arguments = [51571.0, 0.2, 45.0, 100.0]
    arguments[position] = value
    with pytest.raises(error, match=f"niell: {ARGUMENTS[position]} .*{reason}"):
        slantfac.niell(*arguments)


@pytest.mark.parametrize("position", range(4), ids=ARGUMENTS)
def test_shapes_that_do_not_broadcast_name_the_argument(position):
    arguments = [np.zeros(3)] * 4
    arguments[position] = np.zeros(4)
    with pytest.raises(ValueError, match=f"niell: {ARGUMENTS[max(position, 1)]} of shape"):
        slantfac.niell(*arguments)


@pytest.mark.parametrize("threads, error", [(-1, ValueError), (2**32, ValueError),
                                            (1.0, TypeError), (True, TypeError),
                                            ("2", TypeError)])
@pytest.mark.parametrize("form", ["scalars", "arrays"])
def test_bad_thread_counts_are_refused(threads, error, form):
    arguments = (51571.0, 0.2, 45.0, 100.0) if form == "scalars" else ([51571.0], 0.2, 45.0, 0.0)
    with pytest.raises(error, match="threads"):
        slantfac.niell(*arguments, threads=threads)


def test_the_portable_form_gives_the_cores_portable_bits_in_every_form(table):
    columns, (default_hydro, default_wet) = table
    want = core_points("niell_portable_derivatives", *columns)
    result = slantfac.niell(*columns, derivatives=True, portable=True, threads=3)
    for k, what in enumerate(result._fields):
        assert_same_doubles(result[k], want[:, k], what)
    values = slantfac.niell(*[c[::-1] for c in columns], portable=np.True_)
    assert_same_doubles(values[0], want[::-1, 0], "hydro, strided")
    assert_same_doubles(values[1], want[::-1, 1], "wet, strided")
    rows = np.column_stack(columns)[::11]
    points = np.array([slantfac.niell(*map(float, row), portable=True) for row in rows])
    assert_same_doubles(points, want[::11, :2], "single points")
    # Only the sines and cosines differ from the default form's: most
    # results are the same bits, the others a few units in the last place.
    finite = np.isfinite(default_hydro) & (np.abs(default_hydro) < 1e3)
    assert np.allclose(want[finite, 0], default_hydro[finite], rtol=4e-15, atol=0.0)
    assert np.allclose(want[:, 1], default_wet, rtol=4e-15, atol=0.0, equal_nan=True)


@pytest.mark.parametrize("portable", ["yes", 1, None])
def test_portable_takes_true_or_false_only(portable):
    with pytest.raises(TypeError, match="niell: portable must be True or False"):
        slantfac.niell(51571.0, 0.2, 45.0, 100.0, portable=portable)


def test_thread_counts_give_identical_results(monkeypatch):
    columns = [np.tile(c, 40) for c in points()]
    reference = slantfac.niell(*columns, threads=1)
    for threads in (4, 0, 15, np.int32(3)):
        result = slantfac.niell(*columns, threads=threads)
        for got, want in zip(result, reference):
            assert_same_doubles(got, want, f"threads={threads}")
    for setting in ("4", "1", "junk"):
        monkeypatch.setenv("SLANTFAC_NUM_THREADS", setting)
        for got, want in zip(slantfac.niell(*columns), reference):
            assert_same_doubles(got, want, f"SLANTFAC_NUM_THREADS={setting}")


def test_threads_from_environment(monkeypatch):
    monkeypatch.setenv("SLANTFAC_NUM_THREADS", "3")
    assert slantfac.threads_from_environment() == 3
    monkeypatch.setenv("SLANTFAC_NUM_THREADS", "-3")
    assert slantfac.threads_from_environment() == 0
    # The documented range is 1 to 4096; beyond it the setting is ignored.
    monkeypatch.setenv("SLANTFAC_NUM_THREADS", "4096")
    assert slantfac.threads_from_environment() == 4096
    monkeypatch.setenv("SLANTFAC_NUM_THREADS", "4097")
    assert slantfac.threads_from_environment() == 0
    assert "from 1 to 4096" in " ".join(slantfac.threads_from_environment.__doc__.split())
    monkeypatch.delenv("SLANTFAC_NUM_THREADS")
    assert slantfac.threads_from_environment() == 0


def test_the_computation_leaves_the_gil_to_other_threads():
    # While one thread is inside a long call on one core, this thread must
    # keep running Python code: with the GIL held it could not run at all
    # between the call's start and its end.
    count = 4_000_000
    columns = [np.full(count, 51571.0), np.linspace(0.05, 1.5, count), np.full(count, 45.0),
               np.zeros(count)]
    span = {}

    def call():
        span["start"] = time.perf_counter()
        slantfac.niell(*columns, threads=1)
        span["end"] = time.perf_counter()

    worker = threading.Thread(target=call)
    ticks = []
    worker.start()
    while worker.is_alive():
        ticks.append(time.perf_counter())
    worker.join()
    middle = (span["start"] + 0.25 * (span["end"] - span["start"]),
              span["end"] - 0.25 * (span["end"] - span["start"]))
    assert any(middle[0] <= tick <= middle[1] for tick in ticks), (
        f"no Python progress during the middle half of a {span['end'] - span['start']:.3f} s call")


# --- the MATLAB-style call -------------------------------------------------


def test_slantfac_reads_the_columns_matlab_reads(table):
    columns, (core_hydro, core_wet) = table
    count = len(columns[0])
    azimuth = np.linspace(0.0, 6.0, count)
    longitude = np.linspace(-180.0, 180.0, count)
    azel = np.column_stack([azimuth, columns[1]])
    pos = np.column_stack([columns[2], longitude, columns[3]])
    for t, a, p, label in [(columns[0], azel, pos, "C order"),
                           (columns[0][:, None], np.asfortranarray(azel),
                            np.asfortranarray(pos), "Fortran order, t as N x 1"),
                           (columns[0][None, :], azel.tolist(), pos, "t as 1 x N, azel a list")]:
        hydro, wet = slantfac.slantfac(t, a, p)
        assert hydro.shape == wet.shape == (count,)
        assert_same_doubles(hydro, core_hydro, label)
        assert_same_doubles(wet, core_wet, label)


# (shapes of t, azel, pos) -> shape of the results (None: plain floats)
SLANTFAC_SHAPES = [
    (((), (2,), (3,)), None),
    (((1,), (2,), (3,)), (1,)),
    (((), (1, 2), (1, 3)), (1,)),
    (((7,), (2,), (3,)), (7,)),
    (((), (7, 2), (3,)), (7,)),
    (((1, 7), (1, 2), (7, 3)), (7,)),
    (((7, 1), (7, 2), (7, 3)), (7,)),
    (((0,), (0, 2), (0, 3)), (0,)),
    (((0,), (2,), (1, 3)), (0,)),
]


@pytest.mark.parametrize("shapes, result_shape", SLANTFAC_SHAPES)
def test_slantfac_takes_single_points_as_slantfac_batch_does(shapes, result_shape):
    rng = np.random.default_rng(6)
    t = rng.uniform(50000, 60000, shapes[0])
    azel = rng.uniform(0.05, 1.5, shapes[1])
    pos = rng.uniform(-80, 80, shapes[2])
    hydro, wet = slantfac.slantfac(t, azel, pos)
    count = 1 if result_shape is None else result_shape[0]
    epochs = np.broadcast_to(t.reshape(-1), (count,))
    directions = np.broadcast_to(azel.reshape(-1, 2), (count, 2))
    sites = np.broadcast_to(pos.reshape(-1, 3), (count, 3))
    core_hydro, core_wet = core_niell(epochs, directions[:, 1], sites[:, 0], sites[:, 2])
    if result_shape is None:
        assert type(hydro) is float and type(wet) is float
    else:
        assert hydro.shape == wet.shape == result_shape
    assert_same_doubles(np.reshape(hydro, -1), core_hydro, "hydro")
    assert_same_doubles(np.reshape(wet, -1), core_wet, "wet")


@pytest.mark.parametrize("t, azel, pos, argument", [
    (np.zeros((2, 2)), [0, 1], [0, 0, 0], "t must be a scalar or a vector"),
    (np.zeros((1, 1, 2)), [0, 1], [0, 0, 0], "t must be"),
    (0.0, [0, 1, 2], [0, 0, 0], "azel must have 2 columns"),
    (0.0, np.zeros((4, 1)), [0, 0, 0], "azel must have 2 columns"),
    (0.0, 0.5, [0, 0, 0], "azel must have 2 columns"),
    (0.0, [0, 1], [0, 0], "pos must have 3 columns"),
    (0.0, [0, 1], np.zeros((2, 3, 3)), "pos must have 3 columns"),
    (np.zeros(3), np.zeros((4, 2)), [0, 0, 0], "t 3, azel 4, pos 1"),
    (0.0, np.zeros((4, 2)), np.zeros((5, 3)), "t 1, azel 4, pos 5"),
    (np.zeros(0), np.zeros((4, 2)), [0, 0, 0], "t 0, azel 4"),
])
def test_slantfac_refuses_shapes_matlab_refuses(t, azel, pos, argument):
    with pytest.raises(ValueError, match=f"slantfac: .*{re.escape(argument)}"):
        slantfac.slantfac(t, azel, pos)


def test_slantfac_refuses_what_niell_refuses():
    with pytest.raises(TypeError, match="slantfac: azel .*complex"):
        slantfac.slantfac(0.0, [0, 1j], [0, 0, 0])
    with pytest.raises(TypeError, match="slantfac: t .*boolean"):
        slantfac.slantfac(True, [0, 1], [0, 0, 0])
    for azel, pos in [([0, 1], [0, 0, 0]), ([0.0, 1.0], [0.0, 0.0, 0.0])]:
        with pytest.raises(ValueError, match="threads"):
            slantfac.slantfac(0.0, azel, pos, threads=-2)
    with pytest.raises(TypeError, match="slantfac: pos .*objects"):
        slantfac.slantfac(0.0, [0.0, 1.0], [45.0, None, 0.0])
