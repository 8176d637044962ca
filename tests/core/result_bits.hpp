// Comparing results bit for bit in the core's tests.
#ifndef SLANTFAC_TESTS_CORE_RESULT_BITS_HPP
#define SLANTFAC_TESTS_CORE_RESULT_BITS_HPP

#include <cmath>
#include <cstdint>
#include <cstring>

// The bits of a result; all NaNs count as one value, since IEEE arithmetic
// does not fix which NaN an operation propagates.
inline std::uint64_t bits(double v) {
    if (std::isnan(v)) {
        return 0x7ff8000000000000ULL;
    }
    std::uint64_t u;
    std::memcpy(&u, &v, sizeof u);
    return u;
}

#endif
