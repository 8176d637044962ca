// slantfac._core: the Python extension module over the C++ core.
//
// This layer only hands NumPy buffers to the core. Conversion, broadcasting
// and the messages a user sees are the Python package's (slantfac/__init__.py);
// the checks here keep a wrong call of these private functions from reading
// or writing outside an array, and name the argument when they refuse one.
// Array arguments must be numpy.ndarray objects themselves: nothing is
// converted, since a converted copy would not outlive the call's use of it.
#include <slantfac/slantfac.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace py = pybind11;

namespace {

constexpr py::ssize_t DOUBLE_SIZE = static_cast<py::ssize_t>(sizeof(double));
// NumPy's flag for data at addresses suited to the element type.
constexpr int ALIGNED = py::detail::npy_api::NPY_ARRAY_ALIGNED_;

[[noreturn]] void refuse(const char* name, const std::string& rule) {
    throw py::value_error(std::string(name) + ": " + rule);
}

std::string type_name(const py::handle& value) {
    return py::str(py::type::handle_of(value).attr("__name__"));
}

// The argument itself as an ndarray, never a converted copy: a copy made
// here would be freed while the core still reads it (an input) or would
// take the results the caller never sees (an output). The returned handle
// keeps the array referenced for the whole call.
py::array ndarray_argument(const py::object& value, const char* name) {
    if (!py::isinstance<py::array>(value)) {
        throw py::type_error(std::string(name) + ": must be a numpy.ndarray of float64, not " +
                             type_name(value));
    }
    return py::reinterpret_borrow<py::array>(value);
}

// A float64 array in native byte order whose every element is an aligned
// double.
void require_doubles(const py::array& a, const char* name) {
    if (!a.dtype().is(py::dtype::of<double>())) {
        throw py::type_error(std::string(name) +
                             ": must be a float64 array in native byte order, not dtype " +
                             std::string(py::str(a.dtype())));
    }
    if ((a.flags() & ALIGNED) == 0) {
        refuse(name, "must be aligned");
    }
}

// Asked by the core on the calling thread between stretches of points
// (a few milliseconds apart): whether a signal handler raised, as Python's
// does for Ctrl-C (KeyboardInterrupt). The exception stays set for the
// caller to raise.
bool interrupted(void*) {
    py::gil_scoped_acquire gil;
    return PyErr_CheckSignals() != 0;
}

// The calendar loops of the core, in stretches with the same check.
constexpr std::size_t CALENDAR_STRETCH = 65536;

template <typename Each>
bool for_each_stoppable(std::size_t count, const slantfac::batch_options& options, Each&& each) {
    for (std::size_t begin = 0; begin < count; begin += CALENDAR_STRETCH) {
        if (options.stop_requested(options.stop_context)) {
            return false;
        }
        const std::size_t end = count - begin < CALENDAR_STRETCH ? count : begin + CALENDAR_STRETCH;
        for (std::size_t k = begin; k < end; ++k) {
            each(k);
        }
    }
    return true;
}

// Every batch of core calls runs here, without the GIL, so that other
// Python threads go on meanwhile; the arrays it reads and writes are held
// by the calling function's locals until it returns. work(options) returns
// whether it ran to its end; a Ctrl-C stops it between stretches, every
// thread it used has finished its stretch when it returns, and the
// KeyboardInterrupt is raised here, so that the caller returns nothing.
template <typename Work>
void run_batch(unsigned threads, Work&& work) {
    slantfac::batch_options options;
    options.threads = threads;
    options.stop_requested = interrupted;
    bool completed = false;
    {
        py::gil_scoped_release unlocked;
        completed = work(options);
    }
    if (!completed) {
        throw py::error_already_set();
    }
}

// One input series of a batch: a one-dimensional float64 array of `count`
// values at a fixed non-negative spacing, or of a single value that serves
// every point (spacing 0).
slantfac::input_series input_series(const py::array& a, std::size_t count, const char* name) {
    require_doubles(a, name);
    if (a.ndim() != 1) {
        refuse(name, "must be one-dimensional");
    }
    const auto length = static_cast<std::size_t>(a.shape(0));
    if (length == 1) {
        return {static_cast<const double*>(a.data()), 0};
    }
    if (length != count) {
        refuse(name, "must hold one value or one per point");
    }
    const py::ssize_t step = a.strides(0);
    if (count > 1 && (step < 0 || step % DOUBLE_SIZE != 0)) {
        refuse(name, "must have a non-negative spacing of whole doubles");
    }
    return {static_cast<const double*>(a.data()),
            count > 1 ? static_cast<std::size_t>(step / DOUBLE_SIZE) : 0};
}

slantfac::input_series input_series(const py::object& value, std::size_t count,
                                    const char* name) {
    return input_series(ndarray_argument(value, name), count, name);
}

// An input the core may go without (the height of the Vienna functions,
// the azimuth of the gradient): None gives the series "not given".
slantfac::input_series optional_input_series(const py::object& value, std::size_t count,
                                             const char* name) {
    if (value.is_none()) {
        return {};
    }
    return input_series(value, count, name);
}

// A fresh result array: C-contiguous, writable, `count` doubles.
double* output_series(py::array& a, std::size_t count, const char* name) {
    require_doubles(a, name);
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != count) {
        refuse(name, "must be one-dimensional with one element per point");
    }
    if ((a.flags() & py::array::c_style) == 0 || !a.writeable()) {
        refuse(name, "must be contiguous and writable");
    }
    return static_cast<double*>(a.mutable_data());
}

// The outputs of a batch, by name: the first is required and gives the
// point count; the others may be None (not wanted, not computed). No two
// may share memory.
struct output_argument {
    const py::object& value;
    const char* name;
};

template <std::size_t N>
std::size_t output_pointers(const output_argument (&arguments)[N], double* (&pointers)[N]) {
    py::array first = ndarray_argument(arguments[0].value, arguments[0].name);
    require_doubles(first, arguments[0].name);
    if (first.ndim() != 1) {
        refuse(arguments[0].name, "must be one-dimensional");
    }
    const auto count = static_cast<std::size_t>(first.shape(0));
    for (std::size_t k = 0; k < N; ++k) {
        pointers[k] = nullptr;
        if (k > 0 && arguments[k].value.is_none()) {
            continue;
        }
        py::array a = ndarray_argument(arguments[k].value, arguments[k].name);
        pointers[k] = output_series(a, count, arguments[k].name);
        for (std::size_t j = 0; j < k; ++j) {
            if (pointers[j] == pointers[k] && count > 0) {
                refuse(arguments[k].name,
                       std::string("must not share memory with ") + arguments[j].name);
            }
        }
    }
    return count;
}

// The four outputs of a mapping-function batch: hydrostatic and wet are
// required, the derivatives None when not wanted.
struct mapping_batch_outputs {
    std::size_t count;
    slantfac::mapping_outputs out;
};

mapping_batch_outputs mapping_outputs(const py::object& hydrostatic, const py::object& wet,
                                      const py::object& hydrostatic_derivative,
                                      const py::object& wet_derivative) {
    const output_argument arguments[4] = {{hydrostatic, "hydrostatic_out"},
                                          {wet, "wet_out"},
                                          {hydrostatic_derivative, "hydrostatic_derivative_out"},
                                          {wet_derivative, "wet_derivative_out"}};
    if (wet.is_none()) {
        refuse("wet_out", "must be a float64 array, not None");
    }
    double* pointers[4];
    const std::size_t count = output_pointers(arguments, pointers);
    return {count, {pointers[0], pointers[1], pointers[2], pointers[3]}};
}

py::tuple functions_tuple(const slantfac::mapping_result& r) {
    return py::make_tuple(r.hydrostatic, r.wet);
}

py::tuple derivatives_tuple(const slantfac::mapping_derivatives& r) {
    return py::make_tuple(r.hydrostatic, r.wet, r.hydrostatic_derivative, r.wet_derivative);
}

void niell_series(const py::object& mjd, const py::object& elevation,
                  const py::object& latitude, const py::object& height,
                  const py::object& hydrostatic_out, const py::object& wet_out,
                  const py::object& hydrostatic_derivative_out,
                  const py::object& wet_derivative_out, unsigned threads) {
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series h = input_series(height, o.count, "height");
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::niell(o.count, t, e, lat, h, o.out, options);
    });
}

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
    const slantfac::input_series h = optional_input_series(height, o.count, "height");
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
    const mapping_batch_outputs o = mapping_outputs(hydrostatic_out, wet_out,
                                                    hydrostatic_derivative_out,
                                                    wet_derivative_out);
    const slantfac::input_series t = input_series(mjd, o.count, "mjd");
    const slantfac::input_series e = input_series(elevation, o.count, "elevation");
    const slantfac::input_series lat = input_series(latitude, o.count, "latitude");
    const slantfac::input_series lon = input_series(longitude, o.count, "longitude");
    const slantfac::input_series h = optional_input_series(height, o.count, "height");
    const slantfac::input_series a_h = input_series(ah, o.count, "ah");
    const slantfac::input_series a_w = input_series(aw, o.count, "aw");
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::vmf3(o.count, t, e, lat, lon, h, a_h, a_w, o.out, options);
    });
}

// The gradient mapping function with its constant C as a series: one
// number, or one per point.
void gradient_series(const py::object& azimuth, const py::object& elevation,
                     const py::object& c, const py::object& mapping_out,
                     const py::object& derivative_out, const py::object& north_out,
                     const py::object& east_out, unsigned threads) {
    const output_argument arguments[4] = {{mapping_out, "mapping_out"},
                                          {derivative_out, "derivative_out"},
                                          {north_out, "north_out"},
                                          {east_out, "east_out"}};
    double* pointers[4];
    const std::size_t count = output_pointers(arguments, pointers);
    const slantfac::input_series a = optional_input_series(azimuth, count, "azimuth");
    if (a.data == nullptr && (pointers[2] != nullptr || pointers[3] != nullptr)) {
        refuse("azimuth", "must be given for north_out and east_out");
    }
    const slantfac::input_series e = input_series(elevation, count, "elevation");
    const slantfac::input_series constant = input_series(c, count, "c");
    slantfac::gradient_outputs out;
    out.mapping = pointers[0];
    out.derivative = pointers[1];
    out.north = pointers[2];
    out.east = pointers[3];
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gradient(count, a, e, constant, out, options);
    });
}

const double* contiguous_input(const py::array& a, std::size_t count, const char* name) {
    require_doubles(a, name);
    if (a.ndim() != 1 || static_cast<std::size_t>(a.shape(0)) != count ||
        (a.flags() & py::array::c_style) == 0) {
        refuse(name, "must be contiguous and one-dimensional with one element per value");
    }
    return static_cast<const double*>(a.data());
}

// Calendar epochs are rows of `fields` doubles (3: a date, 6: a date and a
// time of day), in the order of slantfac::epoch_field.
void require_epoch_rows(const py::array& a, std::size_t count, py::ssize_t fields,
                        const char* name) {
    require_doubles(a, name);
    if (a.ndim() != 2 || static_cast<std::size_t>(a.shape(0)) != count ||
        a.shape(1) != fields || (a.flags() & py::array::c_style) == 0) {
        refuse(name, "must be a contiguous array of rows of " + std::to_string(fields) +
                         " fields, one per value");
    }
}

void mjd_to_epoch_series(const py::object& mjd_in, const py::object& seconds_in,
                         const py::object& epoch_in) {
    const py::array mjd = ndarray_argument(mjd_in, "mjd");
    require_doubles(mjd, "mjd");
    if (mjd.ndim() != 1) {
        refuse("mjd", "must be one-dimensional");
    }
    const auto count = static_cast<std::size_t>(mjd.shape(0));
    const double* days = contiguous_input(mjd, count, "mjd");
    py::object seconds = py::none();
    const double* secs = nullptr;
    if (!seconds_in.is_none()) {
        seconds = ndarray_argument(seconds_in, "seconds");
        secs = contiguous_input(py::reinterpret_borrow<py::array>(seconds), count, "seconds");
    }
    py::array epoch_out = ndarray_argument(epoch_in, "epoch_out");
    require_epoch_rows(epoch_out, count, 6, "epoch_out");
    if (!epoch_out.writeable()) {
        refuse("epoch_out", "must be writable");
    }
    double* out = static_cast<double*>(epoch_out.mutable_data());

    run_batch(1, [&](const slantfac::batch_options& options) {
        return for_each_stoppable(count, options, [&](std::size_t k) {
            slantfac::mjd_to_epoch(days + k, secs != nullptr ? secs + k : nullptr, out + 6 * k);
        });
    });
}

void epoch_to_mjd_series(const py::object& epoch_in, const py::object& mjd_in,
                         const py::object& seconds_in) {
    const py::array calendar = ndarray_argument(epoch_in, "epoch");
    require_doubles(calendar, "epoch");
    if (calendar.ndim() != 2 || (calendar.shape(1) != 3 && calendar.shape(1) != 6)) {
        refuse("epoch", "must be a two-dimensional array of rows of 3 or 6 fields");
    }
    const auto count = static_cast<std::size_t>(calendar.shape(0));
    const py::ssize_t fields = calendar.shape(1);
    require_epoch_rows(calendar, count, fields, "epoch");
    py::array mjd_out = ndarray_argument(mjd_in, "mjd_out");
    double* days = output_series(mjd_out, count, "mjd_out");
    double* secs = nullptr;
    if (!seconds_in.is_none()) {
        py::array seconds = ndarray_argument(seconds_in, "seconds_out");
        if (fields != 6) {
            refuse("seconds_out", "needs epochs of 6 fields");
        }
        secs = output_series(seconds, count, "seconds_out");
        if (secs == days && count > 0) {
            refuse("seconds_out", "must not share memory with mjd_out");
        }
    }
    const double* rows = static_cast<const double*>(calendar.data());
    const auto width = static_cast<std::size_t>(fields);

    run_batch(1, [&](const slantfac::batch_options& options) {
        return for_each_stoppable(count, options, [&](std::size_t k) {
            // A date alone still goes to the core as a whole epoch; with a
            // field count of 3 it reads no time field.
            slantfac::epoch row = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
            for (std::size_t f = 0; f < width; ++f) {
                row[f] = rows[width * k + f];
            }
            slantfac::epoch_to_mjd(row, days + k, secs != nullptr ? secs + k : nullptr,
                                   static_cast<int>(fields));
        });
    });
}

// --- GPT3, zenith delays, Vienna data sets, slant delays ------------------

// A refused data file reaches Python as _core.DataFileError (a ValueError)
// with the file and the 1-based line (0: the file as a whole) as attributes.
PyObject* data_file_error_type = nullptr;

const slantfac::gpt3_grid& grid_argument(const py::object& grid) {
    if (!py::isinstance<slantfac::gpt3_grid>(grid)) {
        throw py::type_error("grid: must be a loaded GPT3 grid (_core.Gpt3Grid), not " +
                             type_name(grid));
    }
    const slantfac::gpt3_grid& g = grid.cast<const slantfac::gpt3_grid&>();
    if (g.cells() == 0) {
        refuse("grid", "must be a loaded GPT3 grid, not an empty one");
    }
    return g;
}

// Ellipsoidal heights from orthometric ones, as gpt3_ellipsoidal_height
// gives them: H + N, N GPT3's static undulation at the place.
std::vector<double> ellipsoidal_heights(const slantfac::gpt3_grid& grid, std::size_t count,
                                        slantfac::input_series latitude,
                                        slantfac::input_series longitude,
                                        slantfac::input_series height, unsigned threads) {
    std::vector<double> heights(count);
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gpt3_ellipsoidal_heights(grid, count, latitude, longitude, height,
                                                  heights.data(), options);
    });
    return heights;
}

void gpt3_series(const py::object& grid_object, const py::object& mjd, const py::object& latitude,
                 const py::object& longitude, const py::object& height, bool is_static,
                 bool orthometric, const py::tuple& outputs, unsigned threads) {
    const slantfac::gpt3_grid& grid = grid_argument(grid_object);
    if (outputs.size() != 13) {
        refuse("outputs", "must be a tuple of 13 arrays");
    }
    static const char* const names[13] = {
        "pressure_out", "temperature_out", "temperature_lapse_rate_out", "mean_temperature_out",
        "water_vapour_pressure_out", "ah_out", "aw_out", "water_vapour_decrease_out",
        "undulation_out", "gn_h_out", "ge_h_out", "gn_w_out", "ge_w_out"};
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
    std::vector<double> heights;
    if (orthometric) {
        heights = ellipsoidal_heights(grid, count, lat, lon, h, threads);
        h = slantfac::contiguous(heights.data());
    }
    const slantfac::gpt3_outputs out = {p[0], p[1], p[2], p[3], p[4],  p[5], p[6],
                                        p[7], p[8], p[9], p[10], p[11], p[12]};
    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::gpt3(grid, count, t, lat, lon, h, is_static, out, options);
    });
}

py::tuple gpt3_point(const py::object& grid_object, double mjd, double latitude, double longitude,
                     double height, bool is_static, bool orthometric) {
    const slantfac::gpt3_grid& grid = grid_argument(grid_object);
    if (orthometric) {
        height = slantfac::gpt3_ellipsoidal_height(grid, latitude, longitude, height);
    }
    const slantfac::gpt3_result r = slantfac::gpt3(grid, mjd, latitude, longitude, height,
                                                   is_static);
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
    const output_argument arguments[1] = {{out_object, "delay_out"}};
    double* out[1];
    const std::size_t count = output_pointers(arguments, out);
    const slantfac::input_series x = input_series(a, count, names[0]);
    const slantfac::input_series y = input_series(b, count, names[1]);
    const slantfac::input_series z = input_series(c, count, names[2]);
    run_batch(1, [&](const slantfac::batch_options& options) {
        return for_each_stoppable(count, options, [&](std::size_t k) {
            out[0][k] = formula(x.data[k * x.stride], y.data[k * y.stride], z.data[k * z.stride]);
        });
    });
}

void zenith_hydrostatic_delay_series(const py::object& pressure, const py::object& latitude,
                                     const py::object& height, const py::object& delay_out) {
    static const char* const names[3] = {"pressure", "latitude", "height"};
    three_input_series(pressure, latitude, height, names, delay_out,
                       [](double p, double lat, double h) {
                           return slantfac::zenith_hydrostatic_delay(p, lat, h);
                       });
}

void zenith_wet_delay_series(const py::object& e, const py::object& tm, const py::object& lambda,
                             const py::object& delay_out) {
    static const char* const names[3] = {"water_vapour_pressure", "mean_temperature",
                                         "water_vapour_decrease"};
    three_input_series(e, tm, lambda, names, delay_out, [](double a, double b, double c) {
        return slantfac::zenith_wet_delay(a, b, c);
    });
}

const slantfac::vienna_data& data_argument(const py::object& data) {
    if (!py::isinstance<slantfac::vienna_data>(data)) {
        throw py::type_error("data: must be a loaded Vienna data set (_core.ViennaData), not " +
                             type_name(data));
    }
    return data.cast<const slantfac::vienna_data&>();
}

// The source of a slant delay: GPT3 on `grid` when `data` is None, else the
// Vienna grid data set, or its station `station` when that is not empty.
slantfac::delay_source delay_source_of(const py::object& grid, bool is_static,
                                       const py::object& data, const std::string& station) {
    if (data.is_none()) {
        return slantfac::delay_source::gpt3(grid_argument(grid), is_static);
    }
    const slantfac::vienna_data& d = data_argument(data);
    if (station.empty()) {
        return slantfac::delay_source::vienna(d);
    }
    return slantfac::delay_source::station(d, station);
}

// With `orthometric`, the core takes the heights to ellipsoidal ones with
// `grid`'s undulation (the GPT3 grid of the source, or the one the caller
// chose for a Vienna source).
slantfac::slant_delay_options delay_options(int mapping, bool orthometric,
                                            const py::object& grid, double gradient_c) {
    if (mapping < 0 || mapping > static_cast<int>(slantfac::mapping_choice::niell)) {
        refuse("mapping", "must be a mapping_choice from 0 to 6");
    }
    slantfac::slant_delay_options options;
    options.mapping = static_cast<slantfac::mapping_choice>(mapping);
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
                        const std::string& station, int mapping, bool orthometric,
                        double gradient_c, const py::object& mjd, const py::object& azimuth,
                        const py::object& elevation, const py::object& latitude,
                        const py::object& longitude, const py::object& height,
                        const py::object& total_out, const py::object& hydrostatic_out,
                        const py::object& wet_out, const py::object& gradient_out,
                        const py::object& wet_mapping_out, const py::object& gradient_north_out,
                        const py::object& gradient_east_out, unsigned threads) {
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
    for (std::size_t k = 1; k < 4; ++k) {
        if (arguments[k].value.is_none()) {
            refuse(arguments[k].name, "must be a float64 array, not None");
        }
    }
    double* p[7];
    const std::size_t count = output_pointers(arguments, p);
    const slantfac::input_series t = input_series(mjd, count, "mjd");
    const slantfac::input_series a = input_series(azimuth, count, "azimuth");
    const slantfac::input_series e = input_series(elevation, count, "elevation");
    const slantfac::input_series lat = input_series(latitude, count, "latitude");
    const slantfac::input_series lon = input_series(longitude, count, "longitude");
    const slantfac::input_series h = input_series(height, count, "height");
    slantfac::slant_delay_outputs out;
    out.total = p[0];
    out.hydrostatic = p[1];
    out.wet = p[2];
    out.gradient = p[3];
    out.wet_mapping = p[4];
    out.gradient_north = p[5];
    out.gradient_east = p[6];
    try {
        run_batch(threads, [&](const slantfac::batch_options& batch) {
            return slantfac::slant_delay(count, t, a, e, lat, lon, h, source, options, out, batch);
        });
    } catch (const slantfac::vienna_span_error& error) {
        throw py::value_error(std::string("slant_delay: mjd: ") + error.what());
    }
}

py::tuple slant_delay_point(const py::object& grid, bool is_static, const py::object& data,
                            const std::string& station, int mapping, bool orthometric,
                            double gradient_c, bool partials, double mjd, double azimuth,
                            double elevation, double latitude, double longitude, double height) {
    const slantfac::delay_source source = delay_source_of(grid, is_static, data, station);
    const slantfac::slant_delay_options options =
        delay_options(mapping, orthometric, grid, gradient_c);
    slantfac::slant_delay_result r;
    try {
        r = slantfac::slant_delay(mjd, azimuth, elevation, latitude, longitude, height, source,
                                  options);
    } catch (const slantfac::vienna_span_error& error) {
        throw py::value_error(std::string("slant_delay: mjd: ") + error.what());
    }
    if (!partials) {
        return py::make_tuple(r.total, r.hydrostatic, r.wet, r.gradient);
    }
    return py::make_tuple(r.total, r.hydrostatic, r.wet, r.gradient, r.wet_mapping,
                          r.gradient_north, r.gradient_east);
}

py::array_t<double> vienna_values_array(const slantfac::vienna_data& data) {
    std::vector<double> values = slantfac::vienna_data_values(data);
    py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), out.mutable_data());
    return out;
}

slantfac::vienna_data vienna_from_values(const py::object& values_object) {
    const py::array values = ndarray_argument(values_object, "values");
    require_doubles(values, "values");
    if (values.ndim() != 1 || (values.flags() & py::array::c_style) == 0) {
        refuse("values", "must be a contiguous one-dimensional array");
    }
    return slantfac::vienna_data_from_values(static_cast<const double*>(values.data()),
                                             static_cast<std::size_t>(values.shape(0)));
}

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of slantfac; use the functions of the slantfac package.";

    // Single points of Python floats, on the calling thread with the GIL:
    // (hydrostatic, wet), or with the derivatives (..., d hydrostatic/de,
    // d wet/de).
    const py::arg mjd("mjd"), elevation("elevation"), latitude("latitude"),
        longitude("longitude"), height("height"), ah("ah"), aw("aw");
    m.def("niell_point", [](double t, double e, double lat, double h) {
        return functions_tuple(slantfac::niell(t, e, lat, h));
    }, mjd, elevation, latitude, height,
          "Hydrostatic and wet mapping functions of one point, as a tuple of two floats.");
    m.def("niell_derivatives_point", [](double t, double e, double lat, double h) {
        return derivatives_tuple(slantfac::niell_derivatives(t, e, lat, h));
    }, mjd, elevation, latitude, height);
    m.def("gmf_point", [](double t, double e, double lat, double lon, double h) {
        return functions_tuple(slantfac::gmf(t, e, lat, lon, h));
    }, mjd, elevation, latitude, longitude, height);
    m.def("gmf_derivatives_point", [](double t, double e, double lat, double lon, double h) {
        return derivatives_tuple(slantfac::gmf_derivatives(t, e, lat, lon, h));
    }, mjd, elevation, latitude, longitude, height);
    m.def("vmf1_point", [](double t, double e, double lat, double a_h, double a_w) {
        return functions_tuple(slantfac::vmf1(t, e, lat, a_h, a_w));
    }, mjd, elevation, latitude, ah, aw);
    m.def("vmf1_derivatives_point", [](double t, double e, double lat, double a_h, double a_w) {
        return derivatives_tuple(slantfac::vmf1_derivatives(t, e, lat, a_h, a_w));
    }, mjd, elevation, latitude, ah, aw);
    m.def("vmf1_ht_point", [](double t, double e, double lat, double h, double a_h, double a_w) {
        return functions_tuple(slantfac::vmf1_ht(t, e, lat, h, a_h, a_w));
    }, mjd, elevation, latitude, height, ah, aw);
    m.def("vmf1_ht_derivatives_point",
          [](double t, double e, double lat, double h, double a_h, double a_w) {
              return derivatives_tuple(slantfac::vmf1_ht_derivatives(t, e, lat, h, a_h, a_w));
          }, mjd, elevation, latitude, height, ah, aw);
    m.def("vmf3_point",
          [](double t, double e, double lat, double lon, double a_h, double a_w) {
              return functions_tuple(slantfac::vmf3(t, e, lat, lon, a_h, a_w));
          }, mjd, elevation, latitude, longitude, ah, aw);
    m.def("vmf3_derivatives_point",
          [](double t, double e, double lat, double lon, double a_h, double a_w) {
              return derivatives_tuple(slantfac::vmf3_derivatives(t, e, lat, lon, a_h, a_w));
          }, mjd, elevation, latitude, longitude, ah, aw);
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
        const slantfac::gradient_result r = slantfac::gradient(0.0, e, c);
        return py::make_tuple(r.mapping, r.derivative);
    }, elevation, py::arg("c"));
    m.def("gradient_azimuth_point", [](double e, double c, double a) {
        const slantfac::gradient_result r = slantfac::gradient(a, e, c);
        return py::make_tuple(r.mapping, r.derivative, r.north, r.east);
    }, elevation, py::arg("c"), py::arg("azimuth"));

    // Batches: inputs of one value or one per point at a fixed spacing,
    // outputs fresh contiguous arrays (the derivatives, the gradient's north
    // and east, None when not wanted); the GIL is released meanwhile.
    m.def("niell_series", &niell_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("hydrostatic_out"),
          py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"),
          "Fills the result arrays from one-dimensional float64 inputs, each of one "
          "value or one per point at a fixed spacing; the GIL is released meanwhile.");
    m.def("gmf_series", &gmf_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"));
    m.def("vmf1_series", &vmf1_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("ah"), py::arg("aw"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("hydrostatic_derivative_out"),
          py::arg("wet_derivative_out"), py::arg("threads"));
    m.def("vmf3_series", &vmf3_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("ah"),
          py::arg("aw"), py::arg("hydrostatic_out"), py::arg("wet_out"),
          py::arg("hydrostatic_derivative_out"), py::arg("wet_derivative_out"),
          py::arg("threads"));
    m.def("gradient_series", &gradient_series, py::arg("azimuth"), py::arg("elevation"),
          py::arg("c"), py::arg("mapping_out"), py::arg("derivative_out"),
          py::arg("north_out"), py::arg("east_out"), py::arg("threads"));
    m.def("mjd_to_epoch_series", &mjd_to_epoch_series, py::arg("mjd"), py::arg("seconds"),
          py::arg("epoch_out"),
          "Fills rows of six epoch fields from contiguous MJDs (and seconds, or None).");
    m.def("epoch_to_mjd_series", &epoch_to_mjd_series, py::arg("epoch"), py::arg("mjd_out"),
          py::arg("seconds_out"),
          "Fills MJDs (and seconds, or None) from contiguous rows of 3 or 6 epoch fields.");
    // GPT3 grids and Vienna data sets: immutable, shared by copies.
    py::class_<slantfac::gpt3_grid>(m, "Gpt3Grid", "A loaded GPT3 grid (see slantfac.load_gpt3_grid).")
        .def_property_readonly("path", &slantfac::gpt3_grid::path)
        .def_property_readonly("resolution", &slantfac::gpt3_grid::resolution)
        .def_property_readonly("cells", &slantfac::gpt3_grid::cells);
    py::class_<slantfac::vienna_data>(m, "ViennaData", "A loaded Vienna data set (see slantfac.load_vienna).")
        .def_property_readonly("is_vmf1", [](const slantfac::vienna_data& d) {
            return d.product() == slantfac::vienna_product::vmf1;
        })
        .def_property_readonly("gridded", &slantfac::vienna_data::gridded)
        .def_property_readonly("has_gradients", &slantfac::vienna_data::has_gradients)
        .def_property_readonly("epochs", [](const slantfac::vienna_data& d) {
            const std::vector<double>& epochs = d.epochs();
            py::array_t<double> out(static_cast<py::ssize_t>(epochs.size()));
            std::copy(epochs.begin(), epochs.end(), out.mutable_data());
            return out;
        })
        .def_property_readonly("paths", &slantfac::vienna_data::paths)
        .def_property_readonly("orography_path", &slantfac::vienna_data::orography_path)
        .def_property_readonly("latitude_spacing", &slantfac::vienna_data::latitude_spacing)
        .def_property_readonly("longitude_spacing", &slantfac::vienna_data::longitude_spacing)
        .def_property_readonly("latitudes", &slantfac::vienna_data::latitudes)
        .def_property_readonly("longitudes", &slantfac::vienna_data::longitudes)
        .def_property_readonly("stations", &slantfac::vienna_data::stations);

    data_file_error_type = PyErr_NewException("slantfac._core.DataFileError", PyExc_ValueError,
                                              nullptr);
    m.attr("DataFileError") = py::handle(data_file_error_type);
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const slantfac::data_file_error& error) {
            py::object instance = py::handle(data_file_error_type)(error.what());
            instance.attr("path") = error.path();
            instance.attr("line") = error.line();
            PyErr_SetObject(data_file_error_type, instance.ptr());
        }
    });
    m.def("load_gpt3_grid", [](const std::string& path) {
        py::gil_scoped_release unlocked;
        return slantfac::load_gpt3_grid(path);
    }, py::arg("path"), "Reads a GPT3 grid file (the GIL is released meanwhile).");
    m.def("load_vienna", [](const std::vector<std::string>& paths, const std::string& orography) {
        py::gil_scoped_release unlocked;
        return slantfac::load_vienna(paths, orography);
    }, py::arg("paths"), py::arg("orography"),
          "Reads Vienna data files into a data set (the GIL is released meanwhile).");
    m.def("vienna_values", &vienna_values_array, py::arg("data"),
          "A data set as the flat float64 array of slantfac::vienna_data_values.");
    m.def("vienna_from_values", &vienna_from_values, py::arg("values"),
          "A data set from the flat array vienna_values gave.");
    m.def("gpt3_series", &gpt3_series, py::arg("grid"), py::arg("mjd"), py::arg("latitude"),
          py::arg("longitude"), py::arg("height"), py::arg("is_static"), py::arg("orthometric"),
          py::arg("outputs"), py::arg("threads"));
    m.def("gpt3_point", &gpt3_point, py::arg("grid"), py::arg("mjd"), py::arg("latitude"),
          py::arg("longitude"), py::arg("height"), py::arg("is_static"), py::arg("orthometric"));
    m.def("zenith_hydrostatic_delay_series", &zenith_hydrostatic_delay_series,
          py::arg("pressure"), py::arg("latitude"), py::arg("height"), py::arg("delay_out"));
    m.def("zenith_hydrostatic_delay_point", &slantfac::zenith_hydrostatic_delay,
          py::arg("pressure"), py::arg("latitude"), py::arg("height"));
    m.def("zenith_wet_delay_series", &zenith_wet_delay_series, py::arg("water_vapour_pressure"),
          py::arg("mean_temperature"), py::arg("water_vapour_decrease"), py::arg("delay_out"));
    m.def("zenith_wet_delay_point", &slantfac::zenith_wet_delay,
          py::arg("water_vapour_pressure"), py::arg("mean_temperature"),
          py::arg("water_vapour_decrease"));
    m.def("slant_delay_series", &slant_delay_series, py::arg("grid"), py::arg("is_static"),
          py::arg("data"), py::arg("station"), py::arg("mapping"), py::arg("orthometric"),
          py::arg("gradient_c"), py::arg("mjd"), py::arg("azimuth"), py::arg("elevation"),
          py::arg("latitude"), py::arg("longitude"), py::arg("height"), py::arg("total_out"),
          py::arg("hydrostatic_out"), py::arg("wet_out"), py::arg("gradient_out"),
          py::arg("wet_mapping_out"), py::arg("gradient_north_out"),
          py::arg("gradient_east_out"), py::arg("threads"));
    m.def("slant_delay_point", &slant_delay_point, py::arg("grid"), py::arg("is_static"),
          py::arg("data"), py::arg("station"), py::arg("mapping"), py::arg("orthometric"),
          py::arg("gradient_c"), py::arg("partials"), py::arg("mjd"), py::arg("azimuth"),
          py::arg("elevation"), py::arg("latitude"), py::arg("longitude"), py::arg("height"));
    m.def("release_threads", &slantfac::release_threads,
          py::call_guard<py::gil_scoped_release>(),
          "Ends the threads that batches keep between calls (a later batch starts them "
          "anew); called when the interpreter exits.");
    m.def("kept_threads", &slantfac::kept_threads,
          "The number of threads batches keep at the moment.");
    m.def("threads_from_environment", &slantfac::threads_from_environment,
          "The thread count taken when none is named: SLANTFAC_NUM_THREADS when it holds "
          "a whole number from 1 to 4096, else 0 (as many as the hardware has).");
}
