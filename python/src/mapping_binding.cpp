// slantfac._core: the mapping functions (Niell, GMF, VMF1, VMF3, the gradient function), single points and series.
#include "binding.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace slantfac_python {

namespace {

// The four outputs of a mapping-function batch: hydrostatic and wet are
// required, the derivatives None when not wanted.
struct mapping_batch_outputs {
    // The common length of the outputs, with which the series functions take each of their inputs.
    std::size_t count;
    // Raw pointers into the caller's arrays. The struct owns nothing, so it is good only while the
    // py::object arguments of the series function are alive.
    slantfac::mapping_outputs out;
};

// Checks the output arrays for the Niell, GMF, VMF1 and VMF3 batches in one place. Each of those
// calls this first, because the inputs cannot be read before count is known.
mapping_batch_outputs mapping_outputs(const py::object& hydrostatic, const py::object& wet,
                                      const py::object& hydrostatic_derivative,
                                      const py::object& wet_derivative) {
    const output_argument arguments[4] = {{hydrostatic, "hydrostatic_out"},
                                          {wet, "wet_out"},
                                          {hydrostatic_derivative, "hydrostatic_derivative_out"},
                                          {wet_derivative, "wet_derivative_out"}};
    // None is allowed for the last two outputs, so wet has to be refused separately here, before
    // the arrays are turned into pointers.
    if (wet.is_none()) {
        refuse("wet_out", "must be a float64 array, not None");
    }
    double* pointers[4];
    const std::size_t count = output_pointers(arguments, pointers);
    // Filled by position: hydrostatic, wet, then their derivatives in the same order. A derivative
    // passed as None has no array behind its pointer, which tells the core to leave it out.
    return {count, {pointers[0], pointers[1], pointers[2], pointers[3]}};
}

// The order (hydrostatic, wet) is part of what the Python side unpacks and is shared by the point
// functions without derivatives.
py::tuple functions_tuple(const slantfac::mapping_result& r) {
    return py::make_tuple(r.hydrostatic, r.wet);
}

// The first two entries agree with functions_tuple and the derivatives are added after them, so
// code that reads indices 0 and 1 works with both tuples.
py::tuple derivatives_tuple(const slantfac::mapping_derivatives& r) {
    return py::make_tuple(r.hydrostatic, r.wet, r.hydrostatic_derivative, r.wet_derivative);
}

// Niell with the C library's sine and cosine (the default), or with
// portable the correctly rounded ones.
slantfac::niell_form niell_form_of(bool portable) {
    // Used by the point functions and by the series, so that one flag means the same form in both
    // and a point can be compared with an element of a batch.
    return portable ? slantfac::niell_form::portable : slantfac::niell_form::c_library;
}

// Niell needs the date, the latitude and the height but no longitude and no coefficients. The
// steps are those of the other series here: outputs, inputs, then the batch.
void niell_series(const py::object& mjd, const py::object& elevation,
                  const py::object& latitude, const py::object& height,
                  const py::object& hydrostatic_out, const py::object& wet_out,
                  const py::object& hydrostatic_derivative_out,
                  const py::object& wet_derivative_out, unsigned threads, bool portable) {
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    // Each input is taken with o.count and its Python keyword, so a message about a bad array
    // names the argument the caller wrote.
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series h = input_series(height, o.count, "height");
    // Worked out once, before the batch, so the flag is not looked at again for each point.
    const slantfac::niell_form form = niell_form_of(portable);
    // The lambda captures the locals by reference, which holds because they live until run_batch
    // has returned. It passes the core's return value back to run_batch unchanged.
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::niell(o.count, t, e, lat, h, o.out, options, form);
    });
}

// Differs from niell_series in taking a longitude as well, and in having no choice of sine and
// cosine.
void gmf_series(const py::object& mjd, const py::object& elevation, const py::object& latitude,
                const py::object& longitude, const py::object& height,
                const py::object& hydrostatic_out, const py::object& wet_out,
                const py::object& hydrostatic_derivative_out,
                const py::object& wet_derivative_out, unsigned threads) {
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series lon = input_series(longitude, o.count, "longitude");
    const slantfac::input_series h = input_series(height, o.count, "height");
    // The core takes its series by position and they all have the same type, so the compiler
    // cannot notice two that are exchanged. The order is time, elevation, latitude, longitude,
    // height.
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gmf(o.count, t, e, lat, lon, h, o.out, options);
    });
}

// height None: the site-wise vmf1, without height correction.
void vmf1_series(const py::object& mjd, const py::object& elevation, const py::object& latitude,
                 const py::object& height, const py::object& ah, const py::object& aw,
                 const py::object& hydrostatic_out, const py::object& wet_out,
                 const py::object& hydrostatic_derivative_out,
                 const py::object& wet_derivative_out, unsigned threads) {
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    // The only input here that may be None. It is passed on in either case, and the core tells the
    // two forms apart by the missing data, so no second call is needed for the site-wise form.
    const slantfac::input_series h = optional_input_series(height, o.count, "height");
    // The coefficients are series like the other inputs: one pair can serve a whole batch, or each
    // point can bring its own.
    const slantfac::input_series a_h = input_series(ah, o.count, "ah");
    const slantfac::input_series a_w = input_series(aw, o.count, "aw");
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::vmf1(o.count, t, e, lat, h, a_h, a_w, o.out, options);
    });
}

// height None: the site-wise vmf3, without height correction.
void vmf3_series(const py::object& mjd, const py::object& elevation, const py::object& latitude,
                 const py::object& longitude, const py::object& height, const py::object& ah,
                 const py::object& aw, const py::object& hydrostatic_out,
                 const py::object& wet_out, const py::object& hydrostatic_derivative_out,
                 const py::object& wet_derivative_out, unsigned threads) {
    // As for vmf1_series, the outputs fix the length before the seven inputs are read.
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series lon = input_series(longitude, o.count, "longitude");
    // Optional as in vmf1_series. The longitude, by contrast, is required whether or not a height
    // is given.
    const slantfac::input_series h = optional_input_series(height, o.count, "height");
    const slantfac::input_series a_h = input_series(ah, o.count, "ah");
    const slantfac::input_series a_w = input_series(aw, o.count, "aw");
    run_batch(threads, [&](const slantfac::batch_options& options) {
        // The height stands between the longitude and the coefficients, as in the parameter list
        // of vmf3_ht; the point functions without a height simply leave that place out.
        return slantfac::vmf3(o.count, t, e, lat, lon, h, a_h, a_w, o.out, options);
    });
}

// The gradient mapping function with its constant C as a series: one
// number, or one per point.
void gradient_series(const py::object& azimuth, const py::object& elevation,
                     const py::object& c, const py::object& mapping_out,
                     const py::object& derivative_out, const py::object& north_out,
                     const py::object& east_out, unsigned threads) {
    // These outputs are not those of the mapping functions above, so mapping_outputs cannot serve
    // here and the arrays are listed separately.
    const output_argument arguments[4] = {{mapping_out, "mapping_out"},
                                          {derivative_out, "derivative_out"},
                                          {north_out, "north_out"},
                                          {east_out, "east_out"}};
    double* pointers[4];
    const std::size_t count = output_pointers(arguments, pointers);
    // A missing azimuth comes back with a null data pointer, which the next test relies on.
    const slantfac::input_series a = optional_input_series(azimuth, count, "azimuth");
    // Only the north and east parts need a direction. With azimuth None and just mapping_out and
    // derivative_out given, the call goes on; with north_out or east_out also given, it is refused
    // before any result is written.
    if (a.data == nullptr && (pointers[2] != nullptr || pointers[3] != nullptr)) {
        refuse("azimuth", "must be given for north_out and east_out");
    }
    const slantfac::input_series e = input_series(elevation, count, "elevation");
    const slantfac::input_series constant = input_series(c, count, "c");
    slantfac::gradient_outputs out;
    // The indices follow the order of arguments above. The pointers of outputs given as None stay
    // null, which is how the core learns that they are not wanted.
    out.mapping = pointers[0];
    out.derivative = pointers[1];
    out.north = pointers[2];
    out.east = pointers[3];
    // The azimuth goes first in the core's call although it may be missing, while elevation and c
    // are required.
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gradient(count, a, e, constant, out, options);
    });
}

}  // namespace

// Registers each family twice: point functions, which return tuples, and series, which fill arrays
// the caller made. The point forms have separate names with and without derivatives, whereas a
// series has one name and goes by which outputs are None.
void register_mapping(py::module_& m) {
    // Single points of Python floats, on the calling thread with the GIL:
    // (hydrostatic, wet), or with the derivatives (..., d hydrostatic/de,
    // d wet/de).
    const py::arg mjd("mjd"), elevation("elevation"), latitude("latitude"),
        longitude("longitude"), height("height"), ah("ah"), aw("aw");
    // The default is attached here once and used by both Niell point functions and by
    // niell_series, so they cannot drift apart.
    const py::arg_v portable("portable", false);
    // The parameters of the lambda are matched by position with the py::arg objects after it, so
    // both lists have to be changed together.
    m.def("niell_point", [](double t, double e, double lat, double h, bool p) {
        return functions_tuple(slantfac::niell(t, e, lat, h, niell_form_of(p)));
    }, mjd, elevation, latitude, height, portable,
          "Hydrostatic and wet mapping functions of one point, as a tuple of two floats.");
    // Calls a different core function from niell_point, because the derivatives are only worked
    // out when they are asked for.
    m.def("niell_derivatives_point", [](double t, double e, double lat, double h, bool p) {
        return derivatives_tuple(slantfac::niell_derivatives(t, e, lat, h, niell_form_of(p)));
    }, mjd, elevation, latitude, height, portable);
    m.def("gmf_point", [](double t, double e, double lat, double lon, double h) {
        return functions_tuple(slantfac::gmf(t, e, lat, lon, h));
    }, mjd, elevation, latitude, longitude, height);
    m.def("gmf_derivatives_point", [](double t, double e, double lat, double lon, double h) {
        return derivatives_tuple(slantfac::gmf_derivatives(t, e, lat, lon, h));
    }, mjd, elevation, latitude, longitude, height);
    // The form without a height. Here the choice between site-wise and height-corrected is made by
    // name, vmf1_point or vmf1_ht_point, where vmf1_series decides by a height of None.
    m.def("vmf1_point", [](double t, double e, double lat, double a_h, double a_w) {
        return functions_tuple(slantfac::vmf1(t, e, lat, a_h, a_w));
    }, mjd, elevation, latitude, ah, aw);
    m.def("vmf1_derivatives_point", [](double t, double e, double lat, double a_h, double a_w) {
        return derivatives_tuple(slantfac::vmf1_derivatives(t, e, lat, a_h, a_w));
    }, mjd, elevation, latitude, ah, aw);
    // The height comes before the coefficients, as in the series, so positional arguments do not
    // line up with those of vmf1_point after the latitude.
    m.def("vmf1_ht_point", [](double t, double e, double lat, double h, double a_h, double a_w) {
        return functions_tuple(slantfac::vmf1_ht(t, e, lat, h, a_h, a_w));
    }, mjd, elevation, latitude, height, ah, aw);
    m.def("vmf1_ht_derivatives_point",
          [](double t, double e, double lat, double h, double a_h, double a_w) {
              return derivatives_tuple(slantfac::vmf1_ht_derivatives(t, e, lat, h, a_h, a_w));
          }, mjd, elevation, latitude, height, ah, aw);
    // Takes a longitude in addition to what vmf1_point needs; again there is no height, and
    // vmf3_ht_point is the form with one.
    m.def("vmf3_point",
          [](double t, double e, double lat, double lon, double a_h, double a_w) {
              return functions_tuple(slantfac::vmf3(t, e, lat, lon, a_h, a_w));
          }, mjd, elevation, latitude, longitude, ah, aw);
    m.def("vmf3_derivatives_point",
          [](double t, double e, double lat, double lon, double a_h, double a_w) {
              return derivatives_tuple(slantfac::vmf3_derivatives(t, e, lat, lon, a_h, a_w));
          }, mjd, elevation, latitude, longitude, ah, aw);
    // With seven floats of the same type in a row, keywords are the clearer way to call this from
    // Python, and they depend on the names listed after the lambda.
    m.def("vmf3_ht_point",
          [](double t, double e, double lat, double lon, double h, double a_h, double a_w) {
              return functions_tuple(slantfac::vmf3_ht(t, e, lat, lon, h, a_h, a_w));
          }, mjd, elevation, latitude, longitude, height, ah, aw);
    m.def("vmf3_ht_derivatives_point",
          [](double t, double e, double lat, double lon, double h, double a_h, double a_w) {
              return derivatives_tuple(
                  slantfac::vmf3_ht_derivatives(t, e, lat, lon, h, a_h, a_w));
          }, mjd, elevation, latitude, longitude, height, ah, aw);
    // (mapping, derivative) without an azimuth; with one, (mapping,
    // derivative, north, east).
    m.def("gradient_point", [](double e, double c) {
        // The core function requires an azimuth, so 0.0 fills its place. The north and east parts
        // that result belong to a direction the caller never gave, and are therefore dropped from
        // the tuple.
        const slantfac::gradient_result r = slantfac::gradient(0.0, e, c);
        return py::make_tuple(r.mapping, r.derivative);
    }, elevation, py::arg("c"));
    m.def("gradient_azimuth_point", [](double e, double c, double a) {
        // The Python order is elevation, c, azimuth, but the core wants the azimuth first; the
        // reordering happens in this call.
        const slantfac::gradient_result r = slantfac::gradient(a, e, c);
        return py::make_tuple(r.mapping, r.derivative, r.north, r.east);
    }, elevation, py::arg("c"), py::arg("azimuth"));

    // Batches: inputs of one value or one per point at a fixed spacing,
    // outputs fresh contiguous arrays (the derivatives, the gradient's north
    // and east, None when not wanted); the GIL is released meanwhile.
    m.def("niell_series", &niell_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("hydrostatic_out"),
          py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"), portable,
          "Fills the result arrays from one-dimensional float64 inputs, each of one "
          "value or one per point at a fixed spacing; the GIL is released meanwhile.");
    // The four output arguments come after the inputs and before threads in the mapping-function
    // series, and none of them has a default, so None must be passed for an unwanted derivative.
    m.def("gmf_series", &gmf_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"));
    // height has no default either: the site-wise form is chosen by passing None in its place.
    m.def("vmf1_series", &vmf1_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("ah"), py::arg("aw"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"));
    m.def("vmf3_series", &vmf3_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("ah"),
          py::arg("aw"), py::arg("hydrostatic_out"), py::arg("wet_out"),
          py::arg("hydrostatic_derivative_out"), py::arg("wet_derivative_out"),
          py::arg("threads"));
    // The azimuth is the first argument here but the last one in gradient_azimuth_point, so
    // positional calls cannot be carried over from one to the other.
    m.def("gradient_series", &gradient_series, py::arg("azimuth"), py::arg("elevation"),
          py::arg("c"), py::arg("mapping_out"), py::arg("derivative_out"),
          py::arg("north_out"), py::arg("east_out"), py::arg("threads"));
}

}  // namespace slantfac_python
