"""slantfac.gpt3, the zenith delays, load_vienna and slant_delay: the
published GPT3 cases, the zenith-delay examples, the real Vienna files'
node values and Orekit's VMF3 path delay; bits against the C++ core on
random points, on 1, 4 and all threads and as single points; the default
grid and SLANTFAC_GPT3_GRID; pickled data sets and a dask.distributed
cluster; refused files and arguments."""
import os
import pickle
import shutil
from pathlib import Path

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles, core_points

SOURCE_DIR = Path(os.environ.get("SLANTFAC_SOURCE_DIR", Path(__file__).resolve().parents[2]))
SAMPLES = SOURCE_DIR / "tests" / "data" / "troposphere" / "samples"
VMF3_5 = (SAMPLES / "VMF3_20181125.H00_5x5", SAMPLES / "orography_ell_5x5")
VMF1 = (SAMPLES / "VMFG_20181119.H18", SAMPLES / "orography_ell")
GPT3_FIELDS = slantfac.Gpt3Values._fields
PARTIAL_FIELDS = slantfac.SlantDelayPartials._fields


@pytest.fixture(scope="module")
def vmf3():
    return slantfac.load_vienna(*VMF3_5)


@pytest.fixture(autouse=True)
def package_grid(monkeypatch):
    # The package's own grid, whatever the caller's environment names.
    monkeypatch.delenv("SLANTFAC_GPT3_GRID", raising=False)


def grid_environment():
    """core_points on the grid the package uses: the built-in one (an empty
    variable counts as unset)."""
    return {"SLANTFAC_GPT3_GRID": ""}


# Orekit's GlobalPressureTemperature3Test (TU Wien's gpt3_5.m, 9 decimals):
# mjd lat lon h, then ah aw T p e Tm lambda gn_h ge_h gn_w ge_w.
OREKIT_GPT3 = [
    (56141.0, 48.20, 16.37, 156.0, 0.001258154, 0.000568212, 22.060239452, 1002.577297099,
     16.676583415, 281.064766962, 2.697732327, -0.000177344, -0.000048308, -0.000085318,
     -0.000035866),
    (58940.0, 77.5, 137.5, 0.0, 0.001171577, 0.000574057, -18.589601195, 1019.900868185,
     1.251369020, 250.211896532, 1.813332081, 0.000004818, 0.000154168, 0.000001018,
     0.000003392),
    (58940.0, 80.0, 120.0, 100.0, 0.001169367, 0.000577807, -19.730175236, 1005.387362480,
     1.034448353, 249.451317840, 1.664833031, 0.000056837, 0.000106616, 0.000001235,
     0.000001584),
]
OREKIT_FIELDS = ("ah", "aw", "temperature", "pressure", "water_vapour_pressure",
                 "mean_temperature", "water_vapour_decrease", "gn_h", "ge_h", "gn_w", "ge_w")


def test_gpt3_gives_the_published_orekit_cases():
    for case in OREKIT_GPT3:
        point = slantfac.gpt3(*case[:4])
        arrays = slantfac.gpt3(np.array(case[:1]), *case[1:4], threads=1)
        for field, expected in zip(OREKIT_FIELDS, case[4:]):
            assert abs(getattr(point, field) - expected) <= 1e-9, (case[:4], field)
        assert_same_doubles([a[0] for a in arrays], point, f"array form of {case[:4]}")


def test_gpt3_longitudes_naming_one_meridian_agree():
    pairs = np.array([[181.0, -179.0], [180.0, -180.0], [0.0, 360.0], [12.5, -347.5]])
    latitude = np.array([48.2, -33.9, 88.0])[:, None]
    a = slantfac.gpt3(58940.3, latitude, pairs[:, 0], 250.0)
    b = slantfac.gpt3(58940.3, latitude, pairs[:, 1], 250.0)
    for field in GPT3_FIELDS:
        assert np.max(np.abs(getattr(a, field) - getattr(b, field))) <= 1e-12, field


def test_zenith_delay_examples():
    # 1000 hPa at 48 degrees and 200 m (TU Wien's header example quotes a
    # wrong 2.2695 m); Askne-Nordius from e, Tm, lambda.
    assert abs(slantfac.zenith_hydrostatic_delay(1000.0, 48.0, 200.0) - 2.27629456) <= 5e-9
    assert abs(slantfac.zenith_wet_delay(10.9621, 273.8720, 2.8071) - 0.1176) <= 5e-5
    zhd = slantfac.zenith_hydrostatic_delay(np.array([1000.0, 800.0]), 48.0, [[200.0], [0.0]])
    assert zhd.shape == (2, 2) and zhd[0, 0] == slantfac.zenith_hydrostatic_delay(1000.0, 48.0, 200.0)
    # GPT3's own quantities give what slant_delay uses at the zenith.
    g = slantfac.gpt3(58447.3, 48.2, 16.37, 156.0)
    d = slantfac.slant_delay(58447.3, 0.0, np.pi / 2, 48.2, 16.37, 156.0)
    assert d.hydrostatic == slantfac.zenith_hydrostatic_delay(g.pressure, 48.2, 156.0)
    assert d.wet == slantfac.zenith_wet_delay(g.water_vapour_pressure, g.mean_temperature,
                                              g.water_vapour_decrease)


def orography_height(path, node):
    words = Path(path).read_text().split()
    # orography_ell has a header line of six numbers; the VMF3 files none.
    return float(words[6:][node] if path.name == "orography_ell" else words[node])


# The grid nodes of the sample files (README of the samples): file, epoch,
# latitude, longitude, node index in the orography, ah, aw, zhd, zwd.
NODES = [
    (VMF1, "vmf1", 58441.75, 14.0, 67.5, 38 * 145 + 27, 0.00127935, 0.00064084, 2.3131, 0.3086),
    (VMF3_5, "vmf3", 58447.0, 77.5, 2.5, 2 * 72 + 0, 0.00117002, 0.00045484, 2.3203, 0.0191),
    (VMF3_5, "vmf3", 58447.0, 37.5, 277.5, 10 * 72 + 55, 0.00123462, 0.00047101, 2.1993, 0.0690),
]


@pytest.mark.parametrize("files, model, mjd, lat, lon, node, ah, aw, zhd, zwd", NODES)
def test_vienna_node_values_reach_the_slant_delay(files, model, mjd, lat, lon, node, ah, aw, zhd,
                                                  zwd):
    data = slantfac.load_vienna(*files)
    height = orography_height(files[1], node)
    # At the zenith every mapping function is 1: the node's own delays,
    # lifted to its own height (to rounding).
    zenith = slantfac.slant_delay(mjd, 0.0, np.pi / 2, lat, lon, height, data)
    assert abs(zenith.hydrostatic - zhd) <= 1e-12 and abs(zenith.wet - zwd) <= 1e-12
    assert zenith.gradient == 0.0
    # At 5 degrees: the node's ah, aw in the height-corrected mapping.
    e = np.radians(5.0)
    if model == "vmf1":
        m = slantfac.vmf1(mjd, e, lat, height, ah, aw)
    else:
        m = slantfac.vmf3(mjd, e, lat, lon, height, ah, aw)
    low = slantfac.slant_delay(mjd, 0.0, e, lat, lon, height, data, partials=True)
    assert low.hydrostatic == m.hydrostatic * zenith.hydrostatic
    assert low.wet == m.wet * zenith.wet and low.wet_mapping == m.wet
    assert data.kind == f"{model.upper()} grid" and data.span == (mjd, mjd)


def test_orekit_vmf3_path_delay(tmp_path):
    # Orekit's ViennaThreePathDelayTest as a site-wise record at J2000.
    record = tmp_path / "2000001.vmf3_g"
    record.write_text("OREKIT    51544.49925713  0.00123462  0.00047101  2.1993  0.0690  "
                      "1000.0  10.0  5.0\n")
    data = slantfac.load_vienna(record)
    assert data.kind == "VMF3 site-wise" and data.stations == ("OREKIT",)
    d = slantfac.slant_delay(51544.49925713, 0.0, np.radians(10.0), 37.5, 277.5, 100.0, data,
                             station="OREKIT")
    assert abs(d.hydrostatic - 12.2124) <= 1e-4
    assert abs(d.wet - 0.3916) <= 1e-4
    assert abs(d.total - 12.6041) <= 1e-4
    assert d.gradient == 0.0


def random_points(seed, count=600):
    rng = np.random.default_rng(seed)
    points = {
        "mjd": 58447.0 + rng.integers(0, 8, count) * 0.125 + rng.uniform(0.0, 0.1, count),
        "azimuth": rng.uniform(-np.pi, 2 * np.pi, count),
        "elevation": rng.uniform(np.radians(-2.0), np.pi / 2, count),
        "latitude": rng.uniform(-90.0, 90.0, count),
        "longitude": rng.uniform(-400.0, 400.0, count),
        "height": rng.uniform(-400.0, 5000.0, count),
    }
    points["elevation"][:3] = (np.pi / 2, 0.0, np.nan)
    points["latitude"][3:6] = (90.0, -90.0, 87.6)
    points["height"][6] = np.nan
    # Repeated sites and epochs, as observations of several satellites.
    for name in ("mjd", "latitude", "longitude", "height"):
        points[name][20:40] = points[name][20]
    return points


@pytest.mark.parametrize("static", [False, True])
def test_gpt3_bits_are_the_cores(static):
    p = random_points(31 + static)
    args = (p["mjd"], p["latitude"], p["longitude"], p["height"])
    expected = core_points("gpt3", *args, np.full(p["mjd"].size, float(static)),
                           environment=grid_environment())
    for threads in (1, 4, 0):
        got = slantfac.gpt3(*args, static=static, threads=threads)
        assert_same_doubles(np.column_stack(got), expected, f"threads={threads}")
    for k in (0, 3, 6, 25, 99):
        point = slantfac.gpt3(*(float(a[k]) for a in args), static=static)
        assert_same_doubles(point, expected[k], f"single point {k}")


@pytest.mark.parametrize("source", ["gpt3", "vmf3"])
def test_slant_delay_bits_are_the_cores(source, vmf3):
    p = random_points(41)
    args = tuple(p[name] for name in ("mjd", "azimuth", "elevation", "latitude", "longitude",
                                      "height"))
    if source == "vmf3":
        args = (np.full(args[0].size, 58447.0),) + args[1:]
        data, files = vmf3, (VMF3_5[1], VMF3_5[0])
    else:
        data, files = None, ()
    expected = core_points("slant_delay", *args, arguments=files, environment=grid_environment())
    for threads in (1, 4, 0):
        got = slantfac.slant_delay(*args, data, partials=True, threads=threads)
        assert got._fields == PARTIAL_FIELDS
        assert_same_doubles(np.column_stack(got), expected, f"threads={threads}")
        plain = slantfac.slant_delay(*args, data, threads=threads)
        assert_same_doubles(np.column_stack(plain), expected[:, :4], f"threads={threads}")
    for k in (0, 1, 3, 25, 99):
        point = slantfac.slant_delay(*(float(a[k]) for a in args), data, partials=True)
        assert_same_doubles(point, expected[k], f"single point {k}")


def test_orthometric_heights_take_gpt3s_undulation(vmf3):
    lat, lon, H = np.array([48.2, -33.9, 5.0]), np.array([16.37, 151.2, 280.0]), 250.0
    n = slantfac.gpt3(0.0, lat, lon, 0.0, static=True).undulation
    assert np.all(np.abs(n) > 5.0)
    for source in (None, vmf3):
        a = slantfac.slant_delay(58447.0, 0.3, 0.2, lat, lon, H, source, datum="orthometric")
        b = slantfac.slant_delay(58447.0, 0.3, 0.2, lat, lon, H + n, source)
        assert_same_doubles(np.column_stack(a), np.column_stack(b), f"source {source}")
    a = slantfac.gpt3(58447.0, lat, lon, H, datum="orthometric")
    assert_same_doubles(np.column_stack(a), np.column_stack(slantfac.gpt3(58447.0, lat, lon, H + n)))
    point = slantfac.gpt3(58447.0, 48.2, 16.37, H, datum="orthometric")
    assert_same_doubles(point, [f[0] for f in a])


def test_the_mapping_can_be_chosen():
    vmf1 = slantfac.load_vienna(*VMF1)
    args = (58441.75, 0.4, np.radians([5.0, 20.0]), 14.3, 67.1, 120.0)
    own = slantfac.slant_delay(*args, vmf1)
    for name in ("vmf1", "VMF1", "vmf1_ht"):
        assert_same_doubles(np.column_stack(slantfac.slant_delay(*args, vmf1, mapping=name)),
                            np.column_stack(own), name)
    zenith = slantfac.slant_delay(58441.75, 0.4, np.pi / 2, 14.3, 67.1, 120.0, vmf1)
    niell = slantfac.slant_delay(*args, vmf1, mapping="niell", partials=True)
    m = slantfac.niell(58441.75, args[2], 14.3, 120.0)
    assert_same_doubles(niell.hydrostatic, m.hydrostatic * zenith.hydrostatic)
    assert_same_doubles(niell.wet_mapping, m.wet)
    with pytest.raises(ValueError, match="slant_delay: mapping must be None or one of"):
        slantfac.slant_delay(*args, vmf1, mapping="vmf2")


def test_a_mapping_name_means_one_function_in_every_host():
    # 'vmf3' is VMF3 in the form the source's a coefficients call for: with
    # the height correction for GPT3, as 'vmf3_ht' and the source's own
    # choice; the core's table of names is the one both hosts read.
    assert slantfac._core.MAPPING_NAMES == ("automatic", "vmf3_ht", "vmf3", "vmf1_ht", "vmf1",
                                             "gmf", "niell")
    args = (58447.0, 0.0, np.radians(5.0), 48.2, 16.37, 2000.0)
    by_name = slantfac.slant_delay(*args, mapping="vmf3")
    assert by_name.total == slantfac.slant_delay(*args, mapping="vmf3_ht").total
    assert by_name.total == slantfac.slant_delay(*args).total
    assert by_name.total == pytest.approx(18.970796, abs=5e-7)


def test_gmf_takes_the_height_above_mean_sea_level():
    # GMF.F's height is above mean sea level: the orthometric height itself,
    # whichever datum the heights are given in.
    h, lat, lon, el = 200.0, 48.2, 16.37, np.radians(5.0)
    given = slantfac.slant_delay(58447.0, 0.0, el, lat, lon, h, mapping="gmf",
                                 datum="orthometric", partials=True)
    n = slantfac.gpt3(0.0, lat, lon, 0.0, static=True).undulation
    assert given.hydrostatic / given.total > 0.9
    m = slantfac.gmf(58447.0, el, lat, lon, h)
    zenith = slantfac.slant_delay(58447.0, 0.0, np.pi / 2, lat, lon, h, datum="orthometric")
    assert given.hydrostatic == m.hydrostatic * zenith.hydrostatic
    assert m.hydrostatic == pytest.approx(10.148265, abs=5e-7)
    ellipsoidal = slantfac.slant_delay(58447.0, 0.0, el, lat, lon, h + n, mapping="gmf")
    assert ellipsoidal.hydrostatic == pytest.approx(given.hydrostatic, rel=1e-15)


def test_grids_are_found_named_and_kept(tmp_path, monkeypatch):
    default = slantfac._sources.default_gpt3_grid()
    assert default.path == "(built-in gpt3_5.grd)" and default.cells == 2592
    assert slantfac._sources.default_gpt3_grid() is default
    source_grid = SOURCE_DIR / "data" / "gpt3_5.grd"
    named = slantfac.load_gpt3_grid(source_grid)
    assert slantfac.load_gpt3_grid(source_grid) is named
    point = slantfac.gpt3(58447.3, 48.2, 16.37, 156.0)
    assert slantfac.gpt3(58447.3, 48.2, 16.37, 156.0, grid=named) == point
    assert slantfac.gpt3(58447.3, 48.2, 16.37, 156.0, grid=str(source_grid)) == point
    # SLANTFAC_GPT3_GRID comes first: a copy with 10 hPa more everywhere.
    lines = source_grid.read_text().splitlines()
    changed = [lines[0]]
    for line in lines[1:]:
        words = line.split()
        words[2] = str(int(words[2]) + 1000)  # p:a0, Pa
        changed.append(" ".join(words))
    copy = tmp_path / "gpt3_5.grd"
    copy.write_text("\n".join(changed) + "\n")
    monkeypatch.setenv("SLANTFAC_GPT3_GRID", str(copy))
    higher = slantfac.gpt3(58447.3, 48.2, 16.37, 156.0)
    assert 9.5 < higher.pressure - point.pressure < 10.5
    assert slantfac.slant_delay(58447.3, 0.0, np.pi / 2, 48.2, 16.37, 156.0).hydrostatic > \
        slantfac.zenith_hydrostatic_delay(point.pressure, 48.2, 156.0) + 0.02
    assert pickle.loads(pickle.dumps(default)).path == str(copy)
    monkeypatch.setenv("SLANTFAC_GPT3_GRID", str(tmp_path / "none.grd"))
    with pytest.raises(FileNotFoundError, match="SLANTFAC_GPT3_GRID: no such file"):
        slantfac.gpt3(58447.3, 48.2, 16.37, 156.0)


def test_a_pickled_data_set_gives_the_same_bits(vmf3, tmp_path):
    copy = pickle.loads(pickle.dumps(vmf3))
    assert repr(copy) == repr(vmf3) == ("<ViennaData: VMF3 grid, 5 x 5 degrees (36 x 72 nodes), "
                                        "1 epoch, 2018-11-25 00:00, 1 file>")
    assert copy.paths == vmf3.paths and copy.orography == str(VMF3_5[1])
    p = random_points(51)
    args = (58447.0, p["azimuth"], p["elevation"], p["latitude"], p["longitude"], p["height"])
    assert_same_doubles(np.column_stack(slantfac.slant_delay(*args, copy, partials=True)),
                        np.column_stack(slantfac.slant_delay(*args, vmf3, partials=True)))
    # Site-wise sets too, with their stations.
    record = tmp_path / "2018329.v3gr_g"
    record.write_text(
        "ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40 -0.35 0.12 -0.05 0.02\n"
        "ALGO 58447.25 0.00121760 0.00055002 2.3155 0.0570 1001.10 -3.00 3.30 -0.31 0.10 -0.06 0.03\n")
    sites = slantfac.load_vienna([record])
    again = pickle.loads(pickle.dumps(sites))
    assert again.kind == "V3GR site-wise" and again.stations == ("ALGO",)
    t = np.linspace(58447.0, 58447.25, 7)
    a = slantfac.slant_delay(t, 1.0, 0.3, 45.9, 281.9, 200.0, sites, station="ALGO")
    assert_same_doubles(np.column_stack(a), np.column_stack(
        slantfac.slant_delay(t, 1.0, 0.3, 45.9, 281.9, 200.0, again, station="ALGO")))
    assert np.all(a.gradient != 0.0)


@pytest.mark.filterwarnings("ignore:make_current is deprecated:DeprecationWarning")
def test_a_distributed_cluster_computes_slant_delays_from_a_loaded_data_set(vmf3):
    da = pytest.importorskip("dask.array")
    distributed = pytest.importorskip("distributed")
    p = random_points(61, 400)
    elevation = p["elevation"].reshape(40, 10)
    expected = slantfac.slant_delay(58447.0, 0.7, elevation, 48.2, 16.37, 200.0, vmf3)
    default = slantfac.slant_delay(58447.0, 0.7, elevation, 48.2, 16.37, 200.0)
    # The workers are processes that have not loaded the files; the data
    # set travels with the tasks. Loopback only.
    with distributed.LocalCluster(n_workers=2, threads_per_worker=1, processes=True,
                                  host="127.0.0.1", dashboard_address=None) as cluster, \
            distributed.Client(cluster) as client:
        lazy = slantfac.slant_delay(58447.0, 0.7, da.from_array(elevation, chunks=(10, 5)),
                                    48.2, 16.37, 200.0, vmf3)
        assert isinstance(lazy.total, da.Array) and lazy.total.npartitions == 8
        got = client.compute(list(lazy), sync=True)
        from_gpt3 = client.compute(list(slantfac.slant_delay(
            58447.0, 0.7, da.from_array(elevation, chunks=(10, 5)), 48.2, 16.37, 200.0)),
            sync=True)
    assert_same_doubles(np.column_stack([g.ravel() for g in got]),
                        np.column_stack([e.ravel() for e in expected]))
    assert_same_doubles(np.column_stack([g.ravel() for g in from_gpt3]),
                        np.column_stack([e.ravel() for e in default]))


def test_bad_files_are_refused_with_the_file_and_the_line(tmp_path):
    lines = VMF3_5[0].read_text().splitlines()
    truncated = tmp_path / "VMF3_20181125.H00_5x5"
    truncated.write_text("\n".join(lines[:500]) + "\n")
    with pytest.raises(slantfac.DataFileError) as error:
        slantfac.load_vienna(truncated, VMF3_5[1])
    assert str(truncated) in str(error.value) and "truncated" in str(error.value)
    assert error.value.path == str(truncated) and isinstance(error.value, ValueError)
    word = tmp_path / "VMF3_20181125.H06_5x5"
    word.write_text("\n".join(lines[:20] + [lines[20].replace("0.0", "x.0", 1)] + lines[21:]))
    with pytest.raises(slantfac.DataFileError, match=f"{word}, line 21: ") as error:
        slantfac.load_vienna([word], VMF3_5[1])
    assert error.value.line == 21
    grid_lines = (SOURCE_DIR / "data" / "gpt3_5.grd").read_text().splitlines()
    short = tmp_path / "gpt3_5.grd"
    short.write_text("\n".join(grid_lines[:10] + [" ".join(grid_lines[10].split()[:-1])] +
                               grid_lines[11:]) + "\n")
    with pytest.raises(slantfac.DataFileError, match=f"{short}, line 11: "):
        slantfac.load_gpt3_grid(short)
    # A refused grid is not kept: the good file loads after it.
    shutil.copy(VMF3_5[0], truncated)
    assert slantfac.load_vienna(truncated, VMF3_5[1]).shape == (36, 72)
    with pytest.raises(FileNotFoundError, match=r"load_vienna: paths\[1\]: no such file"):
        slantfac.load_vienna([VMF3_5[0], tmp_path / "missing"], VMF3_5[1])
    assert slantfac.load_vienna(VMF3_5[0]).orography == "(built-in orography_ell_5x5)"
    with pytest.raises(ValueError, match="load_vienna: paths: expected one file or more"):
        slantfac.load_vienna([])


def test_arguments_are_checked_by_name(vmf3, tmp_path):
    with pytest.raises(ValueError, match=r"slant_delay: mjd: epoch 58447.5 \(2018-11-25 12:00\) "
                       "is outside the data set"):
        slantfac.slant_delay(np.array([58447.0, 58447.5]), 0.0, 0.3, 48.2, 16.37, 200.0, vmf3)
    with pytest.raises(ValueError, match="slant_delay: mjd: epoch"):
        slantfac.slant_delay(58446.9, 0.0, 0.3, 48.2, 16.37, 200.0, vmf3)
    with pytest.raises(TypeError, match="slant_delay: source must be None"):
        slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0, "VMF3")
    with pytest.raises(ValueError, match="slant_delay: station: given"):
        slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0, vmf3, station="ALGO")
    record = tmp_path / "2018329.vmf3_g"
    record.write_text("ALGO 58447.00 0.00121660 0.00055102 2.3055 0.0590 1000.10 -3.10 3.40\n")
    sites = slantfac.load_vienna(record)
    with pytest.raises(ValueError, match=r"slant_delay: station: the source is a site-wise .*ALGO"):
        slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0, sites)
    with pytest.raises(ValueError, match="slant_delay: station: expected one of"):
        slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0, sites, station="WTZR")
    with pytest.raises(ValueError, match="gpt3: datum must be 'ellipsoidal' or 'orthometric'"):
        slantfac.gpt3(58447.0, 48.2, 16.37, 200.0, datum="geoid")
    with pytest.raises(TypeError, match="gpt3: static must be True or False"):
        slantfac.gpt3(58447.0, 48.2, 16.37, 200.0, static=1)
    with pytest.raises(TypeError, match="gpt3: grid must be None, a path"):
        slantfac.gpt3(58447.0, 48.2, 16.37, 200.0, grid=5)
    with pytest.raises(ValueError, match="slant_delay: gradient_c must be a finite real number"):
        slantfac.slant_delay(58447.0, 0.0, 0.3, 48.2, 16.37, 200.0, gradient_c=float("nan"))
    with pytest.raises(TypeError, match="gpt3: latitude is complex"):
        slantfac.gpt3(58447.0, 48.2 + 1j, 16.37, 200.0)
