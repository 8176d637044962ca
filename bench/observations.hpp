// The shape of the benchmarks' observation data, as GNSS data come: 30 s
// epochs in time order from MJD 60310, five sites, eight satellites per
// site and epoch.
#ifndef SLANTFAC_BENCH_OBSERVATIONS_HPP
#define SLANTFAC_BENCH_OBSERVATIONS_HPP

#include <cstddef>

namespace bench {

inline constexpr double DEG = 3.141592653589793 / 180.0;

struct observation_site {
    double latitude;   // degrees
    double longitude;  // degrees
    double height;     // m
};

inline constexpr observation_site OBSERVATION_SITES[] = {{49.145, 12.88, 666.0},
                                                         {-42.805, 147.44, 41.0},
                                                         {35.0, 250.0, 1200.0},
                                                         {67.9, 21.06, 300.0},
                                                         {-25.9, 27.69, 1400.0}};
inline constexpr int SATELLITES_PER_SITE = 8;

// Calls add(epoch, t, site) for each of `count` points in order: the
// epoch's number from 0, its MJD and the site's index in OBSERVATION_SITES.
template <typename Add>
void for_each_observation(std::size_t count, Add&& add) {
    std::size_t made = 0;
    for (std::size_t epoch = 0; made < count; ++epoch) {
        const double t = 60310.0 + static_cast<double>(epoch) * 30.0 / 86400.0;
        for (int site = 0; site < 5; ++site) {
            for (int satellite = 0; satellite < SATELLITES_PER_SITE && made < count;
                 ++satellite, ++made) {
                add(epoch, t, site);
            }
        }
    }
}

}  // namespace bench

#endif  // SLANTFAC_BENCH_OBSERVATIONS_HPP
