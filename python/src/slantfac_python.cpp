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

#include <cstddef>
#include <string>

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

// One input series of the batch evaluator: a one-dimensional float64 array
// of `count` values at a fixed non-negative spacing, or of a single value that
// serves every point (spacing 0).
struct series {
    const double* data;
    std::size_t stride;  // in doubles
};

series input_series(const py::array& a, std::size_t count, const char* name) {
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

py::tuple niell_point(double mjd, double elevation, double latitude, double height) {
    const slantfac::niell_result result = slantfac::niell(mjd, elevation, latitude, height);
    return py::make_tuple(result.hydrostatic, result.wet);
}

void niell_series(const py::object& mjd_in, const py::object& elevation_in,
                  const py::object& latitude_in, const py::object& height_in,
                  const py::object& hydrostatic_in, const py::object& wet_in,
                  unsigned threads) {
    const py::array mjd = ndarray_argument(mjd_in, "mjd");
    const py::array elevation = ndarray_argument(elevation_in, "elevation");
    const py::array latitude = ndarray_argument(latitude_in, "latitude");
    const py::array height = ndarray_argument(height_in, "height");
    py::array hydrostatic_out = ndarray_argument(hydrostatic_in, "hydrostatic_out");
    py::array wet_out = ndarray_argument(wet_in, "wet_out");
    require_doubles(hydrostatic_out, "hydrostatic_out");
    if (hydrostatic_out.ndim() != 1) {
        refuse("hydrostatic_out", "must be one-dimensional");
    }
    const auto count = static_cast<std::size_t>(hydrostatic_out.shape(0));
    double* hydro = output_series(hydrostatic_out, count, "hydrostatic_out");
    double* wet = output_series(wet_out, count, "wet_out");
    if (hydro == wet && count > 0) {
        refuse("wet_out", "must not share memory with hydrostatic_out");
    }
    const series t = input_series(mjd, count, "mjd");
    const series e = input_series(elevation, count, "elevation");
    const series lat = input_series(latitude, count, "latitude");
    const series h = input_series(height, count, "height");

    run_batch(threads, [&](const slantfac::batch_options& options) {
        return slantfac::evaluate_mapping_batch(count, t.data, t.stride, e.data, e.stride,
                                                lat.data, lat.stride, h.data, h.stride, hydro,
                                                wet, options);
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

}  // namespace

PYBIND11_MODULE(_core, m) {
    m.doc() = "The compiled core of slantfac; use the functions of the slantfac package.";

    m.def("niell_point", &niell_point, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"),
          "Hydrostatic and wet mapping functions of one point, as a tuple of two floats.");
    m.def("niell_series", &niell_series, py::arg("mjd"), py::arg("elevation"),
          py::arg("latitude"), py::arg("height"), py::arg("hydrostatic_out"),
          py::arg("wet_out"), py::arg("threads"),
          "Fills the two result arrays from one-dimensional float64 inputs, each of one "
          "value or one per point at a fixed spacing; the GIL is released meanwhile.");
    m.def("mjd_to_epoch_series", &mjd_to_epoch_series, py::arg("mjd"), py::arg("seconds"),
          py::arg("epoch_out"),
          "Fills rows of six epoch fields from contiguous MJDs (and seconds, or None).");
    m.def("epoch_to_mjd_series", &epoch_to_mjd_series, py::arg("epoch"), py::arg("mjd_out"),
          py::arg("seconds_out"),
          "Fills MJDs (and seconds, or None) from contiguous rows of 3 or 6 epoch fields.");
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
