// The three shapes of batch input the shape benchmarks time, each point an
// observation (epoch, direction, site, a coefficients):
//   observations  five sites in time order, 30 s epochs, eight satellites
//                 per site and epoch (the shape of observations.hpp);
//   network       1000 sites spread over the globe, 30 s epochs, ten
//                 satellites per site and epoch, the points shuffled;
//   random        every point its own site and epoch.
// The a coefficients are those of a site (and six-hour span) in the first
// two shapes, as the Vienna files give them, and random in the third.
#ifndef SLANTFAC_BENCH_SHAPES_HPP
#define SLANTFAC_BENCH_SHAPES_HPP

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <random>
#include <vector>

#include "observations.hpp"

namespace bench {

enum class shape { observations, network, random };

inline const char* shape_name(shape s) {
    switch (s) {
    case shape::observations:
        return "observations";
    case shape::network:
        return "network";
    case shape::random:
    default:
        return "random";
    }
}

struct points {
    std::vector<double> time, azimuth, elevation, latitude, longitude, height, ah, aw;
    std::size_t size() const { return time.size(); }
    void add(double t, double az, double e, double lat, double lon, double h, double a_h,
             double a_w) {
        time.push_back(t);
        azimuth.push_back(az);
        elevation.push_back(e);
        latitude.push_back(lat);
        longitude.push_back(lon);
        height.push_back(h);
        ah.push_back(a_h);
        aw.push_back(a_w);
    }
    // The points in the order `order` gives.
    points reordered(const std::vector<std::size_t>& order) const {
        points r;
        for (std::size_t k : order) {
            r.add(time[k], azimuth[k], elevation[k], latitude[k], longitude[k], height[k], ah[k],
                  aw[k]);
        }
        return r;
    }
};

inline constexpr std::size_t NETWORK_SITES = 1000;
inline constexpr int NETWORK_SATELLITES = 10;

// `count` points of a shape from the epoch `start` (MJD); random epochs lie
// in [start, start + span_days).
inline points make_points(shape s, std::size_t count, double start, double span_days) {
    std::mt19937_64 rng(1000 + static_cast<int>(s));
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0 * DEG);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    // The a coefficients of site k in the six hours from epoch t.
    auto site_ah = [start](std::size_t k, double t) {
        return 0.00118 + 1e-7 * static_cast<double>(k % 97) + 1e-8 * std::floor((t - start) * 4.0);
    };
    auto site_aw = [start](std::size_t k, double t) {
        return 0.00045 + 2e-7 * static_cast<double>(k % 89) + 1e-8 * std::floor((t - start) * 4.0);
    };
    points p;
    switch (s) {
    case shape::observations:
        for_each_observation(count, [&](std::size_t epoch, double, int site) {
            const double t = start + static_cast<double>(epoch) * 30.0 / 86400.0;
            const observation_site& o = OBSERVATION_SITES[site];
            p.add(t, azimuth(rng), elevation(rng), o.latitude, o.longitude, o.height,
                  site_ah(static_cast<std::size_t>(site), t),
                  site_aw(static_cast<std::size_t>(site), t));
        });
        return p;
    case shape::network: {
        std::vector<double> lat(NETWORK_SITES), lon(NETWORK_SITES), h(NETWORK_SITES);
        for (std::size_t k = 0; k < NETWORK_SITES; ++k) {
            lat[k] = std::asin(2.0 * unit(rng) - 1.0) / DEG;
            lon[k] = -180.0 + 360.0 * unit(rng);
            h[k] = -50.0 + 3000.0 * unit(rng);
        }
        for (std::size_t epoch = 0; p.size() < count; ++epoch) {
            const double t = start + static_cast<double>(epoch) * 30.0 / 86400.0;
            for (std::size_t k = 0; k < NETWORK_SITES && p.size() < count; ++k) {
                for (int sat = 0; sat < NETWORK_SATELLITES && p.size() < count; ++sat) {
                    p.add(t, azimuth(rng), elevation(rng), lat[k], lon[k], h[k], site_ah(k, t),
                          site_aw(k, t));
                }
            }
        }
        std::vector<std::size_t> order(p.size());
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::shuffle(order.begin(), order.end(), rng);
        return p.reordered(order);
    }
    case shape::random:
    default:
        for (std::size_t k = 0; k < count; ++k) {
            p.add(start + span_days * unit(rng), azimuth(rng), elevation(rng),
                  std::asin(2.0 * unit(rng) - 1.0) / DEG, -180.0 + 360.0 * unit(rng),
                  -50.0 + 3000.0 * unit(rng), 0.0011 + 0.0003 * unit(rng),
                  0.0002 + 0.0005 * unit(rng));
        }
        return p;
    }
}

}  // namespace bench

#endif  // SLANTFAC_BENCH_SHAPES_HPP
