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
