// Benchmarks of the delay sources: reading the GPT3 grid and a 1 x 1 VMF3
// grid with its orography, and slant delays from GPT3 on 10^6
// observation-shaped points (30 s epochs, 5 sites, 8 satellites per site
// and epoch) beside the VMF3 mapping functions alone on the same points, on
// one thread and on all; and the parts of a slant delay that its
// arrangement cannot remove: GPT3 itself and the sines and cosines of each
// observation's elevation and azimuth.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include <slantfac/gpt3.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include <slantfac/vienna_data.hpp>

#include "common/elementary.hpp"
#include "observations.hpp"

namespace {

using bench::DEG;
// Every array in the timed batches holds this many values, and the count is also what each call is
// told to read and write, so the arrays and the calls must keep using the same constant.
constexpr std::size_t POINTS = 1000000;

// One observation is spread over eight arrays at the same index. Azimuth and elevation are in
// radians; the arrays must stay equally long, because the batch calls receive bare pointers and
// one count.
struct observations {
    std::vector<double> time, azimuth, elevation, latitude, longitude, height, ah, aw;
};

// The points are built on the first call and then shared by reference for the rest of the run.
// Benchmarks call this before their timing loop, so the construction is not timed.
const observations& points() {
    static const observations made = [] {
        observations o;
        // The fixed seed gives every benchmark and every run of the same build the same points.
        std::mt19937_64 rng(48);
        std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
        std::uniform_real_distribution<double> azimuth(0.0, 360.0 * DEG);
        // The callback must append to all eight arrays. Azimuth is drawn before elevation from one
        // generator, so swapping the two lines would change the points.
        bench::for_each_observation(POINTS, [&](std::size_t, double t, int site) {
            o.time.push_back(t);
            o.azimuth.push_back(azimuth(rng));
            o.elevation.push_back(elevation(rng));
            o.latitude.push_back(bench::OBSERVATION_SITES[site].latitude);
            o.longitude.push_back(bench::OBSERVATION_SITES[site].longitude);
            o.height.push_back(bench::OBSERVATION_SITES[site].height);
            // The coefficients depend on the site alone and stay constant over the epochs: site 3
            // gets 0.001203 here and 0.000503 for the wet one.
            o.ah.push_back(0.00120 + 1e-6 * site);
            o.aw.push_back(0.00050 + 1e-6 * site);
        });
        return o;
    }();
    return made;
}

void BM_load_gpt3_grid(benchmark::State& state) {
    for (auto _ : state) {
        // The loaded grid is a temporary, so each iteration times the reading and also the release
        // of the result.
        benchmark::DoNotOptimize(slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID));
    }
}

void BM_load_vmf3_1x1_grid(benchmark::State& state) {
    const std::string samples = SLANTFAC_BENCH_SAMPLES;
    for (auto _ : state) {
        // The list holds a single grid file; the orography is read again in each iteration along
        // with it.
        benchmark::DoNotOptimize(slantfac::load_vienna({samples + "/VMF3_20181125.H00_1x1"},
                                                       samples + "/orography_ell_1x1"));
    }
}

// Argument: threads (0: all).
void BM_gpt3_slant_delay(benchmark::State& state) {
    const observations& o = points();
    // The grid is read once here, ahead of the loop, so the time covers the delays and not the
    // file.
    const slantfac::delay_source source =
        slantfac::delay_source::gpt3(slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID));
    std::vector<double> total(POINTS), wet_mapping(POINTS), north(POINTS), east(POINTS);
    slantfac::slant_delay_outputs out;
    // The call writes through a bare pointer, so the vector must hold POINTS values and outlive
    // the loop.
    out.total = total.data();
    slantfac::batch_options batch;
    batch.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        slantfac::slant_delay(POINTS, slantfac::contiguous(o.time.data()),
                              slantfac::contiguous(o.azimuth.data()),
                              slantfac::contiguous(o.elevation.data()),
                              slantfac::contiguous(o.latitude.data()),
                              slantfac::contiguous(o.longitude.data()),
                              slantfac::contiguous(o.height.data()), source, {}, out, batch);
        benchmark::DoNotOptimize(total.data());
    }
    // The rate counts points, not calls: 3 iterations make 3,000,000 items.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// GPT3 alone (every quantity) on the same points, sites and epochs kept.
void BM_gpt3_batch(benchmark::State& state) {
    const observations& o = points();
    // Loaded outside the loop for the same reason as in the slant delay benchmark, which keeps the
    // two times comparable.
    const slantfac::gpt3_grid grid = slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID);
    std::vector<double> pressure(POINTS), ah(POINTS);
    slantfac::gpt3_outputs out;
    out.pressure = pressure.data();
    out.ah = ah.data();
    slantfac::batch_options batch;
    batch.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        slantfac::gpt3(grid, POINTS, slantfac::contiguous(o.time.data()),
                       slantfac::contiguous(o.latitude.data()),
                       slantfac::contiguous(o.longitude.data()),
                       slantfac::contiguous(o.height.data()), false, out, batch);
        benchmark::DoNotOptimize(pressure.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// GPT3 alone on 10^6 random station-epochs: every point a new place and
// epoch, so nothing kept is reused and each point costs its four cells.
void BM_gpt3_random(benchmark::State& state) {
    const slantfac::gpt3_grid grid = slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID);
    std::mt19937_64 random(3);
    // The epochs span 18263 days, about 50 years. The longitudes run from -180 to 360, so both the
    // signed and the 0 to 360 convention occur.
    std::uniform_real_distribution<double> t(44239.0, 62502.0), lat(-90.0, 90.0),
        lon(-180.0, 360.0), h(-400.0, 9000.0);
    std::vector<double> mjd(POINTS), latitude(POINTS), longitude(POINTS), height(POINTS);
    for (std::size_t k = 0; k < POINTS; ++k) {
        // The four draws share one generator, so their order is part of what fixes the points.
        mjd[k] = t(random);
        latitude[k] = lat(random);
        longitude[k] = lon(random);
        height[k] = h(random);
    }
    std::vector<double> pressure(POINTS), e(POINTS);
    slantfac::gpt3_outputs out;
    out.pressure = pressure.data();
    out.water_vapour_pressure = e.data();
    slantfac::batch_options batch;
    // Fixed at one thread, which is why this benchmark is registered without a thread argument.
    batch.threads = 1;
    for (auto _ : state) {
        slantfac::gpt3(grid, POINTS, slantfac::contiguous(mjd.data()),
                       slantfac::contiguous(latitude.data()), slantfac::contiguous(longitude.data()),
                       slantfac::contiguous(height.data()), false, out, batch);
        benchmark::DoNotOptimize(pressure.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// sin e, cos e (the mapping function and the gradient share them) and
// sin a, cos a (the gradient's partials) of every point, one thread.
void BM_direction_sines(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> sums(POINTS);
    for (auto _ : state) {
        for (std::size_t k = 0; k < POINTS; ++k) {
            const slantfac::detail::sine_and_cosine e = slantfac::detail::sine_cosine(o.elevation[k]);
            const slantfac::detail::sine_and_cosine a = slantfac::detail::sine_cosine(o.azimuth[k]);
            // All four values go into the stored sum, so the compiler cannot drop any of the sines
            // or cosines as unused.
            sums[k] = (e.sine + e.cosine) + (a.sine + a.cosine);
        }
        benchmark::DoNotOptimize(sums.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

void BM_vmf3_mapping_alone(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> hydrostatic(POINTS), wet(POINTS);
    slantfac::mapping_outputs out;
    out.hydrostatic = hydrostatic.data();
    out.wet = wet.data();
    slantfac::batch_options batch;
    batch.threads = static_cast<unsigned>(state.range(0));
    for (auto _ : state) {
        // The coefficients come straight from the points, so no grid is read or interpolated; the
        // difference to the slant delay time is the cost of the rest.
        slantfac::vmf3(POINTS, slantfac::contiguous(o.time.data()),
                       slantfac::contiguous(o.elevation.data()),
                       slantfac::contiguous(o.latitude.data()),
                       slantfac::contiguous(o.longitude.data()),
                       slantfac::contiguous(o.height.data()), slantfac::contiguous(o.ah.data()),
                       slantfac::contiguous(o.aw.data()), out, batch);
        benchmark::DoNotOptimize(hydrostatic.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

}  // namespace

BENCHMARK(BM_load_gpt3_grid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_load_vmf3_1x1_grid)->Unit(benchmark::kMillisecond);
// Wall-clock time is needed here: by default the library counts the CPU time of the main thread,
// which would miss the work done on other threads.
BENCHMARK(BM_gpt3_slant_delay)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gpt3_batch)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_gpt3_random)->UseRealTime()->Unit(benchmark::kMillisecond);
// Single-threaded, but also in wall-clock time, so that it can be set against the batches above.
BENCHMARK(BM_direction_sines)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_vmf3_mapping_alone)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
