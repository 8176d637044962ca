// The pieces of slantfac._core, the Python extension module over the C++
// core, that every family of its functions shares: the checks of the
// NumPy arrays it is handed, the input and output series, and the batch run
// without the GIL that a Ctrl-C stops. Each family registers its functions
// in a file of its own (mapping_binding.cpp, calendar_binding.cpp,
// sources_binding.cpp, delay_binding.cpp); module.cpp makes the module.
//
// This layer only hands NumPy buffers to the core. Conversion, broadcasting
// and the messages a user sees are the Python package's (slantfac/__init__.py);
// the checks here keep a wrong call of these private functions from reading
// or writing outside an array, and name the argument when they refuse one.
// Array arguments must be numpy.ndarray objects themselves: nothing is
// converted, since a converted copy would not outlive the call's use of it.
#ifndef SLANTFAC_PYTHON_BINDING_HPP
#define SLANTFAC_PYTHON_BINDING_HPP

#include <slantfac/slantfac.hpp>

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <cstddef>
#include <string>

namespace py = pybind11;

namespace slantfac_python {

[[noreturn]] void refuse(const char* name, const std::string& rule);
std::string type_name(const py::handle& value);

// Text the core holds or writes (paths, station names, its messages) as a
// Python str, decoded as the file system's names are (os.fsdecode: UTF-8,
// each byte that is not as a lone surrogate), so that no text of the core
// raises a decode error, and a name decoded here encodes back to its bytes.
py::str core_text(const std::string& text);

// A path or name argument as the bytes the core reads: bytes as given, a
// str encoded as os.fsencode does (TypeError for anything else). A NUL in
// it is refused with ValueError, as Python's open refuses it: the core
// would open the part before it.
std::string core_bytes(const py::handle& value, const char* name);

// A message of the core (which may quote a path or a name that is not
// UTF-8) as core_text decodes it, with each byte that was not UTF-8 written
// as the escape repr shows for it (\udcXX), so that printing it never
// fails.
py::str core_message(const std::string& message);

// Raises `type` (a Python exception class) with the core's message.
[[noreturn]] void raise_core_error(PyObject* type, const std::string& message);

// The types whose objects only the core makes (loaded grids and data
// sets): made from Python (Type(), Type.__new__(Type), copy.copy) they
// would hold no value, so their construction is refused with TypeError
// naming `maker`, the function that gives them.
py::custom_type_setup made_by(const char* maker);

// The argument itself as an ndarray, never a converted copy: a copy made
// here would be freed while the core still reads it (an input) or would
// take the results the caller never sees (an output). The returned handle
// keeps the array referenced for the whole call.
py::array ndarray_argument(const py::object& value, const char* name);

// A float64 array in native byte order whose every element is an aligned
// double.
void require_doubles(const py::array& a, const char* name);

// Asked by the core on the calling thread between stretches of points
// (a few milliseconds apart): whether a signal handler raised, as Python's
// does for Ctrl-C (KeyboardInterrupt). The exception stays set for the
// caller to raise.
bool interrupted(void*);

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
slantfac::input_series input_series(const py::array& a, std::size_t count, const char* name);
slantfac::input_series input_series(const py::object& value, std::size_t count,
                                    const char* name);

// An input the core may go without (the height of the Vienna functions,
// the azimuth of the gradient): None gives the series "not given".
slantfac::input_series optional_input_series(const py::object& value, std::size_t count,
                                             const char* name);

// A fresh result array: C-contiguous, writable, `count` doubles.
double* output_series(py::array& a, std::size_t count, const char* name);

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

// A loaded GPT3 grid argument (not an empty one), or TypeError/ValueError.
const slantfac::gpt3_grid& grid_argument(const py::object& grid);
// A loaded Vienna data set argument, or TypeError.
const slantfac::vienna_data& data_argument(const py::object& data);

// The core's exceptions as Python's: their messages decoded by core_text,
// _core.DataFileError (a ValueError) with the file and the line.
void register_errors(py::module_& m);

// Each family's functions, added to the module.
void register_mapping(py::module_& m);
void register_calendar(py::module_& m);
void register_sources(py::module_& m);
void register_delay(py::module_& m);
void register_optical(py::module_& m);

}  // namespace slantfac_python

#endif  // SLANTFAC_PYTHON_BINDING_HPP
