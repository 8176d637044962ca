/*
 * Draws test arguments for sin, cos, exp, log and pow, by function and by a kind number that
 * selects a range or a way of building the value. Each draw advances the one generator the object
 * holds, and kinds differ in how many numbers they take from it, so an argument depends on the
 * seed and on the whole sequence of calls before it. The labels and the draws are separate
 * switches tied together only by the kind number, so a change to one needs the matching change in
 * the other.
 */
#include "argument_ranges.hpp"

#include "multiword.hpp"

namespace elementary_tests {

// emax must be positive, since it is the divisor of the remainder. With emax 60, e runs from 0 to
// 59 and magnitudes from 2^-59 to just under 2.
double argument_source::log_uniform(int emax, bool signed_too) {
    int e = static_cast<int>(random_() % static_cast<std::uint64_t>(emax));
    double v = slantfac::detail::cr::scale_by_power_of_two(uniform(1.0, 2.0), -e);
    // The sign takes a draw only when signed_too is set; otherwise the generator is left where it
    // was.
    return signed_too && (random_() & 1) ? -v : v;
}

double argument_source::near_half_pi_multiple(double kmax) {
    // k pi/2 to double precision is enough to land within a few ulps of
    // the double nearest it; the ulp steps then cover the neighbourhood.
    double k = std::floor(uniform(1.0, kmax));
    double x = k * 1.5707963267948966;
    // The remainder 0 to 200 becomes a step of -100 to 100.
    long long j = static_cast<long long>(random_() % 201) - 100;
    // x is at least pi/2, so adjacent bit patterns are adjacent doubles, even across a power of
    // two. A negative j wraps in the unsigned addition and so steps down.
    return from_bits(bits(x) + static_cast<std::uint64_t>(j));
}

// The position in each list is the case number in next(), with 5 standing for its default. kind
// indexes the array unchecked and must lie in 0 to 5.
const char* argument_source::kind_name(function f, int kind) {
    switch (f) {
        case function::sin:
        case function::cos: {
            static const char* names[] = {"elevations [-3.5, 3.5]",
                                          "angles [0, 6.3]",
                                          "thousands of radians [-5000, 5000]",
                                          "near multiples of pi/2 (k < 10^5, +-100 ulps)",
                                          "log-uniform down to 2^-1074",
                                          "any bits"};
            return names[kind];
        }
        case function::exp: {
            static const char* names[] = {"barometric and height formulas [-50, 50]",
                                          "[-2, 0]",
                                          "the whole range [-746, 710]",
                                          "log-uniform near 0",
                                          "subnormal results [-746, -708]",
                                          "any bits"};
            return names[kind];
        }
        case function::log: {
            static const char* names[] = {"(0, 10^6]",  "near 1 (1 +- 2^-8)",
                                          "[0.5, 2]",   "log-uniform, all positive",
                                          "subnormals", "any bits"};
            return names[kind];
        }
        case function::pow: {
            static const char* names[] = {"barometric (x in [0.75, 1], y in [4, 6])",
                                          "x in (0, 2], y in [-10, 10]",
                                          "x in [0.9, 1.1], y in [-3000, 3000]",
                                          "x in [-100, 100], integer y in [-40, 40]",
                                          "x in (0, 10^6], y in [-50, 50]",
                                          "any bits"};
            return names[kind];
        }
    }
    return "?";
}

// One-argument functions get y = 0. A kind outside 0 to 4 draws raw bit patterns, which include
// infinities and NaNs.
arguments argument_source::next(function f, int kind) {
    switch (f) {
        case function::sin:
        case function::cos:
            switch (kind) {
                case 0:
                    return {uniform(-3.5, 3.5), 0};
                case 1:
                    return {uniform(0.0, 6.3), 0};
                case 2:
                    return {uniform(-5000.0, 5000.0), 0};
                case 3:
                    return {near_half_pi_multiple(1e5), 0};
                case 4:
                    return {log_uniform(1074, true), 0};
                default:
                    return {any_bits(), 0};
            }
        case function::exp:
            switch (kind) {
                case 0:
                    return {uniform(-50.0, 50.0), 0};
                case 1:
                    return {uniform(-2.0, 0.0), 0};
                case 2:
                    // Both ends lie just past the point where e^x overflows or rounds to zero, so
                    // those outcomes are drawn too.
                    return {uniform(-746.0, 710.0), 0};
                case 3:
                    return {log_uniform(60, true), 0};
                case 4:
                    return {uniform(-746.0, -708.0), 0};
                default:
                    return {any_bits(), 0};
            }
        case function::log:
            switch (kind) {
                case 0:
                    return {uniform(0.0, 1e6), 0};
                case 1:
                    return {1.0 + uniform(-0x1p-8, 0x1p-8), 0};
                case 2:
                    return {uniform(0.5, 2.0), 0};
                case 3:
                    // The modulus is the bit pattern of +infinity, so the remainder is any
                    // non-negative finite double, zero included. Uniform patterns give every
                    // normal binade the same share.
                    return {from_bits(random_() % 0x7ff0000000000000ULL), 0};
                case 4:
                    // Below the pattern of the smallest normal number: remainder 1 is 2^-1074,
                    // remainder 0 is zero.
                    return {from_bits(random_() % 0x0010000000000000ULL), 0};
                default:
                    return {any_bits(), 0};
            }
        case function::pow:
            switch (kind) {
                case 0:
                    // Braces evaluate left to right, so x is always drawn before y; function-call
                    // arguments would not fix that order.
                    return {uniform(0.75, 1.0), uniform(4.0, 6.0)};
                case 1:
                    return {uniform(0.0, 2.0), uniform(-10.0, 10.0)};
                case 2:
                    return {uniform(0.9, 1.1), uniform(-3000.0, 3000.0)};
                case 3:
                    // A negative x has a real power only for integer y. The bound 41 gives 40 a
                    // full unit interval like the others: 40.7 becomes 40, -39.2 becomes -40.
                    return {uniform(-100.0, 100.0), std::floor(uniform(-40.0, 41.0))};
                case 4:
                    return {uniform(0.0, 1e6), uniform(-50.0, 50.0)};
                default:
                    return {any_bits(), any_bits()};
            }
    }
    return {0, 0};
}

}  // namespace elementary_tests
