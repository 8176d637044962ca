"""slantfac.mendes_pavlis, water_vapour_pressure, fcula, fculb,
optical_slant_delay and precipitable_water: the reference table every host
reads; bits against the C++ core on random points (single points, arrays
on 1, 4 and all threads, broadcast shapes); the inputs refused outside
their domains, naming the argument and the element; the argument rules of
the slant delay and the precipitable water; dask."""
import math

import numpy as np
import pytest

import slantfac
from conftest import assert_same_doubles, core_points
from optical_cases import optical_cases

RAD = math.pi / 180


@pytest.fixture(autouse=True)
def package_grid(monkeypatch):
    # The package's own grid, whatever the caller's environment names.
    monkeypatch.delenv("SLANTFAC_GPT3_GRID", raising=False)


def grid_environment():
    """core_points on the grid the package uses: the built-in one (an empty
    variable counts as unset)."""
    return {"SLANTFAC_GPT3_GRID": ""}


def evaluate(function, inputs):
    """The outputs of the Python function behind a MEX function of the
    table, by the table's output names."""
    v = inputs
    if function == "slantfac_mendes_pavlis":
        z = slantfac.mendes_pavlis(v[0][0], v[1][0], v[2][0], v[3][0], v[4][0], v[4][2])
        return {"ztd": z.total, "zhd": z.hydrostatic, "znhd": z.non_hydrostatic}
    if function == "slantfac_vapour_pressure":
        return {"e": slantfac.water_vapour_pressure(v[0][0], v[1][0], v[2][0])}
    if function == "slantfac_fcula":
        r = slantfac.fcula(v[0][1], v[1][0], v[1][2], v[2][0], derivatives=True)
        return {"m": r.mapping, "dm": r.derivative}
    if function == "slantfac_fculb":
        r = slantfac.fculb(v[0][0], v[1][1], v[2][0], v[2][2], derivatives=True)
        return {"m": r.mapping, "dm": r.derivative}
    if function == "slantfac_optical_delay":
        met = {} if len(v) == 4 else dict(zip(("pressure", "temperature",
                                               "water_vapour_pressure"), v[4]))
        d = slantfac.optical_slant_delay(v[0][0], v[1][1], v[2][0], v[2][1], v[2][2], v[3][0],
                                         **met)
        return {"total": d.total, "hydro": d.hydrostatic, "nonhydro": d.non_hydrostatic,
                "m": d.mapping}
    if function == "slantfac_pwv":
        if len(v) == 2:
            return {"pwv": slantfac.precipitable_water(v[0][0], v[1][0]), "tm": v[1][0]}
        tm = slantfac.gpt3(v[1][0], *v[2]).mean_temperature
        return {"pwv": slantfac.precipitable_water(v[0][0], mjd=v[1][0], latitude=v[2][0],
                                                   longitude=v[2][1], height=v[2][2]),
                "tm": tm}
    raise AssertionError(f"no such function {function}")


def test_every_reference_case_within_its_tolerance():
    _, cases = optical_cases()
    assert len(cases) >= 30
    for case in cases:
        got = evaluate(case["function"], case["inputs"])
        for name, value in case["expected"].items():
            assert abs(got[name] - value) <= case["tolerance"], (case["line"], name, got[name])


def random_points(rng, n=300):
    """Observation-like points: wavelengths across the range, temperatures
    in kelvin, e below saturation, a few NaNs."""
    pressure = rng.uniform(600, 1050, n)
    temperature = rng.uniform(240, 310, n)
    e = slantfac.water_vapour_pressure(rng.uniform(0, 1, n), temperature, pressure)
    p = {"mjd": rng.uniform(45000, 62000, n), "elevation": rng.uniform(0.03, math.pi / 2, n),
         "latitude": rng.uniform(-90, 90, n), "longitude": rng.uniform(-180, 360, n),
         "height": rng.uniform(-100, 4000, n), "wavelength": rng.uniform(0.355, 1.064, n),
         "pressure": pressure, "temperature": temperature, "water_vapour_pressure": e,
         "zwd": rng.uniform(-0.01, 0.4, n)}
    for k, name in enumerate(("elevation", "latitude", "height", "pressure", "temperature")):
        p[name][7 * k + 3] = np.nan
    return p


CORE_FORMS = [
    # (core_points function, its input names, the package's call giving its outputs)
    ("mendes_pavlis", ("pressure", "temperature", "water_vapour_pressure", "wavelength",
                       "latitude", "height"),
     lambda p, **kw: slantfac.mendes_pavlis(*p, **kw)),
    ("water_vapour_pressure", ("rh", "temperature", "pressure"),
     lambda p, **kw: (slantfac.water_vapour_pressure(*p),)),
    ("fcula_derivative", ("elevation", "latitude", "height", "temperature"),
     lambda p, **kw: slantfac.fcula(*p, derivatives=True, **kw)),
    ("fculb_derivative", ("mjd", "elevation", "latitude", "height"),
     lambda p, **kw: slantfac.fculb(*p, derivatives=True, **kw)),
    ("optical_slant_delay", ("mjd", "elevation", "latitude", "longitude", "height",
                             "wavelength"),
     lambda p, **kw: slantfac.optical_slant_delay(*p, **kw)),
    ("optical_slant_delay_measured", ("mjd", "elevation", "latitude", "longitude", "height",
                                      "wavelength", "pressure", "temperature",
                                      "water_vapour_pressure"),
     lambda p, **kw: slantfac.optical_slant_delay(*p[:6], pressure=p[6], temperature=p[7],
                                                  water_vapour_pressure=p[8], **kw)),
    ("precipitable_water", ("zwd", "temperature"),
     lambda p, **kw: (slantfac.precipitable_water(*p, **kw),)),
]


@pytest.mark.parametrize("function, names, call", CORE_FORMS, ids=[f[0] for f in CORE_FORMS])
def test_arrays_and_single_points_give_the_cores_bits(function, names, call):
    rng = np.random.default_rng(2004)
    p = random_points(rng)
    p["rh"] = rng.uniform(0, 1, len(p["mjd"]))
    columns = [p[name] for name in names]
    want = core_points(function, *columns, environment=grid_environment())
    for threads in (1, 4, 0):
        kw = {} if function == "water_vapour_pressure" else {"threads": threads}
        got = call(columns, **kw)
        for j in range(want.shape[1]):
            assert_same_doubles(got[j], want[:, j], f"{function}, {threads} threads, output {j}")
    for k in (0, 3, 17, 50):
        point = call([float(c[k]) for c in columns])
        assert_same_doubles(np.array(point, dtype=float), want[k], f"{function}, point {k}")


def test_inputs_broadcast_and_results_are_named():
    # (T epochs, S sites) and one wavelength: the arrays' broadcast shape.
    t = 58447.0 + np.arange(3)[:, None] / 24
    lat = np.array([30.67, -35.3, 52.4, 0.0])
    d = slantfac.optical_slant_delay(t, np.radians(20.0), lat, 10.0, 500.0, 0.532)
    assert d._fields == ("total", "hydrostatic", "non_hydrostatic", "mapping")
    assert all(np.shape(x) == (3, 4) for x in d)
    one = slantfac.optical_slant_delay(float(t[2, 0]), float(np.radians(20.0)), -35.3, 10.0, 500.0,
                                       0.532)
    assert_same_doubles(np.array([x[2, 1] for x in d]), np.array(one), "broadcast point")
    z = slantfac.mendes_pavlis(1013.25, 293.15, [[5.0], [10.0]], [0.355, 0.532, 1.064], 45.0, 0.0)
    assert z._fields == ("hydrostatic", "non_hydrostatic", "total") and z.total.shape == (2, 3)
    # Dispersion: shorter wavelengths are delayed more.
    assert (np.diff(z.hydrostatic, axis=1) < 0).all()
    m = slantfac.fcula(np.radians([5.0, 90.0]), 45.0, 0.0, 290.0)
    assert isinstance(m, np.ndarray) and m[1] == 1.0 and 9 < m[0] < 11


REFUSALS = [
    ("a wavelength in nanometres",
     lambda: slantfac.mendes_pavlis(1000.0, 290.0, 10.0, 532.0, 45.0, 0.0),
     ["mendes_pavlis: wavelength", "0.355 to 1.064 micrometres", "received 532"]),
    ("the second of two wavelengths",
     lambda: slantfac.mendes_pavlis(1000.0, 290.0, 10.0, [0.532, 0.2], 45.0, 0.0),
     ["wavelength", "received 0.2", "element 1"]),
    ("a relative humidity in per cent given as e",
     lambda: slantfac.mendes_pavlis(1000.0, 290.0, 40.0, 0.532, 45.0, 0.0),
     ["water_vapour_pressure", "saturation pressure at 290 K"]),
    ("degrees Celsius for FCULa",
     lambda: slantfac.fcula(np.radians([10.0, 20.0]), 45.0, 0.0, [290.0, 17.0]),
     ["fcula: temperature", "kelvin", "received 17", "element 1"]),
    ("a relative humidity in per cent",
     lambda: slantfac.water_vapour_pressure([0.4, 40.0], 290.0, 1000.0),
     ["relative_humidity", "fraction from 0 to 1", "received 40", "element 1"]),
    ("a Tm in degrees Celsius",
     lambda: slantfac.precipitable_water(0.2, 5.0),
     ["precipitable_water: mean_temperature", "received 5"]),
    ("a surface temperature in degrees Celsius",
     lambda: slantfac.precipitable_water(0.2, surface_temperature=15.0),
     ["surface_temperature", "received 15"]),
    ("an infrared optical delay",
     lambda: slantfac.optical_slant_delay(58447.0, 0.5, 45.0, 10.0, 0.0, [0.532, 1.55]),
     ["optical_slant_delay: wavelength", "received 1.55", "element 1"]),
]


@pytest.mark.parametrize("what, call, words", REFUSALS, ids=[r[0] for r in REFUSALS])
def test_inputs_outside_their_domains_are_refused(what, call, words):
    with pytest.raises(ValueError) as refused:
        call()
    for word in words:
        assert word in str(refused.value), str(refused.value)


def test_nan_is_missing_not_refused():
    z = slantfac.mendes_pavlis(1000.0, [np.nan, 290.0], 10.0, [0.532, np.nan], 45.0, 0.0)
    assert np.isnan(z.total).all()
    assert np.isnan(slantfac.precipitable_water([0.2], np.nan)).all()


def test_slant_delay_sources_datum_and_argument_rules():
    t, el, lat, lon, h = 58447.3, np.radians(12.0), 30.67, 255.98, 2010.0
    grid = slantfac._sources.default_gpt3_grid()
    assert slantfac.optical_slant_delay(t, el, lat, lon, h, 0.532, source=grid) == \
        slantfac.optical_slant_delay(t, el, lat, lon, h, 0.532)
    g = slantfac.gpt3(t, lat, lon, h)
    assert slantfac.optical_slant_delay(t, el, lat, lon, h, 0.532, datum="orthometric") == \
        slantfac.optical_slant_delay(t, el, lat, lon, h + g.undulation, 0.532)
    # GPT3's p and e through Mendes-Pavlis, one mapping function for all.
    d = slantfac.optical_slant_delay(t, el, lat, lon, h, 0.532, mapping="fculb")
    z = slantfac.mendes_pavlis(g.pressure, g.temperature + 273.15, g.water_vapour_pressure, 0.532,
                               lat, h)
    assert d.mapping == slantfac.fculb(t, el, lat, h)
    assert d.total == d.mapping * z.total and d.hydrostatic == d.mapping * z.hydrostatic
    rules = [
        (dict(pressure=1000.0), ValueError, "temperature, water_vapour_pressure missing"),
        (dict(pressure=1000.0, temperature=290.0, water_vapour_pressure=10.0, source=grid),
         ValueError, "not both"),
        (dict(mapping="niell"), ValueError, "'fcula' or 'fculb'"),
        (dict(datum="geoid"), ValueError, "datum"),
        (dict(source="gpt3_5.grd"), TypeError, "source must be None"),
    ]
    for keywords, error, words in rules:
        with pytest.raises(error, match=words):
            slantfac.optical_slant_delay(t, el, lat, lon, h, 0.532, **keywords)


def test_precipitable_water_takes_gpt3s_or_bevis_mean_temperature():
    zwd = np.array([0.05, 0.2, 0.31])
    mjd, lat, lon, h = 56141.0, np.array([48.2, -33.9, 5.0]), 16.37, 156.0
    tm = slantfac.gpt3(mjd, lat, lon, h).mean_temperature
    from_gpt3 = slantfac.precipitable_water(zwd, mjd=mjd, latitude=lat, longitude=lon, height=h)
    assert_same_doubles(from_gpt3, slantfac.precipitable_water(zwd, tm), "GPT3's Tm")
    grid = slantfac._sources.default_gpt3_grid()
    assert_same_doubles(slantfac.precipitable_water(zwd, mjd=mjd, latitude=lat, longitude=lon,
                                                    height=h + 1000.0, grid=grid),
                        from_gpt3, "GPT3's Tm at another height")
    # Bevis: Tm = 70.2 + 0.72 Ts, Pi 0.1583175 at 288.15 K.
    assert abs(slantfac.precipitable_water(1.0, surface_temperature=288.15) - 0.1583175) < 5e-8
    rules = [
        (dict(mean_temperature=270.0, surface_temperature=288.0), "not both"),
        (dict(mean_temperature=270.0, mjd=mjd), "mjd"),
        (dict(surface_temperature=288.0, grid="gpt3_1.grd"), "grid"),
        (dict(mjd=mjd, latitude=48.2), "longitude, height missing"),
    ]
    for keywords, words in rules:
        with pytest.raises(ValueError, match=words):
            slantfac.precipitable_water(0.2, **keywords)


def test_dask_inputs_give_lazy_results_with_the_same_bits():
    da = pytest.importorskip("dask.array")
    rng = np.random.default_rng(9)
    el = rng.uniform(0.1, 1.5, 1000)
    t = 58447.0 + np.arange(1000) // 8 * 30 / 86400
    lazy = slantfac.optical_slant_delay(da.from_array(t, chunks=250), da.from_array(el, chunks=300),
                                        30.67, 255.98, 2010.0, 0.532, mapping="fculb")
    assert isinstance(lazy.total, da.Array)
    eager = slantfac.optical_slant_delay(t, el, 30.67, 255.98, 2010.0, 0.532, mapping="fculb")
    for field in lazy._fields:
        assert_same_doubles(getattr(lazy, field).compute(scheduler="threads"),
                            getattr(eager, field), field)
