// A GPT3 grid as plain numbers and back (the layout is in gpt3.hpp).
#include <slantfac/gpt3.hpp>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/data_handles.hpp"
#include "datafile/text_file.hpp"
#include "gpt3/gpt3_internal.hpp"

namespace slantfac {

namespace {

// The four bytes are read as one big-endian integer. It lies far below 2^53, so a double holds it
// exactly and the reader can compare it with !=.
constexpr double FORMAT_TAG = 1397507891.0;  // the bytes "SLG3"
constexpr double FORMAT_VERSION = 1.0;
// The longest path a layout may carry: far beyond any file system's, and
// small enough that a corrupt length is refused before it is reserved.
constexpr double LONGEST_PATH = 1 << 20;

using detail::number_text;

[[noreturn]] void refuse(const std::string& what) {
    throw std::invalid_argument("gpt3_grid_from_values: values: " + what);
}

// The index counts from 0 over the whole array, header included, not from the start of the path or
// of the cell values.
[[noreturn]] void refuse_at(std::size_t index, const std::string& expected, double found) {
    refuse("expected " + expected + " at index " + std::to_string(index) + ", found " +
           number_text(found));
}

}  // namespace

std::vector<double> gpt3_grid_values(const gpt3_grid& grid) {
    const gpt3_grid::data* g = detail::values_of(grid);
    if (g == nullptr) {
        throw std::invalid_argument(
            "gpt3_grid_values: grid: expected a loaded grid, received an empty one");
    }
    std::vector<double> out;
    // The 4 stands for the numbers pushed before the path: tag, version, cell size and path
    // length. The cell counts are not written, because the reader derives them from the cell size.
    out.reserve(4 + g->path.size() + g->values.size());
    out.push_back(FORMAT_TAG);
    out.push_back(FORMAT_VERSION);
    out.push_back(static_cast<double>(g->resolution));
    out.push_back(static_cast<double>(g->path.size()));
    for (const char c : g->path) {
        // Where char is signed, the byte 0xE9 would come out as -23, which the reader refuses.
        // Through unsigned char it is 233.
        out.push_back(static_cast<double>(static_cast<unsigned char>(c)));
    }
    out.insert(out.end(), g->values.begin(), g->values.end());
    return out;
}

gpt3_grid gpt3_grid_from_values(const double* values, std::size_t count) {
    // A null pointer with a count of 0 gets past this test and is refused by the first next(), as
    // a layout that ends at index 0.
    if (values == nullptr && count > 0) {
        refuse("expected " + std::to_string(count) + " numbers, received none");
    }
    // After each next() this is one past the number just read, which is why the messages below
    // name at - 1.
    std::size_t at = 0;
    // The next number, or the message that the layout ends before `what`.
    auto next = [&](const char* what) {
        if (at >= count) {
            refuse("ends at index " + std::to_string(count) + ", expected " + what +
                   " there (a truncated grid?)");
        }
        return values[at++];
    };
    const double tag = next("the format tag");
    if (tag != FORMAT_TAG) {
        refuse_at(0, "the format tag " + number_text(FORMAT_TAG) +
                         " (a grid made by gpt3_grid_values)", tag);
    }
    const double version = next("the version");
    if (version != FORMAT_VERSION) {
        refuse_at(1, "version " + number_text(FORMAT_VERSION) + " (made by another release?)",
                  version);
    }
    auto grid = std::make_shared<gpt3_grid::data>();
    const double resolution = next("the cell size");
    // A NaN differs from both sizes and is refused too, so the cast and the divisions below see 5
    // or 1 alone: 36 x 72 = 2592 cells or 180 x 360 = 64800.
    if (resolution != 5.0 && resolution != 1.0) {
        refuse_at(2, "the cell size 5 or 1 (degrees)", resolution);
    }
    grid->resolution = static_cast<int>(resolution);
    grid->latitude_cells = 180 / grid->resolution;
    grid->longitude_cells = 360 / grid->resolution;

    const double length = next("the length of the path");
    // Written as a negated conjunction because comparisons with NaN are false, so NaN is refused.
    // The range must hold before the cast: converting a double that does not fit an integer type
    // is undefined.
    if (!(length >= 0.0 && length <= LONGEST_PATH && length == std::floor(length))) {
        refuse_at(at - 1, "the length of the path (a whole number from 0 to " +
                              number_text(LONGEST_PATH) + ")", length);
    }
    grid->path.reserve(static_cast<std::size_t>(length));
    for (std::size_t k = 0; k < static_cast<std::size_t>(length); ++k) {
        const double byte = next("a byte of the path");
        if (!(byte >= 0.0 && byte <= 255.0 && byte == std::floor(byte))) {
            refuse_at(at - 1, "a byte of the path (a whole number from 0 to 255)", byte);
        }
        grid->path.push_back(static_cast<char>(static_cast<unsigned char>(byte)));
    }

    const std::size_t cells = static_cast<std::size_t>(grid->latitude_cells) *
                              static_cast<std::size_t>(grid->longitude_cells);
    // Here `at` is the index of the first cell value: 14 after a path of 10 bytes. The count must
    // match exactly, so surplus numbers are refused as well, and the copy below stays inside the
    // array.
    const std::size_t expected = at + cells * gpt3_column::COUNT;
    if (count != expected) {
        refuse("expected " + std::to_string(expected) + " numbers (" + std::to_string(cells) +
               " cells of " + std::to_string(gpt3_column::COUNT) + " values after the header), "
               "received " + std::to_string(count));
    }
    grid->values.assign(values + at, values + count);
    for (std::size_t k = 0; k < grid->values.size(); ++k) {
        if (!std::isfinite(grid->values[k])) {
            // The message counts cells from 1 but indices from 0: k = COUNT is the first value of
            // cell 2.
            refuse_at(at + k, "a value of cell " + std::to_string(k / gpt3_column::COUNT + 1) +
                                  " (a finite number)", grid->values[k]);
        }
    }
    return detail::data_handles::make(std::move(grid));
}

}  // namespace slantfac
