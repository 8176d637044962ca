// The scalar sin, cos, exp and log: special values, the fast path of
// fast_paths.inc on one double, and the accurate path when its rounding
// test fails. The *_traced forms (test_hooks.hpp) can skip the fast
// path, for the tests that check the accurate paths on every argument,
// and say which path gave the result.

#include <limits>

#include "accurate_paths.hpp"
#include "correctly_rounded.hpp"
#include "lane_arrays.hpp"
#include "lanes_scalar.hpp"
#include "test_hooks.hpp"

namespace slantfac::detail::cr {

namespace {

namespace lanes = lanes_scalar;

// The error of the Payne-Hanek reduction as the evaluation sees it: r
// within 4 units of 2^-256, its double-double within 2^-104 r of that
// (which the evaluation's own bound covers).
constexpr double PAYNE_HANEK_ERROR = 0x1p-250;

// The limit of the Cody-Waite reduction (|q| < 2^27 there).
constexpr double CODY_WAITE_LIMIT = 0x1p27;

double quiet_nan() { return std::numeric_limits<double>::quiet_NaN(); }

// sin(x) (offset 0) or cos(x) (offset 1) for finite x with |x| >= 2^-27.
template <bool ACCURATE_ONLY>
double sin_or_cos(double x, int offset, evaluation* how) {
    double ax = lanes::abs_value(x);
    double out;
    if (ax < CODY_WAITE_LIMIT) {
        if (!ACCURATE_ONLY) {
            const scalar_fast_functions* fused = fused_scalar_functions();
            if (fused ? fused->sin_cos(x, offset, &out) : lanes::sin_cos_fast(x, offset, &out)) {
                return out;
            }
        }
        how->accurate_path = true;
        how->decided = offset == 0 ? sin_accurate(x, &out) : cos_accurate(x, &out);
        return out;
    }
    // sin(x) = -sin|x|, cos(x) = cos|x|: reduce |x|.
    reduced_argument red = reduce_half_pi(ax);
    bool negate = offset == 0 && x < 0;
    if (!ACCURATE_ONLY) {
        double rh, rl, h, l, err;
        fixed_to_double_double(red.r, &rh, &rl);
        if (red.r_negative) {
            rh = -rh;
            rl = -rl;
        }
        lanes::sin_quadrant(rh, rl, static_cast<std::uint64_t>(red.quadrant + offset),
                            PAYNE_HANEK_ERROR, h, l, err);
        if (lanes::rounding_test(h, l, err, out)) {
            return negate ? -out : out;
        }
    }
    how->accurate_path = true;
    how->decided = sin_cos_accurate(red, offset, x < 0, &out);
    return out;
}

template <bool ACCURATE_ONLY>
double sine(double x, evaluation* how) {
    double ax = lanes::abs_value(x);
    if (ax < 0x1p-26) {
        // |sin x - x| < |x|^3/6 is below half an ulp of x (for x a power of
        // two, half the smaller ulp below it): x itself, signed zeros and
        // subnormals included.
        return x;
    }
    if (!(ax < std::numeric_limits<double>::infinity())) {
        return x - x;  // NaN for NaN and for +-inf
    }
    return sin_or_cos<ACCURATE_ONLY>(x, 0, how);
}

template <bool ACCURATE_ONLY>
double cosine(double x, evaluation* how) {
    double ax = lanes::abs_value(x);
    if (ax < 0x1p-27) {
        // 1 - x^2/2 lies above 1 - 2^-55, nearer 1 than the next double below.
        return 1.0;
    }
    if (!(ax < std::numeric_limits<double>::infinity())) {
        return x - x;
    }
    return sin_or_cos<ACCURATE_ONLY>(x, 1, how);
}

template <bool ACCURATE_ONLY>
double exponential(double x, evaluation* how) {
    if (!(x > -746.0)) {
        // e^-746 < 2^-1076: +0 (NaN stays NaN)
        return x != x ? x + x : 0.0;
    }
    if (!(x < 710.0)) {
        return std::numeric_limits<double>::infinity();  // e^710 > 2^1024
    }
    if (lanes::abs_value(x) < 0x1p-54) {
        // e^x lies within 2^-54 of 1, nearer 1 than to either neighbour.
        return 1.0;
    }
    double out;
    if (!ACCURATE_ONLY && x > -707.0) {
        const scalar_fast_functions* fused = fused_scalar_functions();
        if (fused ? fused->exp(x, &out) : lanes::exp_fast<false>(x, 0.0, 0.0, &out)) {
            return out;
        }
    }
    how->accurate_path = true;
    how->decided = exp_accurate(x, &out);
    return out;
}

template <bool ACCURATE_ONLY>
double logarithm(double x, evaluation* how) {
    if (!(x > 0.0)) {
        if (x == 0.0) {
            return -std::numeric_limits<double>::infinity();
        }
        return x != x ? x + x : quiet_nan();
    }
    if (x == std::numeric_limits<double>::infinity()) {
        return x;
    }
    if (x == 1.0) {
        return 0.0;
    }
    double out;
    if (!ACCURATE_ONLY && x >= 0x1p-1022) {
        const scalar_fast_functions* fused = fused_scalar_functions();
        if (fused ? fused->log(x, &out) : lanes::log_fast(x, &out)) {
            return out;
        }
    }
    // subnormal arguments come here directly
    how->accurate_path = true;
    how->decided = log_accurate(x, &out);
    return out;
}

}  // namespace

double sin(double x) {
    evaluation how;
    return sine<false>(x, &how);
}

double cos(double x) {
    evaluation how;
    return cosine<false>(x, &how);
}

sin_cos_result sin_cos(double x) {
    double ax = lanes::abs_value(x);
    if (!(ax >= 0x1p-26 && ax < CODY_WAITE_LIMIT)) {
        return {sin(x), cos(x)};
    }
    if (ax <= lanes::DIRECT_LIMIT) {
        return {sin(x), cos(x)};  // no reduction to share
    }
    // one reduction for both
    double rh, rl;
    std::uint64_t q;
    lanes::reduce_cody_waite(x, rh, rl, q);
    sin_cos_result r;
    double h, l, err;
    lanes::sin_quadrant(rh, rl, q, lanes::CODY_WAITE_ERROR, h, l, err);
    if (!lanes::rounding_test(h, l, err, r.sin)) {
        sin_accurate(x, &r.sin);
    }
    lanes::sin_quadrant(rh, rl, q + 1, lanes::CODY_WAITE_ERROR, h, l, err);
    if (!lanes::rounding_test(h, l, err, r.cos)) {
        cos_accurate(x, &r.cos);
    }
    return r;
}

double exp(double x) {
    evaluation how;
    return exponential<false>(x, &how);
}

double log(double x) {
    evaluation how;
    return logarithm<false>(x, &how);
}

double sin_traced(double x, bool accurate_only, evaluation* how) {
    *how = evaluation{};
    return accurate_only ? sine<true>(x, how) : sine<false>(x, how);
}

double cos_traced(double x, bool accurate_only, evaluation* how) {
    *how = evaluation{};
    return accurate_only ? cosine<true>(x, how) : cosine<false>(x, how);
}

double exp_traced(double x, bool accurate_only, evaluation* how) {
    *how = evaluation{};
    return accurate_only ? exponential<true>(x, how) : exponential<false>(x, how);
}

double log_traced(double x, bool accurate_only, evaluation* how) {
    *how = evaluation{};
    return accurate_only ? logarithm<true>(x, how) : logarithm<false>(x, how);
}

}  // namespace slantfac::detail::cr
