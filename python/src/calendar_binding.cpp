// slantfac._core: the calendar conversions over series of epochs.
#include "binding.hpp"

#include <algorithm>
#include <cstddef>
#include <string>
#include <vector>

namespace slantfac_python {

namespace {

// Stricter than input_series: a single value is not spread over all points and no spacing is
// accepted, so the loops can reach value k as pointer + k. The number of dimensions is tested
// before shape(0) is read.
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

// The length of `mjd` sets the point count, and the other arrays must match it. All checks and
// pointer lookups come before run_batch, which releases the GIL; the loop then touches only raw
// pointers.
void mjd_to_epoch_series(const py::object& mjd_in, const py::object& seconds_in,
                         const py::object& epoch_in) {
    const py::array mjd = ndarray_argument(mjd_in, "mjd");
    require_doubles(mjd, "mjd");
    if (mjd.ndim() != 1) {
        refuse("mjd", "must be one-dimensional");
    }
    const auto count = static_cast<std::size_t>(mjd.shape(0));
    // The count is this array's own length, so the only new condition here is contiguity.
    const double* days = contiguous_input(mjd, count, "mjd");
    py::object seconds = py::none();
    // Stays null when `seconds` is None, and each call to the core then gets a null pointer in
    // place of an address.
    const double* secs = nullptr;
    if (!seconds_in.is_none()) {
        seconds = ndarray_argument(seconds_in, "seconds");
        secs = contiguous_input(py::reinterpret_borrow<py::array>(seconds), count, "seconds");
    }
    py::array epoch_out = ndarray_argument(epoch_in, "epoch_out");
    require_epoch_rows(epoch_out, count, 6, "epoch_out");
    // Tested before mutable_data, which would itself throw on a read-only array but without naming
    // the argument.
    if (!epoch_out.writeable()) {
        refuse("epoch_out", "must be writable");
    }
    double* out = static_cast<double*>(epoch_out.mutable_data());

    // The stop check runs before each stretch: 150000 values are checked at 0, 65536 and 131072.
    // After a Ctrl-C the rows of finished stretches stay written in `epoch_out`, although the call
    // raises.
    run_batch(1, [&](const slantfac::batch_options& options) {
        return for_each_stoppable(count, options, [&](std::size_t k) {
            // Row k starts at double 6 * k, so k = 2 fills elements 12 to 17.
            slantfac::mjd_to_epoch(days + k, secs != nullptr ? secs + k : nullptr, out + 6 * k);
        });
    });
}

// The reverse direction: the row count comes from `epoch`, and its row width decides whether
// seconds can be asked for.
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
        // Rows of 3 fields carry no time of day from which seconds could be filled.
        if (fields != 6) {
            refuse("seconds_out", "needs epochs of 6 fields");
        }
        secs = output_series(seconds, count, "seconds_out");
        // Empty outputs may have equal pointers, since nothing is written to them.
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
                // With a width of 3, k = 2 copies elements 6 to 8 into row[0] to row[2]; row[3] to
                // row[5] stay zero.
                row[f] = rows[width * k + f];
            }
            slantfac::epoch_to_mjd(row, days + k, secs != nullptr ? secs + k : nullptr,
                                   static_cast<int>(fields));
        });
    });
}

}  // namespace

void register_calendar(py::module_& m) {
    // The array parameters are plain Python objects, so None and wrong types reach the functions'
    // own checks, which name the argument.
    m.def("mjd_to_epoch_series", &mjd_to_epoch_series, py::arg("mjd"), py::arg("seconds"),
          py::arg("epoch_out"),
          "Fills rows of six epoch fields from contiguous MJDs (and seconds, or None).");
    m.def("epoch_to_mjd_series", &epoch_to_mjd_series, py::arg("epoch"), py::arg("mjd_out"),
          py::arg("seconds_out"),
          "Fills MJDs (and seconds, or None) from contiguous rows of 3 or 6 epoch fields.");
}

}  // namespace slantfac_python
