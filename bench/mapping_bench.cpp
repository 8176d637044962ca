// Time per call of the mapping-function evaluator, of a literal
// transcription of its formulas (four sines, nine interpolations), and of
// one sin plus one cos, the floor any evaluation must pay. All three run
// over the same 10^6 varied inputs. The batch evaluator runs over the same
// inputs, and over observation-like data: epochs in time order at 30 s, a
// handful of sites, several satellites per site and epoch.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <slantfac/mapping.hpp>
#include "literal_mapping.hpp"

namespace {

struct inputs {
    std::vector<double> time;
    std::vector<double> direction;  // (azimuth, elevation) pairs
    std::vector<double> position;   // (latitude, longitude, height) triples
};

constexpr std::size_t POINT_COUNT = 1000000;

const inputs& varied_inputs() {
    static const inputs in = [] {
        inputs made;
        std::mt19937_64 rng(42);
        std::uniform_real_distribution<double> time(44239.0, 62502.0);  // 1980 to 2030
        std::uniform_real_distribution<double> elevation(0.05, 1.5707963267948966);
        std::uniform_real_distribution<double> latitude(-90.0, 90.0);
        std::uniform_real_distribution<double> height(-100.0, 5000.0);
        for (std::size_t k = 0; k < POINT_COUNT; ++k) {
            made.time.push_back(time(rng));
            made.direction.push_back(0.0);
            made.direction.push_back(elevation(rng));
            made.position.push_back(latitude(rng));
            made.position.push_back(0.0);
            made.position.push_back(height(rng));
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

void BM_sin_plus_cos(benchmark::State& state) {
    const inputs& in = varied_inputs();
    for (auto _ : state) {
        for (std::size_t k = 0; k < POINT_COUNT; ++k) {
            double s = std::sin(in.direction[2 * k + 1]);
            double c = std::cos(in.time[k] * 0.017202423838958484);
            benchmark::DoNotOptimize(s);
            benchmark::DoNotOptimize(c);
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINT_COUNT));
}

void BM_evaluate_mapping_batch_varied(benchmark::State& state) {
    const inputs& in = varied_inputs();
    std::vector<double> hydro(POINT_COUNT);
    std::vector<double> wet(POINT_COUNT);
    for (auto _ : state) {
        slantfac::evaluate_mapping_batch(POINT_COUNT, in.time.data(), 1, &in.direction[1], 2,
                                         &in.position[0], 3, &in.position[2], 3, hydro.data(),
                                         wet.data());
        benchmark::DoNotOptimize(hydro.data());
        benchmark::DoNotOptimize(wet.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINT_COUNT));
}

struct series {
    std::vector<double> time, elevation, latitude, height;
};

const series& observation_inputs() {
    static const series in = [] {
        series made;
        const double latitudes[] = {49.145, -42.805, 35.0, 67.9, -25.9};
        const double heights[] = {666.0, 41.0, 1200.0, 300.0, 1400.0};
        std::mt19937_64 rng(43);
        std::uniform_real_distribution<double> elevation(3.0 * 3.141592653589793 / 180.0,
                                                         1.5707963267948966);
        for (double t = 60310.0; made.time.size() < POINT_COUNT; t += 30.0 / 86400.0) {
            for (int site = 0; site < 5; ++site) {
                for (int satellite = 0; satellite < 10 && made.time.size() < POINT_COUNT;
                     ++satellite) {
                    made.time.push_back(t);
                    made.elevation.push_back(elevation(rng));
                    made.latitude.push_back(latitudes[site]);
                    made.height.push_back(heights[site]);
                }
            }
        }
        return made;
    }();
    return in;
}

void BM_evaluate_mapping_batch_observations(benchmark::State& state) {
    const series& in = observation_inputs();
    std::vector<double> hydro(POINT_COUNT);
    std::vector<double> wet(POINT_COUNT);
    for (auto _ : state) {
        slantfac::evaluate_mapping_batch(POINT_COUNT, in.time.data(), 1, in.elevation.data(), 1,
                                         in.latitude.data(), 1, in.height.data(), 1,
                                         hydro.data(), wet.data());
        benchmark::DoNotOptimize(hydro.data());
        benchmark::DoNotOptimize(wet.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINT_COUNT));
}

}  // namespace

BENCHMARK(BM_evaluate_mapping)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_literal_formulas)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_sin_plus_cos)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_evaluate_mapping_batch_varied)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_evaluate_mapping_batch_observations)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
