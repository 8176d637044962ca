#include <slantfac/gmf.hpp>

#include <cstdint>

#include "batch/batch_runner.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/gmf_internal.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/site_cache.hpp"

namespace slantfac {

using namespace detail;

mapping_result gmf(double mjd, double elevation, double latitude, double longitude,
                   double height) {
    const fraction_pair f = gmf_fractions(gmf_site_at(latitude, longitude),
                                          empirical_season_at(mjd));
    return height_corrected_results<height_order::kilometres_first>(f, sine(elevation), true, height);
}

mapping_derivatives gmf_derivatives(double mjd, double elevation, double latitude,
                                    double longitude, double height) {
    const fraction_pair f = gmf_fractions(gmf_site_at(latitude, longitude),
                                          empirical_season_at(mjd));
    return height_corrected_derivatives<height_order::kilometres_first>(f, sine(elevation), cosine(elevation), true, height);
}

namespace {

// What the batch keeps for one site: its syntheses, and its fractions at
// the last epoch seen there. Keys are bit patterns, so a kept value serves
// only the very same inputs and every result is the single-point one.
struct gmf_site_entry {
    gmf_site site;
    last_value<fraction_pair> fractions;
};

// Sites kept at once: a handful observed together.
constexpr int GMF_SITE_ENTRIES = 8;

struct gmf_batch {
    input_series mjd, elevation, latitude, longitude, height;
    mapping_outputs out;
};

template <bool Derivatives>
void gmf_range_of(const gmf_batch& b, std::size_t begin, std::size_t end) {
    site_cache<gmf_site_entry, GMF_SITE_ENTRIES> sites;
    // The seasonal factors of the last epoch: in data ordered by time,
    // points in a row share their epoch.
    last_value<empirical_season> season;

    for (std::size_t k = begin; k < end; ++k) {
        const double t = value_at(b.mjd, k);
        const double lat = value_at(b.latitude, k);
        const double lon = value_at(b.longitude, k);

        bool fresh = false;
        gmf_site_entry& entry = sites.find(bits_of(lat), bits_of(lon), fresh);
        if (fresh) {
            entry.site = gmf_site_at(lat, lon);
            entry.fractions.forget();
        }
        const std::uint64_t t_bits = bits_of(t);
        const fraction_pair& fractions = entry.fractions.at(t_bits, [&] {
            return gmf_fractions(entry.site,
                                 season.at(t_bits, [t] { return empirical_season_at(t); }));
        });

        const double e = value_at(b.elevation, k);
        const double h = value_at(b.height, k);
        if constexpr (Derivatives) {
            store(b.out, k, height_corrected_derivatives<height_order::kilometres_first>(fractions, sine(e), cosine(e), true, h));
        } else {
            const mapping_result r = height_corrected_results<height_order::kilometres_first>(fractions, sine(e), true, h);
            store(b.out, k, r.hydrostatic, r.wet);
        }
    }
}

// The two instances: with the derivatives, and the plain loop.
void gmf_range(const gmf_batch& b, std::size_t begin, std::size_t end) {
    if (wants_derivatives(b.out)) {
        gmf_range_of<true>(b, begin, end);
    } else {
        gmf_range_of<false>(b, begin, end);
    }
}

}  // namespace

bool gmf(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
         input_series longitude, input_series height, const mapping_outputs& out,
         const batch_options& options) {
    require_series("gmf", "mjd", mjd, count);
    require_series("gmf", "elevation", elevation, count);
    require_series("gmf", "latitude", latitude, count);
    require_series("gmf", "longitude", longitude, count);
    require_series("gmf", "height", height, count);
    const gmf_batch b{mjd, elevation, latitude, longitude, height, out};
    return run_batch(count, options,
                     [&b](std::size_t begin, std::size_t end) { gmf_range(b, begin, end); });
}

namespace detail {

bool gmf_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                   input_series latitude, input_series longitude, input_series height,
                   const mapping_outputs& out, unsigned threads, std::size_t chunk_points) {
    const gmf_batch b{mjd, elevation, latitude, longitude, height, out};
    return run_in_chunks(count, threads, chunk_points,
                         [&b](std::size_t begin, std::size_t end) { gmf_range(b, begin, end); });
}

}  // namespace detail

}  // namespace slantfac
