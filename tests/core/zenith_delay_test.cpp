#include <gtest/gtest.h>

#include <cmath>

#include <slantfac/zenith_delay.hpp>

namespace {

// Davis et al.'s form at 1000 hPa, 48 degrees, 200 m: f = 1.000222046,
// 2.2762945585 m. TU Wien's saasthyd.m header quotes 2.2695 m for this
// example, which is wrong: its own code gives 2.27629...
TEST(ZenithDelay, SaastamoinenReferenceValue) {
    EXPECT_NEAR(slantfac::zenith_hydrostatic_delay(1000.0, 48.0, 200.0), 2.27629456, 1e-8);
    // The latitude term changes sign at 45 degrees and is symmetric about
    // the equator; a higher site has less gravity in its column.
    EXPECT_NEAR(slantfac::zenith_hydrostatic_delay(1000.0, 45.0, 0.0), 2.2768, 1e-15);
    EXPECT_EQ(slantfac::zenith_hydrostatic_delay(1013.25, -30.0, 0.0),
              slantfac::zenith_hydrostatic_delay(1013.25, 30.0, 0.0));
    EXPECT_GT(slantfac::zenith_hydrostatic_delay(1000.0, 48.0, 2000.0),
              slantfac::zenith_hydrostatic_delay(1000.0, 48.0, 0.0));
}

// TU Wien's asknewet.m example, to its 4 digits, and the form's scaling:
// proportional to e, falling with lambda + 1.
TEST(ZenithDelay, AskneNordiusExample) {
    const double zwd = slantfac::zenith_wet_delay(10.9621, 273.8720, 2.8071);
    EXPECT_NEAR(zwd, 0.1176, 0.00005);
    EXPECT_NEAR(slantfac::zenith_wet_delay(2.0 * 10.9621, 273.8720, 2.8071), 2.0 * zwd, 1e-16);
    EXPECT_NEAR(slantfac::zenith_wet_delay(10.9621, 273.8720, 2.0 * 2.8071 + 1.0), zwd / 2.0,
                1e-16);
    EXPECT_EQ(slantfac::zenith_wet_delay(0.0, 273.8720, 2.8071), 0.0);
}

}  // namespace
