// Time per value of the correctly rounded functions: the scalar forms, the
// array forms on each vector path this CPU has, and the C library's
// functions on the same arguments; and a Niell-style kernel (one sine and
// three continued fractions a point) with the C library's sine in a scalar
// loop and with the array sine and the fractions in AVX2 and AVX-512 lanes.
// Each benchmark reports per_value, the time per value (4.2n: 4.2 ns).
//
// The arguments: elevations in [-pi/2, pi/2] and angles up to thousands of
// radians for sin and cos, [-50, 50] for exp (the barometric and height
// formulas), (0, 10^6] for log, the barometric power (1 - 2.26e-5 h)^5.225
// and general x in (0, 2], y in [-10, 10] for pow.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "correctly_rounded.hpp"
#include "simd.hpp"

#if SLANTFAC_SIMD_AVX2 || SLANTFAC_SIMD_AVX512
#include <immintrin.h>
#endif

namespace cr = slantfac::detail::cr;

namespace {

// The length of every argument and result array. The timed functions are told to process N values,
// so arrays of another length must not be passed to them. It is a multiple of 4 and of 8, which
// leaves the AVX2 and AVX-512 loops no remainder.
constexpr std::size_t N = 4096;

// Draws N values from [lo, hi). The same limits and seed give the same values again, which is how
// separate benchmarks get identical arguments.
std::vector<double> uniform(double lo, double hi, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> d(lo, hi);
    std::vector<double> v(N);
    for (double& x : v) {
        x = d(random);
    }
    return v;
}

// seconds per value (printed with its SI prefix: 4.2n is 4.2 ns)
void per_value(benchmark::State& state, std::size_t values) {
    // The invariant rate multiplies the count by the iterations and divides by the time; the
    // inversion turns that into time per value. One iteration of 4096 values in 17.2 microseconds
    // gives 17200 / 4096, about 4.2 ns.
    state.counters["per_value"] = benchmark::Counter(
        static_cast<double>(values),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A named argument range. The name becomes the middle part of the benchmark's name, as in
// sin/elevations/libm_scalar.
struct argument_set {
    const char* name;
    double lo, hi;
};

const argument_set SIN_ARGS[] = {{"elevations", -1.5707963267948966, 1.5707963267948966},
                                 {"thousands_of_radians", -5000.0, 5000.0}};

// The standard functions are overloaded, so these wrappers give each a single double-to-double
// address that fits the same function pointer as the cr functions. Both scalar forms are then
// called through a pointer and carry the same call cost.
double libm_sin(double x) { return std::sin(x); }
double libm_cos(double x) { return std::cos(x); }
double libm_exp(double x) { return std::exp(x); }
double libm_log(double x) { return std::log(x); }

// Times one array function on one vector path. f must accept N values, and x must hold at least
// that many.
void array_loop(benchmark::State& state, cr::simd_path path,
                void (*f)(const double*, double*, std::size_t), const std::vector<double>& x) {
    // The return value is the path really in force. If it is not the one asked for, the benchmark
    // is skipped, since its time would otherwise be reported under the name of another path.
    if (cr::force_simd_path(path) != path) {
        state.SkipWithError("path not available");
        return;
    }
    std::vector<double> out(N);
    for (auto _ : state) {
        f(x.data(), out.data(), N);
        benchmark::DoNotOptimize(out.data());
        // DoNotOptimize makes the output pointer escape and ClobberMemory makes the compiler
        // assume that memory is read, so the stores of each iteration must really be made.
        benchmark::ClobberMemory();
    }
    per_value(state, N);
}

// --- the Niell-style kernel -------------------------------------------------

// The points' inputs: elevation, the coefficients of the hydrostatic, wet
// and height-correction fractions (as if interpolated per point), height.
struct points {
    // The index of a, b and c picks the fraction: 0 is hydrostatic, 1 is wet and 2 is the height
    // correction. Each entry is itself an array of N values, one per point.
    std::vector<double> elevation, a[3], b[3], c[3], height;
    // All seeds are fixed, so each Niell benchmark builds its own copy of the same points and
    // their times can be compared.
    points() {
        // The lower limit of 0.05 rad keeps the sine away from zero: the largest 1/s is about 20.
        elevation = uniform(0.05, 1.5707963267948966, 51);
        // Rows are the three fractions in the order above, columns are a, b and c.
        const double base[3][3] = {{1.2769934e-3, 2.9153695e-3, 62.610505e-3},
                                   {5.8021897e-4, 1.4275268e-3, 4.3472961e-2},
                                   {2.53e-5, 5.49e-3, 1.14e-3}};
        for (int f = 0; f < 3; ++f) {
            // Each coefficient varies by 2 percent either way, so the hydrostatic a lies between
            // about 1.2515e-3 and 1.3025e-3. The values differ from point to point and cannot be
            // treated as constants in the loop. Seeds 52 to 54, 62 to 64 and 72 to 74 keep the
            // nine arrays distinct.
            a[f] = uniform(0.98 * base[f][0], 1.02 * base[f][0], 52 + static_cast<unsigned>(f));
            b[f] = uniform(0.98 * base[f][1], 1.02 * base[f][1], 62 + static_cast<unsigned>(f));
            c[f] = uniform(0.98 * base[f][2], 1.02 * base[f][2], 72 + static_cast<unsigned>(f));
        }
        height = uniform(0.0, 3.0, 81);  // km
    }
};

// (1 + a/(1 + b/(1 + c))) / (s + a/(s + b/(s + c))): five divisions
inline double fraction(double s, double a, double b, double c) {
    // The numerator is the denominator with s = 1, so the result is exactly 1 at the zenith. With
    // the first row of base coefficients and s = 0.5 it is 1.001273 / 0.502528, about 1.9925,
    // slightly below 1/s = 2. s must not be zero or the low elevations lose their meaning.
    return (1.0 + a / (1.0 + b / (1.0 + c))) / (s + a / (s + b / (s + c)));
}

// hydrostatic with its height correction, and wet: sixteen divisions a point
void fractions_scalar(const points& p, const double* s, double* dry, double* wet, std::size_t i0,
                      std::size_t i1) {
    // The half-open range lets the vector versions hand over the points that do not fill a last
    // lane group; the scalar kernels pass 0 and N.
    for (std::size_t i = i0; i < i1; ++i) {
        double d = fraction(s[i], p.a[0][i], p.b[0][i], p.c[0][i]);
        // The height correction per kilometre is 1/s minus its own fraction. Both are 1 at the
        // zenith, so height changes nothing there.
        double h = 1.0 / s[i] - fraction(s[i], p.a[2][i], p.b[2][i], p.c[2][i]);
        dry[i] = d + h * p.height[i];
        wet[i] = fraction(s[i], p.a[1][i], p.b[1][i], p.c[1][i]);
    }
}

// The baseline of the kernel: the C library's sine followed by the scalar fractions. It shares
// fractions_scalar with niell_scalar, so the two differ only in the sine.
void niell_libm(benchmark::State& state) {
    points p;
    std::vector<double> s(N), dry(N), wet(N);
    for (auto _ : state) {
        // The sines are stored in a first pass and the fractions read them in a second, the same
        // two-stage layout as the vector kernel.
        for (std::size_t i = 0; i < N; ++i) {
            s[i] = std::sin(p.elevation[i]);
        }
        fractions_scalar(p, s.data(), dry.data(), wet.data(), 0, N);
        benchmark::DoNotOptimize(dry.data());
        benchmark::DoNotOptimize(wet.data());
        benchmark::ClobberMemory();
    }
    per_value(state, N);
}

void niell_scalar(benchmark::State& state) {
    // The result is not compared with the request because any path is acceptable here. The call
    // comes before the loop, so choosing the path is not timed.
    cr::force_simd_path(
        cr::simd_path::avx512);  // or the best below it: the fused scalar sine where the CPU has it
    points p;
    std::vector<double> s(N), dry(N), wet(N);
    for (auto _ : state) {
        for (std::size_t i = 0; i < N; ++i) {
            s[i] = cr::sin(p.elevation[i]);
        }
        fractions_scalar(p, s.data(), dry.data(), wet.data(), 0, N);
        benchmark::DoNotOptimize(dry.data());
        benchmark::DoNotOptimize(wet.data());
        benchmark::ClobberMemory();
    }
    per_value(state, N);
}

#if SLANTFAC_SIMD_AVX2
// Does the work of fraction on four points at once, with the operations nested in the same order.
SLANTFAC_TARGET_AVX2 inline __m256d fraction4(__m256d s, __m256d a, __m256d b, __m256d c) {
    const __m256d one = _mm256_set1_pd(1.0);
    __m256d num = _mm256_add_pd(
        one, _mm256_div_pd(a, _mm256_add_pd(one, _mm256_div_pd(b, _mm256_add_pd(one, c)))));
    __m256d den =
        _mm256_add_pd(s, _mm256_div_pd(a, _mm256_add_pd(s, _mm256_div_pd(b, _mm256_add_pd(s, c)))));
    return _mm256_div_pd(num, den);
}

// the same operations as fractions_scalar, four points at a time
SLANTFAC_TARGET_AVX2 void fractions_avx2(const points& p, const double* s, double* dry,
                                         double* wet) {
    std::size_t i = 0;
    // The test i + 4 <= N keeps each load and store inside the arrays. With N = 4096 the last
    // group starts at 4092 and i ends at 4096.
    for (; i + 4 <= N; i += 4) {
        // The unaligned load is required, because a vector of doubles does not promise 32-byte
        // alignment.
        __m256d sv = _mm256_loadu_pd(s + i);
        __m256d d = fraction4(sv, _mm256_loadu_pd(&p.a[0][i]), _mm256_loadu_pd(&p.b[0][i]),
                              _mm256_loadu_pd(&p.c[0][i]));
        // The same height correction as in fractions_scalar, with 1/s minus the fraction of index
        // 2.
        __m256d h =
            _mm256_sub_pd(_mm256_div_pd(_mm256_set1_pd(1.0), sv),
                          fraction4(sv, _mm256_loadu_pd(&p.a[2][i]), _mm256_loadu_pd(&p.b[2][i]),
                                    _mm256_loadu_pd(&p.c[2][i])));
        _mm256_storeu_pd(dry + i,
                         _mm256_add_pd(d, _mm256_mul_pd(h, _mm256_loadu_pd(&p.height[i]))));
        _mm256_storeu_pd(wet + i,
                         fraction4(sv, _mm256_loadu_pd(&p.a[1][i]), _mm256_loadu_pd(&p.b[1][i]),
                                   _mm256_loadu_pd(&p.c[1][i])));
    }
    // Finishes from the first point not yet done. For the present N the range is empty, but the
    // call keeps the function right for a length that is not a multiple of 4.
    fractions_scalar(p, s, dry, wet, i, N);
}
#endif

#if SLANTFAC_SIMD_AVX512
// The eight-lane counterpart of fraction4; a change to the formula must be made in fraction,
// fraction4 and here, or the kernels would no longer time the same work.
SLANTFAC_TARGET_AVX512 inline __m512d fraction8(__m512d s, __m512d a, __m512d b, __m512d c) {
    const __m512d one = _mm512_set1_pd(1.0);
    __m512d num = _mm512_add_pd(
        one, _mm512_div_pd(a, _mm512_add_pd(one, _mm512_div_pd(b, _mm512_add_pd(one, c)))));
    __m512d den =
        _mm512_add_pd(s, _mm512_div_pd(a, _mm512_add_pd(s, _mm512_div_pd(b, _mm512_add_pd(s, c)))));
    return _mm512_div_pd(num, den);
}

// The eight-point form of fractions_avx2. It may run only on a CPU with AVX-512, which
// register_all checks before registering it and niell_lanes checks again through the forced path.
SLANTFAC_TARGET_AVX512 void fractions_avx512(const points& p, const double* s, double* dry,
                                             double* wet) {
    std::size_t i = 0;
    // For N = 4096 this makes 512 steps, the last starting at 4088, and leaves the scalar call
    // below an empty range.
    for (; i + 8 <= N; i += 8) {
        __m512d sv = _mm512_loadu_pd(s + i);
        __m512d d = fraction8(sv, _mm512_loadu_pd(&p.a[0][i]), _mm512_loadu_pd(&p.b[0][i]),
                              _mm512_loadu_pd(&p.c[0][i]));
        __m512d h =
            _mm512_sub_pd(_mm512_div_pd(_mm512_set1_pd(1.0), sv),
                          fraction8(sv, _mm512_loadu_pd(&p.a[2][i]), _mm512_loadu_pd(&p.b[2][i]),
                                    _mm512_loadu_pd(&p.c[2][i])));
        _mm512_storeu_pd(dry + i,
                         _mm512_add_pd(d, _mm512_mul_pd(h, _mm512_loadu_pd(&p.height[i]))));
        _mm512_storeu_pd(wet + i,
                         fraction8(sv, _mm512_loadu_pd(&p.a[1][i]), _mm512_loadu_pd(&p.b[1][i]),
                                   _mm512_loadu_pd(&p.c[1][i])));
    }
    fractions_scalar(p, s, dry, wet, i, N);
}
#endif

// The vector kernel: the array sine on `path`, then the fractions in the
// same lanes (`fractions` null: the fractions alone are timed with the
// sines given).
void niell_lanes(benchmark::State& state, cr::simd_path path,
                 void (*fractions)(const points&, const double*, double*, double*),
                 bool with_sine) {
    // Checked before anything is computed, so neither the array sine nor the fractions run on a
    // path the CPU cannot take.
    if (cr::force_simd_path(path) != path) {
        state.SkipWithError("path not available");
        return;
    }
    points p;
    std::vector<double> s(N), dry(N), wet(N);
    // Fills s once outside the timing. This is what the fractions read when with_sine is false.
    cr::sin_array(p.elevation.data(), s.data(), N);
    for (auto _ : state) {
        // When true, the sines are recomputed in every iteration and counted in the time. The
        // difference between the two settings is therefore the cost of the array sine.
        if (with_sine) {
            cr::sin_array(p.elevation.data(), s.data(), N);
        }
        fractions(p, s.data(), dry.data(), wet.data());
        benchmark::DoNotOptimize(dry.data());
        benchmark::DoNotOptimize(wet.data());
        benchmark::ClobberMemory();
    }
    per_value(state, N);
}

// The scalar forms under the best path (with the fused multiply-add where
// the CPU has it: cr_scalar) and, where that differs, under the scalar path
// (the portable fast paths: cr_scalar_portable).
std::vector<std::pair<std::string, cr::simd_path>> scalar_variants(
    const std::vector<cr::simd_path>& paths) {
    // paths must not be empty and must be ordered from the plainest to the best, because the last
    // entry is taken as the best path.
    std::vector<std::pair<std::string, cr::simd_path>> v = {{"/cr_scalar", paths.back()}};
    // With scalar, sse2 and avx2 available, both names are returned, the first on avx2 and the
    // second on scalar. With only scalar and sse2, or with neon last, there is a single entry.
    if (paths.back() == cr::simd_path::avx2 || paths.back() == cr::simd_path::avx512) {
        v.push_back({"/cr_scalar_portable", cr::simd_path::scalar});
    }
    return v;
}

// Builds the list of benchmarks at run time, because the names and the number of entries depend on
// the paths of the CPU. Nothing is timed here: the lambdas run later, after this function has
// returned, so they must capture their arguments by value.
void register_all() {
    // With exponents up to 50 the results stay near 5e21 at most, far from overflow. The lower
    // limit for log keeps zero out. Its values are uniform, so nearly all are large: about 4 of
    // the 4096 fall below 1000.
    const std::vector<double> exp_args = uniform(-50.0, 50.0, 3), log_args = uniform(1e-9, 1e6, 4);
    std::vector<cr::simd_path> paths;
    // The order matters: scalar_variants takes the last available path as the best.
    for (cr::simd_path p : {cr::simd_path::scalar, cr::simd_path::sse2, cr::simd_path::avx2,
                            cr::simd_path::avx512, cr::simd_path::neon}) {
        if (cr::simd_path_available(p)) {
            paths.push_back(p);
        }
    }
    // Groups the three forms of a one-argument function, so that one loop body can register them
    // all.
    struct one {
        const char* name;
        double (*libm)(double);
        double (*mine)(double);
        void (*array)(const double*, double*, std::size_t);
    };
    for (const argument_set& a : SIN_ARGS) {
        // Drawn once per range, so sin and cos, in all their forms, are timed on the same
        // arguments.
        std::vector<double> x = uniform(a.lo, a.hi, 1);
        for (one f : {one{"sin", libm_sin, cr::sin, cr::sin_array},
                      one{"cos", libm_cos, cr::cos, cr::cos_array}}) {
            std::string base = std::string(f.name) + "/" + a.name;
            // The name is a temporary string; the library keeps its own copy. The lambda likewise
            // holds its own copy of x.
            benchmark::RegisterBenchmark((base + "/libm_scalar").c_str(),
                                         [f, x](benchmark::State& s) {
                                             std::vector<double> out(N);
                                             for (auto _ : s) {
                                                 for (std::size_t i = 0; i < N; ++i) {
                                                     out[i] = f.libm(x[i]);
                                                 }
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                             per_value(s, N);
                                         });
            for (auto [suffix, path] : scalar_variants(paths)) {
                // The name path is a structured binding, which a C++17 lambda cannot capture
                // directly, hence path = path.
                benchmark::RegisterBenchmark((base + suffix).c_str(),
                                             [f, x, path = path](benchmark::State& s) {
                                                 // The path is set inside the benchmark and not at
                                                 // registration, because the bodies run one after
                                                 // another and an earlier one may have selected
                                                 // another path.
                                                 cr::force_simd_path(path);
                                                 std::vector<double> out(N);
                                                 for (auto _ : s) {
                                                     for (std::size_t i = 0; i < N; ++i) {
                                                         out[i] = f.mine(x[i]);
                                                     }
                                                     benchmark::DoNotOptimize(out.data());
                                                     benchmark::ClobberMemory();
                                                 }
                                                 per_value(s, N);
                                             });
            }
            for (cr::simd_path p : paths) {
                // One entry for each available path, all going through array_loop, which sets and
                // verifies the path itself.
                benchmark::RegisterBenchmark(
                    (base + "/cr_array_" + cr::simd_path_name(p)).c_str(),
                    [p, f, x](benchmark::State& s) { array_loop(s, p, f.array, x); });
            }
        }
    }
    // The same limits and seed as the elevations set, so these are the same arguments. The joint
    // time can be compared with the sum of the separate sin and cos times.
    std::vector<double> x = uniform(-1.5707963267948966, 1.5707963267948966, 1);
    for (cr::simd_path p : paths) {
        benchmark::RegisterBenchmark(
            (std::string("sin_cos/elevations/cr_array_") + cr::simd_path_name(p)).c_str(),
            [p, x](benchmark::State& s) {
                // Repeats the check of array_loop, which cannot be used here because sin_cos_array
                // fills two outputs.
                if (cr::force_simd_path(p) != p) {
                    s.SkipWithError("path not available");
                    return;
                }
                std::vector<double> so(N), co(N);
                for (auto _ : s) {
                    cr::sin_cos_array(x.data(), so.data(), co.data(), N);
                    benchmark::DoNotOptimize(so.data());
                    benchmark::DoNotOptimize(co.data());
                    benchmark::ClobberMemory();
                }
                per_value(s, N);
            });
    }
    // Pairs each function with its own arguments, since exp and log need different ranges. The
    // bodies follow the pattern of the sin and cos loops.
    for (auto [f, args] : {std::pair<one, std::vector<double>>{
                               one{"exp", libm_exp, cr::exp, cr::exp_array}, exp_args},
                           std::pair<one, std::vector<double>>{
                               one{"log", libm_log, cr::log, cr::log_array}, log_args}}) {
        std::string base = f.name;
        benchmark::RegisterBenchmark((base + "/libm_scalar").c_str(),
                                     [f = f, args = args](benchmark::State& s) {
                                         std::vector<double> out(N);
                                         for (auto _ : s) {
                                             for (std::size_t i = 0; i < N; ++i) {
                                                 out[i] = f.libm(args[i]);
                                             }
                                             benchmark::DoNotOptimize(out.data());
                                             benchmark::ClobberMemory();
                                         }
                                         per_value(s, N);
                                     });
        for (auto [suffix, path] : scalar_variants(paths)) {
            benchmark::RegisterBenchmark((base + suffix).c_str(),
                                         [f = f, args = args, path = path](benchmark::State& s) {
                                             cr::force_simd_path(path);
                                             std::vector<double> out(N);
                                             for (auto _ : s) {
                                                 for (std::size_t i = 0; i < N; ++i) {
                                                     out[i] = f.mine(args[i]);
                                                 }
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                             per_value(s, N);
                                         });
        }
        for (cr::simd_path p : paths) {
            benchmark::RegisterBenchmark(
                (base + "/cr_array_" + cr::simd_path_name(p)).c_str(),
                [p, f = f, args = args](benchmark::State& s) { array_loop(s, p, f.array, args); });
        }
    }
    // pow: the barometric power and general arguments
    std::vector<double> heights = uniform(0.0, 9000.0, 5), bx(N), by(N, 5.225);
    for (std::size_t i = 0; i < N; ++i) {
        // Heights from 0 to 9000 m give bases from 1 down to 0.7966, whose power is about 0.305.
        bx[i] = 1.0 - 2.26e-5 * heights[i];
    }
    // The extremes stay well inside the range of a double: 1e-9 to the power -10 is 1e90, and to
    // the power 10 it is 1e-90.
    std::vector<double> gx = uniform(1e-9, 2.0, 6), gy = uniform(-10.0, 10.0, 7);
    for (auto [name, px, py] :
         {std::tuple<const char*, std::vector<double>, std::vector<double>>{"barometric", bx, by},
          std::tuple<const char*, std::vector<double>, std::vector<double>>{"general", gx, gy}}) {
        std::string base = std::string("pow/") + name;
        // Pow takes two arguments and so does not fit the function pointers of the other
        // functions; its three forms have their own lambdas, which call std::pow and cr::pow
        // directly.
        benchmark::RegisterBenchmark((base + "/libm_scalar").c_str(),
                                     [px = px, py = py](benchmark::State& s) {
                                         std::vector<double> out(N);
                                         for (auto _ : s) {
                                             for (std::size_t i = 0; i < N; ++i) {
                                                 out[i] = std::pow(px[i], py[i]);
                                             }
                                             benchmark::DoNotOptimize(out.data());
                                             benchmark::ClobberMemory();
                                         }
                                         per_value(s, N);
                                     });
        for (auto [suffix, path] : scalar_variants(paths)) {
            benchmark::RegisterBenchmark((base + suffix).c_str(),
                                         [px = px, py = py, path = path](benchmark::State& s) {
                                             cr::force_simd_path(path);
                                             std::vector<double> out(N);
                                             for (auto _ : s) {
                                                 for (std::size_t i = 0; i < N; ++i) {
                                                     out[i] = cr::pow(px[i], py[i]);
                                                 }
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                             per_value(s, N);
                                         });
        }
        for (cr::simd_path p : paths) {
            benchmark::RegisterBenchmark((base + "/cr_array_" + cr::simd_path_name(p)).c_str(),
                                         [px = px, py = py, p](benchmark::State& s) {
                                             // The same path check as in array_loop, needed here
                                             // because pow_array takes two input arrays.
                                             if (cr::force_simd_path(p) != p) {
                                                 s.SkipWithError("path not available");
                                                 return;
                                             }
                                             std::vector<double> out(N);
                                             for (auto _ : s) {
                                                 cr::pow_array(px.data(), py.data(), out.data(), N);
                                                 benchmark::DoNotOptimize(out.data());
                                                 benchmark::ClobberMemory();
                                             }
                                             per_value(s, N);
                                         });
        }
    }
    // Both scalar kernels are registered on any CPU, while the vector kernels below depend on the
    // build and on the CPU.
    benchmark::RegisterBenchmark("niell_kernel/libm_sin_scalar_fractions", niell_libm);
    benchmark::RegisterBenchmark("niell_kernel/cr_sin_scalar_fractions", niell_scalar);
#if SLANTFAC_SIMD_AVX2
    // The preprocessor test decides whether the AVX2 code exists in the build, this one whether
    // the CPU can run it. Both are needed, as a binary may run on a CPU without AVX2.
    if (cr::simd_path_available(cr::simd_path::avx2)) {
        benchmark::RegisterBenchmark("niell_kernel/avx2_lanes", [](benchmark::State& s) {
            niell_lanes(s, cr::simd_path::avx2, fractions_avx2, true);
        });
        // The same kernel with the sines taken as given, to show how much of the time the
        // fractions need.
        benchmark::RegisterBenchmark("niell_kernel/avx2_fractions_alone", [](benchmark::State& s) {
            niell_lanes(s, cr::simd_path::avx2, fractions_avx2, false);
        });
    }
#endif
#if SLANTFAC_SIMD_AVX512
    // Two conditions again, as for AVX2: compiled in, and available on this CPU.
    if (cr::simd_path_available(cr::simd_path::avx512)) {
        benchmark::RegisterBenchmark("niell_kernel/avx512_lanes", [](benchmark::State& s) {
            niell_lanes(s, cr::simd_path::avx512, fractions_avx512, true);
        });
        benchmark::RegisterBenchmark(
            "niell_kernel/avx512_fractions_alone", [](benchmark::State& s) {
                niell_lanes(s, cr::simd_path::avx512, fractions_avx512, false);
            });
    }
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Registration has to come before the run, which selects from the registered benchmarks by the
    // filter given on the command line.
    register_all();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
