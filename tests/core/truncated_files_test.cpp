// A data file cut short is refused or reads as the whole file: each sample
// file, the GPT3 grid and a site-wise file, cut at every byte of its first
// 2000 and last 200 bytes, read from memory by the readers that
// load_vienna and load_gpt3_grid use.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <slantfac/gpt3.hpp>
#include <slantfac/vienna_data.hpp>
#include "common/data_handles.hpp"
#include "data_files.hpp"
#include "datafile/text_file.hpp"
#include "gpt3/gpt3_grid_file.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "vienna/vienna_files.hpp"

namespace {

using slantfac::detail::text_file;
using slantfac::read_options;

// What a reader made of a text: the values it read, or nothing when it
// refused the text.
using values_of_text = std::function<std::vector<double>(const std::string& text)>;

std::vector<double> gpt3_values(const std::string& text) {
    text_file file("cut", text, read_options());
    const slantfac::gpt3_grid grid = slantfac::detail::read_gpt3_grid(file);
    std::vector<double> v = slantfac::detail::values_of(grid)->values;
    v.push_back(grid.resolution());
    return v;
}

// A data set's numbers: its epochs, then the values of each epoch (grids)
// or station, then the orography.
std::vector<double> data_set_numbers(const slantfac::vienna_data::data& d) {
    std::vector<double> v = d.epochs;
    v.push_back(d.rows);
    v.push_back(d.columns);
    for (const auto& grid : d.grids) {
        v.insert(v.end(), grid.begin(), grid.end());
    }
    for (const auto& station : d.stations) {
        v.insert(v.end(), station.first.begin(), station.first.end());
        v.insert(v.end(), station.second.epochs.begin(), station.second.epochs.end());
        v.insert(v.end(), station.second.values.begin(), station.second.values.end());
    }
    v.insert(v.end(), d.orography.begin(), d.orography.end());
    return v;
}

// The text as the data set's only file (a grid takes its built-in
// orography).
std::vector<double> data_set_values(const std::string& text) {
    slantfac::detail::data_set_reader reader;
    text_file file("cut", text, read_options());
    reader.read(file);
    return data_set_numbers(reader.finish(nullptr, read_options()));
}

// The text as the orography of a whole grid file.
values_of_text orography_values(const std::string& grid_name) {
    slantfac::detail::data_set_reader reader;
    text_file grid_file("grid", read_text(sample_file(grid_name)), read_options());
    reader.read(grid_file);
    return [grid = reader.finish(nullptr, read_options())](const std::string& text) {
        text_file orography("cut", text, read_options());
        return slantfac::detail::read_orography(orography, grid);
    };
}

// Written as the server writes them, in fixed-width columns.
const std::string SITE_WISE =
    "# a comment line\n"
    "ALGO      58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.10  -3.10  3.40  -0.35   0.12  -0.05   0.02\n"
    "WTZR      58447.00  0.00120001  0.00054321  2.1234  0.0712   950.20   1.10  6.40   0.15  -0.22   0.04  -0.01\n"
    "ALGO      58447.25  0.00121760  0.00055002  2.3155  0.0570  1001.10  -3.00  3.30  -0.31   0.10  -0.06   0.03\n";

// The values of a text, or none when the reader refuses it.
bool read_or_refuse(const values_of_text& read, const std::string& text,
                    std::vector<double>& values) {
    try {
        values = read(text);
        return true;
    } catch (const slantfac::data_file_error&) {
        return false;
    }
}

struct file_case {
    const char* name;
    std::string (*text)();
    values_of_text (*reader)();
    bool knows_its_size;
};

// For the test's name in the listings.
void PrintTo(const file_case& c, std::ostream* out) { *out << c.name; }

std::string gpt3_text() { return read_text(gpt3_grid_file()); }
std::string vmf3_5_text() { return read_text(sample_file("VMF3_20181125.H00_5x5")); }
std::string vmf3_1_text() { return read_text(sample_file("VMF3_20181125.H00_1x1")); }
std::string vmf1_text() { return read_text(sample_file("VMFG_20181119.H18")); }
std::string orography_ell_text() { return read_text(sample_file("orography_ell")); }
std::string orography_1_text() { return read_text(sample_file("orography_ell_1x1")); }
std::string orography_5_text() { return read_text(sample_file("orography_ell_5x5")); }
std::string site_wise_text() { return SITE_WISE; }

class TruncatedFiles : public testing::TestWithParam<file_case> {};

// Grids, orography files and the GPT3 grid know their size: a cut one is
// refused, or (cut in or after the last line's line end, or right after
// its last value) reads as the whole file. A site-wise file does not: cut
// at a line end it is a whole file of fewer records, so a cut inside a
// line must be refused or read as that line whole.
TEST_P(TruncatedFiles, EveryCutIsRefusedOrReadsTheWholeFile) {
    const file_case& f = GetParam();
    const std::string text = f.text();
    const values_of_text read = f.reader();
    ASSERT_GT(text.size(), 300u);
    std::vector<double> whole;
    ASSERT_TRUE(read_or_refuse(read, text, whole));
    std::vector<std::size_t> cuts;
    for (std::size_t n = 0; n < 2000 && n < text.size(); ++n) {
        cuts.push_back(n);
    }
    for (std::size_t n = text.size() > 2200 ? text.size() - 200 : 2000; n < text.size(); ++n) {
        cuts.push_back(n);
    }
    std::size_t loaded = 0;
    for (const std::size_t n : cuts) {
        std::vector<double> values;
        if (!read_or_refuse(read, text.substr(0, n), values)) {
            continue;
        }
        ++loaded;
        std::vector<double> expected = whole;
        if (!f.knows_its_size) {
            const std::size_t line_end = n == 0 || text[n - 1] == '\n'
                                             ? n
                                             : std::min(text.find('\n', n), text.size() - 1) + 1;
            ASSERT_TRUE(read_or_refuse(read, text.substr(0, line_end), expected))
                << "the first " << n << " bytes load, though the line they cut does not";
        }
        ASSERT_TRUE(values == expected) << "the first " << n << " of " << text.size()
                                        << " bytes load, with other values";
    }
    if (f.knows_its_size) {
        // The cuts that load are those in the last line's line end and
        // trailing blanks, or right after its last value: no other.
        const std::size_t last_value_end = text.find_last_not_of(" \r\n") + 1;
        EXPECT_EQ(loaded, text.size() - last_value_end);
    }
}

values_of_text gpt3_reader() { return gpt3_values; }
values_of_text data_set_reader() { return data_set_values; }
values_of_text vmf1_orography() { return orography_values("VMFG_20181119.H18"); }
values_of_text vmf3_1_orography() { return orography_values("VMF3_20181125.H00_1x1"); }
values_of_text vmf3_5_orography() { return orography_values("VMF3_20181125.H00_5x5"); }

INSTANTIATE_TEST_SUITE_P(
    Files, TruncatedFiles,
    testing::Values(file_case{"gpt3_5_grd", gpt3_text, gpt3_reader, true},
                    file_case{"VMF3_5x5", vmf3_5_text, data_set_reader, true},
                    file_case{"VMF3_1x1", vmf3_1_text, data_set_reader, true},
                    file_case{"VMFG", vmf1_text, data_set_reader, true},
                    file_case{"orography_ell", orography_ell_text, vmf1_orography, true},
                    file_case{"orography_ell_1x1", orography_1_text, vmf3_1_orography, true},
                    file_case{"orography_ell_5x5", orography_5_text, vmf3_5_orography, true},
                    file_case{"V3GR_site_wise", site_wise_text, data_set_reader, false}),
    [](const testing::TestParamInfo<file_case>& param) { return std::string(param.param.name); });

}  // namespace
