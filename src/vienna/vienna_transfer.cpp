// A Vienna data set as plain numbers and back (the layout is in
// vienna_data.hpp).
#include <slantfac/vienna_data.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

#include "common/data_handles.hpp"
#include "datafile/text_file.hpp"
#include "vienna/vienna_files.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace {

// Flattens a loaded data set into one vector of doubles and rebuilds an equal one from such a
// vector. The writer appends fields in a fixed order: tag, version, product and two flags, then
// texts and epochs, then either the grid block or the stations. The reader walks the same order
// with a single cursor, so the two functions must change together. Text and list lengths are
// written in front of their items, while the sizes of value blocks follow from counts already
// read. Whatever does not fit is refused with std::invalid_argument, and no partly filled set
// reaches the caller.
constexpr double FORMAT_TAG = 1397511750.0;  // the bytes "SLVF"
// The reader takes this exact value alone, so a change in the order or meaning of the numbers
// needs a new one here.
constexpr double FORMAT_VERSION = 1.0;

using detail::number_text;

// The sizes of the grids taken, for the message: "91 x 144, 180 x 360, 36 x 72".
std::string grid_sizes_text() {
    std::string text;
    for (const detail::grid_layout& l : detail::GRID_LAYOUTS) {
        text += (text.empty() ? "" : ", ") + std::to_string(l.rows) + " x " +
                std::to_string(l.columns);
    }
    return text;
}

void put_text(std::vector<double>& out, const std::string& text) {
    out.push_back(static_cast<double>(text.size()));
    for (const char c : text) {
        // The step through unsigned char keeps bytes above 127 positive: 0xC3 goes out as 195,
        // where a signed char would give -61, which the reader's 0 to 255 check refuses.
        out.push_back(static_cast<double>(static_cast<unsigned char>(c)));
    }
}

void put_all(std::vector<double>& out, const std::vector<double>& values) {
    out.insert(out.end(), values.begin(), values.end());
}

// Reads the layout front to back, refusing what does not fit.
class reader {
public:
    // Keeps the pointer without copying the numbers, so the caller's array must outlive the
    // reader.
    reader(const double* values, std::size_t count) : values_(values), count_(count) {}

    // Names the cursor's position. A method that has already consumed the bad number steps back by
    // one first, or the message would point at the number after it.
    [[noreturn]] void fail(const std::string& what, const std::string& found) const {
        fail_at(at_, what, found);
    }
    // For a fault found once the cursor has moved on, such as a pair of numbers judged together:
    // the caller saves index() beforehand and passes it here.
    [[noreturn]] void fail_at(std::size_t index, const std::string& what,
                              const std::string& found) const {
        throw std::invalid_argument("vienna_data_from_values: values: expected " + what +
                                    " at index " + std::to_string(index) + ", found " + found);
    }

    double next(const char* what) {
        // Tested before the array is touched, so a null pointer with a count of 0 ends here with a
        // message and is not read.
        if (at_ >= count_) {
            throw std::invalid_argument("vienna_data_from_values: values: ends at index " +
                                        std::to_string(count_) + ", expected " + what +
                                        " there (a truncated data set?)");
        }
        return values_[at_++];
    }

    double finite(const char* what) {
        const double v = next(what);
        if (!std::isfinite(v)) {
            --at_;
            fail(std::string(what) + " (a finite number)", number_text(v));
        }
        return v;
    }

    // A whole number from 0 to highest.
    std::size_t count(const char* what, double highest) {
        const double v = next(what);
        // Written as a negated conjunction so that NaN, which fails every comparison, is refused
        // too. The range check also comes before the cast, which is undefined for a double that
        // size_t cannot hold.
        if (!(v >= 0.0 && v <= highest && v == std::floor(v))) {
            --at_;
            fail(std::string(what) + " (a whole number from 0 to " + number_text(highest) + ")",
                 number_text(v));
        }
        return static_cast<std::size_t>(v);
    }

    // A count of items each of `size` numbers that the rest must hold.
    std::size_t items(const char* what, std::size_t size) {
        // Bounding the count by the numbers left keeps a corrupt one from asking for a huge
        // allocation. With 20 numbers left when the count is due and a size of 5, a count above 4
        // is refused.
        return count(what, static_cast<double>(left() / size));
    }

    bool flag(const char* what) {
        const double v = next(what);
        // NaN differs from both 0 and 1, so it is refused here as well.
        if (v != 0.0 && v != 1.0) {
            --at_;
            fail(std::string(what) + " (0 or 1)", number_text(v));
        }
        return v == 1.0;
    }

    // `what` describes the length that comes first; a bad byte after it is reported under its own
    // wording.
    std::string text(const char* what) {
        const std::size_t length = items(what, 1);
        std::string t;
        t.reserve(length);
        for (std::size_t k = 0; k < length; ++k) {
            t.push_back(static_cast<char>(static_cast<unsigned char>(count("a byte of a text", 255))));
        }
        return t;
    }

    std::vector<double> finite_values(const char* what, std::size_t n) {
        if (n > left()) {
            next(what);  // reports the end
        }
        std::vector<double> v;
        v.reserve(n);
        for (std::size_t k = 0; k < n; ++k) {
            v.push_back(finite(what));
        }
        return v;
    }

    // Demands strictly rising epochs, so a duplicate is refused like a step back. A single epoch
    // passes without a comparison.
    std::vector<double> ascending_epochs(std::size_t n) {
        std::vector<double> epochs = finite_values("an epoch (MJD)", n);
        for (std::size_t k = 1; k < epochs.size(); ++k) {
            if (!(epochs[k] > epochs[k - 1])) {
                // The whole list is consumed by now, so the cursor goes back to the offending
                // epoch: with 4 epochs from index 10 it stands at 14, and a fault at k = 2 moves
                // it to 14 - (4 - 2) = 12.
                at_ -= epochs.size() - k;
                fail("an epoch after " + number_text(epochs[k - 1]), number_text(epochs[k]));
            }
        }
        return epochs;
    }

    // Cannot wrap below zero: the cursor advances only while it is under count_, and it steps back
    // only over numbers already read.
    std::size_t left() const { return count_ - at_; }
    std::size_t index() const { return at_; }

private:
    const double* values_;
    std::size_t count_;
    std::size_t at_ = 0;
};

}  // namespace

std::vector<double> vienna_data_values(const vienna_data& data) {
    const vienna_data::data* d = detail::values_of(data);
    if (d == nullptr) {
        throw std::invalid_argument(
            "vienna_data_values: data: expected a loaded data set, received an empty one");
    }
    std::vector<double> out = {FORMAT_TAG, FORMAT_VERSION,
                               d->product == vienna_product::vmf1 ? 1.0 : 3.0,
                               d->gridded ? 1.0 : 0.0, d->gradients ? 1.0 : 0.0};
    out.push_back(static_cast<double>(d->paths.size()));
    for (const auto& path : d->paths) {
        put_text(out, path);
    }
    put_text(out, d->orography_path);
    out.push_back(static_cast<double>(d->epochs.size()));
    put_all(out, d->epochs);
    // No lengths are written for the orography or the grids. The reader expects rows x columns
    // heights and, per epoch, rows x columns x per_node values, so a vector of another size would
    // shift everything behind it.
    if (d->gridded) {
        out.insert(out.end(), {static_cast<double>(d->rows), static_cast<double>(d->columns),
                               d->north, d->west, d->latitude_spacing, d->longitude_spacing});
        put_all(out, d->orography);
        for (const auto& grid : d->grids) {
            put_all(out, grid);
        }
    } else {
        out.push_back(static_cast<double>(d->stations.size()));
        // The map yields the stations sorted by name, so equal data sets give the same sequence of
        // numbers.
        for (const auto& station : d->stations) {
            put_text(out, station.first);
            out.push_back(static_cast<double>(station.second.epochs.size()));
            put_all(out, station.second.epochs);
            // Has no length of its own: the reader takes the station's epoch count times per_node.
            put_all(out, station.second.values);
        }
    }
    return out;
}

vienna_data vienna_data_from_values(const double* values, std::size_t count) {
    if (values == nullptr && count > 0) {
        throw std::invalid_argument("vienna_data_from_values: values: expected " +
                                    std::to_string(count) + " numbers, received none");
    }
    reader in(values, count);
    const double tag = in.next("the format tag");
    if (tag != FORMAT_TAG) {
        throw std::invalid_argument("vienna_data_from_values: values: expected the format tag " +
                                    number_text(FORMAT_TAG) + " at index 0 (a data set made by "
                                    "vienna_data_values), found " + number_text(tag));
    }
    const double version = in.next("the version");
    if (version != FORMAT_VERSION) {
        throw std::invalid_argument("vienna_data_from_values: values: expected version " +
                                    number_text(FORMAT_VERSION) + " at index 1, found " +
                                    number_text(version) + " (made by another release?)");
    }
    // Filled in place through `d` and handed over only at the end, so an exception on the way
    // simply frees it.
    auto set = std::make_shared<vienna_data::data>();
    vienna_data::data& d = *set;
    const double product = in.next("the product");
    if (product != 1.0 && product != 3.0) {
        throw std::invalid_argument("vienna_data_from_values: values: expected the product (1 "
                                    "VMF1, 3 VMF3) at index 2, found " + number_text(product));
    }
    d.product = product == 1.0 ? vienna_product::vmf1 : vienna_product::vmf3;
    d.gridded = in.flag("the grid flag");
    d.gradients = in.flag("the gradient flag");
    // Depends on the gradient flag just read: 8 with gradients, else 4. Each block size below is
    // built on it.
    const std::size_t per_node = d.per_node();

    const std::size_t path_count = in.items("the number of paths", 1);
    for (std::size_t k = 0; k < path_count; ++k) {
        d.paths.push_back(in.text("the length of a path"));
    }
    d.orography_path = in.text("the length of the orography path");
    const std::size_t epoch_count = in.items("the number of epochs", 1);
    if (epoch_count == 0) {
        // The cursor is already past the count, so the message names the index where the first
        // epoch was due.
        in.fail("an epoch or more", "none");
    }
    d.epochs = in.ascending_epochs(epoch_count);

    if (d.gridded) {
        // The evaluation finds a place's nodes from the grid's size, first
        // node and spacings: only the grids the files describe are taken
        // (as load_vienna takes them), whose nodes lie within -90 to 90
        // and go once round the globe, each field checked where it is.
        const std::size_t rows_at = in.index();
        // Kept as doubles until a layout matches: NaN, fractions or huge numbers then merely fail
        // to match, and no cast is made from them.
        const double rows = in.next("the number of rows");
        const double columns = in.next("the number of columns");
        const detail::grid_layout* layout = nullptr;
        for (const detail::grid_layout& l : detail::GRID_LAYOUTS) {
            if (rows == l.rows && columns == l.columns) {
                layout = &l;
            }
        }
        if (layout == nullptr) {
            in.fail_at(rows_at, "the rows and columns of a grid the files describe (" +
                                    grid_sizes_text() + ")",
                       number_text(rows) + " x " + number_text(columns));
        }
        d.rows = layout->rows;
        d.columns = layout->columns;
        const std::string of_the_grid = " of the grid of " + std::to_string(layout->rows) +
                                        " x " + std::to_string(layout->columns) + " nodes, ";
        const struct {
            const char* what;
            double expected;
            double* field;
        } fields[] = {{"the latitude of row 0", layout->north, &d.north},
                      {"the longitude of column 0", layout->west, &d.west},
                      {"the latitude spacing", layout->latitude_spacing, &d.latitude_spacing},
                      {"the longitude spacing", layout->longitude_spacing, &d.longitude_spacing}};
        for (const auto& f : fields) {
            const std::size_t at = in.index();
            *f.field = in.next(f.what);
            // Exact equality is meant: the layouts' values are whole or half degrees, which a
            // double holds exactly, and the negation refuses NaN.
            if (!(*f.field == f.expected)) {
                in.fail_at(at, std::string(f.what) + of_the_grid + number_text(f.expected),
                           number_text(*f.field));
            }
        }
        // Comes from the matched layout and not from the input, which bounds the allocations
        // below: 91 x 144 gives 13104 nodes, or 104832 values per epoch with gradients.
        const std::size_t nodes = static_cast<std::size_t>(d.rows) * static_cast<std::size_t>(d.columns);
        d.orography = in.finite_values("an orography height (m)", nodes);
        d.grids.reserve(epoch_count);
        for (std::size_t k = 0; k < epoch_count; ++k) {
            d.grids.push_back(in.finite_values("a grid value", nodes * per_node));
        }
    } else {
        const std::size_t station_count = in.items("the number of stations", 1);
        if (station_count == 0) {
            in.fail("a station or more", "none");
        }
        for (std::size_t k = 0; k < station_count; ++k) {
            const std::size_t name_at = in.index();
            std::string name = in.text("the length of a station name");
            // Has to precede the operator[] below, which would return the existing series and let
            // the second station overwrite the first.
            if (d.stations.count(name) != 0) {
                throw std::invalid_argument("vienna_data_from_values: values: the station name at "
                                            "index " + std::to_string(name_at) + " (\"" + name +
                                            "\") is there twice");
            }
            auto& series = d.stations[name];
            // Each epoch costs its own number plus per_node values, so 9 with gradients and 5
            // without.
            const std::size_t n = in.items("the number of a station's epochs", per_node + 1);
            if (n == 0) {
                in.fail("a station's epoch or more", "none");
            }
            series.epochs = in.ascending_epochs(n);
            series.values = in.finite_values("a station's value", n * per_node);
        }
    }
    // Numbers left over mean that the counts and the array disagree, so they are refused and not
    // ignored. The cursor now equals the length the data set itself describes.
    if (in.left() != 0) {
        throw std::invalid_argument("vienna_data_from_values: values: expected " +
                                    std::to_string(in.index()) + " numbers (the end of the data "
                                    "set), received " + std::to_string(count));
    }
    return detail::data_handles::make(std::move(set));
}

}  // namespace slantfac
