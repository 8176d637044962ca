// The shared pieces of slantfac._core (binding.hpp): array checks, input
// and output series, the stop check.
#include "binding.hpp"

#include <algorithm>
#include <string>

namespace slantfac_python {

namespace {

constexpr py::ssize_t DOUBLE_SIZE = static_cast<py::ssize_t>(sizeof(double));
// NumPy's flag for data at addresses suited to the element type.
constexpr int ALIGNED = py::detail::npy_api::NPY_ARRAY_ALIGNED_;

}  // namespace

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

const slantfac::vienna_data& data_argument(const py::object& data) {
    if (!py::isinstance<slantfac::vienna_data>(data)) {
        throw py::type_error("data: must be a loaded Vienna data set (_core.ViennaData), not " +
                             type_name(data));
    }
    return data.cast<const slantfac::vienna_data&>();
}

}  // namespace slantfac_python
