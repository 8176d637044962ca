"""slantfac.gmf, vmf1, vmf3, gradient and niell's derivatives: the shared
case tables (tests/data/mapping_cases) within their tolerances, and every
function's bits against the C++ core's single-point functions on random
points with special values, as arrays on 1, 4 and all threads and as
single points of Python floats. The machinery they share with niell
(conversion, refusals, pandas, xarray) is tested with niell."""
import os
from pathlib import Path

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles, core_points

CASES = Path(os.environ.get("SLANTFAC_SOURCE_DIR", Path(__file__).resolve().parents[2])) \
    / "tests" / "data" / "mapping_cases"
FIELDS = ("hydrostatic", "wet", "hydrostatic_derivative", "wet_derivative")


def case_table(model):
    """The rows of a case table as dicts by column name, with their notes."""
    columns, rows = None, []
    for line in (CASES / f"{model}.txt").read_text(encoding="utf-8").splitlines():
        text, _, note = line.partition("#")
        words = text.split()
        if not words:
            continue
        if words[0] == "columns:":
            columns = words[1:]
            continue
        assert columns and len(words) == len(columns), line
        rows.append((dict(zip(columns, map(float, words))), note.strip()))
    assert rows, model
    return rows


def optional_height(row):
    # A nan height in the tables selects the form without height correction.
    return None if np.isnan(row["height"]).all() else row["height"]


# How each model's row becomes a call with derivatives.
CALLS = {
    "niell": lambda r: slantfac.niell(r["mjd"], r["elevation"], r["latitude"], r["height"],
                                      derivatives=True),
    "gmf": lambda r: slantfac.gmf(r["mjd"], r["elevation"], r["latitude"], r["longitude"],
                                  r["height"], derivatives=True),
    "vmf1": lambda r: slantfac.vmf1(r["mjd"], r["elevation"], r["latitude"], optional_height(r),
                                    r["ah"], r["aw"], derivatives=True),
    "vmf3": lambda r: slantfac.vmf3(r["mjd"], r["elevation"], r["latitude"], r["longitude"],
                                    optional_height(r), r["ah"], r["aw"], derivatives=True),
}


def check(got, want, tolerance, what):
    if np.isnan(want):  # not published: not checked
        return
    if tolerance == 0.0:
        assert got == want, what
    else:
        assert abs(got - want) <= tolerance, f"{what}: {got!r} against {want!r}"


@pytest.mark.parametrize("model", CALLS)
def test_case_tables_within_their_tolerance(model):
    checked = 0
    for row, note in case_table(model):
        point = CALLS[model](row)
        # As arrays too: the batch path must give the single point's bits.
        array = CALLS[model]({k: np.array([v]) for k, v in row.items()})
        assert_same_doubles([a[0] for a in array], point, note)
        for field in FIELDS:
            if field in row:
                check(getattr(point, field), row[field], row["tolerance"], f"{field}: {note}")
                checked += not np.isnan(row[field])
    assert checked


def test_gradient_case_table_within_its_tolerance():
    for row, note in case_table("gradient"):
        r = slantfac.gradient(row["elevation"], row["c"], azimuth=row["azimuth"])
        delay = (r.north * row["north"] + r.east * row["east"]) / 1000.0
        check(delay, row["delay"], row["tolerance"], note)
        plain = slantfac.gradient(np.array([row["elevation"]]), row["c"])
        assert plain.north is None and plain.east is None
        assert_same_doubles((plain.mapping[0], plain.derivative[0]), r[:2], note)


# --- bits against the core ---------------------------------------------------

SPECIAL = {
    "mjd": [0.0, -0.0, 44239.0, 51544.0, 51543.99999, 58483.5, 55055.0, 1e9, -1e9, 5e-324,
            np.nan, np.inf, -np.inf],
    "elevation": [0.0, -0.0, np.pi / 2, np.nextafter(np.pi / 2, 0.0), -np.pi / 2, np.pi,
                  5e-324, np.radians(3.0), np.nan, np.inf, -np.inf],
    "latitude": [0.0, -0.0, 15.0, -15.0, 45.0, 75.0, 90.0, -90.0, 91.0, np.nan, np.inf,
                 -np.inf],
    "longitude": [0.0, -0.0, -180.0, 180.0, 360.0, 720.5, -90.0, np.nan, np.inf, -np.inf],
    "height": [0.0, -0.0, -500.0, 1e6, np.nan, np.inf, -np.inf],
    "ah": [0.0, -0.0, 1.2e-3, np.nan, np.inf],
    "aw": [0.0, -0.0, 5e-4, np.nan, -np.inf],
}
RANGES = {"mjd": (-1e5, 2e5), "elevation": (-0.2, np.pi / 2 + 0.2), "latitude": (-100.0, 100.0),
          "longitude": (-400.0, 400.0), "height": (-500.0, 9000.0), "ah": (1e-3, 1.5e-3),
          "aw": (2e-4, 8e-4)}
ORDER = ("mjd", "elevation", "latitude", "longitude", "height", "ah", "aw")
SITES = np.array([[48.1, 11.6, 600.0], [-33.9, 18.5, 20.0], [64.8, -147.5, 150.0],
                  [-0.0, 360.0, 0.0], [75.0, -180.0, 3000.0], [np.nan, 5.0, 5.0],
                  [-71.3, 180.0, 40.0]])


def random_columns(seed, count):
    rng = np.random.default_rng(seed)
    columns = {}
    for name in ORDER:
        low, high = RANGES[name]
        column = rng.uniform(low, high, count)
        special = rng.random(count) < 0.2
        column[special] = rng.choice(SPECIAL[name], special.sum())
        columns[name] = column
    return columns


def observation_columns(seed, epochs):
    """30 s epochs in time order, each seen from the sites by 8 satellites:
    the per-site and per-epoch caches of the batches at work."""
    rng = np.random.default_rng(seed)
    shape = (epochs, len(SITES), 8)
    t = 58480.0 + np.arange(epochs) * 30.0 / 86400.0
    columns = {"mjd": np.broadcast_to(t[:, None, None], shape).ravel()}
    for k, name in enumerate(("latitude", "longitude", "height")):
        columns[name] = np.broadcast_to(SITES[:, k][:, None], shape).ravel()
    columns["elevation"] = rng.uniform(0.05, np.pi / 2, shape).ravel()
    columns["elevation"][::97] = np.pi / 2
    columns["ah"] = np.full(columns["mjd"].size, 1.23e-3)
    columns["aw"] = np.full(columns["mjd"].size, 4.7e-4)
    return columns


@pytest.fixture(scope="module")
def columns():
    """Enough points for the batches to use four threads (25000 each at
    least)."""
    first, second = random_columns(7, 70000), observation_columns(8, 600)
    return {name: np.concatenate([first[name], second[name]]) for name in ORDER}


# (model, the core's function, the arguments of the Python call in order;
# "height=None" marks the forms without height correction).
FORMS = [
    ("niell", "niell", ("mjd", "elevation", "latitude", "height")),
    ("gmf", "gmf", ("mjd", "elevation", "latitude", "longitude", "height")),
    ("vmf1", "vmf1", ("mjd", "elevation", "latitude", None, "ah", "aw")),
    ("vmf1", "vmf1_ht", ("mjd", "elevation", "latitude", "height", "ah", "aw")),
    ("vmf3", "vmf3", ("mjd", "elevation", "latitude", "longitude", None, "ah", "aw")),
    ("vmf3", "vmf3_ht", ("mjd", "elevation", "latitude", "longitude", "height", "ah", "aw")),
]


@pytest.mark.parametrize("model, core, arguments", FORMS, ids=[f[1] for f in FORMS])
def test_every_form_gives_the_cores_bits(columns, model, core, arguments):
    inputs = [None if name is None else columns[name] for name in arguments]
    given = [column for column in inputs if column is not None]
    want = core_points(core + "_derivatives", *given)
    plain = core_points(core, *given)
    assert_same_doubles(plain, want[:, :2], f"{core}: values with and without derivatives")
    function = getattr(slantfac, model)
    for threads in (1, 4, 0):
        values = function(*inputs, threads=threads)
        assert_same_doubles(np.column_stack(values), want[:, :2], f"{core}, {threads} threads")
        with_derivatives = function(*inputs, derivatives=True, threads=threads)
        assert_same_doubles(np.column_stack(with_derivatives), want,
                            f"{core} with derivatives, {threads} threads")
    # Single points of Python floats take the core's single-point path.
    for k in range(0, want.shape[0], 997):
        point = [None if column is None else float(column[k]) for column in inputs]
        assert_same_doubles(function(*point), want[k, :2], f"{core}, point {k}")
        assert_same_doubles(function(*point, derivatives=True), want[k], f"{core}, point {k}")


def test_gradient_gives_the_cores_bits(columns):
    rng = np.random.default_rng(9)
    count = columns["elevation"].size
    azimuth = rng.uniform(-7.0, 7.0, count)
    azimuth[::13] = rng.choice([0.0, -0.0, np.pi, np.nan, np.inf], azimuth[::13].size)
    elevation = columns["elevation"]
    for c in (0.0032, 0.0031):
        want = core_points("gradient", azimuth, elevation, np.full(count, c))
        for threads in (1, 4, 0):
            r = slantfac.gradient(elevation, c, azimuth=azimuth, threads=threads)
            assert_same_doubles(np.column_stack(r), want, f"C = {c}, {threads} threads")
            plain = slantfac.gradient(elevation, c, threads=threads)
            assert_same_doubles(np.column_stack(plain[:2]), want[:, :2], f"C = {c}")
        for k in range(0, count, 997):
            point = slantfac.gradient(float(elevation[k]), c, azimuth=float(azimuth[k]))
            assert_same_doubles(point, want[k], f"C = {c}, point {k}")
    # A C of its own for each point: the same bits as each C alone.
    c = np.where(np.arange(count) % 2 == 0, 0.0032, 0.0031)
    want = core_points("gradient", azimuth, elevation, c)
    assert_same_doubles(np.column_stack(slantfac.gradient(elevation, c, azimuth=azimuth)), want,
                        "C per point")


def test_the_zenith_is_exactly_one_for_every_model():
    zenith = np.pi / 2
    results = [slantfac.niell(58480.25, zenith, -45.0, 1200.0),
               slantfac.gmf(58480.25, zenith, -45.0, 180.0, 1200.0),
               slantfac.vmf1(58480.25, zenith, -45.0, None, 1.2e-3, 5e-4),
               slantfac.vmf1(58480.25, zenith, -45.0, 1200.0, 1.2e-3, 5e-4),
               slantfac.vmf3(58480.25, zenith, -45.0, 180.0, None, 1.2e-3, 5e-4),
               slantfac.vmf3(58480.25, zenith, -45.0, 180.0, 1200.0, 1.2e-3, 5e-4)]
    assert all(tuple(r) == (1.0, 1.0) for r in results), results


# --- what the Python layer adds ------------------------------------------------


def test_broadcasting_and_times_as_for_niell():
    """Epochs (T,), elevations (T, S, K), sites (S,): the (T, S, K) result
    equals the flat call, and datetimes give what their MJDs give."""
    t = 58480.0 + np.arange(4) * 30.0 / 86400.0
    el = np.random.default_rng(3).uniform(0.05, np.pi / 2, (4, 3, 5))
    lat, lon, h = SITES[:3].T
    r = slantfac.gmf(t[:, None, None], el, lat[:, None], lon[:, None], h[:, None],
                     derivatives=True)
    assert all(part.shape == (4, 3, 5) for part in r)
    flat = slantfac.gmf(np.repeat(t, 15), el.ravel(), np.tile(np.repeat(lat, 5), 4),
                        np.tile(np.repeat(lon, 5), 4), np.tile(np.repeat(h, 5), 4),
                        derivatives=True)
    assert_same_doubles(np.stack(r).reshape(4, -1), np.stack(flat), "broadcast")
    times = np.datetime64("2018-12-29T06:00") + np.arange(4) * np.timedelta64(30, "s")
    timed = slantfac.vmf3(times[:, None, None], el, lat[:, None], lon[:, None], None,
                          1.2e-3, 5e-4)
    want = slantfac.vmf3(slantfac.datetime_to_mjd(times)[:, None, None], el, lat[:, None],
                         lon[:, None], None, 1.2e-3, 5e-4)
    assert_same_doubles(np.stack(timed), np.stack(want), "datetimes")


def test_dask_blocks_give_the_numpy_bits():
    da = pytest.importorskip("dask.array")
    el = np.random.default_rng(4).uniform(-0.1, np.pi / 2, (50, 40))
    lazy = slantfac.vmf1(da.from_array(np.full((50, 1), 58480.5), chunks=(20, 1)),
                         da.from_array(el, chunks=(20, 15)), 48.1, 600.0, 1.2e-3, 5e-4,
                         derivatives=True)
    assert all(isinstance(part, da.Array) for part in lazy)
    want = slantfac.vmf1(58480.5, el, 48.1, 600.0, 1.2e-3, 5e-4, derivatives=True)
    assert_same_doubles(np.stack(da.compute(*lazy)), np.stack(want), "dask")
    gradient = slantfac.gradient(da.from_array(el, chunks=(20, 15)), azimuth=0.5)
    assert_same_doubles(np.stack(da.compute(*gradient)),
                        np.stack(slantfac.gradient(el, azimuth=0.5)), "dask gradient")


@pytest.mark.parametrize("call", [
    lambda: slantfac.gmf(55055.0, 0.3, 45.0, 0.0, 0.0, derivatives=1),
    lambda: slantfac.vmf3(55055.0, 0.3, 45.0, 0.0, None, 1e-3, 5e-4, derivatives="yes"),
    lambda: slantfac.niell(55055.0, 0.3, 45.0, 0.0, derivatives=None),
])
def test_derivatives_must_be_a_bool(call):
    with pytest.raises(TypeError, match=r"^\w+: derivatives must be True or False"):
        call()


def test_arguments_are_named_in_messages():
    with pytest.raises(TypeError, match="^gmf: longitude"):
        slantfac.gmf(55055.0, 0.3, 45.0, "east", 0.0)
    with pytest.raises(TypeError, match="^vmf3: aw"):
        slantfac.vmf3(55055.0, 0.3, 45.0, 0.0, None, 1e-3, [True])
    with pytest.raises(ValueError, match="^gradient: "):
        slantfac.gradient(np.zeros(3), azimuth=np.zeros(4))
