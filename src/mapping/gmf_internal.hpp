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

// The four syntheses of a site (in the tables' units), from the sine and
// cosine of its latitude and longitude: for a double and for lanes alike.
// Each is summed as synthesis() sums it, side by side; the W term of order
// 0 (+0, times a b coefficient of 0) is left out, which changes no bit: it
// adds +0 to a * V, and a sum that starts from +0.0 is never -0.
template <typename T>
struct gmf_syntheses {
    T ah_mean;
    T ah_amplitude;
    T aw_mean;
    T aw_amplitude;
};

template <typename T>
SLANTFAC_LANES_INLINE gmf_syntheses<T> gmf_syntheses_at(const T& sin_latitude,
                                                        const T& cos_latitude,
                                                        const T& sin_longitude,
                                                        const T& cos_longitude) {
    T v[GMF_TERMS];
    T w[GMF_TERMS];
    harmonics_into<GMF_DEGREE>(cos_latitude * cos_longitude, cos_latitude * sin_longitude,
                               sin_latitude, v, w);
    T ah_mean = all_lanes<T>(0.0), ah_amplitude = ah_mean, aw_mean = ah_mean,
      aw_amplitude = ah_mean;
    for (int n = 0; n <= GMF_DEGREE; ++n) {
        const int zonal = harmonic_index(n, 0);
        ah_mean = ah_mean + GMF_AH_MEAN[zonal] * v[zonal];
        ah_amplitude = ah_amplitude + GMF_AH_AMP[zonal] * v[zonal];
        aw_mean = aw_mean + GMF_AW_MEAN[zonal] * v[zonal];
        aw_amplitude = aw_amplitude + GMF_AW_AMP[zonal] * v[zonal];
        for (int i = zonal + 1; i <= zonal + n; ++i) {
            ah_mean = ah_mean + (GMF_AH_MEAN[i] * v[i] + GMF_BH_MEAN[i] * w[i]);
            ah_amplitude = ah_amplitude + (GMF_AH_AMP[i] * v[i] + GMF_BH_AMP[i] * w[i]);
            aw_mean = aw_mean + (GMF_AW_MEAN[i] * v[i] + GMF_BW_MEAN[i] * w[i]);
            aw_amplitude = aw_amplitude + (GMF_AW_AMP[i] * v[i] + GMF_BW_AMP[i] * w[i]);
        }
    }
    return {ah_mean * GMF_COEFFICIENT_UNIT, ah_amplitude * GMF_COEFFICIENT_UNIT,
            aw_mean * GMF_COEFFICIENT_UNIT, aw_amplitude * GMF_COEFFICIENT_UNIT};
}

// A site's syntheses and latitude terms from its sines and cosines.
inline gmf_site gmf_site_of(double latitude_degrees, double sin_latitude, double cos_latitude,
                            double sin_longitude, double cos_longitude) {
    const gmf_syntheses<double> s =
        gmf_syntheses_at(sin_latitude, cos_latitude, sin_longitude, cos_longitude);
    return {s.ah_mean, s.ah_amplitude, s.aw_mean, s.aw_amplitude,
            empirical_latitude_of(latitude_degrees, cos_latitude)};
}

inline gmf_site gmf_site_at(double latitude_degrees, double longitude_degrees) {
    const sine_and_cosine latitude = sine_cosine(latitude_degrees * RADIANS_PER_DEGREE);
    const sine_and_cosine longitude = sine_cosine(longitude_degrees * RADIANS_PER_DEGREE);
    return gmf_site_of(latitude_degrees, latitude.sine, latitude.cosine, longitude.sine,
                       longitude.cosine);
}

// The a coefficients of a site at an epoch, mean + amplitude cos(omega)
// (no hemisphere phase: the coefficients carry it), and the fractions; the
// batch forms the same expressions in lanes (gmf.cpp).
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
