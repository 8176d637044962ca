// Reading Vienna site-wise files.
#include <algorithm>
#include <string>
#include <vector>

#include "vienna/vienna_files.hpp"

namespace slantfac::detail {

bool is_comment(std::string_view line) {
    const std::size_t first = line.find_first_not_of(" \t");
    return first != std::string_view::npos &&
           (line[first] == '!' || line[first] == '#' || line[first] == '%');
}

// Site-wise files into one data set.
vienna_data::data read_sites(const std::vector<std::string>& paths) {
    vienna_data::data sites;
    sites.gridded = false;
    sites.paths = paths;
    std::size_t record_columns = 0;
    std::string first_record;
    for (const std::string& path : paths) {
        text_file file(path);
        while (file.next_line()) {
            if (is_comment(file.line())) {
                continue;
            }
            fields f(file, file.line());
            if (f.at_end()) {
                continue;
            }
            const std::size_t columns = f.count_left();
            if (record_columns == 0) {
                if (columns != 11 && columns != 9 && columns != 13) {
                    file.fail("expected a site-wise record of 11 columns (VMF1), 9 (VMF3) or 13 "
                              "(V3GR), found " + std::to_string(columns));
                }
                record_columns = columns;
                first_record = path + ", line " + std::to_string(file.line_number());
                sites.product = columns == 11 ? vienna_product::vmf1 : vienna_product::vmf3;
                sites.gradients = columns == 13;
            } else if (columns != record_columns) {
                file.fail("expected " + std::to_string(record_columns) +
                          " columns as in the data set's first record (" + first_record +
                          "), found " + std::to_string(columns));
            }
            const std::string station(f.word());
            const double mjd = f.number("the epoch (MJD)");
            double values[vienna_value::WITH_GRADIENTS];
            values[vienna_value::AH] = f.number("ah");
            values[vienna_value::AW] = f.number("aw");
            values[vienna_value::ZHD] = f.number("zhd (m)");
            values[vienna_value::ZWD] = f.number("zwd (m)");
            if (sites.gradients) {
                f.number("the pressure (hPa)");
                f.number("the temperature (degrees C)");
                f.number("the water-vapour pressure (hPa)");
                for (int g = 0; g < 4; ++g) {
                    values[vienna_value::GN_H + g] =
                        f.number("a gradient (mm)") / MILLIMETRES_PER_METRE;
                }
            }
            auto& series = sites.stations[station];
            if (!series.epochs.empty()) {
                check_next_epoch(&file, path, series.epochs.back(), mjd,
                                 "station " + station + ": ");
            }
            series.epochs.push_back(mjd);
            series.values.insert(series.values.end(), values, values + sites.per_node());
        }
    }
    if (sites.stations.empty()) {
        throw data_file_error(paths.front(), 0, "holds no site-wise records");
    }
    for (const auto& station : sites.stations) {
        sites.epochs.insert(sites.epochs.end(), station.second.epochs.begin(),
                            station.second.epochs.end());
    }
    std::sort(sites.epochs.begin(), sites.epochs.end());
    sites.epochs.erase(std::unique(sites.epochs.begin(), sites.epochs.end()), sites.epochs.end());
    return sites;
}

}  // namespace slantfac::detail
