// slantfac._core: the data a delay comes from: GPT3 grids and Vienna data sets, loaded and as plain numbers;
// the VMF Data Server's files of a span.
#include "binding.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace slantfac_python {

namespace {

// A file read without the GIL that a Ctrl-C stops, as the batches are: the
// core asks `interrupted` about every mebibyte and gives up the read, and
// the KeyboardInterrupt the signal handler set is raised here.
template <typename Read>
auto read_stoppably(Read&& read) {
    // Works only while a Python thread state exists to return to: the caller holds the GIL on
    // entry, the read runs without it, and `interrupted` takes it back for each check.
    slantfac::read_options options;
    options.stop_requested = interrupted;
    try {
        // The scope of this release is the try block, so stack unwinding takes the GIL back before
        // the handler below runs. Releasing outside the try would leave the handler touching
        // Python's error state without the GIL.
        py::gil_scoped_release unlocked;
        // The result is built while the GIL is still released, so `read` must capture and return
        // plain C++ values; creating or copying a Python object in it would change reference
        // counts unprotected.
        return read(options);
    } catch (const slantfac::read_stopped&) {
        // error_already_set takes over the exception pending in the interpreter. It relies on
        // `interrupted` having left that exception set when it answered true.
        throw py::error_already_set();
    }
}

// Copies into an array that owns its memory, so the result stays valid after the vector, often a
// temporary, is gone. An empty vector gives an array of length 0.
py::array_t<double> values_array(const std::vector<double>& values) {
    py::array_t<double> out(static_cast<py::ssize_t>(values.size()));
    std::copy(values.begin(), values.end(), out.mutable_data());
    return out;
}

// The flat array a *_from_values function reads: contiguous float64.
py::array flat_values(const py::object& values_object) {
    const py::array values = ndarray_argument(values_object, "values");
    require_doubles(values, "values");
    // The callers pass on a pointer and a length but no stride, so a view such as a[::2] must be
    // refused: its elements are 16 bytes apart, and reading it as packed doubles would pick up the
    // skipped ones. The dimension test also makes shape(0) valid for the callers.
    if (values.ndim() != 1 || (values.flags() & py::array::c_style) == 0) {
        refuse("values", "must be a contiguous one-dimensional array");
    }
    return values;
}

// The local handle keeps the array's buffer referenced until the core has returned. The GIL stays
// held throughout, unlike in the file loaders.
slantfac::vienna_data vienna_from_values(const py::object& values_object) {
    const py::array values = flat_values(values_object);
    return slantfac::vienna_data_from_values(static_cast<const double*>(values.data()),
                                             static_cast<std::size_t>(values.shape(0)));
}

slantfac::gpt3_grid gpt3_from_values(const py::object& values_object) {
    const py::array values = flat_values(values_object);
    return slantfac::gpt3_grid_from_values(static_cast<const double*>(values.data()),
                                           static_cast<std::size_t>(values.shape(0)));
}

// Keeps the order of the vector; no strings give an empty list.
py::list texts(const std::vector<std::string>& values) {
    py::list out;
    for (const std::string& value : values) {
        out.append(core_text(value));
    }
    return out;
}

}  // namespace

// The classes are bound before the functions that take or return them, since pybind11 writes a
// function's signature when it is defined and would show a type not yet registered under its C++
// name.
void register_sources(py::module_& m) {
    // GPT3 grids and Vienna data sets: immutable, shared by copies, made
    // by the core alone. Their texts are decoded as file names are.
    py::class_<slantfac::gpt3_grid>(m, "Gpt3Grid", "A loaded GPT3 grid (see slantfac.load_gpt3_grid).",
                                    made_by("slantfac.load_gpt3_grid"))
        .def_property_readonly("path", [](const slantfac::gpt3_grid& g) {
            return core_text(g.path());
        })
        .def_property_readonly("resolution", &slantfac::gpt3_grid::resolution)
        .def_property_readonly("cells", &slantfac::gpt3_grid::cells);
    py::class_<slantfac::vienna_data>(m, "ViennaData", "A loaded Vienna data set (see slantfac.load_vienna).",
                                      made_by("slantfac.load_vienna"))
        .def_property_readonly("is_vmf1", [](const slantfac::vienna_data& d) {
            return d.product() == slantfac::vienna_product::vmf1;
        })
        .def_property_readonly("gridded", &slantfac::vienna_data::gridded)
        .def_property_readonly("has_gradients", &slantfac::vienna_data::has_gradients)
        .def_property_readonly("epochs", [](const slantfac::vienna_data& d) {
            // Each access builds a new array, so a caller that writes into it leaves the data set
            // unchanged, and a loop should fetch it once.
            return values_array(d.epochs());
        })
        .def_property_readonly("paths", [](const slantfac::vienna_data& d) {
            return texts(d.paths());
        })
        .def_property_readonly("orography_path", [](const slantfac::vienna_data& d) {
            return core_text(d.orography_path());
        })
        .def_property_readonly("latitude_spacing", &slantfac::vienna_data::latitude_spacing)
        .def_property_readonly("longitude_spacing", &slantfac::vienna_data::longitude_spacing)
        .def_property_readonly("latitudes", &slantfac::vienna_data::latitudes)
        .def_property_readonly("longitudes", &slantfac::vienna_data::longitudes)
        .def_property_readonly("stations", [](const slantfac::vienna_data& d) {
            return texts(d.stations());
        });

    // Paths as str or bytes (the package passes os.fsencode's bytes), read
    // without the GIL.
    m.def("load_gpt3_grid", [](const py::object& path_object) {
        // The path becomes a C++ string while the GIL is still held; the read below then needs no
        // Python object.
        const std::string path = core_bytes(path_object, "path");
        return read_stoppably([&](const slantfac::read_options& options) {
            return slantfac::load_gpt3_grid(path, options);
        });
    }, py::arg("path"),
          "Reads a GPT3 grid file (the GIL is released meanwhile; Ctrl-C stops it).");
    m.def("builtin_gpt3_grid", [] {
        // The grid is returned without the GIL, and pybind11 wraps it as a Python object only
        // after this scope has ended and the GIL is back. No read options are passed here, so a
        // Ctrl-C takes effect once the call has returned.
        py::gil_scoped_release unlocked;
        return slantfac::builtin_gpt3_grid();
    }, "The 5 x 5 degree grid built into the library (parsed at the first call).");
    m.def("load_vienna", [](const py::sequence& path_objects, const py::object& orography_object) {
        // str and bytes are sequences to Python too, so py::sequence accepts them. Without this
        // test the path "ab" would be taken as the two files "a" and "b".
        if (py::isinstance<py::str>(path_objects) || py::isinstance<py::bytes>(path_objects)) {
            throw py::type_error("paths: must be a sequence of paths, not one " +
                                 type_name(path_objects));
        }
        std::vector<std::string> paths;
        for (std::size_t k = 0; k < path_objects.size(); ++k) {
            // Names the element in a refusal, as "paths[2]" for the third. The string is a local
            // because c_str() must stay valid during the core_bytes call.
            const std::string name = "paths[" + std::to_string(k) + "]";
            paths.push_back(core_bytes(path_objects[k], name.c_str()));
        }
        const std::string orography = core_bytes(orography_object, "orography");
        return read_stoppably([&](const slantfac::read_options& options) {
            return slantfac::load_vienna(paths, orography, options);
        });
    }, py::arg("paths"), py::arg("orography"),
          "Reads Vienna data files into a data set (the GIL is released meanwhile; Ctrl-C "
          "stops it).");
    m.def("vienna_values", [](const slantfac::vienna_data& data) {
        return values_array(slantfac::vienna_data_values(data));
    }, py::arg("data"), "A data set as the flat float64 array of slantfac::vienna_data_values.");
    m.def("vienna_from_values", &vienna_from_values, py::arg("values"),
          "A data set from the flat array vienna_values gave.");
    m.def("gpt3_values", [](const slantfac::gpt3_grid& grid) {
        return values_array(slantfac::gpt3_grid_values(grid));
    }, py::arg("grid"), "A GPT3 grid as the flat float64 array of slantfac::gpt3_grid_values.");
    m.def("gpt3_from_values", &gpt3_from_values, py::arg("values"),
          "A GPT3 grid from the flat array gpt3_values gave.");

    // The VMF Data Server's layout (slantfac/vienna_server.hpp), for
    // slantfac.fetch_vienna: each file as a dict of the core's fields, its
    // content "grid", "site-wise" or "orography".
    const auto server_file = [](const slantfac::vienna_server_file& f) {
        // Indexed by the numeric value of the file's content: 0 gives "grid", 1 "site-wise", 2
        // "orography". The order must follow the core's enumerators, and a new one needs its text
        // here, or the lookup runs past the end.
        static const char* const contents[] = {"grid", "site-wise", "orography"};
        py::dict d;
        d["path"] = f.path;
        d["content"] = contents[static_cast<int>(f.content)];
        d["product"] = f.product;
        d["first_epoch"] = f.first_epoch;
        d["last_epoch"] = f.last_epoch;
        d["latitude_spacing"] = f.latitude_spacing;
        d["longitude_spacing"] = f.longitude_spacing;
        d["published"] = f.published;
        d["description"] = f.description;
        d["publication"] = f.publication;
        return d;
    };
    // The lambda holds `server_file` by value, since pybind11 keeps the function long after
    // register_sources has returned and a reference to that local would dangle.
    m.def("vienna_server_files",
          [server_file](const std::string& product, const std::string& kind,
                        const std::string& resolution, const std::string& variant, double start,
                        double end) {
              py::list files;
              for (const slantfac::vienna_server_file& f :
                   slantfac::vienna_server_files(product, kind, resolution, variant, start, end)) {
                  files.append(server_file(f));
              }
              return files;
          },
          py::arg("product"), py::arg("kind"), py::arg("resolution"), py::arg("variant"),
          py::arg("start"), py::arg("end"),
          "The server's files of a product over a span (ValueError for a request the server "
          "cannot answer).");
    m.def("vienna_server_orography",
          [server_file](const std::string& product, const std::string& resolution) {
              // One dict rather than a list, built by the same conversion, so its keys match those
              // of the entries of vienna_server_files.
              return server_file(slantfac::vienna_server_orography(product, resolution));
          },
          py::arg("product"), py::arg("resolution"), "The orography file of a product's grids.");
}

}  // namespace slantfac_python
