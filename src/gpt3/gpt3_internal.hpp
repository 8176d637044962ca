// The values of a GPT3 grid as the evaluation reads them, and the
// evaluation's parts that the batch shares. Internal to the core.
#ifndef SLANTFAC_GPT3_GPT3_INTERNAL_HPP
#define SLANTFAC_GPT3_GPT3_INTERNAL_HPP

#include <slantfac/gpt3.hpp>

#include <string>
#include <cstddef>
#include <vector>

#include "mapping/vienna_season.hpp"

namespace slantfac {

// Per cell, the 62 values after latitude and longitude, scaled to the units
// the model computes in: each seasonal quantity as its five terms a0, A1,
// B1, A2, B2, the undulation and the grid height as one value each.
namespace gpt3_column {
inline constexpr int PRESSURE = 0;        // Pa
inline constexpr int TEMPERATURE = 5;     // K
inline constexpr int HUMIDITY = 10;       // specific humidity Q, kg/kg
inline constexpr int LAPSE_RATE = 15;     // K/m
inline constexpr int UNDULATION = 20;     // m
inline constexpr int GRID_HEIGHT = 21;    // orthometric height of the cell, m
inline constexpr int AH = 22;
inline constexpr int AW = 27;
inline constexpr int LAMBDA = 32;
inline constexpr int MEAN_TEMPERATURE = 37;  // K
inline constexpr int GN_H = 42;              // m
inline constexpr int GE_H = 47;
inline constexpr int GN_W = 52;
inline constexpr int GE_W = 57;
inline constexpr int COUNT = 62;
}  // namespace gpt3_column

struct gpt3_grid::data {
    std::string path;
    int resolution = 0;          // degrees per cell
    int latitude_cells = 0;      // 36 or 180
    int longitude_cells = 0;     // 72 or 360
    std::vector<double> values;  // cells x gpt3_column::COUNT, in file order
};

namespace detail {

// The seasonal factors of an epoch for GPT3: the Vienna models' (see
// vienna_season.hpp), all 0 for the static model.
vienna_season gpt3_season_at(double mjd, bool is_static);

// GPT3 with the season already computed: the bits of gpt3().
gpt3_result gpt3_with_season(const gpt3_grid::data& grid, const vienna_season& season,
                             double latitude, double longitude, double height);

// GPT3 at n places, each with its season: out[j] is, to the bit,
// gpt3_with_season(grid, season[j], latitude[j], longitude[j], height[j]).
// The exponentials and powers of all their cells are taken in one array
// call each, a few dozen places at a time.
void gpt3_with_seasons(const gpt3_grid::data& grid, std::size_t n, const vienna_season* season,
                       const double* latitude, const double* longitude, const double* height,
                       gpt3_result* out);

}  // namespace detail
}  // namespace slantfac

#endif  // SLANTFAC_GPT3_GPT3_INTERNAL_HPP
