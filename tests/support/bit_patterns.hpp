// The IEEE-754 bit pattern of a double and back, for the test programs that
// compare or exchange results bit for bit.
#ifndef SLANTFAC_TESTS_SUPPORT_BIT_PATTERNS_HPP
#define SLANTFAC_TESTS_SUPPORT_BIT_PATTERNS_HPP

#include <cstdint>
#include <cstring>

inline std::uint64_t to_bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

inline double from_bits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

#endif
