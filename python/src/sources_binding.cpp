// slantfac._core: the data a delay comes from: GPT3 grids, Vienna data sets, the data-file error.
#include "binding.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace slantfac_python {

namespace {

// A refused data file reaches Python as _core.DataFileError (a ValueError)
// with the file and the 1-based line (0: the file as a whole) as attributes.
PyObject* data_file_error_type = nullptr;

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

void register_sources(py::module_& m) {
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
}

}  // namespace slantfac_python
