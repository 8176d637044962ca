#include <slantfac/mapping.hpp>

#include <cstdint>
#include <cstdlib>

#include "mapping/mapping_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

// What the batch evaluator keeps for one latitude: its coefficients and the
// hydrostatic fraction of the last epoch seen there. Keys are bit patterns,
// so a kept value is reused only for the very same input and every result
// is the one the single-point evaluator gives.
struct site_entry {
    std::uint64_t latitude_bits;
    std::uint64_t time_bits;
    bool has_time;
    latitude_coefficients coefficients;
    prepared_fraction wet;
    prepared_fraction hydro;
};

// Latitudes kept at once: a handful of sites observed together.
constexpr int SITE_ENTRIES = 8;

// The largest thread count SLANTFAC_NUM_THREADS may name.
constexpr unsigned long MAX_THREADS_FROM_ENVIRONMENT = 4096;

}  // namespace

void evaluate_mapping_batch(std::size_t count, const double* time, std::size_t time_stride,
                            const double* elevation, std::size_t elevation_stride,
                            const double* latitude, std::size_t latitude_stride,
                            const double* height, std::size_t height_stride,
                            double* hydrostatic_out, double* wet_out, unsigned /*threads*/) {
    site_entry sites[SITE_ENTRIES];
    int sites_used = 0;
    int next_replaced = 0;
    int last_site = 0;
    // The northern seasonal factor of the last epoch computed: in data
    // ordered by time, points in a row share their epoch.
    std::uint64_t season_time_bits = 0;
    bool has_season = false;
    double season = 0.0;

    for (std::size_t k = 0; k < count; ++k) {
        const double t = time[k * time_stride];
        const double lat = latitude[k * latitude_stride];
        const std::uint64_t lat_bits = bits_of(lat);

        int found = -1;
        if (sites_used > 0 && sites[last_site].latitude_bits == lat_bits) {
            found = last_site;
        } else {
            for (int i = 0; i < sites_used; ++i) {
                if (sites[i].latitude_bits == lat_bits) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0) {
            if (sites_used < SITE_ENTRIES) {
                found = sites_used++;
            } else {
                found = next_replaced;
                next_replaced = (next_replaced + 1) % SITE_ENTRIES;
            }
            site_entry& fresh = sites[found];
            fresh.latitude_bits = lat_bits;
            fresh.has_time = false;
            fresh.coefficients = coefficients_at(lat);
            fresh.wet = wet_fraction(fresh.coefficients);
        }
        last_site = found;
        site_entry& site = sites[found];

        const std::uint64_t t_bits = bits_of(t);
        if (!site.has_time || site.time_bits != t_bits) {
            if (!has_season || season_time_bits != t_bits) {
                season = northern_season(t);
                season_time_bits = t_bits;
                has_season = true;
            }
            site.hydro = hydrostatic_fraction(site.coefficients, season_at(season, lat));
            site.time_bits = t_bits;
            site.has_time = true;
        }

        const double sine = std::sin(elevation[k * elevation_stride]);
        hydrostatic_out[k] = hydrostatic_result(site.hydro, sine, height[k * height_stride]);
        if (wet_out != nullptr) {
            wet_out[k] = evaluate_fraction(site.wet, sine);
        }
    }
}

void niell(std::size_t count, const double* mjd, const double* elevation, const double* latitude,
           const double* height, double* hydrostatic_out, double* wet_out, unsigned threads) {
    evaluate_mapping_batch(count, mjd, 1, elevation, 1, latitude, 1, height, 1, hydrostatic_out,
                           wet_out, threads);
}

unsigned threads_from_environment() {
    // Only a plain decimal count is taken; anything else (empty, signed,
    // spaced, zero, absurdly large) means "not set".
    const char* text = std::getenv("SLANTFAC_NUM_THREADS");
    if (text == nullptr || *text == '\0') {
        return 0;
    }
    unsigned long value = 0;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c < '0' || *c > '9' || value > MAX_THREADS_FROM_ENVIRONMENT) {
            return 0;
        }
        value = value * 10 + static_cast<unsigned long>(*c - '0');
    }
    return value <= MAX_THREADS_FROM_ENVIRONMENT ? static_cast<unsigned>(value) : 0;
}

}  // namespace slantfac
