// The random arguments of the MPFR comparisons and of the hard-case
// search: for each function, the ranges the models use, near-cancellation
// sets and uniform bit patterns, drawn in turn.
#ifndef SLANTFAC_TESTS_ELEMENTARY_ARGUMENT_RANGES_HPP
#define SLANTFAC_TESTS_ELEMENTARY_ARGUMENT_RANGES_HPP

#include <cmath>
#include <cstdint>
#include <random>

#include "value_tables.hpp"

namespace elementary_tests {

struct arguments {
    double x;
    double y;
};

class argument_source {
public:
    explicit argument_source(std::uint64_t seed) : random_(seed) {}

    // The number of kinds of arguments of f; next(f, kind) draws one.
    static int kinds(function) { return 6; }
    static const char* kind_name(function f, int kind);

    arguments next(function f, int kind);

private:
    double uniform(double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(random_);
    }
    // any double, every bit pattern equally likely
    double any_bits() { return from_bits(random_()); }
    // sign * 2^-e * [1, 2) with e uniform in [0, emax)
    double log_uniform(int emax, bool signed_too);
    // the double nearest k pi/2 moved by j ulps
    double near_half_pi_multiple(double kmax);

    std::mt19937_64 random_;
};

}  // namespace elementary_tests

#endif
