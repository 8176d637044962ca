# Mistakes mypy --strict must report: each line ending in "# error: CODE"
# must draw an error of that code, and no other line any.
import numpy as np

import slantfac

slantfac.niell("51544.5", 0.5, 45.0, 100.0)  # error: arg-type
slantfac.niell(51544.5, "0.5", 45.0, 100.0)  # error: arg-type
slantfac.niell(51544.5, 0.5, 45.0, 100.0, threads="4")  # error: call-overload
x: float = slantfac.niell(np.zeros(3), 0.5, 45.0, 100.0).wet  # error: assignment
y: float = slantfac.niell(51544.5, 0.5, 45.0, 100.0).height  # error: attr-defined
slantfac.datetime_to_mjd("2000-01-01")  # error: arg-type
slantfac.epoch_to_mjd("2000-01-01")  # error: arg-type
a, b, c = slantfac.niell(51544.5, 0.5, 45.0, 100.0)  # error: misc
d: float = slantfac.gmf(55055.0, 0.3, 38.4, -79.8, 844.7).wet_derivative  # error: attr-defined
slantfac.vmf1(55055.0, 0.3, 38.4, 1.2e-3, 5e-4)  # error: call-overload
slantfac.gradient(0.3, azimuth="north")  # error: arg-type
slantfac.slant_delay(58447.0, 0.5, 0.3, 48.2, 16.37, 156.0, datum="geoid")  # error: call-overload
slantfac.fetch_vienna("VMF3", 58447.0, 58448.0, resolution=5)  # error: arg-type
slantfac.optical_slant_delay(55055.0, 0.6, 30.7, 256.0, 2010.0, 0.532, mapping="niell")  # error: call-overload
e: float = slantfac.mendes_pavlis(798.4, 300.15, 14.3, 0.532, 30.7, 2010.0).wet  # error: attr-defined
