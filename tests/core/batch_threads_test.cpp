// The batch evaluator split into chunks and spread over threads: the same
// bits as one thread for every thread count and chunk length, and every
// point evaluated when threads cannot be started.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <random>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sys/resource.h>
#include <cstdio>
#endif

#include <slantfac/niell.hpp>
#include "environment.hpp"
#include "mapping/niell_internal.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::detail::batch_points;
using slantfac::detail::evaluate_batch_in_chunks;
using slantfac::detail::evaluate_batch_range;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

struct points {
    std::vector<double> time, elevation, latitude, height;
    std::size_t size() const { return time.size(); }
    batch_points arrays(std::vector<double>& hydro, std::vector<double>* wet) const {
        return {time.data(),     1, elevation.data(), 1, latitude.data(), 1, height.data(), 1,
                hydro.data(), wet == nullptr ? nullptr : wet->data()};
    }
};

constexpr int SATELLITES = 8;
constexpr int SITES = 5;

// Epochs in time order, SITES sites of SATELLITES points each per epoch, so
// that a site's run is 8 points and an epoch's run 40; then a stretch of
// random points (the caches miss throughout and are bypassed) and the
// observations again. Special values are mixed in.
points mixed_points(std::uint64_t seed) {
    std::mt19937_64 rng(seed);
    const double site_latitudes[SITES] = {49.1, -42.8, 0.0, 75.0, -0.0};
    const double site_heights[SITES] = {666, 41, 0, 2900, -20};
    std::uniform_real_distribution<double> elevation(0.03, 1.5707963267948966);
    std::uniform_real_distribution<double> latitude(-95.0, 95.0);
    std::uniform_real_distribution<double> time(40000.0, 70000.0);
    points p;
    auto observations = [&](double t, int epochs) {
        for (int epoch = 0; epoch < epochs; ++epoch, t += 30.0 / 86400.0) {
            for (int site = 0; site < SITES; ++site) {
                for (int satellite = 0; satellite < SATELLITES; ++satellite) {
                    p.time.push_back(t);
                    p.elevation.push_back(elevation(rng));
                    p.latitude.push_back(site_latitudes[site]);
                    p.height.push_back(site_heights[site]);
                }
            }
        }
    };
    observations(51543.999, 60);  // across 1 January 2000
    for (int k = 0; k < 1500; ++k) {
        p.time.push_back(time(rng));
        p.elevation.push_back(elevation(rng));
        p.latitude.push_back(latitude(rng));
        p.height.push_back(3000.0 * elevation(rng));
    }
    observations(60310.0, 40);
    const double specials[] = {NaN, INF, -INF, 0.0, -0.0};
    for (double v : specials) {
        for (std::vector<double>* series : {&p.time, &p.elevation, &p.latitude, &p.height}) {
            for (int repeat = 0; repeat < 3; ++repeat) {
                (*series)[static_cast<std::size_t>(rng() % p.size())] = v;
            }
        }
    }
    return p;
}

struct results {
    std::vector<double> hydro, wet;
};

results one_thread(const points& p) {
    results r{std::vector<double>(p.size(), -1.0), std::vector<double>(p.size(), -1.0)};
    evaluate_batch_range(p.arrays(r.hydro, &r.wet), 0, p.size());
    return r;
}

void expect_same(const results& want, const results& got, const char* what, unsigned threads,
                 std::size_t chunk) {
    ASSERT_EQ(got.hydro.size(), want.hydro.size());
    for (std::size_t k = 0; k < want.hydro.size(); ++k) {
        ASSERT_EQ(bits(got.hydro[k]), bits(want.hydro[k]))
            << what << ": hydrostatic, point " << k << ", " << threads << " threads, chunks of "
            << chunk;
        if (!got.wet.empty()) {
            ASSERT_EQ(bits(got.wet[k]), bits(want.wet[k]))
                << what << ": wet, point " << k << ", " << threads << " threads, chunks of "
                << chunk;
        }
    }
}

// The one-thread batch is the single-point evaluator's result, point by
// point, across the switches between cached and bypassed stretches.
TEST(BatchThreads, OneThreadEqualsTheSinglePointEvaluator) {
    const points p = mixed_points(1);
    const results r = one_thread(p);
    for (std::size_t k = 0; k < p.size(); ++k) {
        const slantfac::niell_result want =
            slantfac::niell(p.time[k], p.elevation[k], p.latitude[k], p.height[k]);
        ASSERT_EQ(bits(r.hydro[k]), bits(want.hydrostatic)) << k;
        ASSERT_EQ(bits(r.wet[k]), bits(want.wet)) << k;
    }
}

// Chunk lengths that split sites' runs (not multiples of 8) and epochs'
// runs (not multiples of 40), down to a chunk per point, and one chunk for
// all; 1, 2, 3 and 7 threads; with and without the wet output.
TEST(BatchThreads, AnyThreadCountAndChunkLengthGivesTheOneThreadBits) {
    const points p = mixed_points(2);
    const results want = one_thread(p);
    const std::size_t chunks[] = {1, 3, 13, 37, 41, 333, 1000, p.size()};
    int boundaries_inside_a_site_run = 0;
    for (std::size_t chunk : chunks) {
        for (std::size_t b = chunk; b < p.size(); b += chunk) {
            boundaries_inside_a_site_run +=
                bits(p.latitude[b]) == bits(p.latitude[b - 1]) && bits(p.time[b]) == bits(p.time[b - 1]);
        }
        for (unsigned threads : {1u, 2u, 3u, 7u}) {
            results got{std::vector<double>(p.size(), -1.0), std::vector<double>(p.size(), -1.0)};
            evaluate_batch_in_chunks(p.arrays(got.hydro, &got.wet), p.size(), threads, chunk);
            expect_same(want, got, "both outputs", threads, chunk);

            results hydro_alone{std::vector<double>(p.size(), -1.0), {}};
            evaluate_batch_in_chunks(p.arrays(hydro_alone.hydro, nullptr), p.size(), threads,
                                     chunk);
            expect_same(want, hydro_alone, "hydrostatic alone", threads, chunk);
        }
    }
    // The chunk lengths above do cut through runs of one site at one epoch.
    EXPECT_GT(boundaries_inside_a_site_run, 100);
}

// Fewer points than threads, and fewer than one chunk: every point once,
// nothing written past the end.
TEST(BatchThreads, FewerPointsThanThreads) {
    const points p = mixed_points(3);
    const results want = one_thread(p);
    for (std::size_t n : {std::size_t{1}, std::size_t{2}, std::size_t{6}}) {
        for (std::size_t chunk : {std::size_t{1}, std::size_t{4}, std::size_t{0}}) {
            std::vector<double> hydro(n + 1, 42.0);
            std::vector<double> wet(n + 1, 43.0);
            evaluate_batch_in_chunks(p.arrays(hydro, &wet), n, 7, chunk);
            for (std::size_t k = 0; k < n; ++k) {
                ASSERT_EQ(bits(hydro[k]), bits(want.hydro[k])) << n << " points, point " << k;
                ASSERT_EQ(bits(wet[k]), bits(want.wet[k])) << n << " points, point " << k;
            }
            EXPECT_EQ(hydro[n], 42.0);
            EXPECT_EQ(wet[n], 43.0);
        }
        std::vector<double> hydro(n);
        std::vector<double> wet(n);
        slantfac::niell(n, p.time.data(), p.elevation.data(), p.latitude.data(), p.height.data(),
                        hydro.data(), wet.data(), 7);
        for (std::size_t k = 0; k < n; ++k) {
            ASSERT_EQ(bits(hydro[k]), bits(want.hydro[k])) << k;
        }
    }
}

// Through the public interface with enough points that the batch is really
// split: the thread counts a caller may name, 0 (all) included.
TEST(BatchThreads, PublicBatchAboveTheThresholdGivesTheOneThreadBits) {
    points p = mixed_points(4);
    const std::size_t base = p.size();
    while (p.size() < 150000) {
        const std::size_t k = p.size() % base;
        p.time.push_back(p.time[k] + static_cast<double>(p.size() / base));
        p.elevation.push_back(p.elevation[k]);
        p.latitude.push_back(p.latitude[k]);
        p.height.push_back(p.height[k]);
    }
    ASSERT_GT(slantfac::detail::batch_thread_count(p.size(), 3), 1u);
    const results want = one_thread(p);
    for (unsigned threads : {0u, 2u, 3u, 7u}) {
        results got{std::vector<double>(p.size()), std::vector<double>(p.size())};
        slantfac::evaluate_mapping_batch(p.size(), p.time.data(), 1, p.elevation.data(), 1,
                                         p.latitude.data(), 1, p.height.data(), 1,
                                         got.hydro.data(), got.wet.data(), threads);
        expect_same(want, got, "public batch", threads, 0);
    }
}

TEST(BatchThreads, ThreadCountFollowsTheSizeAndTheCallersLimit) {
    using slantfac::detail::batch_thread_count;
    const unsigned hardware = std::max(1u, std::thread::hardware_concurrency());
    // Small batches stay on the calling thread whatever the caller allows.
    for (unsigned threads : {0u, 1u, 2u, 15u, 4096u}) {
        EXPECT_EQ(batch_thread_count(0, threads), 1u) << threads;
        EXPECT_EQ(batch_thread_count(10000, threads), 1u) << threads;
    }
    // Large ones take what the caller allows; 0 is the hardware's count.
    const std::size_t large = 100000000;
    EXPECT_EQ(batch_thread_count(large, 1), 1u);
    EXPECT_EQ(batch_thread_count(large, 3), 3u);
    EXPECT_EQ(batch_thread_count(large, 0), hardware);
    // Never so many threads that each has only a handful of points.
    EXPECT_LT(batch_thread_count(200000, 4096), 64u);
    EXPECT_GE(batch_thread_count(200000, 4096), 2u);
    // The costlier batches (GPT3, the slant delays) spread a call of 10^4
    // points over four threads, and give each chunk at least a quarter of
    // a thread's share.
    const std::size_t costly = slantfac::BATCH_COSTLY_POINTS_PER_THREAD;
    EXPECT_EQ(batch_thread_count(10000, 0, costly), std::min(hardware, 4u));
    EXPECT_EQ(batch_thread_count(2 * costly - 1, 0, costly), 1u);
    EXPECT_EQ(slantfac::detail::batch_chunk_points(10000, 4, costly), costly / 4);
}

TEST(ThreadsFromEnvironment, TakesAPlainDecimalFrom1To4096AndReadsItAtEachCall) {
    const char* name = "SLANTFAC_NUM_THREADS";
    const char* before = std::getenv(name);
    const std::string saved = before == nullptr ? "" : before;
    const struct {
        const char* value;  // null: not set
        unsigned threads;
    } cases[] = {
        {nullptr, 0}, {"1", 1},  {"7", 7},   {"15", 15}, {"007", 7},  {"4096", 4096},
        {"4097", 0},  {"0", 0},  {"+3", 0},  {"-1", 0},  {" 3", 0},   {"3 ", 0},
        {"3x", 0},    {"x", 0},  {"1e3", 0}, {"99999999999999999999999", 0},
    };
    for (const auto& c : cases) {
        set_environment(name, c.value);
        EXPECT_EQ(slantfac::threads_from_environment(), c.threads)
            << (c.value == nullptr ? "(not set)" : c.value);
    }
    set_environment(name, before == nullptr ? nullptr : saved.c_str());
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLANTFAC_TESTS_ADDRESS_SANITIZER 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SLANTFAC_TESTS_ADDRESS_SANITIZER 1
#endif

// The address-space cap below needs a process of its own: not one under
// AddressSanitizer (its runtime itself fails to allocate when the cap
// bites) nor one inside a user-mode emulator (whose own mappings the cap
// counts).
#if defined(__linux__) && !defined(SLANTFAC_TESTS_ADDRESS_SANITIZER) && \
    !defined(SLANTFAC_TESTS_UNDER_EMULATOR)
// With the address space capped so that no thread stack fits, starting
// threads fails; the calling thread then evaluates every chunk itself. Run
// in a child process, whose limit does not reach the other tests.
TEST(BatchThreadsDeathTest, ThreadsThatCannotStartLeaveTheirShareToTheCaller) {
    const points p = mixed_points(5);
    const results want = one_thread(p);
    results got{std::vector<double>(p.size(), -1.0), std::vector<double>(p.size(), -1.0)};
    auto capped_run = [&] {
        long pages = 0;
        std::FILE* statm = std::fopen("/proc/self/statm", "r");
        if (statm == nullptr || std::fscanf(statm, "%ld", &pages) != 1) {
            std::exit(2);
        }
        std::fclose(statm);
        const rlim_t now = static_cast<rlim_t>(pages) * 4096;
        const rlimit cap{now + (1 << 20), now + (1 << 20)};
        if (setrlimit(RLIMIT_AS, &cap) != 0) {
            std::exit(3);
        }
        bool refused = false;
        try {
            std::thread probe([] {});
            probe.join();
        } catch (const std::system_error&) {
            refused = true;
        }
        evaluate_batch_in_chunks(p.arrays(got.hydro, &got.wet), p.size(), 7, 97);
        for (std::size_t k = 0; k < p.size(); ++k) {
            if (bits(got.hydro[k]) != bits(want.hydro[k]) || bits(got.wet[k]) != bits(want.wet[k])) {
                std::exit(4);
            }
        }
        std::exit(refused ? 0 : 5);
    };
    EXPECT_EXIT(capped_run(), ::testing::ExitedWithCode(0), "");
}
#endif

}  // namespace
