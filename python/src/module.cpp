// slantfac._core, the Python extension module over the C++ core: each
// family's functions (binding.hpp), and the batches' threads.
#include "binding.hpp"

// The name _core becomes part of the initialisation symbol that Python looks up on import, so it
// has to agree with the file name of the built extension.
PYBIND11_MODULE(_core, m) {

    m.doc() = "The compiled core of slantfac; use the functions of the slantfac package.";

    slantfac_python::register_errors(m);
    slantfac_python::register_mapping(m);
    slantfac_python::register_calendar(m);
    slantfac_python::register_sources(m);
    slantfac_python::register_delay(m);
    slantfac_python::register_optical(m);
    // The GIL is released for the whole call, so other Python threads can run while this one waits
    // for the batch threads to end.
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
