// The search behind data/hard_cases.txt: for each function, many candidate
// arguments whose exact results MPFR places relative to the rounding
// boundaries (the midpoints between doubles), keeping those nearest one.
// Candidates come from structured sets where the value is close to a
// midpoint by construction, scanned ulp by ulp around the solution, and
// from the random arguments of argument_ranges.hpp, sieved: of --random N
// arguments per function only those for which the scalar form's fast path
// fails its rounding test (within about 2^-17 ulp of a midpoint) go to
// MPFR, so that the search covers far more arguments than MPFR could
// evaluate. The structured sets:
//   sin   x in [2^-26, 2^-16] where x^3/6 (the step from x down to sin x) is
//         an odd number of half-ulps of x
//   cos   x in [2^-27, 2^-16] where 1 - cos x is an odd number of half-ulps
//         below 1
//   exp   x = k 2^-53 and -k 2^-54 for odd k (e^x = 1 + x + x^2/2 ... just past
//         a midpoint), and x where x^2/2 is an odd number of half-ulps of 1
//   log   x = 1 + k 2^-52 and 1 - k 2^-53 for small k
//   pow   exact midpoints (squares and cubes of 27- and 18-bit odd integers,
//         which the exact-case test must recognise), (1 + k 2^-52)^n
// Each kept line: function, arguments, correctly rounded result, and how
// near the value lies to a midpoint ("2^-h ulp") with the set it came from.
//
//   elementary_hard_cases [--random N] [--keep K] [--threads T] OUTPUT
//   (N defaults to 10^9)

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "argument_ranges.hpp"
#include "mpfr_reference.hpp"
#include "multiword.hpp"
#include "value_tables.hpp"

using namespace elementary_tests;

namespace {

struct candidate {
    function f;
    double x, y;
    double hardness;
    int kind;  // the kind of random argument, or -1 - the structured set
};

// The structured sets' names, by -1 - kind.
const char* const STRUCTURED[] = {"x^3/6 an odd number of half-ulps",
                                  "1 - cos x an odd number of half-ulps below 1",
                                  "k 2^-53, k odd",
                                  "-k 2^-54, k odd",
                                  "x^2/2 an odd number of half-ulps of 1",
                                  "1 + k 2^-52",
                                  "1 - k 2^-53",
                                  "(2^27 - k)^2, k odd: a midpoint",
                                  "((2^18 - k)^2)^1.5, k odd: a midpoint",
                                  "(2^18 - k)^3, k odd: a midpoint",
                                  "(1 + k 2^-52)^n"};

std::string source_of(const candidate& c) {
    if (c.kind < 0) {
        return STRUCTURED[-1 - c.kind];
    }
    return std::string("random (sieved): ") + argument_source::kind_name(c.f, c.kind);
}

double next_up(double x, long long steps) {
    return from_bits(bits(x) + static_cast<std::uint64_t>(steps));
}

double scaled(double v, int e) { return slantfac::detail::cr::scale_by_power_of_two(v, e); }

// The structured candidates of one function, as (x, y, source) triples.
std::vector<candidate> structured(function f, int scan) {
    std::vector<candidate> c;
    auto add_scan = [&](double centre, double y, int source) {
        for (long long j = -scan; j <= scan; ++j) {
            c.push_back({f, next_up(centre, j), y, 0.0, source});
        }
    };
    switch (f) {
        case function::sin:
            // binade [2^e, 2^(e+1)): x^3/6 = (j + 1/2) 2^(e-52)
            for (int e = -26; e < -16; ++e) {
                for (int j = 0; j < 40; ++j) {
                    double x = std::cbrt(6.0 * (j + 0.5) * scaled(1.0, e - 52));
                    if (x >= scaled(1.0, e) && x < scaled(1.0, e + 1)) {
                        add_scan(x, 0.0, -1);
                    }
                }
            }
            break;
        case function::cos:
            // 1 - cos x ~ x^2/2 = (j + 1/2) 2^-53
            for (int j = 0; j < 400; ++j) {
                add_scan(std::sqrt((j + 0.5) * 0x1p-52), 0.0, -2);
            }
            break;
        case function::exp:
            for (long long k = 1; k < 4000; k += 2) {
                c.push_back({f, static_cast<double>(k) * 0x1p-53, 0.0, 0.0, -3});
                c.push_back({f, -static_cast<double>(k) * 0x1p-54, 0.0, 0.0, -4});
            }
            for (int j = 0; j < 200; ++j) {
                add_scan(std::sqrt((2 * j + 1) * 0x1p-52), 0.0, -5);
            }
            break;
        case function::log:
            for (long long k = 1; k < 20000; ++k) {
                c.push_back({f, 1.0 + static_cast<double>(k) * 0x1p-52, 0.0, 0.0, -6});
                c.push_back({f, 1.0 - static_cast<double>(k) * 0x1p-53, 0.0, 0.0, -7});
            }
            break;
        case function::pow:
            for (long long k = 1; k < 4000; k += 2) {
                double a = static_cast<double>((1LL << 27) - k);
                c.push_back({f, a, 2.0, 0.0, -8});
                double b = static_cast<double>((1LL << 18) - k);
                c.push_back({f, b * b, 1.5, 0.0, -9});
                c.push_back({f, b, 3.0, 0.0, -10});
            }
            for (long long k = 1; k < 200; ++k) {
                for (int n = 2; n < 60; ++n) {
                    c.push_back({f, 1.0 + static_cast<double>(k) * 0x1p-52, static_cast<double>(n),
                                 0.0, -11});
                }
            }
            break;
    }
    return c;
}

long option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            return std::strtol(argv[i + 1], nullptr, 10);
        }
    }
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr,
                     "usage: elementary_hard_cases [--random N] [--keep K] [--threads T] OUTPUT\n");
        return 2;
    }
    long random_count = option(argc, argv, "--random", 1000000000);
    std::size_t keep = static_cast<std::size_t>(option(argc, argv, "--keep", 300));
    long threads = option(argc, argv, "--threads", 0);
    if (threads <= 0) {
        threads = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    }
    std::string output = argv[argc - 1];
    std::ofstream out(output);
    if (!out) {
        std::fprintf(stderr, "elementary_hard_cases: cannot write %s\n", output.c_str());
        return 1;
    }
    out << "# Arguments whose correctly rounded results lie nearest a rounding boundary\n"
           "# among the candidates of elementary_hard_cases (see its source for the sets):\n"
           "# "
        << keep << " per function; the sieve saw " << random_count
        << " random arguments per function.\n"
           "# function argument(s) result  # distance from the nearest midpoint; set\n";
    for (function f : {function::sin, function::cos, function::exp, function::log, function::pow}) {
        std::vector<candidate> all = structured(f, 2000);
        std::size_t structured_count = all.size();
        std::atomic<std::size_t> next{0};
        std::atomic<long> next_block{0}, sieved{0};
        std::mutex lock;
        constexpr long BLOCK = 1 << 16;
        auto by_hardness = [](const candidate& a, const candidate& b) {
            return a.hardness > b.hardness;
        };
        auto work = [&](long id) {
            use_binary64_range();
            // the structured sets
            for (std::size_t i; (i = next.fetch_add(1)) < structured_count;) {
                all[i].hardness = hardness(f, all[i].x, all[i].y);
            }
            // the sieve, keeping the hardest 2 * keep of this thread
            argument_source source(12345u + 1000u * static_cast<std::uint64_t>(f) +
                                   static_cast<std::uint64_t>(id));
            std::vector<candidate> best;
            long passed = 0;
            for (long begin; (begin = next_block.fetch_add(BLOCK)) < random_count;) {
                for (long i = begin; i < std::min(begin + BLOCK, random_count); ++i) {
                    int kind = static_cast<int>(i % argument_source::kinds(f));
                    arguments a = source.next(f, kind);
                    slantfac::detail::cr::evaluation how;
                    evaluate_traced(f, a.x, a.y, false, &how);
                    if (!how.accurate_path) {
                        continue;
                    }
                    ++passed;
                    best.push_back({f, a.x, a.y, hardness(f, a.x, a.y), kind});
                    if (best.size() >= 4 * keep) {
                        std::partial_sort(best.begin(), best.begin() + static_cast<long>(2 * keep),
                                          best.end(), by_hardness);
                        best.resize(2 * keep);
                    }
                }
            }
            std::lock_guard<std::mutex> guard(lock);
            all.insert(all.end(), best.begin(), best.end());
            sieved += passed;
        };
        std::vector<std::thread> pool;
        for (long t = 0; t < threads; ++t) {
            pool.emplace_back(work, t);
        }
        for (std::thread& t : pool) {
            t.join();
        }
        std::stable_sort(all.begin(), all.end(), by_hardness);
        // one line per argument pair
        // (exact midpoints, pow's, at most half of them)
        std::vector<candidate> kept;
        std::size_t midpoints = 0;
        for (const candidate& c : all) {
            if (kept.size() == keep) {
                break;
            }
            bool seen = std::any_of(kept.begin(), kept.end(), [&](const candidate& k) {
                return same(k.x, c.x) && same(k.y, c.y);
            });
            bool midpoint = c.hardness >= 250;
            if (!seen && c.hardness > 0 && (!midpoint || midpoints < keep / 2)) {
                kept.push_back(c);
                midpoints += midpoint;
            }
        }
        use_binary64_range();
        for (const candidate& c : kept) {
            double r = reference(f, c.x, c.y);
            char note[160];
            if (c.hardness >= 250) {
                std::snprintf(note, sizeof note, "on a midpoint; %s", source_of(c).c_str());
            } else {
                std::snprintf(note, sizeof note, "2^-%.1f ulp; %s", c.hardness,
                              source_of(c).c_str());
            }
            out << format_call(f, c.x, c.y, &r, note) << "\n";
        }
        std::printf(
            "%s: %zu structured candidates, %ld of %ld random ones through the sieve, kept %zu, "
            "hardest "
            "2^-%.1f ulp, last kept 2^-%.1f ulp\n",
            name_of(f), structured_count, sieved.load(), random_count, kept.size(),
            kept.empty() ? 0.0 : kept.front().hardness, kept.empty() ? 0.0 : kept.back().hardness);
        std::fflush(stdout);
    }
    return out ? 0 : 1;
}
