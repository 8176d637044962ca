// The arithmetic of VMF3 (Landskron and Boehm 2018) that the single-point
// functions and the batch share, in the order of TU Wien's vmf3.m and
// vmf3_ht.m (2016): per site the 20 seasonal parameters of b and c from the
// degree-12 spherical harmonics, per epoch the annual and semi-annual
// factors of the day of year, and per point the continued fractions and
// Niell's height correction. Not installed: the public interface is
// <slantfac/vmf3.hpp>.
#ifndef SLANTFAC_MAPPING_VMF3_INTERNAL_HPP
#define SLANTFAC_MAPPING_VMF3_INTERNAL_HPP

#include <slantfac/niell.hpp>
#include <slantfac/mapping_result.hpp>
#include <slantfac/batch.hpp>

#include <cstddef>

#include "batch/lanes.hpp"
#include "common/elementary.hpp"
#include "mapping/fraction.hpp"
#include "mapping/spherical_harmonics.hpp"
#include "mapping/vmf3_coefficients.hpp"
#include "mapping/vienna_season.hpp"

namespace slantfac::detail {

static_assert(VMF3_DEGREE == 12 && VMF3_TERMS == harmonic_terms(VMF3_DEGREE),
              "the tables hold the terms of degree and order 0 to 12, in harmonic order");

// The 20 seasonal parameters of a site (parameter 5 x quantity + part, see
// vmf3_coefficients.hpp): each the synthesis over the 91 terms, in term
// order, of anm V_nm + bnm W_nm. They depend on latitude and longitude
// (degrees) alone.
struct vmf3_site {
    double parameter[VMF3_PARAMETERS];
};

// The 20 syntheses at once, for a double and for lanes of doubles alike:
// for every parameter the very operations of synthesis() (sum from +0.0 in
// term order of (anm V) + (bnm W)), with the terms outer and the
// parameters inner, so that independent sums run side by side. The W term
// of order 0 (+0, times a bnm of 0) is left out, which changes no bit: it
// adds +0 to anm V, and a sum that starts from +0.0 is never -0. The
// parameters are summed PerPass at a time over the terms (all 20 where
// the lanes have registers for them). A test compares the bits with
// synthesis().
template <int PerPass, typename T>
SLANTFAC_LANES_INLINE void vmf3_parameters_from(const T* v, const T* w, T* parameter) {
    static_assert(VMF3_PARAMETERS % PerPass == 0, "whole passes");
    for (int first = 0; first < VMF3_PARAMETERS; first += PerPass) {
        T sum[PerPass];
        SLANTFAC_UNROLLED
        for (int p = 0; p < PerPass; ++p) {
            sum[p] = all_lanes<T>(0.0);
        }
        for (int n = 0; n <= VMF3_DEGREE; ++n) {
            const int zonal = harmonic_index(n, 0);
            const T vz = v[zonal];
            SLANTFAC_UNROLLED
            for (int p = 0; p < PerPass; ++p) {
                sum[p] = sum[p] + VMF3_ANM[zonal][first + p] * vz;
            }
            for (int i = zonal + 1; i <= zonal + n; ++i) {
                const T vi = v[i];
                const T wi = w[i];
                SLANTFAC_UNROLLED
                for (int p = 0; p < PerPass; ++p) {
                    sum[p] = sum[p] + (VMF3_ANM[i][first + p] * vi + VMF3_BNM[i][first + p] * wi);
                }
            }
        }
        SLANTFAC_UNROLLED
        for (int p = 0; p < PerPass; ++p) {
            parameter[first + p] = sum[p];
        }
    }
}

// The parameters of a site from the sine and cosine of its latitude and
// longitude.
template <int PerPass, typename T>
SLANTFAC_LANES_INLINE void vmf3_parameters_at(const T& sin_latitude, const T& cos_latitude,
                                              const T& sin_longitude, const T& cos_longitude,
                                              T* parameter) {
    T v[VMF3_TERMS];
    T w[VMF3_TERMS];
    harmonics_into<VMF3_DEGREE>(cos_latitude * cos_longitude, cos_latitude * sin_longitude,
                                sin_latitude, v, w);
    vmf3_parameters_from<PerPass>(v, w, parameter);
}

inline vmf3_site vmf3_site_of(const spherical_harmonics<VMF3_DEGREE>& harmonics) {
    vmf3_site site;
    vmf3_parameters_from<VMF3_PARAMETERS>(harmonics.v, harmonics.w, site.parameter);
    return site;
}

inline spherical_harmonics<VMF3_DEGREE> vmf3_harmonics_at(double latitude, double longitude) {
    return harmonics_at<VMF3_DEGREE>(
        unit_vector_of(latitude * RADIANS_PER_DEGREE, longitude * RADIANS_PER_DEGREE));
}

inline vmf3_site vmf3_site_at(double latitude, double longitude) {
    return vmf3_site_of(vmf3_harmonics_at(latitude, longitude));
}

// b and c of the hydrostatic and the wet fraction at a site and epoch.
struct vmf3_bc {
    double bh;
    double bw;
    double ch;
    double cw;
};

// A quantity's value at a site and epoch from its five seasonal parameters.
inline double vmf3_seasonal_value(const vmf3_site& site, int quantity, const vienna_season& s) {
    return seasonal_value(&site.parameter[VMF3_PARTS * quantity], s);
}

inline vmf3_bc vmf3_bc_at(const vmf3_site& site, const vienna_season& season) {
    return {vmf3_seasonal_value(site, VMF3_BH, season), vmf3_seasonal_value(site, VMF3_BW, season),
            vmf3_seasonal_value(site, VMF3_CH, season), vmf3_seasonal_value(site, VMF3_CW, season)};
}

// The two continued fractions of a site and epoch, ready for an elevation.
inline fraction_pair vmf3_fractions(const vmf3_bc& k, double ah, double aw) {
    return {prepare_fraction(ah, k.bh, k.ch), prepare_fraction(aw, k.bw, k.cw)};
}

// The hydrostatic and the wet value at s = sin(elevation), the fractions
// prepared, with Niell's height correction when WithHeight, its height term
// formed as TU Wien's vmf3_ht.m does: what vmf3_point gives without
// derivatives, for callers that have the sine.
template <bool WithHeight>
inline mapping_result vmf3_values_at_sine(const fraction_pair& f, double s, double height) {
    return height_corrected_results<height_order::product_first>(f, s, WithHeight, height);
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
    if constexpr (WithDerivatives) {
        return height_corrected_derivatives<height_order::product_first>(
            f, s, cosine(elevation), WithHeight, height);
    } else {
        const mapping_result values = vmf3_values_at_sine<WithHeight>(f, s, height);
        mapping_derivatives result{};
        result.hydrostatic = values.hydrostatic;
        result.wet = values.wet;
        return result;
    }
}

// The points begin to end - 1 of a VMF3 batch (the arguments as the public
// batch takes them; a null height.data selects the form without height
// correction, a null output is not written), on the calling thread with
// tables of its own that start empty.
void vmf3_batch_range(std::size_t begin, std::size_t end, input_series mjd,
                      input_series elevation, input_series latitude, input_series longitude,
                      input_series height, input_series ah, input_series aw,
                      const mapping_outputs& out);

// The public batch in chunks of chunk_points on exactly `threads` threads,
// which share the call's tables (for tests of the chunking).
bool vmf3_in_chunks(std::size_t count, input_series mjd, input_series elevation,
                    input_series latitude, input_series longitude, input_series height,
                    input_series ah, input_series aw, const mapping_outputs& out,
                    unsigned threads, std::size_t chunk_points);

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_VMF3_INTERNAL_HPP
