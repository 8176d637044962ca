#include "mpfr_reference.hpp"

#include <mpfr.h>

#include <cmath>

namespace elementary_tests {

void use_binary64_range() {
    mpfr_set_emin(-1073);
    mpfr_set_emax(1024);
}

namespace {

// f(x) in r (precision set by the caller); returns MPFR's ternary value.
int apply(function f, mpfr_ptr r, double x, double y, mpfr_rnd_t rnd) {
    mpfr_t a, b;
    mpfr_init2(a, 53);
    mpfr_init2(b, 53);
    mpfr_set_d(a, x, MPFR_RNDN);
    mpfr_set_d(b, y, MPFR_RNDN);
    int t = 0;
    switch (f) {
        case function::sin:
            t = mpfr_sin(r, a, rnd);
            break;
        case function::cos:
            t = mpfr_cos(r, a, rnd);
            break;
        case function::exp:
            t = mpfr_exp(r, a, rnd);
            break;
        case function::log:
            t = mpfr_log(r, a, rnd);
            break;
        case function::pow:
            t = mpfr_pow(r, a, b, rnd);
            break;
    }
    mpfr_clear(a);
    mpfr_clear(b);
    return t;
}

}  // namespace

double reference(function f, double x, double y) {
    mpfr_t r;
    mpfr_init2(r, 53);
    int t = apply(f, r, x, y, MPFR_RNDN);
    t = mpfr_subnormalize(r, t, MPFR_RNDN);
    double d = mpfr_get_d(r, MPFR_RNDN);
    mpfr_clear(r);
    return d;
}

double hardness(function f, double x, double y) {
    // The value to 250 bits in the full exponent range (no subnormal
    // rounding), scaled so that the last place of its double is 1.
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t v, fl;
    mpfr_init2(v, 250);
    mpfr_init2(fl, 250);
    int t = apply(f, v, x, y, MPFR_RNDN);
    double h = 0.0;
    (void)t;
    if (mpfr_number_p(v) && !mpfr_zero_p(v)) {
        mpfr_abs(v, v, MPFR_RNDN);
        long e = mpfr_get_exp(v);  // v in [2^(e-1), 2^e)
        long lsb = e - 53 < -1074 ? -1074 : e - 53;
        mpfr_mul_2si(v, v, -lsb, MPFR_RNDN);
        mpfr_floor(fl, v);
        mpfr_sub(v, v, fl, MPFR_RNDN);     // fraction of an ulp
        mpfr_sub_d(v, v, 0.5, MPFR_RNDN);  // distance to the midpoint
        mpfr_abs(v, v, MPFR_RNDN);
        if (mpfr_zero_p(v)) {
            h = 250.0;
        } else {
            mpfr_log2(v, v, MPFR_RNDN);
            h = -mpfr_get_d(v, MPFR_RNDN);
        }
    }
    mpfr_clear(v);
    mpfr_clear(fl);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return h;
}

}  // namespace elementary_tests
