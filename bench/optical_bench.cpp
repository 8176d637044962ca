// Benchmarks of the laser-ranging slant delay: the optical slant delay from
// GPT3 (Mendes-Pavlis with FCULa, and with FCULb) on 10^6
// observation-shaped points (30 s epochs, 5 sites, 8 observations per site
// and epoch) beside the GPT3 radio slant delay on the same points, on one
// thread and on all; the optical delay from measured meteorology; and the
// Mendes-Pavlis zenith delays, FCULa and the precipitable water alone.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include <slantfac/fcul.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/optical_delay.hpp>
#include <slantfac/precipitable_water.hpp>
#include <slantfac/slant_delay.hpp>

#include "observations.hpp"

namespace {

using bench::DEG;
using slantfac::contiguous;
// One million points make 25000 whole epochs of 40 points (5 sites with 8 satellites each), so the
// times run over about 8.68 days from MJD 60310. Every output vector below is sized with it, and
// the batch calls get it as their count.
constexpr std::size_t POINTS = 1000000;

// Parallel arrays: element k of every vector belongs to the same point. The kernels receive bare
// pointers and the count POINTS, so each vector must hold exactly that many values; a new field
// has to be filled in points() too.
struct observations {
    // Azimuth and elevation are in radians, while latitude and longitude stay in degrees as in
    // OBSERVATION_SITES.
    std::vector<double> time, azimuth, elevation, latitude, longitude, height, wavelength,
        pressure, temperature, water_vapour_pressure;
};

// Builds the data on the first call and hands every benchmark the same const object, so all of
// them time identical points. The benchmarks call it ahead of their timing loops, which keeps the
// generation out of the measured time. The vectors live to the end of the program, so pointers
// taken from them stay valid.
const observations& points() {
    static const observations made = [] {
        observations o;
        // A fixed seed gives the same points on each run with the same standard library; another
        // library may turn the same generator output into other values, as the distributions'
        // algorithms are not standardised.
        std::mt19937_64 rng(2002);
        std::uniform_real_distribution<double> elevation(3.0 * DEG, 90.0 * DEG);
        std::uniform_real_distribution<double> azimuth(0.0, 360.0 * DEG);
        std::uniform_real_distribution<double> unit(0.0, 1.0);
        // All random fields draw from the one generator, in the order azimuth, elevation,
        // pressure, temperature, then the humidity draw. Adding, dropping or moving a draw changes
        // the values of all that follow and makes timings harder to compare with earlier ones.
        bench::for_each_observation(POINTS, [&](std::size_t, double t, int site) {
            o.time.push_back(t);
            o.azimuth.push_back(azimuth(rng));
            o.elevation.push_back(elevation(rng));
            o.latitude.push_back(bench::OBSERVATION_SITES[site].latitude);
            o.longitude.push_back(bench::OBSERVATION_SITES[site].longitude);
            o.height.push_back(bench::OBSERVATION_SITES[site].height);
            o.wavelength.push_back(0.532);
            // Named locals, because both values are stored and also passed to
            // water_vapour_pressure below; separate statements also fix the order of the two
            // draws. Draws of 0.5 give a pressure of 975 and a temperature of 285. Neither depends
            // on the site's height.
            const double pressure = 950.0 + 50.0 * unit(rng);
            const double temperature = 270.0 + 30.0 * unit(rng);
            o.pressure.push_back(pressure);
            o.temperature.push_back(temperature);
            o.water_vapour_pressure.push_back(
                slantfac::water_vapour_pressure(unit(rng), temperature, pressure));
        });
        return o;
    }();
    return made;
}

// The grid is loaded once, on the first call, and shared by reference from then on. If loading
// throws, the static stays uninitialised and the next call tries again.
const slantfac::gpt3_grid& grid() {
    static const slantfac::gpt3_grid g = slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID);
    return g;
}

// Reads the benchmark's first argument, so it may be called only from benchmarks registered with
// one.
slantfac::batch_options threads_of(const benchmark::State& state) {
    slantfac::batch_options batch;
    batch.threads = static_cast<unsigned>(state.range(0));
    return batch;
}

// The radio slant delay from GPT3 (VMF3, gradients), the total only.
// Argument: threads (0: all).
void BM_gpt3_radio_slant_delay(benchmark::State& state) {
    const observations& o = points();
    const slantfac::delay_source source = slantfac::delay_source::gpt3(grid());
    // Allocated once ahead of the loop; each iteration overwrites the same memory, so no
    // allocation is timed.
    std::vector<double> total(POINTS);
    slantfac::slant_delay_outputs out;
    out.total = total.data();
    const slantfac::batch_options batch = threads_of(state);
    for (auto _ : state) {
        slantfac::slant_delay(POINTS, contiguous(o.time.data()), contiguous(o.azimuth.data()),
                              contiguous(o.elevation.data()), contiguous(o.latitude.data()),
                              contiguous(o.longitude.data()), contiguous(o.height.data()), source,
                              {}, out, batch);
        // Makes the result pointer escape, so that the compiler can't treat the output as unused
        // and drop the work.
        benchmark::DoNotOptimize(total.data());
    }
    // Counts points rather than calls, so the reported rate is points per second: 10 iterations in
    // 2 s give 5 million per second.
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// The optical slant delay from GPT3, the total only. Arguments: threads,
// and 0 for FCULa, 1 for FCULb.
void BM_gpt3_optical_slant_delay(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> total(POINTS);
    slantfac::optical_delay_outputs out;
    out.total = total.data();
    slantfac::optical_delay_options options;
    // The second argument picks the mapping function; any value but 0 selects FCULb.
    options.mapping =
        state.range(1) == 0 ? slantfac::optical_mapping::fcula : slantfac::optical_mapping::fculb;
    const slantfac::batch_options batch = threads_of(state);
    for (auto _ : state) {
        // Takes the wavelength but no azimuth, unlike the radio call.
        slantfac::optical_slant_delay(POINTS, contiguous(o.time.data()),
                                      contiguous(o.elevation.data()),
                                      contiguous(o.latitude.data()),
                                      contiguous(o.longitude.data()), contiguous(o.height.data()),
                                      contiguous(o.wavelength.data()), grid(), options, out, batch);
        benchmark::DoNotOptimize(total.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// The optical slant delay from measured pressure, temperature and e at
// every point (each point checked first), FCULa, one thread.
void BM_measured_optical_slant_delay(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> total(POINTS);
    slantfac::optical_delay_outputs out;
    out.total = total.data();
    // Holds views of the shared vectors, in the order pressure, temperature, water vapour
    // pressure; nothing is computed here.
    const slantfac::meteorology_series meteorology{contiguous(o.pressure.data()),
                                                   contiguous(o.temperature.data()),
                                                   contiguous(o.water_vapour_pressure.data())};
    for (auto _ : state) {
        slantfac::optical_slant_delay(POINTS, contiguous(o.time.data()),
                                      contiguous(o.elevation.data()),
                                      contiguous(o.latitude.data()),
                                      contiguous(o.longitude.data()), contiguous(o.height.data()),
                                      contiguous(o.wavelength.data()), meteorology, {}, out);
        benchmark::DoNotOptimize(total.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

// The parts alone, one thread: Mendes-Pavlis (all three delays), FCULa
// (the mapping function), the precipitable water.
void BM_mendes_pavlis(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> hydrostatic(POINTS), non_hydrostatic(POINTS), total(POINTS);
    // All three pointers are set, so this times the full set of delays, unlike the total-only
    // benchmarks above.
    const slantfac::mendes_pavlis_outputs out{hydrostatic.data(), non_hydrostatic.data(),
                                              total.data()};
    for (auto _ : state) {
        slantfac::mendes_pavlis(POINTS, contiguous(o.pressure.data()),
                                contiguous(o.temperature.data()),
                                contiguous(o.water_vapour_pressure.data()),
                                contiguous(o.wavelength.data()), contiguous(o.latitude.data()),
                                contiguous(o.height.data()), out);
        benchmark::DoNotOptimize(total.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

void BM_fcula(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> mapping(POINTS);
    slantfac::fcul_outputs out;
    out.mapping = mapping.data();
    for (auto _ : state) {
        slantfac::fcula(POINTS, contiguous(o.elevation.data()), contiguous(o.latitude.data()),
                        contiguous(o.height.data()), contiguous(o.temperature.data()), out);
        benchmark::DoNotOptimize(mapping.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

void BM_precipitable_water(benchmark::State& state) {
    const observations& o = points();
    std::vector<double> pwv(POINTS);
    for (auto _ : state) {
        slantfac::precipitable_water(POINTS, contiguous(o.water_vapour_pressure.data()),
                                     contiguous(o.temperature.data()), pwv.data());
        benchmark::DoNotOptimize(pwv.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * POINTS));
}

}  // namespace

// Wall time is needed for the run on all threads: CPU time is by default that of the main thread
// and would miss the work of the others.
BENCHMARK(BM_gpt3_radio_slant_delay)->ArgName("threads")->Arg(1)->Arg(0)->UseRealTime()->Unit(benchmark::kMillisecond);
// Three runs: FCULa on one thread, FCULb on one thread, FCULa on all threads.
BENCHMARK(BM_gpt3_optical_slant_delay)->ArgNames({"threads", "fculb"})->Args({1, 0})->Args({1, 1})->Args({0, 0})->UseRealTime()->Unit(benchmark::kMillisecond);
// Registered without arguments, as are those below, so their bodies must not read state.range.
BENCHMARK(BM_measured_optical_slant_delay)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_mendes_pavlis)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_fcula)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_precipitable_water)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
