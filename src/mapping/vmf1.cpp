#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <cstdint>

#include "batch/batch_runner.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/vmf1_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

fraction_pair vmf1_point_fractions(double mjd, double latitude, double ah, double aw) {
    return vmf1_fractions(empirical_season_at(mjd), empirical_latitude_of(latitude), ah, aw);
}

}  // namespace

mapping_result vmf1(double mjd, double elevation, double latitude, double ah, double aw) {
    return height_corrected_results<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation), false,
                             0.0);
}

mapping_result vmf1_ht(double mjd, double elevation, double latitude, double height, double ah,
                       double aw) {
    return height_corrected_results<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation), true,
                             height);
}

mapping_derivatives vmf1_derivatives(double mjd, double elevation, double latitude, double ah,
                                     double aw) {
    return height_corrected_derivatives<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation),
                                 cosine(elevation), false, 0.0);
}

mapping_derivatives vmf1_ht_derivatives(double mjd, double elevation, double latitude,
                                        double height, double ah, double aw) {
    return height_corrected_derivatives<height_order::kilometres_first>(vmf1_point_fractions(mjd, latitude, ah, aw), sine(elevation),
                                 cosine(elevation), true, height);
}

namespace {

struct vmf1_batch {
    input_series mjd, elevation, latitude, height, ah, aw;
    mapping_outputs out;
};

// The batch keeps the season of the last epoch and the latitude terms of
// the last latitude (keyed by bit pattern): in data ordered by epoch, both
// repeat from point to point.
template <bool Derivatives>
void vmf1_range_of(const vmf1_batch& b, std::size_t begin, std::size_t end) {
    const bool has_height = b.height.data != nullptr;
    last_value<empirical_season> season;
    last_value<empirical_latitude> latitude_terms;

    for (std::size_t k = begin; k < end; ++k) {
        const double t = value_at(b.mjd, k);
        const double lat = value_at(b.latitude, k);
        const empirical_season& s = season.at(bits_of(t), [t] { return empirical_season_at(t); });
        const empirical_latitude& l =
            latitude_terms.at(bits_of(lat), [lat] { return empirical_latitude_of(lat); });
        const fraction_pair f =
            vmf1_fractions(s, l, value_at(b.ah, k), value_at(b.aw, k));
        const double e = value_at(b.elevation, k);
        const double h = has_height ? value_at(b.height, k) : 0.0;
        if constexpr (Derivatives) {
            store(b.out, k, height_corrected_derivatives<height_order::kilometres_first>(f, sine(e), cosine(e), has_height, h));
        } else {
            const mapping_result r = height_corrected_results<height_order::kilometres_first>(f, sine(e), has_height, h);
            store(b.out, k, r.hydrostatic, r.wet);
        }
    }
}

// The two instances: with the derivatives, and the plain loop.
void vmf1_range(const vmf1_batch& b, std::size_t begin, std::size_t end) {
    if (wants_derivatives(b.out)) {
        vmf1_range_of<true>(b, begin, end);
    } else {
        vmf1_range_of<false>(b, begin, end);
    }
}

}  // namespace

bool vmf1(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series height, input_series ah, input_series aw, const mapping_outputs& out,
          const batch_options& options) {
    // The height may be left out (the form without height correction).
    require_series("vmf1", "mjd", mjd, count);
    require_series("vmf1", "elevation", elevation, count);
    require_series("vmf1", "latitude", latitude, count);
    require_series("vmf1", "ah", ah, count);
    require_series("vmf1", "aw", aw, count);
    const vmf1_batch b{mjd, elevation, latitude, height, ah, aw, out};
    return run_batch(count, options,
                     [&b](std::size_t begin, std::size_t end) { vmf1_range(b, begin, end); });
}

bool detail::vmf1_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                            input_series latitude, input_series height, input_series ah,
                            input_series aw, const mapping_outputs& out, unsigned threads,
                            std::size_t chunk_points) {
    const vmf1_batch b{mjd, elevation, latitude, height, ah, aw, out};
    return run_in_chunks(count, threads, chunk_points,
                         [&b](std::size_t begin, std::size_t end) { vmf1_range(b, begin, end); });
}

}  // namespace slantfac
