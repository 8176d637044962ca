// sin and cos as another platform's runtime gave them, for the replay
// (replay_results.cpp): this program's definitions take the place of the C
// library's, so that the core's calls get, for the point being replayed,
// the bits recorded in the other build's results. Any other argument is
// counted as an unexpected call and gives a NaN.
//
// This file includes no standard header that declares sin or cos.
#include <cstdint>

#include "replayed_libm.hpp"
#include "support/bit_patterns.hpp"

namespace replayed_libm {

library_values current{};
unsigned long unexpected_calls = 0;

namespace {

bool same_bits(double a, double b) {
    return to_bits(a) == to_bits(b);
}

double unexpected() {
    ++unexpected_calls;
    return __builtin_nan("");
}

}  // namespace
}  // namespace replayed_libm

extern "C" double sin(double x) {
    using namespace replayed_libm;
    return same_bits(x, current.elevation) ? current.sine : unexpected();
}

extern "C" double cos(double x) {
    using namespace replayed_libm;
    return same_bits(x, current.phase) ? current.cosine : unexpected();
}
