// Time per point of the mapping-function evaluators.
//
// Single points, over the same 10^6 varied inputs: evaluate_mapping; the
// same-operations kernel, which runs exactly the evaluator's floating-point
// operations (one sin, one cos, the divisions and the interpolation) with
// the season reference t0 of every point computed beforehand, so that the
// difference to evaluate_mapping is what finding t0 costs; and the literal
// transcription of the formulas (four sines, nine interpolations, the
// calendar round trip).
//
// Batches: evaluate_mapping_batch on 10^6 and 10^7 points shaped as GNSS
// data (30 s epochs in time order, 5 sites, 8 satellites per site and epoch,
// elevations 3 to 90 degrees), the same points shuffled, and random points,
// at 1, 2, 4, 8 and all hardware threads (wall-clock time); a batch of 10^4
// points with the default thread count against one thread; and, with the
// size threshold bypassed, the thread counts near the threshold at which
// threads start to pay.
//
// The family side by side: the Niell, GMF, VMF1 and VMF3 (with height) and
// gradient batches over input series, on 10^6 observation-shaped points (as above,
// with longitudes and a coefficients per site) and 10^6 random points, on
// one thread and on all, with and without the elevation derivatives.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include <slantfac/gmf.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include "literal_mapping.hpp"
#include "observations.hpp"
#include "mapping/niell_internal.hpp"

namespace {

using bench::DEG;
constexpr double ZENITH = 1.5707963267948966;

// ---------------------------------------------------------------- single points

struct inputs {
    std::vector<double> time;
    std::vector<double> direction;  // (azimuth, elevation) pairs
    std::vector<double> position;   // (latitude, longitude, height) triples
    std::vector<double> reference;  // t0 of each time
};

constexpr std::size_t POINT_COUNT = 1000000;

const inputs& varied_inputs() {
    static const inputs in = [] {
        inputs made;
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> time(44239.0, 62502.0);  // 1980 to 2030
        std::uniform_real_distribution<double> elevation(0.05, ZENITH);
        std::uniform_real_distribution<double> latitude(-90.0, 90.0);
        std::uniform_real_distribution<double> height(-100.0, 5000.0);
        for (std::size_t k = 0; k < POINT_COUNT; ++k) {
            made.time.push_back(time(rng));
            made.direction.push_back(0.0);
            made.direction.push_back(elevation(rng));
            made.position.push_back(latitude(rng));
            made.position.push_back(0.0);
            made.position.push_back(height(rng));
            made.reference.push_back(slantfac::detail::season_reference(made.time.back()));
        }
        return made;
    }();
    return in;
}

template <void (*Evaluate)(const double*, const double*, const double*, double*, double*)>
void run_over_inputs(benchmark::State& state) {
    const inputs& in = varied_inputs();
    double hydro = 0.0;
    double wet = 0.0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < POINT_COUNT; ++k) {
            Evaluate(&in.time[k], &in.direction[2 * k], &in.position[3 * k], &hydro, &wet);
            benchmark::DoNotOptimize(hydro);
            benchmark::DoNotOptimize(wet);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINT_COUNT));
}

void BM_evaluate_mapping(benchmark::State& state) {
    run_over_inputs<slantfac::evaluate_mapping>(state);
}

void BM_literal_formulas(benchmark::State& state) {
    run_over_inputs<slantfac_reference::literal_evaluate_mapping>(state);
}

// evaluate_mapping's operations after the calendar step, on the same
// arrays, with t0 read from the precomputed series.
void same_operations_kernel(const double* time, const double* reference,
                            const double* direction, const double* position,
                            double* hydrostatic_out, double* wet_out) {
    const slantfac::niell_result r = slantfac::detail::niell_at_reference(
        *time, *reference, direction[1], position[0], position[2]);  // elevation, latitude, height
    *hydrostatic_out = r.hydrostatic;
    *wet_out = r.wet;
}

bool same_bits(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void BM_same_operations_kernel(benchmark::State& state) {
    const inputs& in = varied_inputs();
    for (std::size_t k = 0; k < POINT_COUNT; k += 97) {
        double want[2];
        double got[2];
        slantfac::evaluate_mapping(&in.time[k], &in.direction[2 * k], &in.position[3 * k],
                                   &want[0], &want[1]);
        same_operations_kernel(&in.time[k], &in.reference[k], &in.direction[2 * k],
                               &in.position[3 * k], &got[0], &got[1]);
        if (!same_bits(want[0], got[0]) || !same_bits(want[1], got[1])) {
            state.SkipWithError("the kernel does not compute what evaluate_mapping computes");
            return;
        }
    }
    double hydro = 0.0;
    double wet = 0.0;
    for (auto _ : state) {
        for (std::size_t k = 0; k < POINT_COUNT; ++k) {
            same_operations_kernel(&in.time[k], &in.reference[k], &in.direction[2 * k],
                                   &in.position[3 * k], &hydro, &wet);
            benchmark::DoNotOptimize(hydro);
            benchmark::DoNotOptimize(wet);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINT_COUNT));
}

// ---------------------------------------------------------------- batches

struct series {
    std::vector<double> time, elevation, latitude, height;
    std::size_t size() const { return time.size(); }
};

constexpr std::size_t LARGEST_BATCH = 10000000;

enum class shape { observations, shuffled, random };

// GNSS-shaped points: 30 s epochs in time order, 5 sites, 8 satellites per
// site and epoch, elevations uniform from 3 to 90 degrees.
series make_observations(std::size_t count) {
    series made;
    std::mt19937_64 rng(43);
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    bench::for_each_observation(count, [&](std::size_t, double t, int site) {
        made.time.push_back(t);
        made.elevation.push_back(elevation(rng));
        made.latitude.push_back(bench::OBSERVATION_SITES[site].latitude);
        made.height.push_back(bench::OBSERVATION_SITES[site].height);
    });
    return made;
}

series make_shuffled(const series& ordered) {
    std::vector<std::size_t> order(ordered.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::shuffle(order.begin(), order.end(), std::mt19937_64(44));
    series made;
    for (std::size_t k : order) {
        made.time.push_back(ordered.time[k]);
        made.elevation.push_back(ordered.elevation[k]);
        made.latitude.push_back(ordered.latitude[k]);
        made.height.push_back(ordered.height[k]);
    }
    return made;
}

// Every point its own epoch (1980 to 2030), elevation, site and height.
series make_random(std::size_t count) {
    series made;
    std::mt19937_64 rng(45);
    std::uniform_real_distribution<double> time(44239.0, 62502.0);
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    std::uniform_real_distribution<double> height(-100.0, 5000.0);
    for (std::size_t k = 0; k < count; ++k) {
        made.time.push_back(time(rng));
        made.elevation.push_back(elevation(rng));
        made.latitude.push_back(latitude(rng));
        made.height.push_back(height(rng));
    }
    return made;
}

// The points of each shape, made once; a batch of N points takes the first
// N (for the shuffled shape, N points of the whole shuffled series).
const series& points_of(shape s) {
    static const series observations = make_observations(LARGEST_BATCH);
    switch (s) {
        case shape::observations:
            return observations;
        case shape::shuffled: {
            static const series shuffled = make_shuffled(observations);
            return shuffled;
        }
        case shape::random:
        default: {
            static const series random = make_random(LARGEST_BATCH);
            return random;
        }
    }
}

std::vector<double>& output(int which) {
    static std::vector<double> out[2] = {std::vector<double>(LARGEST_BATCH),
                                         std::vector<double>(LARGEST_BATCH)};
    return out[which];
}

// Arguments: the number of points, the number of threads (0: all).
template <shape Shape>
void BM_batch(benchmark::State& state) {
    const series& in = points_of(Shape);
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    double* hydro = output(0).data();
    double* wet = output(1).data();
    for (auto _ : state) {
        slantfac::niell(count, in.time.data(), in.elevation.data(), in.latitude.data(),
                        in.height.data(), hydro, wet, threads);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
    state.counters["threads_used"] =
        static_cast<double>(slantfac::detail::batch_thread_count(count, threads));
}

// As BM_batch, but exactly the given number of threads, one chunk each,
// however few the points: where threads start to pay.
void BM_batch_forced_threads(benchmark::State& state) {
    const series& in = points_of(shape::observations);
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    const slantfac::detail::batch_points points{
        in.time.data(),     1, in.elevation.data(), 1, in.latitude.data(), 1,
        in.height.data(),   1, output(0).data(),    output(1).data()};
    for (auto _ : state) {
        slantfac::detail::evaluate_batch_in_chunks(points, count, threads,
                                                   (count + threads - 1) / threads);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void thread_counts(benchmark::internal::Benchmark* b) {
    const auto all = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::int64_t count : {1000000, 10000000}) {
        for (std::int64_t threads : {std::int64_t{1}, std::int64_t{2}, std::int64_t{4},
                                     std::int64_t{8}, all}) {
            b->Args({count, threads});
        }
    }
    b->ArgNames({"points", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

void small_batches(benchmark::internal::Benchmark* b) {
    for (std::int64_t count : {10000, 30000, 50000, 100000, 300000}) {
        b->Args({count, 1})->Args({count, 0});
    }
    b->ArgNames({"points", "threads"})->UseRealTime()->Unit(benchmark::kMicrosecond);
}

void near_the_threshold(benchmark::internal::Benchmark* b) {
    const auto all = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    for (std::int64_t count : {10000, 30000, 100000, 300000}) {
        for (std::int64_t threads : {std::int64_t{1}, std::int64_t{2}, std::int64_t{4}, all}) {
            b->Args({count, threads});
        }
    }
    b->ArgNames({"points", "threads"})->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// ---------------------------------------------------------------- the family

struct family_series {
    std::vector<double> time, elevation, azimuth, latitude, longitude, height, ah, aw;
    std::size_t size() const { return time.size(); }
};

// Points of the family's batches: 10^6, or the count the environment
// variable SLANTFAC_BENCH_FAMILY_POINTS names (10^8 to see what a call
// costs beyond its points: 10^8 points take about 10 GB).
std::size_t family_point_count() {
    const char* text = std::getenv("SLANTFAC_BENCH_FAMILY_POINTS");
    const unsigned long long named = text != nullptr ? std::strtoull(text, nullptr, 10) : 0;
    return named > 0 ? static_cast<std::size_t>(named) : std::size_t{1000000};
}
const std::size_t FAMILY_POINTS = family_point_count();

// Observation-shaped: 30 s epochs, 5 sites of 8 points each per epoch, the
// a coefficients of a site changing every 6 hours as the VMF files do.
family_series make_family_observations() {
    family_series made;
    std::mt19937_64 rng(46);
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0 * DEG);
    bench::for_each_observation(FAMILY_POINTS, [&](std::size_t epoch, double t, int site) {
        const double six_hours = std::floor(static_cast<double>(epoch) / 720.0);
        made.time.push_back(t);
        made.elevation.push_back(elevation(rng));
        made.azimuth.push_back(azimuth(rng));
        made.latitude.push_back(bench::OBSERVATION_SITES[site].latitude);
        made.longitude.push_back(bench::OBSERVATION_SITES[site].longitude);
        made.height.push_back(bench::OBSERVATION_SITES[site].height);
        made.ah.push_back(0.00120 + 1e-6 * site + 1e-8 * six_hours);
        made.aw.push_back(0.00050 + 1e-6 * site + 1e-8 * six_hours);
    });
    return made;
}

family_series make_family_random() {
    family_series made;
    std::mt19937_64 rng(47);
    std::uniform_real_distribution<double> time(44239.0, 62502.0);
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    std::uniform_real_distribution<double> azimuth(0.0, 360.0 * DEG);
    std::uniform_real_distribution<double> latitude(-90.0, 90.0);
    std::uniform_real_distribution<double> longitude(-180.0, 180.0);
    std::uniform_real_distribution<double> height(-100.0, 5000.0);
    std::uniform_real_distribution<double> a(0.001, 0.002);
    for (std::size_t k = 0; k < FAMILY_POINTS; ++k) {
        made.time.push_back(time(rng));
        made.elevation.push_back(elevation(rng));
        made.azimuth.push_back(azimuth(rng));
        made.latitude.push_back(latitude(rng));
        made.longitude.push_back(longitude(rng));
        made.height.push_back(height(rng));
        made.ah.push_back(a(rng));
        made.aw.push_back(a(rng) / 2.0);
    }
    return made;
}

const family_series& family_points_of(shape s) {
    if (s == shape::observations) {
        static const family_series observations = make_family_observations();
        return observations;
    }
    static const family_series random = make_family_random();
    return random;
}

enum class model { niell, gmf, vmf1, vmf3, gradient };

// Arguments: threads (0: all), derivatives (0 or 1).
template <model Model, shape Shape>
void BM_family(benchmark::State& state) {
    using slantfac::contiguous;
    const family_series& in = family_points_of(Shape);
    const std::size_t count = in.size();
    slantfac::batch_options options;
    options.threads = static_cast<unsigned>(state.range(0));
    const bool derivatives = state.range(1) != 0;
    static std::vector<double> out[4] = {
        std::vector<double>(FAMILY_POINTS), std::vector<double>(FAMILY_POINTS),
        std::vector<double>(FAMILY_POINTS), std::vector<double>(FAMILY_POINTS)};
    slantfac::mapping_outputs outputs{out[0].data(), out[1].data(), nullptr, nullptr};
    if (derivatives) {
        outputs.hydrostatic_derivative = out[2].data();
        outputs.wet_derivative = out[3].data();
    }
    for (auto _ : state) {
        switch (Model) {
            case model::niell:
                slantfac::niell(count, contiguous(in.time.data()), contiguous(in.elevation.data()),
                                contiguous(in.latitude.data()), contiguous(in.height.data()),
                                outputs, options);
                break;
            case model::gmf:
                slantfac::gmf(count, contiguous(in.time.data()), contiguous(in.elevation.data()),
                              contiguous(in.latitude.data()), contiguous(in.longitude.data()),
                              contiguous(in.height.data()), outputs, options);
                break;
            case model::vmf1:
                slantfac::vmf1(count, contiguous(in.time.data()), contiguous(in.elevation.data()),
                               contiguous(in.latitude.data()), contiguous(in.height.data()),
                               contiguous(in.ah.data()), contiguous(in.aw.data()), outputs,
                               options);
                break;
            case model::vmf3:
                slantfac::vmf3(count, contiguous(in.time.data()), contiguous(in.elevation.data()),
                               contiguous(in.latitude.data()), contiguous(in.longitude.data()),
                               contiguous(in.height.data()), contiguous(in.ah.data()),
                               contiguous(in.aw.data()), outputs, options);
                break;
            case model::gradient:
                slantfac::gradient(count, contiguous(in.azimuth.data()),
                                   contiguous(in.elevation.data()), slantfac::CHEN_HERRING_C,
                                   {out[0].data(), out[1].data(), out[2].data(),
                                    derivatives ? out[3].data() : nullptr},
                                   options);
                break;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(count));
}

void family_arguments(benchmark::internal::Benchmark* b) {
    for (std::int64_t derivatives : {0, 1}) {
        for (std::int64_t threads : {1, 0}) {
            b->Args({threads, derivatives});
        }
    }
    b->ArgNames({"threads", "derivatives"})->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(BM_evaluate_mapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_same_operations_kernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_literal_formulas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_batch, shape::observations)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::shuffled)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::random)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::observations)->Apply(small_batches);
BENCHMARK(BM_batch_forced_threads)->Apply(near_the_threshold);
BENCHMARK_TEMPLATE(BM_family, model::niell, shape::observations)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::gmf, shape::observations)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::vmf1, shape::observations)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::vmf3, shape::observations)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::gradient, shape::observations)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::niell, shape::random)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::gmf, shape::random)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::vmf1, shape::random)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::vmf3, shape::random)->Apply(family_arguments);
BENCHMARK_TEMPLATE(BM_family, model::gradient, shape::random)->Apply(family_arguments);

BENCHMARK_MAIN();
