// The steps of GMF (GMF.F) that the single-point and the batch evaluator
// share: the syntheses of a site (latitude and longitude only), the
// fractions of a site at an epoch, and the point. Not installed.
#ifndef SLANTFAC_MAPPING_GMF_INTERNAL_HPP
#define SLANTFAC_MAPPING_GMF_INTERNAL_HPP

#include <slantfac/gmf.hpp>

#include "common/elementary.hpp"
#include "mapping/empirical_bc.hpp"
#include "mapping/fraction.hpp"
#include "mapping/gmf_coefficients.hpp"
#include "mapping/spherical_harmonics.hpp"

namespace slantfac::detail {

inline constexpr int GMF_DEGREE = 9;
static_assert(spherical_harmonics<GMF_DEGREE>::TERMS == GMF_TERMS, "55 terms of degree 9");

// The tables are in units of 1e-5: each synthesis is summed in term order
// and then scaled once.
inline constexpr double GMF_COEFFICIENT_UNIT = 1e-5;

// What GMF takes from a site alone.
struct gmf_site {
    double ah_mean;
    double ah_amplitude;
    double aw_mean;
    double aw_amplitude;
    empirical_latitude latitude;
};

inline gmf_site gmf_site_at(double latitude_degrees, double longitude_degrees) {
    const double latitude = latitude_degrees * RADIANS_PER_DEGREE;
    const double longitude = longitude_degrees * RADIANS_PER_DEGREE;
    const double cos_latitude = cosine(latitude);
    const unit_vector u{cos_latitude * cosine(longitude), cos_latitude * sine(longitude),
                        sine(latitude)};
    const spherical_harmonics<GMF_DEGREE> h = harmonics_at<GMF_DEGREE>(u);
    // The four syntheses side by side, each summed as synthesis() sums it.
    double ah_mean = 0.0, ah_amplitude = 0.0, aw_mean = 0.0, aw_amplitude = 0.0;
    for (int i = 0; i < GMF_TERMS; ++i) {
        ah_mean += GMF_AH_MEAN[i] * h.v[i] + GMF_BH_MEAN[i] * h.w[i];
        ah_amplitude += GMF_AH_AMP[i] * h.v[i] + GMF_BH_AMP[i] * h.w[i];
        aw_mean += GMF_AW_MEAN[i] * h.v[i] + GMF_BW_MEAN[i] * h.w[i];
        aw_amplitude += GMF_AW_AMP[i] * h.v[i] + GMF_BW_AMP[i] * h.w[i];
    }
    return {ah_mean * GMF_COEFFICIENT_UNIT, ah_amplitude * GMF_COEFFICIENT_UNIT,
            aw_mean * GMF_COEFFICIENT_UNIT, aw_amplitude * GMF_COEFFICIENT_UNIT,
            empirical_latitude_of(latitude_degrees, cos_latitude)};
}

// The a coefficients of a site at an epoch, mean + amplitude cos(omega)
// (no hemisphere phase: the coefficients carry it), and the fractions.
inline double gmf_a_h(const gmf_site& site, const empirical_season& season) {
    return site.ah_mean + site.ah_amplitude * season.northern;
}

inline double gmf_a_w(const gmf_site& site, const empirical_season& season) {
    return site.aw_mean + site.aw_amplitude * season.northern;
}

inline fraction_pair gmf_fractions(const gmf_site& site, const empirical_season& season) {
    return {prepare_fraction(gmf_a_h(site, season), EMPIRICAL_B_H,
                             empirical_c_h(season, site.latitude)),
            prepare_fraction(gmf_a_w(site, season), EMPIRICAL_B_W, EMPIRICAL_C_W)};
}

// The gmf batch in chunks of chunk_points on exactly `threads` threads
// (for tests of the chunking).
bool gmf_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                   input_series latitude, input_series longitude, input_series height,
                   const mapping_outputs& out, unsigned threads, std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_GMF_INTERNAL_HPP
