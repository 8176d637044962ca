// The values of a Vienna data set as the evaluation reads them. Internal to
// the core.
#ifndef SLANTFAC_VIENNA_VIENNA_INTERNAL_HPP
#define SLANTFAC_VIENNA_VIENNA_INTERNAL_HPP

#include <slantfac/vienna_data.hpp>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

namespace slantfac {

// Per node or record: ah, aw, zhd, zwd, then the four gradients (m) when
// the data set has them.
namespace vienna_value {
inline constexpr int AH = 0;
inline constexpr int AW = 1;
inline constexpr int ZHD = 2;
inline constexpr int ZWD = 3;
inline constexpr int GN_H = 4;
inline constexpr int WITHOUT_GRADIENTS = 4;
inline constexpr int WITH_GRADIENTS = 8;
}  // namespace vienna_value

struct vienna_data::data {
    vienna_product product = vienna_product::vmf3;
    bool gridded = true;
    bool gradients = false;
    std::vector<std::string> paths;
    std::string orography_path;
    std::vector<double> epochs;

    // Grids: node (i, j) at latitude north - i x latitude_spacing and
    // longitude west + j x longitude_spacing.
    int rows = 0;
    int columns = 0;
    double north = 0.0;
    double west = 0.0;
    double latitude_spacing = 0.0;
    double longitude_spacing = 0.0;
    std::vector<std::vector<double>> grids;  // per epoch, rows x columns x per_node
    std::vector<double> orography;           // rows x columns, metres

    // Site-wise: per station its epochs and per_node values at each.
    struct series {
        std::vector<double> epochs;
        std::vector<double> values;
    };
    std::map<std::string, series> stations;

    // The values of a node or record: 8 with the gradients, else 4.
    std::size_t per_node() const {
        return static_cast<std::size_t>(gradients ? vienna_value::WITH_GRADIENTS
                                                  : vienna_value::WITHOUT_GRADIENTS);
    }
};

namespace detail {

// Throws vienna_span_error unless every epoch from first to last lies in
// the grid data set's span (NaNs are not checked).
void check_vienna_span(const vienna_data::data& data, double first, double last);

// An epoch for messages: "58447.25 (2018-11-25 06:00)".
std::string vienna_epoch_text(double mjd);

// vienna_at once the span is known to hold the epoch.
vienna_values vienna_grid_at(const vienna_data::data& data, double mjd, double latitude,
                             double longitude, double height);

}  // namespace detail
}  // namespace slantfac

#endif  // SLANTFAC_VIENNA_VIENNA_INTERNAL_HPP
