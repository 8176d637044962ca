// slantfac._core: GPT3, the zenith delays and the slant delays, single points and series.
#include "binding.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace slantfac_python {

namespace {

// Ellipsoidal heights from orthometric ones, as gpt3_ellipsoidal_height
// gives them: H + N, N GPT3's static undulation at the place.
std::vector<double> ellipsoidal_heights(const slantfac::gpt3_grid& grid, std::size_t count,
                                        slantfac::input_series latitude,
                                        slantfac::input_series longitude,
                                        slantfac::input_series height, unsigned threads) {
    // The vector is sized before the batch starts because the core writes through heights.data().
    // It holds one height per point even when the height input is a single value, since N changes
    // with latitude and longitude.
    std::vector<double> heights(count);
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gpt3_ellipsoidal_heights(grid, count, latitude, longitude, height,
                                                  heights.data(), options);
    });
    return heights;
}

// Fills the thirteen GPT3 arrays of a whole series. The outputs come first because they give
// count, the length with which each input is then taken; only after that can orthometric heights
// be converted and the model run.
void gpt3_series(const py::object& grid_object, const py::object& mjd, const py::object& latitude,
                 const py::object& longitude, const py::object& height, bool is_static,
                 bool orthometric, const py::tuple& outputs, unsigned threads) {
    const slantfac::gpt3_grid& grid = grid_argument(grid_object);
    // The entries are read below by the fixed indices 0 to 12, so the size has to be settled
    // before that loop. A tuple of 12 or 14 entries is refused.
    if (outputs.size() != 13) {
        refuse("outputs", "must be a tuple of 13 arrays");
    }
    // Position is the only link between a name here, an entry of the caller's tuple and a member
    // of gpt3_outputs. Index 8, for example, is undulation_out here, p[8] further down and
    // r.undulation in the tuple of gpt3_point, so a change of order has to be made in all of them
    // together.
    static const char* const names[13] = {
        "pressure_out", "temperature_out", "temperature_lapse_rate_out", "mean_temperature_out",
        "water_vapour_pressure_out", "ah_out", "aw_out", "water_vapour_decrease_out",
        "undulation_out", "gn_h_out", "ge_h_out", "gn_w_out", "ge_w_out"};
    // Each py::object holds its own reference to its array, which keeps the arrays alive until
    // this function returns, after the batch has written through the raw pointers in p.
    py::object values[13];
    for (std::size_t k = 0; k < 13; ++k) {
        values[k] = outputs[k];
    }
    const output_argument arguments[13] = {
        {values[0], names[0]},   {values[1], names[1]},   {values[2], names[2]},
        {values[3], names[3]},   {values[4], names[4]},   {values[5], names[5]},
        {values[6], names[6]},   {values[7], names[7]},   {values[8], names[8]},
        {values[9], names[9]},   {values[10], names[10]}, {values[11], names[11]},
        {values[12], names[12]}};
    double* p[13];
    const std::size_t count = output_pointers(arguments, p);
    const slantfac::input_series t = input_series(mjd, count, "mjd");
    const slantfac::input_series lat = input_series(latitude, count, "latitude");
    const slantfac::input_series lon = input_series(longitude, count, "longitude");
    slantfac::input_series h = input_series(height, count, "height");
    // Declared outside the if because h points into this vector once the heights are converted,
    // and the GPT3 batch below still reads it. Inside the block the storage would be freed before
    // that batch.
    std::vector<double> heights;
    if (orthometric) {
        // The conversion is a batch of its own that ends before GPT3 starts. Its results go into
        // the vector, not into the caller's height array, and h is then turned to them, so a
        // single or spaced-out height becomes one value per point.
        heights = ellipsoidal_heights(grid, count, lat, lon, h, threads);
        h = slantfac::contiguous(heights.data());
    }
    // The members are filled by position, in the order of names above; two exchanged pointers
    // would still compile and put the results into each other's arrays.
    const slantfac::gpt3_outputs out = {p[0], p[1], p[2], p[3], p[4],  p[5], p[6],
                                        p[7], p[8], p[9], p[10], p[11], p[12]};
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gpt3(grid, count, t, lat, lon, h, is_static, out, options);
    });
}

// The single-point counterpart of gpt3_series: plain floats in and a tuple out, without run_batch
// and so without a thread count.
py::tuple gpt3_point(const py::object& grid_object, double mjd, double latitude, double longitude,
                     double height, bool is_static, bool orthometric) {
    const slantfac::gpt3_grid& grid = grid_argument(grid_object);
    if (orthometric) {
        // Overwrites the by-value parameter, so the GPT3 call below takes an ellipsoidal height in
        // both cases. The undulation comes from the same grid as the model values.
        height = slantfac::gpt3_ellipsoidal_height(grid, latitude, longitude, height);
    }
    const slantfac::gpt3_result r = slantfac::gpt3(grid, mjd, latitude, longitude, height,
                                                   is_static);
    // The order is that of the thirteen series outputs, so that entry k here is the quantity of
    // outputs[k] there.
    return py::make_tuple(r.pressure, r.temperature, r.temperature_lapse_rate,
                          r.mean_temperature, r.water_vapour_pressure, r.ah, r.aw,
                          r.water_vapour_decrease, r.undulation, r.gn_h, r.ge_h, r.gn_w, r.ge_w);
}

// The zenith delays are single-point formulas; their series run on the
// calling thread in stretches that a Ctrl-C stops.
template <typename Formula>
void three_input_series(const py::object& a, const py::object& b, const py::object& c,
                        const char* const (&names)[3], const py::object& out_object,
                        Formula formula) {
    // The output is named delay_out in messages for both zenith delays, which matches the keyword
    // both are registered with.
    const output_argument arguments[1] = {{out_object, "delay_out"}};
    double* out[1];
    // The output's length sets count before the inputs are read, so the three inputs are taken as
    // one value or count values each.
    const std::size_t count = output_pointers(arguments, out);
    const slantfac::input_series x = input_series(a, count, names[0]);
    const slantfac::input_series y = input_series(b, count, names[1]);
    const slantfac::input_series z = input_series(c, count, names[2]);
    run_batch(1, [&](const slantfac::batch_options& options) {
        return for_each_stoppable(count, options, [&](std::size_t k) {
            // The stride counts elements, not bytes. With a stride of 2 the points 0, 1, 2 read
            // elements 0, 2, 4, and with a stride of 0 each point reads element 0, which is how
            // one value serves a whole series.
            out[0][k] = formula(x.data[k * x.stride], y.data[k * y.stride], z.data[k * z.stride]);
        });
    });
}

void zenith_hydrostatic_delay_series(const py::object& pressure, const py::object& latitude,
                                     const py::object& height, const py::object& delay_out) {
    // The names label the inputs in messages and follow the order in which the inputs are handed
    // on below; the array must have exactly three entries to match the template's parameter.
    static const char* const names[3] = {"pressure", "latitude", "height"};
    three_input_series(pressure, latitude, height, names, delay_out,
                       [](double p, double lat, double h) {
                           return slantfac::zenith_hydrostatic_delay(p, lat, h);
                       });
}

void zenith_wet_delay_series(const py::object& e, const py::object& tm, const py::object& lambda,
                             const py::object& delay_out) {
    // These are the keywords a Python caller uses, not the short parameter names of this function,
    // so that a message points at the argument as it was written.
    static const char* const names[3] = {"water_vapour_pressure", "mean_temperature",
                                         "water_vapour_decrease"};
    three_input_series(e, tm, lambda, names, delay_out, [](double a, double b, double c) {
        return slantfac::zenith_wet_delay(a, b, c);
    });
}

// The source of a slant delay: GPT3 on `grid` when `data` is None, else the
// Vienna grid data set, or its station `station` when that is not empty.
slantfac::delay_source delay_source_of(const py::object& grid, bool is_static,
                                       const py::object& data, const py::object& station_object) {
    // data alone decides the source. With None the grid must be a loaded GPT3 grid and is_static
    // applies; with Vienna data neither of the two is read here, though the grid may still serve
    // delay_options for the undulation.
    if (data.is_none()) {
        return slantfac::delay_source::gpt3(grid_argument(grid), is_static);
    }
    const slantfac::vienna_data& d = data_argument(data);
    // The name as the file holds it: the package passes the str the
    // stations property gave, which encodes back to the same bytes.
    const std::string station = core_bytes(station_object, "station");
    // An empty name selects the gridded data, so the station argument must be given as an empty
    // value, not left out, when no station is meant.
    if (station.empty()) {
        return slantfac::delay_source::vienna(d);
    }
    return slantfac::delay_source::station(d, station);
}

// The out-of-span error of a Vienna source as ValueError, naming the
// argument before the core's text (which names the epoch and the span).
[[noreturn]] void raise_span_error(const slantfac::vienna_span_error& error) {
    // The text is put together from error.what() while the caught exception is still alive. Since
    // this function does not return, slant_delay_point needs no value for its result after the
    // catch.
    raise_core_error(PyExc_ValueError, std::string("slant_delay: mjd: ") + error.what());
}

// With `orthometric`, the core takes the heights to ellipsoidal ones with
// `grid`'s undulation (the GPT3 grid of the source, or the one the caller
// chose for a Vienna source).
slantfac::slant_delay_options delay_options(int mapping, bool orthometric,
                                            const py::object& grid, double gradient_c) {
    // The range is checked before the cast because static_cast would accept an int that matches no
    // enumerator. Valid indices run from 0 to MAPPING_CHOICES - 1, so MAPPING_CHOICES itself is
    // already refused.
    if (mapping < 0 || mapping >= slantfac::MAPPING_CHOICES) {
        refuse("mapping", "must be the index of a name of MAPPING_NAMES");
    }
    slantfac::slant_delay_options options;
    options.mapping = static_cast<slantfac::mapping_choice>(mapping);
    // The grid is looked at only here, so with ellipsoidal heights and a Vienna source the caller
    // need not have one. Without orthometric, datum and undulation_grid keep the defaults of
    // slant_delay_options.
    if (orthometric) {
        options.datum = slantfac::height_datum::orthometric;
        options.undulation_grid = grid_argument(grid);
    }
    options.gradient_c = gradient_c;
    return options;
}

// The slant delay with its parts (and, unless None, the partials), the
// heights orthometric with `orthometric` (see delay_options).
void slant_delay_series(const py::object& grid, bool is_static, const py::object& data,
                        const py::object& station, int mapping, bool orthometric,
                        double gradient_c, const py::object& mjd, const py::object& azimuth,
                        const py::object& elevation, const py::object& latitude,
                        const py::object& longitude, const py::object& height,
                        const py::object& total_out, const py::object& hydrostatic_out,
                        const py::object& wet_out, const py::object& gradient_out,
                        const py::object& wet_mapping_out, const py::object& gradient_north_out,
                        const py::object& gradient_east_out, unsigned threads) {
    // The source and the options are built before any array is examined, so an unusable grid, data
    // set, station or mapping index is reported ahead of a bad array.
    const slantfac::delay_source source = delay_source_of(grid, is_static, data, station);
    const slantfac::slant_delay_options options =
        delay_options(mapping, orthometric, grid, gradient_c);
    const output_argument arguments[7] = {{total_out, "total_out"},
                                          {hydrostatic_out, "hydrostatic_out"},
                                          {wet_out, "wet_out"},
                                          {gradient_out, "gradient_out"},
                                          {wet_mapping_out, "wet_mapping_out"},
                                          {gradient_north_out, "gradient_north_out"},
                                          {gradient_east_out, "gradient_east_out"}};
    // Covers hydrostatic, wet and gradient, at indices 1 to 3. The total at index 0 is not tested
    // by this loop, and the partials at indices 4 to 6 are left out because None is allowed for
    // them.
    for (std::size_t k = 1; k < 4; ++k) {
        if (arguments[k].value.is_none()) {
            refuse(arguments[k].name, "must be a float64 array, not None");
        }
    }
    double* p[7];
    // Has to follow the None test above, and gives the count that the six inputs below are taken
    // with.
    const std::size_t count = output_pointers(arguments, p);
    const slantfac::input_series t = input_series(mjd, count, "mjd");
    const slantfac::input_series a = input_series(azimuth, count, "azimuth");
    const slantfac::input_series e = input_series(elevation, count, "elevation");
    const slantfac::input_series lat = input_series(latitude, count, "latitude");
    const slantfac::input_series lon = input_series(longitude, count, "longitude");
    const slantfac::input_series h = input_series(height, count, "height");
    slantfac::slant_delay_outputs out;
    // The indices repeat the order of arguments above; a new output needs an entry there, a larger
    // p and a line here.
    out.total = p[0];
    out.hydrostatic = p[1];
    out.wet = p[2];
    out.gradient = p[3];
    out.wet_mapping = p[4];
    out.gradient_north = p[5];
    out.gradient_east = p[6];
    // The try encloses the whole batch, so the span error is translated only after run_batch has
    // been left, not in the middle of the work.
    try {
        run_batch(threads, [&](const slantfac::batch_options& batch) {
            return slantfac::slant_delay(count, t, a, e, lat, lon, h, source, options, out, batch);
        });
    } catch (const slantfac::vienna_span_error& error) {
        raise_span_error(error);
    }
}

py::tuple slant_delay_point(const py::object& grid, bool is_static, const py::object& data,
                            const py::object& station, int mapping, bool orthometric,
                            double gradient_c, bool partials, double mjd, double azimuth,
                            double elevation, double latitude, double longitude, double height) {
    // Source and options come from the same two helpers as in the series, so both forms accept the
    // same combinations of grid, data, station and mapping.
    const slantfac::delay_source source = delay_source_of(grid, is_static, data, station);
    const slantfac::slant_delay_options options =
        delay_options(mapping, orthometric, grid, gradient_c);
    // Declared before the try because it is assigned inside and read after it. The catch ends in a
    // function that does not return, so the code below is reached only with a result.
    slantfac::slant_delay_result r;
    try {
        r = slantfac::slant_delay(mjd, azimuth, elevation, latitude, longitude, height, source,
                                  options);
    } catch (const slantfac::vienna_span_error& error) {
        raise_span_error(error);
    }
    // The tuple has four entries without partials and seven with them. The first four are the same
    // in both, so a caller can read total, hydrostatic, wet and gradient at indices 0 to 3 either
    // way.
    if (!partials) {
        return py::make_tuple(r.total, r.hydrostatic, r.wet, r.gradient);
    }
    return py::make_tuple(r.total, r.hydrostatic, r.wet, r.gradient, r.wet_mapping,
                          r.gradient_north, r.gradient_east);
}

}  // namespace

void register_delay(py::module_& m) {
    // The names of slantfac::mapping_choice, in its order: the slant delay
    // takes a mapping by its index here.
    py::tuple mapping_names(slantfac::MAPPING_CHOICES);
    // The tuple is created at its full size with empty slots, so each slot must be filled before
    // the tuple is handed to the module.
    for (int k = 0; k < slantfac::MAPPING_CHOICES; ++k) {
        mapping_names[static_cast<std::size_t>(k)] = py::str(slantfac::MAPPING_NAMES[k]);
    }
    m.attr("MAPPING_NAMES") = mapping_names;
    // py::arg names are matched to the C++ parameters by position. A name out of order would still
    // compile, but a keyword call would then fill the wrong parameter.
    m.def("gpt3_series", &gpt3_series, py::arg("grid"), py::arg("mjd"), py::arg("latitude"),
          py::arg("longitude"), py::arg("height"), py::arg("is_static"), py::arg("orthometric"),
          py::arg("outputs"), py::arg("threads"));
    m.def("gpt3_point", &gpt3_point, py::arg("grid"), py::arg("mjd"), py::arg("latitude"),
          py::arg("longitude"), py::arg("height"), py::arg("is_static"), py::arg("orthometric"));
    m.def("zenith_hydrostatic_delay_series", &zenith_hydrostatic_delay_series,
          py::arg("pressure"), py::arg("latitude"), py::arg("height"), py::arg("delay_out"));
    // The core function is bound directly, with no wrapper, and pybind11 deduces the signature
    // from its address. An overload of that name in the core would make the address ambiguous and
    // call for a cast or a lambda.
    m.def("zenith_hydrostatic_delay_point", &slantfac::zenith_hydrostatic_delay,
          py::arg("pressure"), py::arg("latitude"), py::arg("height"));
    m.def("zenith_wet_delay_series", &zenith_wet_delay_series, py::arg("water_vapour_pressure"),
          py::arg("mean_temperature"), py::arg("water_vapour_decrease"), py::arg("delay_out"));
    m.def("zenith_wet_delay_point", &slantfac::zenith_wet_delay,
          py::arg("water_vapour_pressure"), py::arg("mean_temperature"),
          py::arg("water_vapour_decrease"));
    // grid, data, station and the optional outputs have no defaults, so a caller passes None
    // explicitly for those that are not wanted.
    m.def("slant_delay_series", &slant_delay_series, py::arg("grid"), py::arg("is_static"),
          py::arg("data"), py::arg("station"), py::arg("mapping"), py::arg("orthometric"),
          py::arg("gradient_c"), py::arg("mjd"), py::arg("azimuth"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("total_out"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("gradient_out"),
          py::arg("wet_mapping_out"), py::arg("gradient_north_out"),
          py::arg("gradient_east_out"), py::arg("threads"));
    // Unlike the series, this one takes the flag partials instead of optional output arrays, and
    // has no threads argument.
    m.def("slant_delay_point", &slant_delay_point, py::arg("grid"), py::arg("is_static"),
          py::arg("data"), py::arg("station"), py::arg("mapping"), py::arg("orthometric"),
          py::arg("gradient_c"), py::arg("partials"), py::arg("mjd"), py::arg("azimuth"),
          py::arg("elevation"), py::arg("latitude"), py::arg("longitude"), py::arg("height"));
}

}  // namespace slantfac_python
