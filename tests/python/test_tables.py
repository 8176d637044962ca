"""pandas Series and xarray DataArrays in and out of the package: indexes
and coordinates kept, inputs combined by label and never by position,
nullable dtypes, dask-backed DataArrays kept lazy, and neither library
imported unless the caller has. Each test needs only the library it uses
and is skipped without it."""
import subprocess
import sys

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles


def test_neither_pandas_nor_xarray_is_imported_by_the_package():
    script = ("import sys, numpy, slantfac\n"
              "slantfac.niell(numpy.zeros(3) + 51544.0, 0.3, 45.0, 0.0)\n"
              "slantfac.datetime_to_mjd(numpy.datetime64('2000-01-01'))\n"
              "slantfac.mjd_to_epoch([51544.0])\n"
              "print(sorted(m for m in ('pandas', 'xarray', 'dask') if m in sys.modules))\n")
    done = subprocess.run([sys.executable, "-c", script], capture_output=True, text=True,
                          check=True)
    assert done.stdout.strip() == "[]", done.stderr


def library(name, attribute):
    """The library, or a skip when it is not installed (a folder left behind
    by removing its Debian package, which imports as an empty namespace,
    counts as not installed)."""
    module = pytest.importorskip(name)
    if not hasattr(module, attribute):
        pytest.skip(f"{name} is not installed (only an empty folder of that name)")
    return module


@pytest.fixture
def pd():
    return library("pandas", "Series")


@pytest.fixture
def xr():
    return library("xarray", "DataArray")


def test_series_give_series_with_their_index(pd):
    index = pd.date_range("2024-01-01", periods=6, freq="h", name="epoch")
    elevation = pd.Series(np.radians([5.0, 10.0, 20.0, 40.0, 60.0, 90.0]), index=index)
    latitude = pd.Series([45.0, -45.0, 10.0, 80.0, 30.0, 0.0], index=index)
    result = slantfac.niell(index.to_series(), elevation, latitude, 100.0)
    hydro, wet = result                                     # still a pair
    assert isinstance(hydro, pd.Series) and isinstance(result.wet, pd.Series)
    assert hydro.index.equals(index) and wet.index.equals(index)
    assert (hydro.name, wet.name) == ("hydrostatic", "wet")
    expected = slantfac.niell(slantfac.datetime_to_mjd(index.to_numpy()), elevation.to_numpy(),
                              latitude.to_numpy(), 100.0)
    assert_same_doubles(hydro.to_numpy(), expected.hydrostatic)
    assert_same_doubles(wet.to_numpy(), expected.wet)
    # A Series beside arrays of its length keeps its index too.
    mixed = slantfac.niell(51544.0, elevation, latitude.to_numpy(), np.zeros(6))
    assert mixed.hydrostatic.index.equals(index)


@pytest.mark.parametrize("other_index", [
    lambda index: index[::-1],                               # same labels, other order
    lambda index: index + np.timedelta64(1, "s"),
    lambda index: index[:-1],
])
def test_series_with_different_indexes_are_refused(pd, other_index):
    index = pd.date_range("2024-01-01", periods=5, freq="min")
    mjd = pd.Series(np.linspace(60310.0, 60311.0, 5), index=index)
    other = other_index(index)
    elevation = pd.Series(np.full(len(other), 0.3), index=other)
    with pytest.raises(ValueError, match="niell: the index of elevation differs from that of mjd"):
        slantfac.niell(mjd, elevation, 45.0, 0.0)


def test_series_that_cannot_keep_their_index_are_refused(pd):
    mjd = pd.Series([60310.0, 60311.0])
    with pytest.raises(ValueError, match="niell: the inputs broadcast to shape \\(3, 2\\), which "
                                         "cannot carry the index of the Series mjd"):
        slantfac.niell(mjd, np.full((3, 1), 0.3), 45.0, 0.0)
    with pytest.raises(ValueError, match="niell: elevation of shape \\(3,\\) does not broadcast"):
        slantfac.niell(mjd, np.full(3, 0.3), 45.0, 0.0)
    with pytest.raises(TypeError, match="niell: latitude is a pandas DataFrame"):
        slantfac.niell(mjd, 0.3, pd.DataFrame({"a": [1.0, 2.0]}), 0.0)


def test_nullable_series(pd):
    values = [60310.0, 60310.5, 60311.0]
    plain = slantfac.niell(np.array(values), 0.3, 45.0, 0.0)
    for dtype in ("Float64", "Int64", "float32"):
        got = slantfac.niell(pd.Series(values, dtype=dtype) if dtype != "Int64"
                             else pd.Series([60310, 60311, 60312], dtype=dtype), 0.3, 45.0, 0.0)
        assert got.hydrostatic.dtype == np.float64
        if dtype != "Int64":
            assert_same_doubles(got.hydrostatic.to_numpy(), plain.hydrostatic, dtype)
    with pytest.raises(ValueError, match="niell: latitude holds missing values \\(pandas.NA\\) "
                                         "at \\[1\\]"):
        slantfac.niell(60310.0, 0.3, pd.Series([45.0, None, 30.0], dtype="Float64"), 0.0)
    matlab = slantfac.slantfac(pd.Series(values, dtype="Float64"), [0.0, 0.3], [45.0, 0.0, 0.0])
    assert_same_doubles(matlab.hydrostatic, plain.hydrostatic, "slantfac")
    with pytest.raises(ValueError, match="slantfac: t holds missing values"):
        slantfac.slantfac(pd.Series([1.0, None], dtype="Float64"), [0.0, 0.3], [45.0, 0.0, 0.0])
    with pytest.raises(TypeError, match="niell: height .*boolean"):
        slantfac.niell(60310.0, 0.3, 45.0, pd.Series([True, False], dtype="boolean"))


def test_pandas_times_convert_exactly(pd):
    aware = pd.Series(pd.to_datetime(["2000-01-01T13:00", "2000-01-01T19:00", None])
                      .tz_localize("Europe/Berlin"), index=["a", "b", "c"])
    mjd = slantfac.datetime_to_mjd(aware)
    assert isinstance(mjd, pd.Series) and list(mjd.index) == ["a", "b", "c"]
    assert_same_doubles(mjd.to_numpy(), [51544.5, 51544.75, np.nan])
    assert slantfac.datetime_to_mjd(pd.Timestamp("2000-01-01T12:00:00.000000001")) == \
        51544.5 + 0.0                      # a nanosecond is below a double's step there
    assert slantfac.datetime_to_mjd(pd.Timestamp("1858-11-17T00:00:00.000000001")) == \
        1 / 86_400_000_000_000
    assert slantfac.datetime_to_mjd(pd.Timestamp("2000-01-01T13:00", tz="Europe/Berlin")) == \
        51544.5
    assert np.isnan(slantfac.datetime_to_mjd(pd.NaT))
    assert_same_doubles(slantfac.datetime_to_mjd(pd.DatetimeIndex(aware)), mjd.to_numpy())
    back = slantfac.mjd_to_datetime(mjd)
    assert isinstance(back, pd.Series) and back.index.equals(mjd.index)
    assert back.iloc[0] == pd.Timestamp("2000-01-01T12:00") and pd.isna(back.iloc[2])
    epochs = slantfac.mjd_to_epoch(mjd)
    assert isinstance(epochs, pd.DataFrame) and list(epochs.columns) == [
        "year", "month", "day", "hour", "minute", "second"]
    assert epochs.loc["b"].tolist() == [2000.0, 1.0, 1.0, 18.0, 0.0, 0.0]


def grid(xr, chunks=None):
    time = xr.DataArray(60310.0 + np.arange(5) / 24.0, dims="time",
                        coords={"time": np.arange(5) * 3600})
    elevation = xr.DataArray(np.radians([[10.0, 30.0, 50.0], [20.0, 40.0, 90.0]]),
                             dims=("station", "satellite"),
                             coords={"station": ["WTZR", "ALIC"], "satellite": ["G01", "G05", "E11"]})
    latitude = xr.DataArray([49.1, -23.7], dims="station", coords={"station": ["WTZR", "ALIC"]})
    if chunks:
        time, elevation = time.chunk(chunks), elevation.chunk({"station": 1})
    return time, elevation, latitude


def test_dataarrays_broadcast_by_name_and_keep_their_coordinates(xr):
    time, elevation, latitude = grid(xr)
    result = slantfac.niell(time, elevation, latitude, 600.0)
    hydro, wet = result
    assert isinstance(hydro, xr.DataArray) and hydro.name == "hydrostatic" and wet.name == "wet"
    assert set(hydro.dims) == {"time", "station", "satellite"}
    for name in ("time", "station", "satellite"):
        assert hydro.coords[name].equals(time.coords[name] if name == "time"
                                         else elevation.coords[name])
    ordered = hydro.transpose("time", "station", "satellite").values
    expected = slantfac.niell(time.values[:, None, None], elevation.values[None],
                              latitude.values[None, :, None], 600.0)
    assert_same_doubles(ordered, expected.hydrostatic)
    # The station dimension is matched by name although it comes first in
    # one input and alone in the other.
    assert_same_doubles(wet.transpose("time", "station", "satellite").values, expected.wet)


def test_dask_backed_dataarrays_stay_lazy(xr):
    pytest.importorskip("dask.array")
    time, elevation, latitude = grid(xr, chunks=2)
    result = slantfac.niell(time, elevation, latitude, 600.0)
    assert result.hydrostatic.chunks is not None and result.wet.chunks is not None
    computed = slantfac.niell(*grid(xr), 600.0)
    assert_same_doubles(result.hydrostatic.compute(scheduler="synchronous").values,
                        computed.hydrostatic.values)
    assert_same_doubles(result.wet.compute(scheduler="synchronous").values, computed.wet.values)


def test_dataarrays_with_other_coordinates_or_unnamed_arrays_are_refused(xr):
    time, elevation, latitude = grid(xr)
    shifted = latitude.assign_coords(station=["WTZR", "ONSA"])
    with pytest.raises(ValueError, match="niell: the DataArrays' coordinates differ"):
        slantfac.niell(time, elevation, shifted, 0.0)
    with pytest.raises(ValueError, match="niell: height is an array of shape \\(2,\\) without "
                                         "dimension names"):
        slantfac.niell(time, elevation, latitude, np.zeros(2))
    with pytest.raises(TypeError, match="niell: latitude is an xarray Dataset"):
        slantfac.niell(60310.0, 0.3, latitude.to_dataset(name="lat"), 0.0)
    pd = library("pandas", "Series")
    with pytest.raises(TypeError, match="niell: latitude is a pandas Series while other inputs "
                                        "are xarray DataArrays"):
        slantfac.niell(time, elevation, pd.Series([45.0, 30.0]), 0.0)


def test_xarray_times_and_epochs(xr):
    times = xr.DataArray(np.array(["2000-01-01T12", "NaT"], dtype="M8[ns]"), dims="obs",
                         coords={"obs": [7, 8]})
    mjd = slantfac.datetime_to_mjd(times)
    assert isinstance(mjd, xr.DataArray) and list(mjd.obs.values) == [7, 8]
    assert_same_doubles(mjd.values, [51544.5, np.nan])
    epochs = slantfac.mjd_to_epoch(mjd)
    assert epochs.dims == ("obs", "field") and list(epochs.field.values)[-1] == "second"
    assert epochs.sel(obs=7).values.tolist() == [2000.0, 1.0, 1.0, 12.0, 0.0, 0.0]
    assert slantfac.niell(times, 0.3, 45.0, 0.0).hydrostatic.sel(obs=7) == \
        slantfac.niell(51544.5, 0.3, 45.0, 0.0).hydrostatic
