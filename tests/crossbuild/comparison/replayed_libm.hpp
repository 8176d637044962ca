// The sin and cos values the replay hands to the core (replayed_libm.cpp).
#ifndef SLANTFAC_TESTS_CROSSBUILD_REPLAYED_LIBM_HPP
#define SLANTFAC_TESTS_CROSSBUILD_REPLAYED_LIBM_HPP

namespace replayed_libm {

/// The one argument of each function the core may ask for, and the value
/// to give: sin(elevation) and cos(seasonal phase) of the point replayed.
struct library_values {
    double elevation;
    double sine;
    double phase;
    double cosine;
};

extern library_values current;
/// Calls with any other argument since the program started.
extern unsigned long unexpected_calls;

}  // namespace replayed_libm

#endif
