// The three-term continued fraction that Niell, GMF, VMF1 and VMF3 share,
// with its derivative, and Niell's hydrostatic height correction with its
// derivative. Not installed.
//
// With s = sin e, beta = b/(s + c), gamma = a/(s + beta), T = 1 + a/(1 +
// b/(1 + c)) and m = T/(s + gamma), the derivative with respect to s is
//   dm/ds = -(m^2/T)(1 - (gamma^2/a)(1 - beta^2/b)),
// which is computed in the algebraically equal form
//   dm/ds = -(m/(s + gamma))(1 - (gamma/(s + beta))(1 - beta/(s + c))),
// using gamma^2/a = gamma/(s + beta), beta^2/b = beta/(s + c) and m^2/T =
// m/(s + gamma): no division by a, b or T, so a zero a or b coefficient
// gives a finite derivative for s > 0 (the published form gives 0/0 there),
// and the three denominators are the ones the value itself forms. At s = 0
// a zero coefficient makes one of the terms infinite and the derivative NaN
// (as in the published form).
#ifndef SLANTFAC_MAPPING_FRACTION_HPP
#define SLANTFAC_MAPPING_FRACTION_HPP

#include <slantfac/mapping_result.hpp>
#include <slantfac/niell_tables.hpp>

#include "batch/lanes.hpp"
#include "common/constants.hpp"

namespace slantfac::detail {

// The operations of this header, written once for a double and for lanes
// of doubles (batch/lanes.hpp): the scalar functions below and the batches
// run the very same expressions. Each argument may be a double or lanes
// (a double stands for every lane).

// The numerator 1 + a/(1 + b/(1 + c)), which depends on the coefficients
// alone.
template <typename A, typename B, typename C>
SLANTFAC_LANES_INLINE auto fraction_numerator(const A& a, const B& b, const C& c) {
    return 1.0 + a / (1.0 + b / (1.0 + c));
}

// numerator / (s + a/(s + b/(s + c))) at the sine s of the elevation.
template <typename N, typename A, typename B, typename C, typename S>
SLANTFAC_LANES_INLINE auto fraction_at(const N& numerator, const A& a, const B& b, const C& c,
                                       const S& sine) {
    return numerator / (sine + a / (sine + b / (sine + c)));
}

// The value (to the bit fraction_at's) and dm/ds, in the form and order
// the file comment gives.
template <typename S>
struct fraction_slope {
    S value;
    S per_sine;
};

template <typename N, typename A, typename B, typename C, typename S>
SLANTFAC_LANES_INLINE fraction_slope<S> fraction_with_slope_at(const N& numerator, const A& a,
                                                               const B& b, const C& c,
                                                               const S& sine) {
    const S inner = sine + c;
    const S beta = b / inner;
    const S middle = sine + beta;
    const S gamma = a / middle;
    const S outer = sine + gamma;
    const S value = numerator / outer;
    const S per_sine = -(value / outer) * (1.0 - (gamma / middle) * (1.0 - beta / inner));
    return {value, per_sine};
}

// A continued fraction with its numerator formed in advance: the numerator
// depends on the coefficients alone, so one serves every elevation.
struct prepared_fraction {
    double numerator;
    double a;
    double b;
    double c;
};

inline prepared_fraction prepare_fraction(double a, double b, double c) {
    return {fraction_numerator(a, b, c), a, b, c};
}

// The continued fraction for a given sine of the elevation, so that one
// sine serves the three fractions and the height-correction slope.
inline double evaluate_fraction(const prepared_fraction& f, double sine) {
    return fraction_at(f.numerator, f.a, f.b, f.c, sine);
}

// The value of a continued fraction (to the bit what evaluate_fraction
// gives) and its derivative with respect to the sine of the elevation.
struct fraction_with_slope {
    double value;
    double per_sine;  // dm/ds
};

inline fraction_with_slope evaluate_fraction_with_slope(const prepared_fraction& f,
                                                        double sine) {
    const fraction_slope<double> r = fraction_with_slope_at(f.numerator, f.a, f.b, f.c, sine);
    return {r.value, r.per_sine};
}

// The numerator of Niell's height-correction fraction, formed as
// prepare_fraction forms it.
inline constexpr double HEIGHT_NUMERATOR = 1.0 + A_HT / (1.0 + B_HT / (1.0 + C_HT));
inline constexpr prepared_fraction HEIGHT_FRACTION = {HEIGHT_NUMERATOR, A_HT, B_HT, C_HT};

// Niell's hydrostatic height correction per kilometre of height,
// 1/s - m(A_HT, B_HT, C_HT; s): exactly 0 at the zenith (s = 1).
template <typename S>
SLANTFAC_LANES_INLINE S height_correction_at(const S& sine) {
    return 1.0 / sine - fraction_at(HEIGHT_NUMERATOR, A_HT, B_HT, C_HT, sine);
}

inline double height_correction_per_km(double sine) { return height_correction_at(sine); }

// height_correction_per_km (the same bits) and its derivative with respect
// to the elevation, -cos e/s^2 - (dm_ht/ds) cos e, per kilometre.
struct height_correction_with_slope {
    double per_km;
    double per_km_per_radian;
};

template <typename S>
struct height_slope {
    S per_km;
    S per_km_per_radian;
};

template <typename S>
SLANTFAC_LANES_INLINE height_slope<S> height_correction_slope_at(const S& sine, const S& cosine) {
    const fraction_slope<S> f = fraction_with_slope_at(HEIGHT_NUMERATOR, A_HT, B_HT, C_HT, sine);
    return {1.0 / sine - f.value, -(cosine / (sine * sine)) - f.per_sine * cosine};
}

inline height_correction_with_slope height_correction_with_derivative(double sine,
                                                                      double cosine) {
    const height_slope<double> h = height_correction_slope_at(sine, cosine);
    return {h.per_km, h.per_km_per_radian};
}

// The hydrostatic and wet fractions of one point, ready for its elevation.
struct fraction_pair {
    prepared_fraction hydrostatic;
    prepared_fraction wet;
};

// How a model forms its hydrostatic height term from the slope 1/s -
// m_ht(s) (per kilometre) and the height H in metres. GMF.F and vmf1_ht
// convert the height first, slope x (H / 1000); Niell's evaluator and TU
// Wien's vmf3_ht.m multiply first, (slope x H) / 1000 (the MATLAB
// expression ht_corr_coef * h/1000 evaluates left to right). The two differ
// in the last place now and then: each model keeps its reference routine's
// order, which reproduces the routine's published outputs bit for bit.
enum class height_order { kilometres_first, product_first };

template <height_order Order, typename S, typename H>
SLANTFAC_LANES_INLINE S height_term(const S& slope_per_km, const H& height) {
    if constexpr (Order == height_order::kilometres_first) {
        return slope_per_km * (height / METRES_PER_KILOMETRE);
    } else {
        return (slope_per_km * height) / METRES_PER_KILOMETRE;
    }
}

// The hydrostatic fraction with its height correction at one elevation.
template <height_order Order>
inline double height_corrected(const prepared_fraction& hydrostatic, double sine, double height) {
    return evaluate_fraction(hydrostatic, sine) +
           height_term<Order>(height_correction_per_km(sine), height);
}

// The hydrostatic m_h(s) + height term and the wet m_w(s) of one point;
// without a height (the site-wise forms) the hydrostatic m_h(s) alone.
template <height_order Order>
inline mapping_result height_corrected_results(const fraction_pair& f, double sine,
                                               bool has_height, double height) {
    const double hydrostatic = has_height ? height_corrected<Order>(f.hydrostatic, sine, height)
                                          : evaluate_fraction(f.hydrostatic, sine);
    return {hydrostatic, evaluate_fraction(f.wet, sine)};
}

// height_corrected_results (the same bits) with the derivatives with
// respect to the elevation: dm/ds cos e, plus the height term of (-cos
// e/s^2 - dm_ht/ds cos e), formed in the order of the value's.
template <height_order Order>
inline mapping_derivatives height_corrected_derivatives(const fraction_pair& f, double sine,
                                                        double cosine, bool has_height,
                                                        double height) {
    const fraction_with_slope h = evaluate_fraction_with_slope(f.hydrostatic, sine);
    const fraction_with_slope w = evaluate_fraction_with_slope(f.wet, sine);
    mapping_derivatives r;
    r.hydrostatic = h.value;
    r.hydrostatic_derivative = h.per_sine * cosine;
    if (has_height) {
        const height_correction_with_slope c = height_correction_with_derivative(sine, cosine);
        r.hydrostatic = r.hydrostatic + height_term<Order>(c.per_km, height);
        r.hydrostatic_derivative =
            r.hydrostatic_derivative + height_term<Order>(c.per_km_per_radian, height);
    }
    r.wet = w.value;
    r.wet_derivative = w.per_sine * cosine;
    return r;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_FRACTION_HPP
