// Reading Vienna files into a data set: which reader a file needs, and
// the checks that join the files of one data set. Each file is read once,
// whole, and told apart by its bytes in memory, so that a pipe or a FIFO
// is read as a file is.
#include <slantfac/vienna_data.hpp>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "common/data_handles.hpp"
#include "datafile/embedded_file.hpp"
#include "datafile/text_file.hpp"
#include "timeconv/day_count.hpp"
#include "vienna/vienna_files.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace detail {

// Exact comparison of the doubles works because read_grid copies these fields from an entry of
// GRID_LAYOUTS and computes none of them. A set whose fields come from elsewhere, or differ in one
// of them, gives nullptr.
const grid_layout* layout_of_grid(const vienna_data::data& g) {
    for (const grid_layout& l : GRID_LAYOUTS) {
        if (g.rows == l.rows && g.columns == l.columns && g.north == l.north &&
            g.west == l.west && g.latitude_spacing == l.latitude_spacing &&
            g.longitude_spacing == l.longitude_spacing) {
            return &l;
        }
    }
    return nullptr;
}

// The six numbers of each grid stand in the order of the "Range/resolution" header line, so that
// read_range's message can be compared number by number with what the file holds.
std::string layouts_text() {
    std::string text;
    for (const grid_layout& l : GRID_LAYOUTS) {
        text += (text.empty() ? "" : ", ") + number_text(l.south) + " " + number_text(l.north) +
                " " + number_text(l.west) + " " + number_text(l.east) + " " +
                number_text(l.latitude_spacing) + " " + number_text(l.longitude_spacing) + " for " +
                l.name;
    }
    return text;
}

std::string trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    // Text of nothing but blanks and tabs has no first character to keep, and substr would throw
    // on npos.
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// "58447.25 (2018-11-25 06:00)", "58447.999 (2018-11-25 23:58:33.6)": the
// time of day to a tenth of a second, rounded, carried into the next day
// rather than written 24:00.
std::string epoch_text(double mjd) {
    std::string text = number_text(mjd);
    // The floor keeps the fraction from 0 up for negative dates too: -0.25 is day -1 and 0.75 of a
    // day, 18:00.
    double day = std::floor(mjd);
    // Written as a negated <= so that a NaN, which fails every comparison, also leaves here. Such
    // values get the bare number, without a calendar date.
    if (!(std::fabs(day) <= LARGEST_DAY_COUNT)) {
        return text;
    }
    constexpr double TENTHS_PER_DAY = 864000.0;
    double tenths = std::round((mjd - day) * TENTHS_PER_DAY);
    // 58447.9999999 has 863999.91 tenths, which round to 864000: that becomes day 58448 at 00:00.
    // The carry also keeps t below 864000, as the conversion below needs.
    if (tenths >= TENTHS_PER_DAY) {
        day += 1.0;
        tenths = 0.0;
    }
    // Below 864000: a 32-bit conversion, which SSE2 makes on 32-bit x86.
    const long long t = static_cast<std::int32_t>(tenths);
    const civil_date date = date_of_day(day_count_of(day));
    char buffer[96];
    const int hours = static_cast<int>(t / 36000);
    const int minutes = static_cast<int>(t / 600 % 60);
    // Whole minutes are written without seconds: 58447.25 gives t = 216000, so 6 hours and 0
    // minutes. 58447.999 gives t = 863136, so 23 hours, 58 minutes, 33 seconds and 6 tenths.
    if (t % 600 == 0) {
        std::snprintf(buffer, sizeof buffer, " (%04lld-%02d-%02d %02d:%02d)",
                      static_cast<long long>(date.year), static_cast<int>(date.month),
                      static_cast<int>(date.day), hours, minutes);
    } else {
        std::snprintf(buffer, sizeof buffer, " (%04lld-%02d-%02d %02d:%02d:%02d.%d)",
                      static_cast<long long>(date.year), static_cast<int>(date.month),
                      static_cast<int>(date.day), hours, minutes,
                      static_cast<int>(t / 10 % 60), static_cast<int>(t % 10));
    }
    return text + buffer;
}

// Names the same properties that same_grid compares. A file of type V3GR reads "VMF3 with
// gradients", since the header reader stores it as vmf3. A property added to same_grid belongs
// here too, or its mismatch message would show two equal grids.
std::string grid_text(const vienna_data::data& g) {
    return std::string(g.product == vienna_product::vmf1 ? "VMF1" : "VMF3") +
           (g.gradients ? " with gradients" : "") + ", " + number_text(g.latitude_spacing) +
           " x " + number_text(g.longitude_spacing) + " degrees, " + std::to_string(g.rows) +
           " x " + std::to_string(g.columns) + " points from " + number_text(g.north) + "/" +
           number_text(g.west);
}

void check_next_epoch(const text_file* file, const std::string& path, double previous,
                      double epoch, const std::string& whose) {
    // The difference is taken from the expected epoch, with a tolerance for decimal fractions in
    // the files. After 58447.00 comes 58447.25; 58447.50 is reported as a gap, and a repeated
    // 58447.00 as out of order, because the hint below tests with <=.
    if (std::fabs(epoch - (previous + EPOCH_STEP_DAYS)) > EPOCH_TOLERANCE_DAYS) {
        const std::string problem = whose + "epoch " + epoch_text(epoch) + " follows " +
                                    epoch_text(previous) +
                                    ": expected the next 6-hourly epoch, " +
                                    epoch_text(previous + EPOCH_STEP_DAYS) +
                                    (epoch <= previous ? " (files or records out of order?)"
                                                       : " (a file or record missing?)");
        if (file != nullptr) {
            file->fail(problem);
        }
        throw data_file_error(path, 0, problem);
    }
}

}  // namespace detail

namespace {

using detail::check_next_epoch;
using detail::grid_text;
using detail::text_file;

// The keys of a grid file's header lines, "! KEY: ...".
constexpr const char* GRID_HEADER_KEYS[] = {"Version",      "Source",           "Data_types",
                                            "Epoch",        "Scale_factor",     "Range/resolution",
                                            "Comment"};

// The '!' must be the line's first character, as in read_grid. The key is the trimmed text up to
// the first colon, compared with case: "! Epoch: 2018 11 25" gives "Epoch". Version, Source and
// Comment count here although read_header_line ignores them, because a grid file may well begin
// with them.
bool is_grid_header_line(std::string_view line) {
    if (line.empty() || line[0] != '!') {
        return false;
    }
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string key = detail::trimmed(line.substr(1, colon - 1));
    for (const char* k : GRID_HEADER_KEYS) {
        if (key == k) {
            return true;
        }
    }
    return false;
}

enum class file_kind { grid, site_wise };

// A grid file starts with its header, lines "! KEY: ..." with the keys of
// GRID_HEADER_KEYS; a site-wise file with records or comment lines ('!'
// ones too, but with none of those keys). A file of nothing but '!' lines
// is a grid's header without its rows (a grid cut short); a file of
// nothing at all is refused here.
file_kind kind_of(const text_file& file) {
    const std::string_view text = file.text();
    if (text.empty()) {
        file.fail_file("is empty");
    }
    // Blank lines first are skipped in one pass (a file of nothing else is
    // refused without walking it line by line).
    const std::size_t first = text.find_first_not_of(" \t\r\n\v\f");
    if (first == std::string_view::npos) {
        file.fail_file("holds nothing but blank lines");
    }
    // Steps back to the start of the line that holds the first visible character, so that its
    // indentation is kept. In "\n  ! x" that character is at 3 and the scan starts at 1; the line
    // then begins with a blank, not '!', and the file counts as site-wise.
    const std::size_t line_end_before = text.rfind('\n', first);
    std::size_t at = line_end_before == std::string_view::npos ? 0 : line_end_before + 1;
    bool header_lines = false;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        const std::string_view line = text.substr(at, end - at);
        // After a last line without a line end this is one past the text's size, which ends the
        // loop.
        at = end + 1;
        if (detail::is_blank_line(line)) {
            continue;
        }
        // The first line not starting with '!' settles it, comment lines with '#' or '%' included.
        // A '!' line with an unknown key settles nothing, since both kinds may start with one, and
        // the scan goes on.
        if (line[0] != '!') {
            return file_kind::site_wise;
        }
        if (is_grid_header_line(line)) {
            return file_kind::grid;
        }
        header_lines = true;
    }
    return header_lines ? file_kind::grid : file_kind::site_wise;
}

// The gradients must agree because they set the values per node, 4 without and 8 with them, and
// one data set has a single flag for all its grids. Epochs and paths are left out, as they differ
// from file to file.
bool same_grid(const vienna_data::data& a, const vienna_data::data& b) {
    return a.product == b.product && a.gradients == b.gradients && a.rows == b.rows &&
           a.columns == b.columns && a.north == b.north && a.west == b.west &&
           a.latitude_spacing == b.latitude_spacing && a.longitude_spacing == b.longitude_spacing;
}

const char* kind_text(file_kind kind) {
    return kind == file_kind::grid ? "a grid file" : "a site-wise file";
}

void check_kind(const text_file& file, file_kind kind, const std::string& first_path,
                file_kind first_kind) {
    if (kind != first_kind) {
        file.fail_file(std::string("expected ") + kind_text(first_kind) + " as " + first_path +
                       ", found " + kind_text(kind));
    }
}

}  // namespace

namespace detail {

// Call this once per file, in order of time, and then finish. The first file fixes the kind, and
// for grids also the layout, that later files must match. Site-wise files all go to one
// site_reader, which checks the epochs station by station, across files too.
void data_set_reader::read(text_file& file) {
    const file_kind kind = kind_of(file);
    if (files_ == 0) {
        first_path_ = file.path();
        gridded_ = kind == file_kind::grid;
    } else {
        check_kind(file, kind, first_path_, gridded_ ? file_kind::grid : file_kind::site_wise);
    }
    ++files_;
    if (!gridded_) {
        sites_.read(file);
        return;
    }
    vienna_data::data one = read_grid(file);
    // files_ is already counted up, so 1 means the first file. Its set is taken over whole, with
    // the path read_grid put in; later files add theirs below.
    if (files_ == 1) {
        set_ = std::move(one);
        return;
    }
    if (!same_grid(set_, one)) {
        file.fail_file("expected the grid of " + first_path_ + " (" + grid_text(set_) +
                       "), found " + grid_text(one));
    }
    // A grid file holds one epoch and one grid. Both checks come before the appends, which keep
    // epochs, grids and paths in step: index k of each belongs to the same file.
    check_next_epoch(nullptr, file.path(), set_.epochs.back(), one.epochs.front(), "");
    set_.epochs.push_back(one.epochs.front());
    set_.grids.push_back(std::move(one.grids.front()));
    set_.paths.push_back(file.path());
}

// Moves the collected data out, so it can be called only once, after the last read. Site-wise data
// ignore the orography.
vienna_data::data data_set_reader::finish(text_file* orography, const read_options& options) {
    if (!gridded_) {
        return sites_.finish(first_path_);
    }
    // The layout lookup cannot give null here: read_grid accepts only headers that match an entry
    // of GRID_LAYOUTS.
    if (orography == nullptr) {
        // The orography the VMF Data Server publishes for this grid, built in.
        const embedded_file& builtin = *layout_of_grid(set_)->orography;
        // The built-in text goes through the same reader as a user's file, and so through the same
        // checks of form and number of heights.
        text_file file(builtin_name(builtin), text_of(builtin), options);
        set_.orography = read_orography(file, set_);
        set_.orography_path = file.path();
    } else {
        set_.orography = read_orography(*orography, set_);
        set_.orography_path = orography->path();
    }
    return std::move(set_);
}

}  // namespace detail

vienna_data load_vienna(const std::vector<std::string>& paths, const std::string& orography_path,
                        const read_options& options) {
    if (paths.empty()) {
        throw std::invalid_argument("load_vienna: paths: expected one file or more, received none");
    }
    // All the paths are checked before the first file is opened, so a bad one late in the list is
    // reported without reading those before it.
    for (std::size_t k = 0; k < paths.size(); ++k) {
        detail::check_path("load_vienna", "paths[" + std::to_string(k) + "]", paths[k]);
    }
    detail::check_path("load_vienna", "orography_path", orography_path);
    detail::data_set_reader reader;
    for (const std::string& path : paths) {
        // The text_file lives for one pass of the loop, so the text of one data file at a time is
        // held in memory.
        text_file file(path, options);
        reader.read(file);
    }
    auto set = std::make_shared<vienna_data::data>();
    // An empty path asks for the built-in orography. With site-wise data a given orography file is
    // not even opened.
    if (orography_path.empty() || !reader.gridded()) {
        *set = reader.finish(nullptr, options);
    } else {
        text_file orography(orography_path, options);
        *set = reader.finish(&orography, options);
    }
    return detail::data_handles::make(std::move(set));
}

vienna_data load_vienna(const std::vector<std::string>& paths,
                        const std::string& orography_path) {
    return load_vienna(paths, orography_path, read_options());
}

namespace detail {

std::string vienna_epoch_text(double mjd) { return epoch_text(mjd); }

}  // namespace detail
}  // namespace slantfac
