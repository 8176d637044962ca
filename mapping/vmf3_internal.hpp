// The arithmetic of VMF3 (Landskron and Boehm 2018) that the single-point
// functions and the batch share, in the order of TU Wien's vmf3.m and
// vmf3_ht.m (2016): per site the 20 seasonal parameters of b and c from the
// degree-12 spherical harmonics, per epoch the annual and semi-annual
// factors of the day of year, and per point the continued fractions and
// Niell's height correction. Not installed: the public interface is
// <slantfac/vienna.hpp>.
#ifndef SLANTFAC_MAPPING_VMF3_INTERNAL_HPP
#define SLANTFAC_MAPPING_VMF3_INTERNAL_HPP

#include <slantfac/mapping.hpp>
#include <slantfac/mapping_result.hpp>
#include <slantfac/batch.hpp>

#include <cstddef>

#include "mapping/elementary.hpp"
#include "mapping/fraction.hpp"
#include "mapping/spherical_harmonics.hpp"
#include "mapping/vmf3_coefficients.hpp"
#include "mapping/vmf3_day_of_year.hpp"

namespace slantfac::detail {

// pi as TU Wien's code has it (MATLAB's pi): the double nearest to pi.
inline constexpr double VMF3_PI = 3.141592653589793;
// The period of the seasonal terms (days).
inline constexpr double VMF3_YEAR_DAYS = 365.25;

static_assert(VMF3_DEGREE == 12 && VMF3_TERMS == harmonic_terms(VMF3_DEGREE),
              "the tables hold the terms of degree and order 0 to 12, in harmonic order");

// The 20 seasonal parameters of a site (parameter 5 x quantity + part, see
// vmf3_coefficients.hpp): each the synthesis over the 91 terms, in term
// order, of anm V_nm + bnm W_nm. They depend on latitude and longitude
// (degrees) alone.
struct vmf3_site {
    double parameter[VMF3_PARAMETERS];
};

// The 20 syntheses at once: for every parameter the very operations of
// synthesis() (sum from +0.0 in term order of (anm V) + (bnm W)), with the
// terms outer and the parameters inner, so that the 20 independent sums
// run side by side (and the compiler may keep them in vector registers:
// lane-wise operations round as the scalar ones do). A test compares the
// bits with synthesis().
inline vmf3_site vmf3_site_of(const spherical_harmonics<VMF3_DEGREE>& harmonics) {
    vmf3_site site;
    for (int p = 0; p < VMF3_PARAMETERS; ++p) {
        site.parameter[p] = 0.0;
    }
    for (int i = 0; i < VMF3_TERMS; ++i) {
        const double v = harmonics.v[i];
        const double w = harmonics.w[i];
        for (int p = 0; p < VMF3_PARAMETERS; ++p) {
            site.parameter[p] += VMF3_ANM[i][p] * v + VMF3_BNM[i][p] * w;
        }
    }
    return site;
}

inline spherical_harmonics<VMF3_DEGREE> vmf3_harmonics_at(double latitude, double longitude) {
    return harmonics_at<VMF3_DEGREE>(
        unit_vector_of(latitude * RADIANS_PER_DEGREE, longitude * RADIANS_PER_DEGREE));
}

inline vmf3_site vmf3_site_at(double latitude, double longitude) {
    return vmf3_site_of(vmf3_harmonics_at(latitude, longitude));
}

// The seasonal factors of an epoch: cos w, sin w, cos 2w and sin 2w with w
// = 2 pi doy / 365.25. TU Wien forms the arguments as doy/365.25*2*pi and
// doy/365.25*4*pi, i.e. ((doy / 365.25) x 2) x pi and ((doy / 365.25) x 4)
// x pi. Multiplying by 2 or 4 is exact and commutes with the rounding of
// the product with pi (no overflow or underflow is possible for a day of
// year), so the second argument is exactly twice the first, and both equal
// (doy / 365.25) x 2pi as well.
struct vmf3_season {
    double cos_annual;
    double sin_annual;
    double cos_semiannual;
    double sin_semiannual;
};

inline vmf3_season vmf3_season_at(double mjd) {
    const double year_fraction = vmf3_day_of_year(mjd) / VMF3_YEAR_DAYS;
    const double annual = year_fraction * 2.0 * VMF3_PI;
    const double semiannual = year_fraction * 4.0 * VMF3_PI;
    return {cosine(annual), sine(annual), cosine(semiannual), sine(semiannual)};
}

// b and c of the hydrostatic and the wet fraction at a site and epoch.
struct vmf3_bc {
    double bh;
    double bw;
    double ch;
    double cw;
};

// X = A0 + A1 cos w + B1 sin w + A2 cos 2w + B2 sin 2w, summed left to right.
inline double vmf3_seasonal_value(const vmf3_site& site, int quantity, const vmf3_season& s) {
    const double* k = &site.parameter[VMF3_PARTS * quantity];
    return k[VMF3_A0] + k[VMF3_A1] * s.cos_annual + k[VMF3_B1] * s.sin_annual +
           k[VMF3_A2] * s.cos_semiannual + k[VMF3_B2] * s.sin_semiannual;
}

inline vmf3_bc vmf3_bc_at(const vmf3_site& site, const vmf3_season& season) {
    return {vmf3_seasonal_value(site, VMF3_BH, season), vmf3_seasonal_value(site, VMF3_BW, season),
            vmf3_seasonal_value(site, VMF3_CH, season), vmf3_seasonal_value(site, VMF3_CW, season)};
}

// The two continued fractions of a site and epoch, ready for an elevation.
inline fraction_pair vmf3_fractions(const vmf3_bc& k, double ah, double aw) {
    return {prepare_fraction(ah, k.bh, k.ch), prepare_fraction(aw, k.bw, k.cw)};
}

// The hydrostatic and the wet value at s = sin(elevation), the fractions
// prepared, with Niell's height correction when WithHeight: what
// vmf3_point gives without derivatives, for callers that have the sine.
//
// The height term is formed as (slope x height) / 1000, slope = 1/s -
// m(A_HT, B_HT, C_HT), not as slope x (height / 1000) as the family's
// km_height_results (GMF.F, vmf1_ht) does: so it reproduces TU Wien's
// vmf3_ht.m outputs bit for bit on all ten published cases, where the other
// order is one unit in the last place off in one of them (the MATLAB
// expression ht_corr_coef * h/1000 evaluates left to right).
template <bool WithHeight>
inline mapping_result vmf3_values_at_sine(const fraction_pair& f, double s, double height) {
    double hydrostatic = evaluate_fraction(f.hydrostatic, s);
    if constexpr (WithHeight) {
        hydrostatic += (height_correction_per_km(s) * height) / METRES_PER_KILOMETRE;
    }
    return {hydrostatic, evaluate_fraction(f.wet, s)};
}

// One point, its b and c known: the hydrostatic fraction m(ah, bh, ch) and
// the wet m(aw, bw, cw) at s = sin(elevation), with Niell's height
// correction when WithHeight (vmf3_ht), and with the derivatives d/de =
// (d/ds) cos(elevation) when WithDerivatives (else they are 0 and not
// computed). The values are the same bits with and without derivatives,
// and the height term is formed as in vmf3_values_at_sine.
template <bool WithHeight, bool WithDerivatives>
inline mapping_derivatives vmf3_point(const vmf3_bc& k, double elevation, double height,
                                      double ah, double aw) {
    const double s = sine(elevation);
    const fraction_pair f = vmf3_fractions(k, ah, aw);
    mapping_derivatives result{};
    if constexpr (WithDerivatives) {
        const double c = cosine(elevation);
        const fraction_with_slope h = evaluate_fraction_with_slope(f.hydrostatic, s);
        const fraction_with_slope w = evaluate_fraction_with_slope(f.wet, s);
        result.hydrostatic = h.value;
        result.hydrostatic_derivative = h.per_sine * c;
        result.wet = w.value;
        result.wet_derivative = w.per_sine * c;
        if constexpr (WithHeight) {
            const height_correction_with_slope correction = height_correction_with_derivative(s, c);
            result.hydrostatic += (correction.per_km * height) / METRES_PER_KILOMETRE;
            result.hydrostatic_derivative +=
                (correction.per_km_per_radian * height) / METRES_PER_KILOMETRE;
        }
    } else {
        const mapping_result values = vmf3_values_at_sine<WithHeight>(f, s, height);
        result.hydrostatic = values.hydrostatic;
        result.wet = values.wet;
    }
    return result;
}

// The points begin to end - 1 of a VMF3 batch (the arguments as the public
// batch takes them; a null height.data selects the form without height
// correction, a null output is not written), on the calling thread with
// caches of its own that start empty. The public batch runs it over chunks.
void vmf3_batch_range(std::size_t begin, std::size_t end, input_series mjd,
                      input_series elevation, input_series latitude, input_series longitude,
                      input_series height, input_series ah, input_series aw,
                      const mapping_outputs& out);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VMF3_INTERNAL_HPP
