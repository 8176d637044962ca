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

#include <slantfac/mapping.hpp>

namespace slantfac::detail {

// A continued fraction with its numerator formed in advance: the numerator
// depends on the coefficients alone, so one serves every elevation.
struct prepared_fraction {
    double numerator;
    double a;
    double b;
    double c;
};

constexpr prepared_fraction prepare_fraction(double a, double b, double c) {
    return {1.0 + a / (1.0 + b / (1.0 + c)), a, b, c};
}

// The continued fraction for a given sine of the elevation, so that one
// sine serves the three fractions and the height-correction slope.
inline double evaluate_fraction(const prepared_fraction& f, double sine) {
    return f.numerator / (sine + f.a / (sine + f.b / (sine + f.c)));
}

// The value of a continued fraction (to the bit what evaluate_fraction
// gives) and its derivative with respect to the sine of the elevation.
struct fraction_with_slope {
    double value;
    double per_sine;  // dm/ds
};

inline fraction_with_slope evaluate_fraction_with_slope(const prepared_fraction& f,
                                                        double sine) {
    const double inner = sine + f.c;
    const double beta = f.b / inner;
    const double middle = sine + beta;
    const double gamma = f.a / middle;
    const double outer = sine + gamma;
    const double value = f.numerator / outer;
    const double per_sine = -(value / outer) * (1.0 - (gamma / middle) * (1.0 - beta / inner));
    return {value, per_sine};
}

inline constexpr prepared_fraction HEIGHT_FRACTION = prepare_fraction(A_HT, B_HT, C_HT);

// Niell's hydrostatic height correction per kilometre of height,
// 1/s - m(A_HT, B_HT, C_HT; s): exactly 0 at the zenith (s = 1).
inline double height_correction_per_km(double sine) {
    return 1.0 / sine - evaluate_fraction(HEIGHT_FRACTION, sine);
}

// height_correction_per_km (the same bits) and its derivative with respect
// to the elevation, -cos e/s^2 - (dm_ht/ds) cos e, per kilometre.
struct height_correction_with_slope {
    double per_km;
    double per_km_per_radian;
};

inline height_correction_with_slope height_correction_with_derivative(double sine,
                                                                      double cosine) {
    const fraction_with_slope f = evaluate_fraction_with_slope(HEIGHT_FRACTION, sine);
    return {1.0 / sine - f.value, -(cosine / (sine * sine)) - f.per_sine * cosine};
}

// The hydrostatic and wet fractions of one point, ready for its elevation.
struct fraction_pair {
    prepared_fraction hydrostatic;
    prepared_fraction wet;
};

// Results of the models whose height correction takes the height in
// kilometres (GMF.F, vmf1_ht, vmf3_ht): hydrostatic m_h(s) + (1/s -
// m_ht(s)) H_km with H_km = height / 1000 formed first, wet m_w(s). Without
// a height (the site-wise forms) the hydrostatic result is m_h(s) alone.
inline mapping_result km_height_results(const fraction_pair& f, double sine, bool has_height,
                                        double height) {
    double hydrostatic = evaluate_fraction(f.hydrostatic, sine);
    if (has_height) {
        const double height_km = height / METRES_PER_KILOMETRE;
        hydrostatic = hydrostatic + height_correction_per_km(sine) * height_km;
    }
    return {hydrostatic, evaluate_fraction(f.wet, sine)};
}

// km_height_results (the same bits) with the derivatives with respect to
// the elevation: dm/ds cos e, plus (-cos e/s^2 - dm_ht/ds cos e) H_km for
// the height term.
inline mapping_derivatives km_height_derivatives(const fraction_pair& f, double sine,
                                                 double cosine, bool has_height, double height) {
    const fraction_with_slope h = evaluate_fraction_with_slope(f.hydrostatic, sine);
    const fraction_with_slope w = evaluate_fraction_with_slope(f.wet, sine);
    mapping_derivatives r;
    r.hydrostatic = h.value;
    r.hydrostatic_derivative = h.per_sine * cosine;
    if (has_height) {
        const double height_km = height / METRES_PER_KILOMETRE;
        const height_correction_with_slope c = height_correction_with_derivative(sine, cosine);
        r.hydrostatic = r.hydrostatic + c.per_km * height_km;
        r.hydrostatic_derivative = r.hydrostatic_derivative + c.per_km_per_radian * height_km;
    }
    r.wet = w.value;
    r.wet_derivative = w.per_sine * cosine;
    return r;
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_FRACTION_HPP
