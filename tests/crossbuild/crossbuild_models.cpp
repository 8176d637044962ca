// The results of one build for every model but Niell's default form, for
// comparison with the other builds' (comparison/compare_models.py): these
// compute their sines, cosines, exponentials, logarithms and powers with
// the library's correctly rounded functions, so every build must give the
// very same bits. Two tables, the same on every platform:
//  - E lines: the elementary functions on edge and ordinary arguments,
//    scalar and in the array forms (which run in the vector path the CPU
//    or SLANTFAC_SIMD chooses);
//  - M lines: the models on a grid of edge inputs (horizon, zenith,
//    beyond the zenith, poles, the date line, the heights' extremes) and
//    on pseudo-random points.
// The program itself fails when an array form differs from its scalar
// form, so a vector path that goes wrong is caught on the build that runs it.
//
// Usage: crossbuild_models OUTPUT
//
// OUTPUT holds a header,
//   slantfac-crossbuild-models 1
//   platform NAME
//   sources DIGEST
//   simd PATH
// then E INDEX X Y SIN COS EXP LOG POW and M INDEX followed by the inputs
// (T A E LAT LON H AH AW) and the outputs, every value as 16 hexadecimal
// digits of its IEEE-754 bits.
#include <slantfac/fcul.hpp>
#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include <slantfac/zenith_delay.hpp>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <limits>
#include <vector>

#include "crossbuild_digest.hpp"
#include "elementary/correctly_rounded.hpp"
#include "support/bit_patterns.hpp"

namespace {

namespace cr = slantfac::detail::cr;

constexpr std::uint64_t SEED = 0x5eed0f5a17fac002ULL;
constexpr int RANDOM_POINTS = 20000;
constexpr int RANDOM_ARGUMENTS = 20000;
constexpr double INF = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double HALF_PI = 1.5707963267948966;  // the double nearest pi/2
constexpr double PI = 3.141592653589793;        // the double nearest pi

// SplitMix64: the same sequence on every platform.
struct splitmix64 {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high): 53 random bits scaled, each step one rounding.
    double uniform(double low, double high) {
        const double unit = static_cast<double>(next() >> 11) * 0x1p-53;
        return low + unit * (high - low);
    }
};

void put(std::FILE* out, double value) { std::fprintf(out, " %016" PRIx64, to_bits(value)); }

// The arguments of the elementary functions: special values, the ends of
// the ranges (subnormals, overflow and underflow thresholds of exp), the
// multiples of pi/2 where sine or cosine is nearly 0, arguments of the
// Payne-Hanek reduction, and pseudo-random arguments over the ranges the
// models use and far beyond.
std::vector<double> elementary_arguments() {
    std::vector<double> x = {0.0,
                             -0.0,
                             0x1p-1074,
                             -0x1p-1074,
                             0x1p-1022,
                             0x1.fffffffffffffp-27,
                             0x1p-26,
                             1e-10,
                             0.5,
                             1.0,
                             -1.0,
                             2.0,
                             HALF_PI,
                             -HALF_PI,
                             PI,
                             2.0 * PI,
                             100.0 * PI,
                             0x1p27,
                             0x1.0000000000001p27,
                             1e22,
                             0x1.fffffffffffffp1023,
                             0x1.62e42fefa39efp+9,
                             0x1.62e42fefa39f0p+9,
                             -0x1.74910d52d3051p+9,
                             -0x1.74910d52d3052p+9,
                             -745.2,
                             709.0,
                             -708.5,
                             1.0 - 0x1p-53,
                             1.0 + 0x1p-52,
                             INF,
                             -INF,
                             NaN};
    splitmix64 random{SEED};
    for (int k = 0; k < RANDOM_ARGUMENTS; ++k) {
        if (k % 4 == 0) {
            x.push_back(random.uniform(-HALF_PI, PI));  // angles
        } else if (k % 4 == 1) {
            x.push_back(random.uniform(-20.0, 20.0));  // exponents
        } else if (k % 4 == 2) {
            x.push_back(random.uniform(0.0, 2000.0));  // pressures
        } else {
            // Any scale. The two draws are separate statements: the order in
            // which a call's arguments are evaluated is the compiler's
            // choice (GCC for aarch64 and for x86-64 choose differently).
            const double mantissa = random.uniform(1.0, 2.0);
            const int exponent = static_cast<int>(random.next() % 2000) - 1000;
            x.push_back(std::ldexp(mantissa, exponent));
        }
    }
    return x;
}

// The second argument of pow for argument k: the exponents the models use
// (Kouba's 5.225, GPT3's lambda + 1 of about 2 to 4), integers, halves and
// the special ones.
double power_exponent(std::size_t k) {
    constexpr double exponents[] = {5.225, 3.1, 2.0, 0.5, -1.0, 1.0, 0.0, -0.0, 3.0,
                                    -2.5,  1e-3, 40.0, INF, -INF, NaN, 2.7182818284590451};
    return exponents[k % (sizeof exponents / sizeof exponents[0])];
}

// Writes the E lines; false when an array form differs from its scalar form.
bool write_elementary(std::FILE* out) {
    const std::vector<double> x = elementary_arguments();
    const std::size_t n = x.size();
    std::vector<double> y(n), s(n), c(n), sc_s(n), sc_c(n), e(n), l(n), p(n);
    for (std::size_t k = 0; k < n; ++k) {
        y[k] = power_exponent(k);
    }
    cr::sin_array(x.data(), s.data(), n);
    cr::cos_array(x.data(), c.data(), n);
    cr::sin_cos_array(x.data(), sc_s.data(), sc_c.data(), n);
    cr::exp_array(x.data(), e.data(), n);
    cr::log_array(x.data(), l.data(), n);
    cr::pow_array(x.data(), y.data(), p.data(), n);
    bool same = true;
    for (std::size_t k = 0; k < n; ++k) {
        const double scalar[] = {cr::sin(x[k]), cr::cos(x[k]), cr::sin(x[k]), cr::cos(x[k]),
                                 cr::exp(x[k]), cr::log(x[k]), cr::pow(x[k], y[k])};
        const double array[] = {s[k], c[k], sc_s[k], sc_c[k], e[k], l[k], p[k]};
        for (int f = 0; f < 7; ++f) {
            if (to_bits(scalar[f]) != to_bits(array[f]) &&
                !(std::isnan(scalar[f]) && std::isnan(array[f]))) {
                std::fprintf(stderr,
                             "crossbuild_models: array form %d differs from the scalar one at "
                             "%a (%s path)\n",
                             f, x[k], cr::simd_path_name(cr::current_simd_path()));
                same = false;
            }
        }
        std::fprintf(out, "E %zu", k);
        for (double v : {x[k], y[k], scalar[0], scalar[1], scalar[4], scalar[5], scalar[6]}) {
            put(out, v);
        }
        std::fprintf(out, "\n");
    }
    return same;
}

struct model_input {
    double t, azimuth, elevation, latitude, longitude, height, ah, aw;
};

// Every model of one point: the mapping functions with their derivatives,
// the gradient function, Niell's portable form, GPT3, the zenith delays
// from it, the slant delay from GPT3 and the laser-ranging functions.
void write_models(std::FILE* out, std::size_t index, const model_input& m) {
    std::fprintf(out, "M %zu", index);
    for (double v : {m.t, m.azimuth, m.elevation, m.latitude, m.longitude, m.height, m.ah, m.aw}) {
        put(out, v);
    }
    auto derivatives = [out](const slantfac::mapping_derivatives& d) {
        for (double v : {d.hydrostatic, d.wet, d.hydrostatic_derivative, d.wet_derivative}) {
            put(out, v);
        }
    };
    derivatives(slantfac::gmf_derivatives(m.t, m.elevation, m.latitude, m.longitude, m.height));
    derivatives(
        slantfac::vmf1_ht_derivatives(m.t, m.elevation, m.latitude, m.height, m.ah, m.aw));
    derivatives(slantfac::vmf3_ht_derivatives(m.t, m.elevation, m.latitude, m.longitude,
                                              m.height, m.ah, m.aw));
    derivatives(slantfac::niell_derivatives(m.t, m.elevation, m.latitude, m.height,
                                            slantfac::niell_form::portable));
    const slantfac::gradient_result g = slantfac::gradient(m.azimuth, m.elevation);
    for (double v : {g.mapping, g.derivative, g.north, g.east}) {
        put(out, v);
    }
    const slantfac::gpt3_result w = slantfac::gpt3(slantfac::builtin_gpt3_grid(), m.t,
                                                   m.latitude, m.longitude, m.height, false);
    for (double v : {w.pressure, w.temperature, w.temperature_lapse_rate, w.mean_temperature,
                     w.water_vapour_pressure, w.ah, w.aw, w.water_vapour_decrease, w.undulation,
                     w.gn_h, w.ge_h, w.gn_w, w.ge_w}) {
        put(out, v);
    }
    put(out, slantfac::zenith_hydrostatic_delay(w.pressure, m.latitude, m.height));
    put(out, slantfac::zenith_wet_delay(w.water_vapour_pressure, w.mean_temperature,
                                        w.water_vapour_decrease));
    const slantfac::delay_source source =
        slantfac::delay_source::gpt3(slantfac::builtin_gpt3_grid());
    const slantfac::slant_delay_result d = slantfac::slant_delay(
        m.t, m.azimuth, m.elevation, m.latitude, m.longitude, m.height, source);
    for (double v : {d.total, d.hydrostatic, d.wet, d.gradient, d.zenith_hydrostatic,
                     d.zenith_wet, d.hydrostatic_mapping, d.wet_mapping, d.gradient_north,
                     d.gradient_east}) {
        put(out, v);
    }
    // GPT3's temperature is in degrees Celsius, FCULa's in kelvin, within
    // the range FCULa takes (GPT3 exceeds it at a few points of the grid
    // below sea level).
    const double kelvin = std::fmin(std::fmax(w.temperature + 273.15, 150.0), 350.0);
    put(out, slantfac::fcula(m.elevation, m.latitude, m.height, kelvin));
    put(out, slantfac::fculb(m.t, m.elevation, m.latitude, m.height));
    std::fprintf(out, "\n");
}

void write_model_points(std::FILE* out) {
    std::size_t index = 0;
    // The edge grid: each quantity's edges crossed with the others'.
    const double times[] = {15020.0, 51544.5, 60310.999999, 88069.0};
    const double elevations[] = {0.0,  -0.0, 1e-8, 0.08726646259971647, 0.5235987755982988,
                                 HALF_PI, 2.0, PI, -0.1};
    const double latitudes[] = {-90.0, -45.0, -0.0, 0.0, 15.0, 89.9, 90.0};
    const double longitudes[] = {-180.0, 0.0, 179.99, 359.5};
    const double heights[] = {-430.0, 0.0, 8850.0};
    for (double t : times) {
        for (double e : elevations) {
            for (double lat : latitudes) {
                for (double lon : longitudes) {
                    for (double h : heights) {
                        write_models(out, index++, {t, 1.0, e, lat, lon, h, 0.00121, 0.00051});
                    }
                }
            }
        }
    }
    // Epochs 1900 to 2100, every direction above the horizon, everywhere,
    // from the Dead Sea's shore to the highest mountains.
    splitmix64 random{SEED ^ 1};
    for (int k = 0; k < RANDOM_POINTS; ++k) {
        model_input m{};
        m.t = random.uniform(15020.0, 88069.0);
        m.azimuth = random.uniform(-PI, PI);
        m.elevation = random.uniform(0.0, HALF_PI);
        m.latitude = random.uniform(-90.0, 90.0);
        m.longitude = random.uniform(-180.0, 360.0);
        m.height = random.uniform(-430.0, 8850.0);
        m.ah = random.uniform(0.00110, 0.00130);
        m.aw = random.uniform(0.00030, 0.00080);
        write_models(out, index++, m);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: crossbuild_models OUTPUT\n");
        return 2;
    }
    // Binary: the same line ends on every platform.
    std::FILE* out = std::fopen(argv[1], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "crossbuild_models: cannot write %s\n", argv[1]);
        return 2;
    }
    bool same = false;
    try {
        std::fprintf(out, "slantfac-crossbuild-models 1\nplatform %s\nsources %s\nsimd %s\n",
                     SLANTFAC_CROSSBUILD_PLATFORM, SLANTFAC_CROSSBUILD_SOURCES,
                     cr::simd_path_name(cr::current_simd_path()));
        same = write_elementary(out);
        write_model_points(out);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "crossbuild_models: %s\n", error.what());
        std::fclose(out);
        return 2;
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "crossbuild_models: cannot write %s\n", argv[1]);
        return 2;
    }
    return same ? 0 : 1;
}
