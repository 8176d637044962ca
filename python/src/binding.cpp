// The shared pieces of slantfac._core (binding.hpp): array checks, input
// and output series, the stop check.
#include "binding.hpp"

#include <algorithm>
#include <exception>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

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

py::str core_text(const std::string& text) {
    PyObject* decoded =
        PyUnicode_DecodeFSDefaultAndSize(text.data(), static_cast<py::ssize_t>(text.size()));
    if (decoded == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(decoded);
}

std::string core_bytes(const py::handle& value, const char* name) {
    std::string bytes;
    if (PyBytes_Check(value.ptr())) {
        bytes = py::reinterpret_borrow<py::bytes>(value);
    } else if (PyUnicode_Check(value.ptr())) {
        PyObject* encoded = PyUnicode_EncodeFSDefault(value.ptr());
        if (encoded == nullptr) {
            throw py::error_already_set();
        }
        bytes = py::reinterpret_steal<py::bytes>(encoded);
    } else {
        throw py::type_error(std::string(name) + ": must be a str or bytes, not " +
                             type_name(value));
    }
    if (bytes.find('\0') != std::string::npos) {
        refuse(name, "embedded null byte");
    }
    return bytes;
}

py::str core_message(const std::string& message) {
    PyObject* escaped =
        PyUnicode_AsEncodedString(core_text(message).ptr(), "utf-8", "backslashreplace");
    if (escaped == nullptr) {
        throw py::error_already_set();
    }
    const py::bytes held = py::reinterpret_steal<py::bytes>(escaped);
    PyObject* text = PyUnicode_DecodeUTF8(PyBytes_AS_STRING(escaped), PyBytes_GET_SIZE(escaped),
                                          "strict");
    if (text == nullptr) {
        throw py::error_already_set();
    }
    return py::reinterpret_steal<py::str>(text);
}

[[noreturn]] void raise_core_error(PyObject* type, const std::string& message) {
    PyErr_SetObject(type, core_message(message).ptr());
    throw py::error_already_set();
}

namespace {

// The function that gives the objects of each type whose construction is
// refused (filled when the module is made, read under the GIL).
std::vector<std::pair<PyTypeObject*, const char*>>& makers() {
    static std::vector<std::pair<PyTypeObject*, const char*>> known;
    return known;
}

// The maker of a type or, for a subclass made in Python, of its base.
const char* maker_of(PyTypeObject* type) {
    for (PyTypeObject* t = type; t != nullptr; t = t->tp_base) {
        for (const auto& known : makers()) {
            if (known.first == t) {
                return known.second;
            }
        }
    }
    return "the slantfac package";
}

}  // namespace

// The tp_new of such a type: the core's own objects reach Python through
// pybind11's casts, which make the instance without calling tp_new.
extern "C" PyObject* slantfac_refused_new(PyTypeObject* type, PyObject*, PyObject*) {
    PyErr_Format(PyExc_TypeError,
                 "%s objects cannot be made from Python (they would hold no values); "
                 "they come from %s",
                 type->tp_name, maker_of(type));
    return nullptr;
}

py::custom_type_setup made_by(const char* maker) {
    return py::custom_type_setup([maker](PyHeapTypeObject* heap_type) {
        heap_type->ht_type.tp_new = slantfac_refused_new;
        makers().emplace_back(&heap_type->ht_type, maker);
    });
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

namespace {

// A refused data file reaches Python as _core.DataFileError (a ValueError)
// with the file and the 1-based line (0: the file as a whole) as attributes.
PyObject* data_file_error_type = nullptr;

}  // namespace

void register_errors(py::module_& m) {
    data_file_error_type = PyErr_NewException("slantfac._core.DataFileError", PyExc_ValueError,
                                              nullptr);
    m.attr("DataFileError") = py::handle(data_file_error_type);
    // The Python types are those pybind11 gives the standard exceptions;
    // only the messages are decoded otherwise (pybind11 decodes them as
    // strict UTF-8, and a failed decoding would replace the error). The
    // exceptions of pybind11 and of Python pass on unchanged.
    py::register_exception_translator([](std::exception_ptr thrown) {
        try {
            if (thrown) {
                std::rethrow_exception(thrown);
            }
        } catch (const py::error_already_set&) {
            throw;
        } catch (const py::builtin_exception&) {
            throw;
        } catch (const slantfac::data_file_error& error) {
            py::object instance = py::handle(data_file_error_type)(core_message(error.what()));
            instance.attr("path") = core_text(error.path());
            instance.attr("line") = error.line();
            PyErr_SetObject(data_file_error_type, instance.ptr());
        } catch (const std::bad_alloc&) {
            PyErr_SetString(PyExc_MemoryError, "std::bad_alloc");
        } catch (const std::out_of_range& error) {
            PyErr_SetObject(PyExc_IndexError, core_message(error.what()).ptr());
        } catch (const std::overflow_error& error) {
            PyErr_SetObject(PyExc_OverflowError, core_message(error.what()).ptr());
        } catch (const std::invalid_argument& error) {
            PyErr_SetObject(PyExc_ValueError, core_message(error.what()).ptr());
        } catch (const std::domain_error& error) {
            PyErr_SetObject(PyExc_ValueError, core_message(error.what()).ptr());
        } catch (const std::length_error& error) {
            PyErr_SetObject(PyExc_ValueError, core_message(error.what()).ptr());
        } catch (const std::range_error& error) {
            PyErr_SetObject(PyExc_ValueError, core_message(error.what()).ptr());
        } catch (const std::exception& error) {
            PyErr_SetObject(PyExc_RuntimeError, core_message(error.what()).ptr());
        }
    });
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
