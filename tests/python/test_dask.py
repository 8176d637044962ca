"""slantfac.niell over dask arrays: lazy results of the broadcast shape and
chunks, equal to the NumPy results bit for bit, on the local schedulers and
on a small dask.distributed cluster."""
import dask
import dask.array as da
import distributed
import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles


def inputs(seed=21):
    """Observation-shaped inputs: epochs (T, 1, 1), elevations (T, S, K),
    latitudes and heights (S, 1), with a NaN and a zenith among them."""
    rng = np.random.default_rng(seed)
    t = (60310.0 + np.arange(40) * 30.0 / 86400.0)[:, None, None]
    elevation = rng.uniform(np.radians(3.0), np.pi / 2, (40, 5, 8))
    elevation[3, 2, 1] = np.pi / 2
    elevation[7, 4, 0] = np.nan
    latitude = np.array([[48.1], [-33.9], [64.8], [5.2], [-0.0]])
    height = np.array([[600.0], [20.0], [150.0], [-12.0], [0.0]])
    return t, elevation, latitude, height


@pytest.mark.parametrize("scheduler", ["synchronous", "threads"])
def test_chunked_dask_arrays_give_the_numpy_results(scheduler):
    t, elevation, latitude, height = inputs()
    expected = slantfac.niell(t, elevation, latitude, height)
    lazy = slantfac.niell(da.from_array(t, chunks=(7, 1, 1)),
                          da.from_array(elevation, chunks=(9, 2, 3)),
                          da.from_array(latitude, chunks=(2, 1)), height)
    assert all(isinstance(result, da.Array) for result in lazy)
    assert lazy[0].shape == lazy[1].shape == (40, 5, 8)
    assert lazy[0].dtype == lazy[1].dtype == np.float64
    assert lazy[0].npartitions > 1
    with dask.config.set(scheduler=scheduler):
        hydro, wet = dask.compute(*lazy)
    assert_same_doubles(hydro, expected[0], "hydro")
    assert_same_doubles(wet, expected[1], "wet")


def test_every_input_may_be_a_dask_array_and_threads_pass_through():
    t, elevation, latitude, height = inputs(22)
    expected = slantfac.niell(t, elevation, latitude, height)
    arrays = [da.from_array(a, chunks=2) for a in (t, elevation, latitude, height)]
    for threads in (None, 1, 3):
        hydro, wet = dask.compute(*slantfac.niell(*arrays, threads=threads),
                                  scheduler="synchronous")
        assert_same_doubles(hydro, expected[0], f"hydro, threads={threads}")
        assert_same_doubles(wet, expected[1], f"wet, threads={threads}")


def test_dask_inputs_are_checked_before_any_computation():
    ok = da.zeros(6, chunks=3)
    with pytest.raises(TypeError, match="niell: latitude is complex"):
        slantfac.niell(ok, ok, da.zeros(6, chunks=3, dtype=complex), ok)
    with pytest.raises(TypeError, match="niell: height is boolean"):
        slantfac.niell(ok, ok, ok, np.zeros(6, dtype=bool))
    with pytest.raises(ValueError, match="niell: elevation of shape \\(4,\\) does not broadcast"):
        slantfac.niell(ok, da.zeros(4, chunks=2), ok, ok)
    with pytest.raises(ValueError, match="threads"):
        slantfac.niell(ok, ok, ok, ok, threads=-1)


# distributed 2022.12 on Python 3.11 starts its event loop in a way Python
# deprecates.
@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_a_distributed_cluster_gives_the_numpy_results():
    t, elevation, latitude, height = inputs(23)
    expected = slantfac.niell(t, elevation, latitude, height)
    # Worker processes import slantfac themselves and receive the blocks by
    # serialisation, as on a cluster of machines; only loopback is used.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        lazy = slantfac.niell(da.from_array(t, chunks=(10, 1, 1)),
                              da.from_array(elevation, chunks=(10, 5, 8)), latitude, height)
        hydro, wet = client.compute(lazy, sync=True)
        # The portable form reaches the workers as such, not as the default.
        lazy = slantfac.niell(da.from_array(t, chunks=(10, 1, 1)),
                              da.from_array(elevation, chunks=(10, 5, 8)), latitude, height,
                              portable=True)
        portable = client.compute(lazy, sync=True)
    assert_same_doubles(hydro, expected[0], "hydro")
    assert_same_doubles(wet, expected[1], "wet")
    for got, want, what in zip(portable, slantfac.niell(t, elevation, latitude, height,
                                                        portable=True), ("hydro", "wet")):
        assert_same_doubles(got, want, f"portable {what}")


def test_calendar_epochs_and_times_of_dask_arrays_stay_lazy():
    days = np.linspace(51540.0, 51560.0, 41)
    lazy = slantfac.mjd_to_epoch(da.from_array(days, chunks=9), 3600.5)
    assert isinstance(lazy, da.Array) and lazy.shape == (41, 6) and lazy.chunks[1] == (6,)
    assert_same_doubles(lazy.compute(scheduler="synchronous"), slantfac.mjd_to_epoch(days, 3600.5))
    plain = slantfac.mjd_to_epoch(da.from_array(days, chunks=10))
    assert_same_doubles(plain.compute(scheduler="synchronous"), slantfac.mjd_to_epoch(days))
