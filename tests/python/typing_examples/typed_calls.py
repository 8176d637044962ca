# Calls a typed user writes; must pass mypy --strict. Each reveal_type
# names, after "# ", what mypy must show for it.
import datetime

import numpy as np
import numpy.typing as npt

import slantfac

elevation: npt.NDArray[np.float64] = np.radians(np.array([5.0, 30.0, 90.0], dtype=np.float64))

point = slantfac.niell(51544.5, 0.5, 45.0, 100.0)
reveal_type(point)  # MappingFunctions[builtins.float]
reveal_type(point.hydrostatic)  # builtins.float
hydro, wet = slantfac.niell(datetime.datetime(2000, 1, 1, 12), 0.5, 45, 0)
reveal_type(wet)  # builtins.float
arrays = slantfac.niell(51544.5, elevation, [45.0, -45.0, 10.0], 0.0)
reveal_type(arrays.wet)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
times: npt.NDArray[np.datetime64] = np.array(["2000-01-01"], dtype="M8[D]")
from_times = slantfac.niell(times, elevation, 45.0, 0.0)
reveal_type(from_times.hydrostatic)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
matlab = slantfac.slantfac(51544.5, (0.0, 0.5), (45.0, 0.0, 10.0))
reveal_type(matlab.hydrostatic)  # builtins.float
reveal_type(slantfac.epoch_to_mjd([2000, 1, 1, 12, 0, 0]))  # builtins.float
reveal_type(slantfac.epoch_to_mjd([2000, 1, 1, 12, 0, 0], split=True).seconds)  # builtins.float
reveal_type(slantfac.mjd_to_epoch(elevation))  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.datetime_to_mjd(np.datetime64("2000-01-01")))  # builtins.float
reveal_type(slantfac.datetime_to_mjd([datetime.date(2000, 1, 1)]))  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.mjd_to_datetime(51544.5, unit="s"))  # numpy.datetime64
derivatives = slantfac.MappingDerivatives(1.0, 1.0, 0.0, 0.0)
reveal_type(derivatives.wet_derivative)  # builtins.float
threads: int = slantfac.threads_from_environment()
slopes = slantfac.niell(51544.5, 0.5, 45.0, 100.0, derivatives=True)
reveal_type(slopes)  # MappingDerivatives[builtins.float]
reveal_type(slantfac.gmf(55055.0, 0.3, 38.4, -79.8, 844.7).wet)  # builtins.float
global_slopes = slantfac.gmf(55055.0, elevation, 38.4, -79.8, 844.7, derivatives=True)
reveal_type(global_slopes.wet_derivative)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.vmf1(55055.0, 0.3, 38.4, None, 1.2e-3, 5e-4))  # MappingFunctions[builtins.float]
reveal_type(slantfac.vmf3(58447.0, elevation, 37.5, 277.5, 824.0, 1.2e-3, 4.7e-4).hydrostatic)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.gradient(0.3, azimuth=1.0).north)  # Union[builtins.float, None]
reveal_type(slantfac.gradient(elevation, 0.0031).mapping)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
wanted: bool = threads > 1
reveal_type(slantfac.vmf1(55055.0, 0.3, 38.4, 800.0, 1.2e-3, 5e-4, derivatives=wanted))  # Union[Tuple[Any, Any, fallback=slantfac._results.MappingFunctions[Any]], Tuple[Any, Any, Any, Any, fallback=slantfac._results.MappingDerivatives[Any]]]
reveal_type(slantfac.gpt3(58447.0, 48.2, 16.37, 156.0).pressure)  # builtins.float
reveal_type(slantfac.gpt3(58447.0, [48.2, 10.0], 16.37, 156.0, static=True).undulation)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.zenith_hydrostatic_delay(1000.0, 48.0, 200.0))  # builtins.float
reveal_type(slantfac.zenith_wet_delay(elevation, 273.9, 2.8))  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.load_gpt3_grid("gpt3_1.grd"))  # slantfac._sources.Gpt3Grid
reveal_type(slantfac.load_vienna(["VMF3_20181125.H00"], "orography_ell_1x1").span)  # Tuple[builtins.float, builtins.float]
fetched = slantfac.fetch_vienna("VMF3", "2018-11-25", 58448.0, resolution="5x5", auth=("user", "password"))
reveal_type(fetched.orography)  # Union[builtins.str, None]
reveal_type(slantfac.load_vienna(fetched).kind)  # builtins.str
reveal_type(fetched[0])  # builtins.str
reveal_type(slantfac.slant_delay(58447.0, 0.5, 0.3, 48.2, 16.37, 156.0).total)  # builtins.float
reveal_type(slantfac.slant_delay(58447.0, 0.5, elevation, 48.2, 16.37, 156.0, partials=True).wet_mapping)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.mendes_pavlis(798.4, 300.15, 14.3, 0.532, 30.7, 2010.0))  # MendesPavlisDelays[builtins.float]
reveal_type(slantfac.mendes_pavlis(798.4, 300.15, 14.3, [0.355, 0.532], 30.7, 2010.0).total)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.fcula(0.3, 30.7, 2075.0, 300.15))  # builtins.float
reveal_type(slantfac.fcula(elevation, 30.7, 2075.0, 300.15, derivatives=True).derivative)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.fculb(datetime.date(2009, 8, 12), 0.3, 30.7, 2075.0, derivatives=True))  # OpticalMapping[builtins.float]
reveal_type(slantfac.optical_slant_delay(55055.0, 0.6, 30.7, 256.0, 2010.0, 0.532, mapping="fculb").total)  # builtins.float
reveal_type(slantfac.optical_slant_delay(55055.0, elevation, 30.7, 256.0, 2010.0, 0.532, pressure=798.4, temperature=300.15, water_vapour_pressure=14.3).mapping)  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
reveal_type(slantfac.water_vapour_pressure(0.4, 300.15, 798.4))  # builtins.float
reveal_type(slantfac.precipitable_water(0.2, 270.0))  # builtins.float
reveal_type(slantfac.precipitable_water(elevation, mjd=56141.0, latitude=48.2, longitude=16.37, height=156.0))  # numpy.ndarray[Any, numpy.dtype[numpy.floating[numpy._typing._64Bit]]]
