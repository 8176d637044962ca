// slantfac._core: the laser-ranging models (Mendes-Pavlis, FCULa, FCULb),
// their slant delay, the water-vapour pressure from relative humidity and
// the precipitable water, single points and series.
//
// An input outside a model's domain raises ValueError with the core's
// message; for a series it names the element of the inputs as the package
// broadcast and flattened them.
#include "binding.hpp"

#include <cstddef>
#include <string>

namespace slantfac_python {

namespace {

// The core's refusal as the ValueError a Python caller reads.
[[noreturn]] void raise_domain_error(const slantfac::input_domain_error& e) {
    // Builds one line of the form "function: argument: expected ..., received ...", so the caller
    // sees both the rule and the value that broke it.
    std::string text = e.function() + ": " + e.argument() + ": expected " + e.expected() +
                       ", received " + slantfac::number_text(e.received());
    // NO_POINT marks an error from a single-point call, where an element number would mean
    // nothing. For a series with the point 3, the text gains "(element 3 of the inputs broadcast
    // together and flattened)".
    if (e.point() != slantfac::input_domain_error::NO_POINT) {
        text += " (element " + std::to_string(e.point()) +
                " of the inputs broadcast together and flattened)";
    }
    // py::value_error is an ordinary C++ exception, which pybind11 turns into the Python error
    // when the bound call is left. It can therefore also be thrown from within a batch, as
    // checked_point does.
    throw py::value_error(text);
}

// work() with the core's domain errors raised as ValueError.
template <typename Work>
auto checked(Work&& work) -> decltype(work()) {
    // Returns whatever work returns, so the same wrapper serves lambdas that give a double, a
    // result struct or nothing. After the catch no return is needed, because raise_domain_error
    // does not return.
    try {
        return work();
    } catch (const slantfac::input_domain_error& e) {
        raise_domain_error(e);
    }
}

// The same error for point k of a loop over a single-point function.
template <typename Work>
void checked_point(std::size_t k, Work&& work) {
    try {
        work();
    } catch (const slantfac::input_domain_error& e) {
        // A single-point function cannot know its place in a series, so the error is built anew
        // with the same function, argument, expectation and value, and with k as its point.
        // checked would lose the element number here.
        raise_domain_error(slantfac::input_domain_error(e.function(), e.argument(), e.expected(),
                                                        e.received(), k));
    }
}

void mendes_pavlis_series(const py::object& pressure, const py::object& temperature,
                          const py::object& water_vapour_pressure, const py::object& wavelength,
                          const py::object& latitude, const py::object& height,
                          const py::object& hydrostatic_out, const py::object& non_hydrostatic_out,
                          const py::object& total_out, unsigned threads) {
    // The order of the outputs is hydrostatic, non-hydrostatic, total, which the initialisation of
    // mendes_pavlis_outputs below repeats by position.
    const output_argument arguments[3] = {{hydrostatic_out, "hydrostatic_out"},
                                          {non_hydrostatic_out, "non_hydrostatic_out"},
                                          {total_out, "total_out"}};
    double* p[3];
    // Comes before the inputs because it gives the count they are taken with.
    const std::size_t count = output_pointers(arguments, p);
    const slantfac::input_series pr = input_series(pressure, count, "pressure");
    const slantfac::input_series t = input_series(temperature, count, "temperature");
    const slantfac::input_series e = input_series(water_vapour_pressure, count,
                                                  "water_vapour_pressure");
    // The wavelength is a series like the weather values, so one wavelength can serve a whole
    // batch or each point can have its own.
    const slantfac::input_series wl = input_series(wavelength, count, "wavelength");
    const slantfac::input_series lat = input_series(latitude, count, "latitude");
    const slantfac::input_series h = input_series(height, count, "height");
    const slantfac::mendes_pavlis_outputs out{p[0], p[1], p[2]};
    // checked stands outside run_batch, so a domain error is translated after the batch has been
    // left. The core's batch names the point itself, and no checked_point is needed.
    checked([&] {
        run_batch(threads, [&](const slantfac::batch_options& options) {
            return slantfac::mendes_pavlis(count, pr, t, e, wl, lat, h, out, options);
        });
    });
}

void water_vapour_pressure_series(const py::object& relative_humidity,
                                  const py::object& temperature, const py::object& pressure,
                                  const py::object& e_out) {
    // The output is named as the keyword it is registered under, not as the parameter e_out, so
    // that messages agree with the Python call.
    const output_argument arguments[1] = {{e_out, "water_vapour_pressure_out"}};
    double* out[1];
    const std::size_t count = output_pointers(arguments, out);
    const slantfac::input_series rh = input_series(relative_humidity, count, "relative_humidity");
    const slantfac::input_series t = input_series(temperature, count, "temperature");
    const slantfac::input_series p = input_series(pressure, count, "pressure");
    // A single-point formula: on the calling thread, in stretches that a
    // Ctrl-C stops, as the zenith delays.
    run_batch(1, [&](const slantfac::batch_options& options) {
        // The loop over points is written here, because the core function called below handles one
        // point; the index k it supplies is what checked_point adds to an error.
        return for_each_stoppable(count, options, [&](std::size_t k) {
            checked_point(k, [&] {
                // The assignment takes place only after the formula has returned, so an element
                // whose inputs are refused is left as it was. The strides count elements, and a
                // stride of 0 repeats a single value for each k.
                out[0][k] = slantfac::water_vapour_pressure(
                    rh.data[k * rh.stride], t.data[k * t.stride], p.data[k * p.stride]);
            });
        });
    });
}

// The mapping function and, unless None, its derivative.
struct fcul_batch_outputs {
    // The shared length of the two outputs, used by both FCUL series to take their inputs.
    std::size_t count;
    // Pointers into the caller's arrays, not owned here, and good for as long as the series
    // function holds those arrays.
    slantfac::fcul_outputs out;
};

// Shared by the two FCUL series, so that both name, check and order their outputs alike. It has to
// be called before any input is read.
fcul_batch_outputs fcul_outputs(const py::object& mapping, const py::object& derivative) {
    const output_argument arguments[2] = {{mapping, "mapping_out"},
                                          {derivative, "derivative_out"}};
    double* p[2];
    const std::size_t count = output_pointers(arguments, p);
    slantfac::fcul_outputs out;
    // Set by member name, so the order inside the core's struct does not matter here; only the
    // indices have to follow arguments above.
    out.mapping = p[0];
    out.derivative = p[1];
    return {count, out};
}

// FCULa works from the surface temperature, so it takes no date. That is the difference in inputs
// from fculb_series, which takes the date and no temperature.
void fcula_series(const py::object& elevation, const py::object& latitude,
                  const py::object& height, const py::object& temperature,
                  const py::object& mapping_out, const py::object& derivative_out,
                  unsigned threads) {
    const fcul_batch_outputs o = fcul_outputs(mapping_out, derivative_out);
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series h = input_series(height, o.count, "height");
    const slantfac::input_series t = input_series(temperature, o.count, "temperature");
    // Refusals from the core's batch are turned into ValueError here, with the element number if
    // the core supplied one.
    checked([&] {
        run_batch(threads, [&](const slantfac::batch_options& options) {
            return slantfac::fcula(o.count, e, lat, h, t, o.out, options);
        });
    });
}

// The date comes first among the inputs, before the elevation, in this function, in the
// registration and in the core's call.
void fculb_series(const py::object& mjd, const py::object& elevation, const py::object& latitude,
                  const py::object& height, const py::object& mapping_out,
                  const py::object& derivative_out, unsigned threads) {
    const fcul_batch_outputs o = fcul_outputs(mapping_out, derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series h = input_series(height, o.count, "height");
    // The batch is run directly, without the checked wrapper that fcula_series has around it.
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::fculb(o.count, t, e, lat, h, o.out, options);
    });
}

// The options of an optical slant delay: FCULa or FCULb by name, the
// heights orthometric with `orthometric` (converted with `undulations`, a
// loaded grid).
slantfac::optical_delay_options optical_options(const std::string& mapping, bool orthometric,
                                                const py::object& undulations) {
    slantfac::optical_delay_options options;
    // The comparison is exact and in lower case, so "FCULa" is refused just as an unknown name is.
    if (mapping == "fcula") {
        options.mapping = slantfac::optical_mapping::fcula;
    } else if (mapping == "fculb") {
        options.mapping = slantfac::optical_mapping::fculb;
    } else {
        refuse("mapping", "must be 'fcula' or 'fculb'");
    }
    // The grid is read only for orthometric heights. With ellipsoidal ones the argument is not
    // touched here, so measured weather and ellipsoidal heights need no loaded grid.
    if (orthometric) {
        options.datum = slantfac::height_datum::orthometric;
        options.undulation_grid = grid_argument(undulations);
    }
    return options;
}

py::tuple delay_tuple(const slantfac::optical_delay_result& r) {
    // The order matches the outputs of optical_slant_delay_series, with the mapping function last,
    // so that a point and a series can be unpacked in the same way.
    return py::make_tuple(r.total, r.hydrostatic, r.non_hydrostatic, r.mapping);
}

// GPT3 on `grid` when `pressure` is None, else the measured pressure,
// temperature and water-vapour pressure.
void optical_slant_delay_series(const py::object& grid, const std::string& mapping,
                                bool orthometric, const py::object& mjd,
                                const py::object& elevation, const py::object& latitude,
                                const py::object& longitude, const py::object& height,
                                const py::object& wavelength, const py::object& pressure,
                                const py::object& temperature,
                                const py::object& water_vapour_pressure,
                                const py::object& total_out, const py::object& hydrostatic_out,
                                const py::object& non_hydrostatic_out,
                                const py::object& mapping_out, unsigned threads) {
    // Done first, so a wrong mapping name or a missing undulation grid is reported before the
    // arrays are examined.
    const slantfac::optical_delay_options options = optical_options(mapping, orthometric, grid);
    const output_argument arguments[4] = {{total_out, "total_out"},
                                          {hydrostatic_out, "hydrostatic_out"},
                                          {non_hydrostatic_out, "non_hydrostatic_out"},
                                          {mapping_out, "mapping_out"}};
    double* p[4];
    // The six inputs that both weather sources need are taken with this count; the three measured
    // ones are read only on the path that uses them.
    const std::size_t count = output_pointers(arguments, p);
    const slantfac::input_series t = input_series(mjd, count, "mjd");
    const slantfac::input_series e = input_series(elevation, count, "elevation");
    const slantfac::input_series lat = input_series(latitude, count, "latitude");
    const slantfac::input_series lon = input_series(longitude, count, "longitude");
    const slantfac::input_series h = input_series(height, count, "height");
    const slantfac::input_series wl = input_series(wavelength, count, "wavelength");
    slantfac::optical_delay_outputs out;
    out.total = p[0];
    out.hydrostatic = p[1];
    out.non_hydrostatic = p[2];
    out.mapping = p[3];
    // pressure alone chooses the path. When it is None, temperature and water_vapour_pressure are
    // ignored, even if they hold arrays.
    if (pressure.is_none()) {
        // On this path the grid is needed whatever the height datum is, because it supplies the
        // weather. With orthometric heights the same grid also gave the undulation in the options.
        const slantfac::gpt3_grid& g = grid_argument(grid);
        checked([&] {
            run_batch(threads, [&](const slantfac::batch_options& batch) {
                return slantfac::optical_slant_delay(count, t, e, lat, lon, h, wl, g, options, out,
                                                     batch);
            });
        });
        // Ends the GPT3 path, so that the code below can take it as given that pressure is not
        // None.
        return;
    }
    // Filled by position as pressure, temperature, water-vapour pressure. Once pressure is given,
    // the other two must be usable as well, since they go through input_series and not through its
    // optional form.
    const slantfac::meteorology_series met{
        input_series(pressure, count, "pressure"), input_series(temperature, count, "temperature"),
        input_series(water_vapour_pressure, count, "water_vapour_pressure")};
    checked([&] {
        // The same core name is called as on the GPT3 path; the type of met, in the place where
        // the grid stood, selects the overload for measured weather.
        run_batch(threads, [&](const slantfac::batch_options& batch) {
            return slantfac::optical_slant_delay(count, t, e, lat, lon, h, wl, met, options, out,
                                                 batch);
        });
    });
}

// The zenith wet delay is an input here, so a caller works it out beforehand, for instance with
// zenith_wet_delay_series, and passes the array on.
void precipitable_water_series(const py::object& zenith_wet_delay,
                               const py::object& mean_temperature, const py::object& pwv_out,
                               unsigned threads) {
    const output_argument arguments[1] = {{pwv_out, "pwv_out"}};
    double* out[1];
    const std::size_t count = output_pointers(arguments, out);
    const slantfac::input_series zwd = input_series(zenith_wet_delay, count, "zenith_wet_delay");
    const slantfac::input_series tm = input_series(mean_temperature, count, "mean_temperature");
    // Unlike the water-vapour pressure, this has a batch function in the core, so it takes a
    // thread count and needs no loop of its own.
    checked([&] {
        run_batch(threads, [&](const slantfac::batch_options& options) {
            // With a single output there is no struct to fill; the core takes the bare pointer.
            return slantfac::precipitable_water(count, zwd, tm, out[0], options);
        });
    });
}

// Gives the mean temperature from the surface temperature alone. Its result has the quantity that
// precipitable_water_series expects as mean_temperature, so the two can be called one after the
// other.
void bevis_mean_temperature_series(const py::object& surface_temperature,
                                   const py::object& tm_out, unsigned threads) {
    // The name in messages is the registered keyword mean_temperature_out, while the parameter
    // here is the shorter tm_out.
    const output_argument arguments[1] = {{tm_out, "mean_temperature_out"}};
    double* out[1];
    const std::size_t count = output_pointers(arguments, out);
    const slantfac::input_series ts = input_series(surface_temperature, count,
                                                   "surface_temperature");
    // Follows the same pattern as the other batches: the domain error is caught around the batch,
    // and the result array is written directly by the core.
    checked([&] {
        run_batch(threads, [&](const slantfac::batch_options& options) {
            return slantfac::bevis_mean_temperature(count, ts, out[0], options);
        });
    });
}

}  // namespace

// Registers the point forms first and the series after them. The lambdas are needed where a result
// must become a tuple or where a domain error must pass through checked, which a directly bound
// core function would not do.
void register_optical(py::module_& m) {
    // Single points of Python floats, on the calling thread with the GIL.
    m.def("mendes_pavlis_point",
          [](double p, double t, double e, double wl, double lat, double h) {
              // checked returns the result struct, so the tuple is built only when the core has
              // accepted all six inputs.
              const slantfac::mendes_pavlis_result r =
                  checked([&] { return slantfac::mendes_pavlis(p, t, e, wl, lat, h); });
              // The total stands last here, as in mendes_pavlis_series, whereas the slant delay
              // tuples put it first.
              return py::make_tuple(r.hydrostatic, r.non_hydrostatic, r.total);
          },
          py::arg("pressure"), py::arg("temperature"), py::arg("water_vapour_pressure"),
          py::arg("wavelength"), py::arg("latitude"), py::arg("height"),
          "(hydrostatic, non_hydrostatic, total) zenith delays of one point, metres.");
    m.def("water_vapour_pressure_point",
          [](double rh, double t, double p) {
              // Calls checked and not checked_point, since there is no element to name, and the
              // message ends after the received value.
              return checked([&] { return slantfac::water_vapour_pressure(rh, t, p); });
          },
          py::arg("relative_humidity"), py::arg("temperature"), py::arg("pressure"));
    m.def("fcula_point",
          [](double e, double lat, double h, double t) {
              // Returns a bare float, not a tuple, because there is only one value;
              // fcula_derivative_point returns the pair.
              return checked([&] { return slantfac::fcula(e, lat, h, t); });
          },
          py::arg("elevation"), py::arg("latitude"), py::arg("height"), py::arg("temperature"));
    m.def("fcula_derivative_point",
          [](double e, double lat, double h, double t) {
              const slantfac::fcul_derivative r =
                  checked([&] { return slantfac::fcula_derivative(e, lat, h, t); });
              // The mapping function is returned together with its derivative, so a caller who
              // needs both makes one call.
              return py::make_tuple(r.mapping, r.derivative);
          },
          py::arg("elevation"), py::arg("latitude"), py::arg("height"), py::arg("temperature"));
    m.def("fculb_point",
          [](double t, double e, double lat, double h) { return slantfac::fculb(t, e, lat, h); },
          py::arg("mjd"), py::arg("elevation"), py::arg("latitude"), py::arg("height"));
    m.def("fculb_derivative_point",
          [](double t, double e, double lat, double h) {
              // Gives the same pair as fcula_derivative_point, but is called with the date in
              // front and without a temperature.
              const slantfac::fcul_derivative r = slantfac::fculb_derivative(t, e, lat, h);
              return py::make_tuple(r.mapping, r.derivative);
          },
          py::arg("mjd"), py::arg("elevation"), py::arg("latitude"), py::arg("height"));
    m.def("optical_slant_delay_point",
          [](const py::object& grid, const std::string& mapping, bool orthometric, double t,
             double e, double lat, double lon, double h, double wl) {
              // The same helper as in the series, so the point forms accept the same mapping names
              // and treat the datum alike.
              const slantfac::optical_delay_options options =
                  optical_options(mapping, orthometric, grid);
              // Fetched outside checked because it concerns the grid argument and not the range of
              // a number, and needed for the weather even when the heights are ellipsoidal.
              const slantfac::gpt3_grid& g = grid_argument(grid);
              // The tuple is built after checked has returned; a refused input leaves through the
              // ValueError before delay_tuple is reached.
              return delay_tuple(checked(
                  [&] { return slantfac::optical_slant_delay(t, e, lat, lon, h, wl, g, options); }));
          },
          py::arg("grid"), py::arg("mapping"), py::arg("orthometric"), py::arg("mjd"),
          py::arg("elevation"), py::arg("latitude"), py::arg("longitude"), py::arg("height"),
          py::arg("wavelength"),
          "(total, hydrostatic, non_hydrostatic, mapping) of one observation from GPT3.");
    // Measured weather has a function of its own for single points, where the series decides by a
    // pressure of None. A plain double cannot be None, so all three weather values must be given.
    m.def("optical_slant_delay_measured_point",
          [](const py::object& grid, const std::string& mapping, bool orthometric, double t,
             double e, double lat, double lon, double h, double wl, double pressure,
             double temperature, double water_vapour_pressure) {
              const slantfac::optical_delay_options options =
                  optical_options(mapping, orthometric, grid);
              // Filled by position, in the order pressure, temperature, water-vapour pressure, as
              // in meteorology_series.
              const slantfac::surface_meteorology met{pressure, temperature, water_vapour_pressure};
              return delay_tuple(checked(
                  [&] { return slantfac::optical_slant_delay(t, e, lat, lon, h, wl, met, options); }));
          },
          py::arg("grid"), py::arg("mapping"), py::arg("orthometric"), py::arg("mjd"),
          py::arg("elevation"), py::arg("latitude"), py::arg("longitude"), py::arg("height"),
          py::arg("wavelength"), py::arg("pressure"), py::arg("temperature"),
          py::arg("water_vapour_pressure"));
    m.def("precipitable_water_point",
          [](double zwd, double tm) {
              // Both arguments are single floats in the order of the series: the wet delay first,
              // then the mean temperature.
              return checked([&] { return slantfac::precipitable_water(zwd, tm); });
          },
          py::arg("zenith_wet_delay"), py::arg("mean_temperature"));
    m.def("bevis_mean_temperature_point",
          [](double ts) { return checked([&] { return slantfac::bevis_mean_temperature(ts); }); },
          py::arg("surface_temperature"));

    // Batches, as the mapping functions' (the GIL released meanwhile).
    m.def("mendes_pavlis_series", &mendes_pavlis_series, py::arg("pressure"),
          py::arg("temperature"), py::arg("water_vapour_pressure"), py::arg("wavelength"),
          py::arg("latitude"), py::arg("height"), py::arg("hydrostatic_out"),
          py::arg("non_hydrostatic_out"), py::arg("total_out"), py::arg("threads"));
    // Has no threads argument, because its loop is run with a fixed thread count of one.
    m.def("water_vapour_pressure_series", &water_vapour_pressure_series,
          py::arg("relative_humidity"), py::arg("temperature"), py::arg("pressure"),
          py::arg("water_vapour_pressure_out"));
    // derivative_out has no default; None is passed when the derivative is not wanted.
    m.def("fcula_series", &fcula_series, py::arg("elevation"), py::arg("latitude"),
          py::arg("height"), py::arg("temperature"), py::arg("mapping_out"),
          py::arg("derivative_out"), py::arg("threads"));
    m.def("fculb_series", &fculb_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("mapping_out"),
          py::arg("derivative_out"), py::arg("threads"));
    // pressure, temperature and water_vapour_pressure must be passed here even for GPT3 weather,
    // as None for the pressure.
    m.def("optical_slant_delay_series", &optical_slant_delay_series, py::arg("grid"),
          py::arg("mapping"), py::arg("orthometric"), py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("wavelength"),
          py::arg("pressure"), py::arg("temperature"), py::arg("water_vapour_pressure"),
          py::arg("total_out"), py::arg("hydrostatic_out"), py::arg("non_hydrostatic_out"),
          py::arg("mapping_out"), py::arg("threads"));
    m.def("precipitable_water_series", &precipitable_water_series, py::arg("zenith_wet_delay"),
          py::arg("mean_temperature"), py::arg("pwv_out"), py::arg("threads"));
    // The keyword names are the ones used in messages about these arrays, so a renaming has to be
    // made in both places.
    m.def("bevis_mean_temperature_series", &bevis_mean_temperature_series,
          py::arg("surface_temperature"), py::arg("mean_temperature_out"), py::arg("threads"));
}

}  // namespace slantfac_python
