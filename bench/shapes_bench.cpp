// The batches on the three shapes of input (shapes.hpp): five sites in time
// order, a shuffled network of 1000 sites and random points, for Niell,
// GMF, VMF3 (ah and aw given, with the height correction), GPT3 alone
// (every quantity) and the slant delays from GPT3 and from a VMF3 grid
// data set; each on 10^6 points on one thread and on all, and GPT3 and the
// slant delays on 10^4 points. Beside them, on the random points: the
// per-call baselines that follow the reference routines call by call
// (tests/reference/literal_models.hpp), and the elementary functions each
// model's random points cannot do without (the floor they set).
//
// Items per second are observations (points) per second. bench/shapes_table.py
// turns the JSON output into the table of docs/performance.md.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vienna_data.hpp>
#include <slantfac/vmf3.hpp>

#include "common/elementary.hpp"
#include "literal_models.hpp"
#include "shapes.hpp"

namespace {

using bench::shape;
using slantfac::contiguous;

constexpr std::size_t LARGE = 1000000;
constexpr std::size_t SMALL = 10000;

// Epochs: the Vienna grid data set below spans nine days from 58447.0 (25
// November 2018), which the observations (10^6 points: 8.7 days) and the
// network (50 minutes) fit; random points of the other models span 1980 to
// 2030.
constexpr double START = 58447.0;
constexpr double VIENNA_DAYS = 9.0;
constexpr double RANDOM_START = 44239.0;
constexpr double RANDOM_DAYS = 18263.0;

enum class source { model, vienna };

const bench::points& points_of(shape s, std::size_t count, source from) {
    static std::map<std::pair<int, std::size_t>, std::unique_ptr<bench::points>> made;
    const int key = static_cast<int>(s) * 2 + (from == source::vienna ? 1 : 0);
    std::unique_ptr<bench::points>& p = made[{key, count}];
    if (!p) {
        const bool wide = s == shape::random && from == source::model;
        p = std::make_unique<bench::points>(bench::make_points(
            s, count, wide ? RANDOM_START : START, wide ? RANDOM_DAYS : VIENNA_DAYS));
    }
    return *p;
}

const slantfac::gpt3_grid& gpt3_grid() {
    static const slantfac::gpt3_grid grid = slantfac::load_gpt3_grid(SLANTFAC_BENCH_GPT3_GRID);
    return grid;
}

// A VMF3 5 x 5 grid data set of 37 epochs six hours apart from 58447.0: the
// sample file's values, their delays and a coefficients varied from epoch
// to epoch so that every epoch differs, built through the plain-number
// layout (vienna_data_values).
const slantfac::vienna_data& vienna_grid() {
    static const slantfac::vienna_data data = [] {
        const std::string samples = SLANTFAC_BENCH_SAMPLES;
        const slantfac::vienna_data one = slantfac::load_vienna(
            {samples + "/VMF3_20181125.H00_5x5"}, samples + "/orography_ell_5x5");
        const std::vector<double> v = slantfac::vienna_data_values(one);
        // The layout up to the epochs, then rows, columns, origin, spacings,
        // orography and the one epoch's values (vienna_data.hpp).
        std::size_t at = 5;
        const auto skip_text = [&v, &at] { at += 1 + static_cast<std::size_t>(v[at]); };
        const std::size_t paths = static_cast<std::size_t>(v[at++]);
        for (std::size_t k = 0; k < paths; ++k) {
            skip_text();
        }
        skip_text();
        std::vector<double> out(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(at));
        at += 2;  // one epoch
        const int epochs = 37;
        out.push_back(epochs);
        for (int e = 0; e < epochs; ++e) {
            out.push_back(START + 0.25 * e);
        }
        const std::size_t rows = static_cast<std::size_t>(v[at]);
        const std::size_t columns = static_cast<std::size_t>(v[at + 1]);
        out.insert(out.end(), v.begin() + static_cast<std::ptrdiff_t>(at),
                   v.begin() + static_cast<std::ptrdiff_t>(at + 6 + rows * columns));
        const std::size_t first = at + 6 + rows * columns;
        const std::size_t per_epoch = v.size() - first;
        for (int e = 0; e < epochs; ++e) {
            for (std::size_t k = 0; k < per_epoch; ++k) {
                const double scale = 1.0 + 1e-3 * std::sin(0.7 * e + 0.001 * static_cast<double>(k));
                out.push_back(v[first + k] * scale);
            }
        }
        return slantfac::vienna_data_from_values(out.data(), out.size());
    }();
    return data;
}

// ---------------------------------------------------------------- the batches

enum class function { niell, gmf, vmf3, gpt3, gpt3_delay, vienna_delay };

source source_of(function f) { return f == function::vienna_delay ? source::vienna : source::model; }

// Outputs, as many series as the widest batch writes.
std::vector<double>& output(int which) {
    static std::vector<std::vector<double>> out(13, std::vector<double>(LARGE));
    return out[static_cast<std::size_t>(which)];
}

void run(function f, const bench::points& p, std::size_t count, unsigned threads) {
    slantfac::batch_options options;
    options.threads = threads;
    const slantfac::mapping_outputs mapping{output(0).data(), output(1).data(), nullptr, nullptr};
    switch (f) {
    case function::niell:
        slantfac::niell(count, contiguous(p.time.data()), contiguous(p.elevation.data()),
                        contiguous(p.latitude.data()), contiguous(p.height.data()), mapping,
                        options);
        return;
    case function::gmf:
        slantfac::gmf(count, contiguous(p.time.data()), contiguous(p.elevation.data()),
                      contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                      contiguous(p.height.data()), mapping, options);
        return;
    case function::vmf3:
        slantfac::vmf3(count, contiguous(p.time.data()), contiguous(p.elevation.data()),
                       contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                       contiguous(p.height.data()), contiguous(p.ah.data()),
                       contiguous(p.aw.data()), mapping, options);
        return;
    case function::gpt3: {
        slantfac::gpt3_outputs out;
        double* slantfac::gpt3_outputs::*const all[] = {
            &slantfac::gpt3_outputs::pressure,   &slantfac::gpt3_outputs::temperature,
            &slantfac::gpt3_outputs::temperature_lapse_rate,
            &slantfac::gpt3_outputs::mean_temperature,
            &slantfac::gpt3_outputs::water_vapour_pressure, &slantfac::gpt3_outputs::ah,
            &slantfac::gpt3_outputs::aw, &slantfac::gpt3_outputs::water_vapour_decrease,
            &slantfac::gpt3_outputs::undulation, &slantfac::gpt3_outputs::gn_h,
            &slantfac::gpt3_outputs::ge_h, &slantfac::gpt3_outputs::gn_w,
            &slantfac::gpt3_outputs::ge_w};
        int k = 0;
        for (auto member : all) {
            out.*member = output(k++).data();
        }
        slantfac::gpt3(gpt3_grid(), count, contiguous(p.time.data()),
                       contiguous(p.latitude.data()), contiguous(p.longitude.data()),
                       contiguous(p.height.data()), false, out, options);
        return;
    }
    case function::gpt3_delay:
    case function::vienna_delay: {
        static const slantfac::delay_source gpt3 = slantfac::delay_source::gpt3(gpt3_grid());
        static const slantfac::delay_source vienna = slantfac::delay_source::vienna(vienna_grid());
        slantfac::slant_delay_outputs out;
        out.total = output(0).data();
        slantfac::slant_delay(count, contiguous(p.time.data()), contiguous(p.azimuth.data()),
                              contiguous(p.elevation.data()), contiguous(p.latitude.data()),
                              contiguous(p.longitude.data()), contiguous(p.height.data()),
                              f == function::gpt3_delay ? gpt3 : vienna, {}, out, options);
        return;
    }
    }
}

// Arguments: the number of points, the threads (0: all).
template <function F, shape S>
void BM_shape(benchmark::State& state) {
    const auto count = static_cast<std::size_t>(state.range(0));
    const auto threads = static_cast<unsigned>(state.range(1));
    const bench::points& p = points_of(S, count, source_of(F));
    for (auto _ : state) {
        run(F, p, count, threads);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(count));
}

void large(benchmark::internal::Benchmark* b) {
    b->Args({static_cast<std::int64_t>(LARGE), 1})
        ->Args({static_cast<std::int64_t>(LARGE), 0})
        ->ArgNames({"points", "threads"})
        ->UseRealTime()
        ->Unit(benchmark::kMillisecond);
}

void large_and_small(benchmark::internal::Benchmark* b) {
    large(b);
    b->Args({static_cast<std::int64_t>(SMALL), 1})->Args({static_cast<std::int64_t>(SMALL), 0});
}

// Mid-sized calls on one thread and on all, where the threads start to pay.
void mid_sized(benchmark::internal::Benchmark* b) {
    for (std::int64_t n : {1000, 3000, 10000, 30000}) {
        b->Args({n, 1})->Args({n, 0});
    }
    b->ArgNames({"points", "threads"})->UseRealTime()->Unit(benchmark::kMicrosecond);
}

// ---------------------------------------------------------------- the baselines

// The reference routines call by call on the random points.
template <function F>
void BM_baseline(benchmark::State& state) {
    const bench::points& p = points_of(shape::random, LARGE, source::model);
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    static const std::vector<double> grid = slantfac::gpt3_grid_values(gpt3_grid());
    double* h = output(0).data();
    double* w = output(1).data();
    for (auto _ : state) {
        for (std::size_t k = 0; k < count; ++k) {
            switch (F) {
            case function::gmf:
                slantfac_reference::literal_gmf(p.time[k], p.elevation[k], p.latitude[k],
                                                p.longitude[k], p.height[k], &h[k], &w[k]);
                break;
            case function::vmf3:
                slantfac_reference::literal_vmf3_ht(p.time[k], p.elevation[k], p.latitude[k],
                                                    p.longitude[k], p.height[k], p.ah[k],
                                                    p.aw[k], &h[k], &w[k]);
                break;
            default: {
                double q[13];
                slantfac_reference::literal_gpt3(grid, p.time[k], p.latitude[k],
                                                 p.longitude[k], p.height[k], q);
                for (int j = 0; j < 13; ++j) {
                    output(j)[k] = q[j];
                }
                break;
            }
            }
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(count));
}

// ---------------------------------------------------------------- the floors

// The elementary functions (through the core's seam) that a random point of
// each model needs whatever else is shared: Niell sin e and the season's
// cosine; GMF sin e, sin and cos of latitude and longitude, the two seasonal
// cosines; VMF3 sin e, sin and cos of latitude and longitude, of the annual
// and of the semi-annual angle; GPT3 the four seasonal factors and, in each
// of the four cells, one exponential and one power, with arguments of the
// sizes GPT3 meets (exponents of the pressure reduction up to +-0.4,
// pressure ratios 0.7 to 1.4 raised to lambda + 1 of 1.5 to 4.5).
template <function F>
void BM_floor(benchmark::State& state) {
    using namespace slantfac::detail;
    const bench::points& p = points_of(shape::random, LARGE, source::model);
    const std::size_t count = static_cast<std::size_t>(state.range(0));
    std::mt19937_64 rng(77);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    std::vector<double> x(4 * count), base(4 * count), power_of(4 * count);
    for (std::size_t k = 0; k < 4 * count; ++k) {
        x[k] = -0.4 + 0.8 * unit(rng);
        base[k] = 0.7 + 0.7 * unit(rng);
        power_of[k] = 1.5 + 3.0 * unit(rng);
    }
    std::vector<double>& sums = output(0);
    for (auto _ : state) {
        for (std::size_t k = 0; k < count; ++k) {
            const double lat = p.latitude[k] * RADIANS_PER_DEGREE;
            const double lon = p.longitude[k] * RADIANS_PER_DEGREE;
            const double season = (p.time[k] / 365.25) * TWO_PI;
            double s = 0.0;
            switch (F) {
            case function::niell:
                s = sine(p.elevation[k]) + cosine(season);
                break;
            case function::gmf: {
                const sine_and_cosine a = sine_cosine(lat);
                const sine_and_cosine b = sine_cosine(lon);
                s = sine(p.elevation[k]) + a.sine + a.cosine + b.sine + b.cosine +
                    cosine(season) + cosine(season + 3.141592653589793);
                break;
            }
            case function::vmf3: {
                const sine_and_cosine a = sine_cosine(lat);
                const sine_and_cosine b = sine_cosine(lon);
                const sine_and_cosine c = sine_cosine(season);
                const sine_and_cosine d = sine_cosine(2.0 * season);
                s = sine(p.elevation[k]) + a.sine + a.cosine + b.sine + b.cosine + c.sine +
                    c.cosine + d.sine + d.cosine;
                break;
            }
            default: {
                const sine_and_cosine c = sine_cosine(season);
                const sine_and_cosine d = sine_cosine(2.0 * season);
                s = c.sine + c.cosine + d.sine + d.cosine;
                for (std::size_t j = 4 * k; j < 4 * k + 4; ++j) {
                    s += exponential(x[j]) + power(base[j], power_of[j]);
                }
                break;
            }
            }
            sums[k] = s;
        }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) *
                            static_cast<std::int64_t>(count));
}

void per_point(benchmark::internal::Benchmark* b) {
    b->Arg(100000)->ArgName("points")->UseRealTime()->Unit(benchmark::kMillisecond);
}

}  // namespace

#define SHAPES(F, ARGS)                                                     \
    BENCHMARK_TEMPLATE(BM_shape, F, shape::observations)->Apply(ARGS);      \
    BENCHMARK_TEMPLATE(BM_shape, F, shape::network)->Apply(ARGS);           \
    BENCHMARK_TEMPLATE(BM_shape, F, shape::random)->Apply(ARGS)

SHAPES(function::niell, large);
SHAPES(function::gmf, large);
SHAPES(function::vmf3, large);
SHAPES(function::gpt3, large_and_small);
SHAPES(function::gpt3_delay, large_and_small);
SHAPES(function::vienna_delay, large_and_small);

#define MID_SIZED(F)                                                        \
    BENCHMARK_TEMPLATE(BM_shape, F, shape::network)->Name("mid_sized/" #F)->Apply(mid_sized)

MID_SIZED(function::niell);
MID_SIZED(function::gmf);
MID_SIZED(function::vmf3);
MID_SIZED(function::gpt3);
MID_SIZED(function::gpt3_delay);
MID_SIZED(function::vienna_delay);

BENCHMARK_TEMPLATE(BM_baseline, function::gmf)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_baseline, function::vmf3)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_baseline, function::gpt3)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_floor, function::niell)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_floor, function::gmf)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_floor, function::vmf3)->Apply(per_point);
BENCHMARK_TEMPLATE(BM_floor, function::gpt3)->Apply(per_point);

BENCHMARK_MAIN();
