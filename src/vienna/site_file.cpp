// Reading the Vienna site-wise files of the VMF Data Server
// (trop_products/{GNSS,VLBI,DORIS}/{VMF1,VMF3,V3GR}/*_OP/daily/YYYY/):
//   YYYYDDD.vmf1_g  VMF1, 11 columns (_r VLBI, _d DORIS)
//   YYYYDDD.vmf3_g  VMF3, 9 columns (_r, _d; yearly VLBI files yYYYY.vmf3_r)
//   YYYYDDD.v3gr_g  V3GR, 13 columns (_r, _d)
// One line a station and epoch: the station's name (its IGS or IVS code,
// up to eight characters), the epoch (MJD), ah, aw, zhd and zwd (m), then
//   VMF1: the mean temperature (K), the pressure (hPa), the temperature
//         (degrees C), the water-vapour pressure (hPa) and the orthometric
//         height (m);
//   VMF3: the pressure, the temperature and the water-vapour pressure;
//   V3GR: those three and the gradients Gn_h, Ge_h, Gn_w, Ge_w (mm):
//   HAYSTACK  43874.00  0.00123547  0.00061937  2.3073  0.1400  270.5  1013.02  3.49  7.26  145.6
//   GRAZ      60310.00  0.00120480  0.00058178  2.1686  0.1047   951.19   6.89   8.47
// Lines whose first field starts with '#', '%' or '!' are comments. Every
// field is read, the ones not kept too: the name must be a word of
// printable ASCII (the codes are; a name of other bytes could be neither
// shown nor asked for), every number finite, and a station's epochs must
// follow each other 6 hours apart.
#include <algorithm>
#include <string>
#include <vector>

#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

namespace {

bool is_printable_word(std::string_view name) {
    for (const char c : name) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b <= 0x20 || b >= 0x7f) {
            return false;
        }
    }
    return !name.empty();
}

bool is_record(std::string_view line) { return !is_comment(line) && !is_blank_line(line); }

}  // namespace

bool is_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos &&
           (line[first] == '!' || line[first] == '#' || line[first] == '%');
}

site_reader::site_reader() { sites_.gridded = false; }

void site_reader::read(text_file& file) {
    sites_.paths.push_back(file.path());
    std::size_t first_record_line = 0;
    while (file.next_line()) {
        if (is_comment(file.line())) {
            continue;
        }
        fields f(file, file.line());
        if (f.at_end()) {
            continue;
        }
        if (first_record_line == 0) {
            first_record_line = file.line_number();
        }
        const std::size_t columns = f.count_left();
        if (record_columns_ == 0) {
            if (columns != 11 && columns != 9 && columns != 13) {
                file.fail("expected a site-wise record of 11 columns (VMF1), 9 (VMF3) or 13 "
                          "(V3GR), found " + std::to_string(columns) +
                          (columns == 6 || columns == 10
                               ? " (as many as the rows of a grid, whose file starts with its "
                                 "\"! Version:\" ... header lines)"
                               : ""));
            }
            if (!file.line_ended()) {
                // The first record tells the product by its columns: one the
                // file ends inside could have lost some.
                file.fail("the file ends without a line end inside its first record: cannot tell "
                          "whether the record is whole (a truncated file? a whole file ends "
                          "with a line end)");
            }
            record_columns_ = columns;
            first_record_ = file.path() + ", line " + std::to_string(file.line_number());
            sites_.product = columns == 11 ? vienna_product::vmf1 : vienna_product::vmf3;
            sites_.gradients = columns == 13;
        } else if (columns != record_columns_) {
            file.fail("expected " + std::to_string(record_columns_) +
                      " columns as in the data set's first record (" + first_record_ +
                      "), found " + std::to_string(columns));
        }
        const std::string station(f.word());
        if (!is_printable_word(station)) {
            file.fail("expected a station name of printable ASCII characters (an IGS or IVS "
                      "code), found " + in_quotes(station));
        }
        const double mjd = f.number("the epoch (MJD)");
        double values[vienna_value::WITH_GRADIENTS];
        values[vienna_value::AH] = f.number("ah");
        values[vienna_value::AW] = f.number("aw");
        values[vienna_value::ZHD] = f.number("zhd (m)");
        values[vienna_value::ZWD] = f.number("zwd (m)");
        if (sites_.product == vienna_product::vmf1) {
            f.number("the mean temperature (K)");
        }
        f.number("the pressure (hPa)");
        f.number("the temperature (degrees C)");
        f.number("the water-vapour pressure (hPa)");
        if (sites_.product == vienna_product::vmf1) {
            f.number("the orthometric height (m)");
        }
        if (sites_.gradients) {
            for (int g = 0; g < 4; ++g) {
                values[vienna_value::GN_H + g] =
                    f.number("a gradient (mm)") / MILLIMETRES_PER_METRE;
            }
        }
        auto& series = sites_.stations[station];
        if (!series.epochs.empty()) {
            check_next_epoch(&file, file.path(), series.epochs.back(), mjd,
                             "station " + station + ": ");
        }
        series.epochs.push_back(mjd);
        series.values.insert(series.values.end(), values, values + sites_.per_node());
    }
    if (first_record_line != 0) {
        file.check_last_value(first_record_line, is_record);
    }
}

vienna_data::data site_reader::finish(const std::string& first_path) {
    if (sites_.stations.empty()) {
        throw data_file_error(first_path, 0, "holds no site-wise records");
    }
    for (const auto& station : sites_.stations) {
        sites_.epochs.insert(sites_.epochs.end(), station.second.epochs.begin(),
                             station.second.epochs.end());
    }
    std::sort(sites_.epochs.begin(), sites_.epochs.end());
    sites_.epochs.erase(std::unique(sites_.epochs.begin(), sites_.epochs.end()),
                        sites_.epochs.end());
    return std::move(sites_);
}

}  // namespace slantfac::detail
