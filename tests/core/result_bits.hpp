// Comparing results bit for bit in the core's tests.
#ifndef SLANTFAC_TESTS_CORE_RESULT_BITS_HPP
#define SLANTFAC_TESTS_CORE_RESULT_BITS_HPP

#include <cmath>
#include <cstdint>

#include "support/bit_patterns.hpp"

// The bits of a result; all NaNs count as one value, since IEEE arithmetic
// does not fix which NaN an operation propagates.
inline std::uint64_t bits(double v) {
    if (std::isnan(v)) {
        return 0x7ff8000000000000ULL;
    }
    return to_bits(v);
}

#endif
