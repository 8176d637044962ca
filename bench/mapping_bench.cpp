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
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>
#include <random>
#include <thread>
#include <vector>

#include <slantfac/mapping.hpp>
#include <slantfac/vienna.hpp>
#include "literal_mapping.hpp"
#include "mapping/mapping_internal.hpp"

namespace {

constexpr double DEG = 3.141592653589793 / 180.0;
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
            made.reference.push_back(slantfac::season_reference(made.time.back()));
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
        *time, *reference, direction[slantfac::AZEL_ELEVATION],
        position[slantfac::POS_LATITUDE], position[slantfac::POS_HEIGHT]);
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
    const double latitudes[] = {49.145, -42.805, 35.0, 67.9, -25.9};
    const double heights[] = {666.0, 41.0, 1200.0, 300.0, 1400.0};
    std::mt19937_64 rng(43);
    std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
    for (std::size_t epoch = 0; made.size() < count; ++epoch) {
        const double t = 60310.0 + static_cast<double>(epoch) * 30.0 / 86400.0;
        for (int site = 0; site < 5; ++site) {
            for (int satellite = 0; satellite < 8 && made.size() < count; ++satellite) {
                made.time.push_back(t);
                made.elevation.push_back(elevation(rng));
                made.latitude.push_back(latitudes[site]);
                made.height.push_back(heights[site]);
            }
        }
    }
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

// The inputs VMF3 needs beyond Niell's, for the points of a shape: the
// longitude of each site (for the observations, the one of its latitude)
// and a coefficients ah, aw as a VMF3 file gives them, one pair per site
// (for random points, random values in the range of the grids).
struct vienna_series {
    std::vector<double> longitude, ah, aw;
};

vienna_series make_vienna(const series& in, bool random) {
    const double latitudes[] = {49.145, -42.805, 35.0, 67.9, -25.9};
    const double longitudes[] = {12.879, 147.439, 277.5, 21.06, 27.7};
    const double ah[] = {0.00123, 0.00125, 0.00121, 0.00118, 0.00127};
    const double aw[] = {0.00055, 0.00061, 0.00058, 0.00051, 0.00063};
    vienna_series made;
    std::mt19937_64 rng(46);
    std::uniform_real_distribution<double> longitude(-180.0, 360.0);
    std::uniform_real_distribution<double> a_h(0.0011, 0.0014);
    std::uniform_real_distribution<double> a_w(0.0001, 0.0009);
    for (std::size_t k = 0; k < in.size(); ++k) {
        int site = 0;
        while (site < 4 && in.latitude[k] != latitudes[site]) {
            ++site;
        }
        made.longitude.push_back(random ? longitude(rng) : longitudes[site]);
        made.ah.push_back(random ? a_h(rng) : ah[site]);
        made.aw.push_back(random ? a_w(rng) : aw[site]);
    }
    return made;
}

const vienna_series& vienna_of(shape s) {
    switch (s) {
        case shape::observations: {
            static const vienna_series made = make_vienna(points_of(s), false);
            return made;
        }
        case shape::shuffled: {
            static const vienna_series made = make_vienna(points_of(s), false);
            return made;
        }
        case shape::random:
        default: {
            static const vienna_series made = make_vienna(points_of(s), true);
            return made;
        }
    }
}

// VMF3 with the height correction (vmf3_ht), hydrostatic and wet, on the
// points of BM_batch and the same arguments: beside the Niell batch.
template <shape Shape>
void BM_vmf3_batch(benchmark::State& state) {
    const series& in = points_of(Shape);
    const vienna_series& v = vienna_of(Shape);
    const auto count = static_cast<std::size_t>(state.range(0));
    slantfac::batch_options options;
    options.threads = static_cast<unsigned>(state.range(1));
    slantfac::mapping_outputs out;
    out.hydrostatic = output(0).data();
    out.wet = output(1).data();
    using slantfac::contiguous;
    for (auto _ : state) {
        slantfac::vmf3(count, contiguous(in.time.data()), contiguous(in.elevation.data()),
                       contiguous(in.latitude.data()), contiguous(v.longitude.data()),
                       contiguous(in.height.data()), contiguous(v.ah.data()),
                       contiguous(v.aw.data()), out, options);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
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

// 10^6 points, on one thread and on all.
void one_and_all_threads(benchmark::internal::Benchmark* b) {
    const auto all = static_cast<std::int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    b->Args({1000000, 1})->Args({1000000, all});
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

}  // namespace

BENCHMARK(BM_evaluate_mapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_same_operations_kernel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_literal_formulas)->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_batch, shape::observations)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::shuffled)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::random)->Apply(thread_counts);
BENCHMARK_TEMPLATE(BM_batch, shape::observations)->Apply(small_batches);
BENCHMARK(BM_batch_forced_threads)->Apply(near_the_threshold);
BENCHMARK_TEMPLATE(BM_vmf3_batch, shape::observations)->Apply(one_and_all_threads);
BENCHMARK_TEMPLATE(BM_vmf3_batch, shape::shuffled)->Apply(one_and_all_threads);
BENCHMARK_TEMPLATE(BM_vmf3_batch, shape::random)->Apply(one_and_all_threads);

BENCHMARK_MAIN();
