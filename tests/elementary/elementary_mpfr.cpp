// Compares the correctly rounded functions (and pow) with MPFR.
//
//   elementary_mpfr sample [--count N] [--seed S]
//       N arguments per function (default 150000) from each kind of
//       argument_ranges.hpp, through the scalar form and the array form
//       under every vector path the CPU has; also each fast path's error
//       against its own bound (the worst ratio must stay below 1), and every
//       8th argument through the accurate path alone.
//   elementary_mpfr accurate [--count N] [--seed S]
//       N arguments per function (default 60000) through the accurate paths
//       alone (the fast path skipped), each rounding decided.
//   elementary_mpfr tables FILE...
//       every line of the tables (function, arguments, result): the result is
//       MPFR's, the scalar form's, the accurate path's and every vector path's.
//   elementary_mpfr long --count N [--threads T] [--seed S] [--only FUNCTION]
//       N arguments per function on T threads (default: every core): the
//       array form of the best vector path and the scalar form against MPFR;
//       prints each mismatch, the share of arguments the accurate path took
//       and the throughput.
//   elementary_mpfr reference INPUTS OUTPUT
//       writes OUTPUT: the calls of INPUTS with MPFR's results.
// Exit status 0 when nothing differs.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <mpfr.h>

#include "argument_ranges.hpp"
#include "correctly_rounded.hpp"
#include "lanes_scalar.hpp"
#include "mpfr_reference.hpp"
#include "test_hooks.hpp"
#include "test_support.hpp"
#include "value_tables.hpp"

namespace cr = slantfac::detail::cr;
using namespace elementary_tests;

namespace {

// sample and accurate walk this list with one argument source for the whole run, so the arguments
// a function gets for a given seed depend on the functions placed before it. Reordering the list
// changes what those modes test. long_run seeds from the function's own value instead.
const function FUNCTIONS[] = {function::sin, function::cos, function::exp, function::log,
                              function::pow};

// Held by report for the length of one message, because the worker threads of long_run can find
// mismatches at the same moment.
std::mutex print_lock;

// Both values are printed in hex, so a difference in the last bit shows. y is passed on for the
// functions of one argument too.
void report(const char* what, function f, double x, double y, double got, double want) {
    std::lock_guard<std::mutex> lock(print_lock);
    std::printf("MISMATCH %s %s -> %s, MPFR %s\n", what, format_call(f, x, y, nullptr, "").c_str(),
                hex(got).c_str(), hex(want).c_str());
}

// |h + l - exact| / err for a fast-path evaluation (exact to 300 bits).
double bound_ratio(double h, double l, double err, mpfr_srcptr exact) {
    // At 300 bits h is stored without rounding, and adding l loses nothing unless the two lie
    // hundreds of binary places apart. The subtraction from the exact value therefore shows the
    // fast path's own error and not that of this check.
    mpfr_t s;
    mpfr_init2(s, 300);
    mpfr_set_d(s, h, MPFR_RNDN);
    mpfr_add_d(s, s, l, MPFR_RNDN);
    mpfr_sub(s, s, exact, MPFR_RNDN);
    double d = std::fabs(mpfr_get_d(s, MPFR_RNDN));
    mpfr_clear(s);
    // A bound of zero claims an exact result: with no difference the ratio is 0, and with any
    // difference it is infinite, which the caller's comparison with 1 turns into a mismatch.
    return err > 0 ? d / err : (d > 0 ? HUGE_VAL : 0.0);
}

// The fast path's value, bound and exact value for sin, cos, exp and log
// where the scalar form uses that path; false elsewhere.
bool fast_path_ratio(function f, double x, double y, double* ratio) {
    namespace lanes = cr::lanes_scalar;
    // Set only in the branches that also set used, so they are not read unless one of those ran.
    double h, l, err;
    // the exact values in MPFR's widest exponent range (e^709.9 is finite there)
    mpfr_exp_t emin = mpfr_get_emin(), emax = mpfr_get_emax();
    // The old range is saved above and put back before the return, since the caller goes on to
    // other MPFR work that expects it. An early return added in between would have to restore it
    // too.
    mpfr_set_emin(mpfr_get_emin_min());
    mpfr_set_emax(mpfr_get_emax_max());
    mpfr_t a, e;
    // 53 bits hold a double exactly, so the argument reaches MPFR unrounded. The result e gets 300
    // bits, far more than the pair h + l can carry.
    mpfr_init2(a, 53);
    mpfr_init2(e, 300);
    mpfr_set_d(a, x, MPFR_RNDN);
    bool used = false;
    double ax = std::fabs(x);
    // This range and those of the branches below have to follow the scalar form's own choice of
    // path. Outside it the bound would be tested where the path is not used. A NaN fails the
    // comparisons and ends up as not used.
    if ((f == function::sin || f == function::cos) && ax >= 0x1p-26 && ax < 0x1p27) {
        double rh, rl;
        std::uint64_t q;
        // The reduction leaves x as a multiple q of pi/2 plus a small rest rh + rl. Since cos x =
        // sin(x + pi/2), the cosine is the sine one quadrant further: with q = 0, cos asks
        // sin_quadrant for quadrant 1.
        lanes::reduce_cody_waite(x, rh, rl, q);
        lanes::sin_quadrant(rh, rl, q + (f == function::cos ? 1 : 0), lanes::CODY_WAITE_ERROR, h, l,
                            err);
        if (f == function::sin) {
            mpfr_sin(e, a, MPFR_RNDN);
        } else {
            mpfr_cos(e, a, MPFR_RNDN);
        }
        used = true;
    } else if (f == function::exp && x > -707.0 && x < 710.0 && ax >= 0x1p-54) {
        std::uint64_t m;
        // The core gives e^x without its power of two, as h + l with the exponent m apart. m is
        // unsigned but carries a signed number, hence the cast: for an exponent of -3 the exact
        // value is multiplied by 2^3 before the comparison.
        lanes::exp_core<false>(x, 0.0, h, l, err, m);
        mpfr_exp(e, a, MPFR_RNDN);
        mpfr_mul_2si(e, e, -static_cast<long>(static_cast<std::int64_t>(m)), MPFR_RNDN);
        used = true;
    } else if (f == function::log && x >= 0x1p-1022 && x <= 0x1.fffffffffffffp+1023) {
        // The condition admits positive normal numbers only; zero, negative, subnormal, infinite
        // and NaN arguments are left out of the ratio.
        lanes::log_core(x, h, l, err);
        mpfr_log(e, a, MPFR_RNDN);
        used = true;
    } else if (f == function::pow && x > 0 && x <= 0x1.fffffffffffffp+1023 && x != 1.0 &&
               std::fabs(y) > 0 && std::fabs(y) < 0x1p64) {
        // pow_fast's steps, to its exp's error bound
        double lh, ll, log_err, ph, pl;
        // x^y is computed as e^(y log x). The logarithm comes as the pair lh + ll; y * lh is split
        // into a product and its rounding error, y * ll is added to the small part, and the last
        // step makes ph the leading part again, as exp_core takes it.
        lanes::pow_log_core(x, lh, ll, log_err);
        lanes::two_prod(y, lh, ph, pl);
        pl = lanes::mul_add(y, ll, pl);
        lanes::lane_fast_two_sum(ph, pl, ph, pl);
        // The limit applies to the product, which is known only now. For x = 10 and y = 400, ph is
        // about 921, so the branch is left with used still false and the call is not counted.
        if (ph > -707.0 && ph < 710.0) {
            std::uint64_t m;
            lanes::exp_core<true>(ph, pl, h, l, err, m);
            // The exponent's error has two parts: the logarithm's error magnified by y, and the
            // rounding of the product, relative to ph. An absolute error d in the exponent changes
            // e^p by a relative amount of about d, so it is multiplied by h and added to the bound
            // of exp_core; the factor 1.01 covers the higher-order terms.
            double product_err = std::fabs(y) * log_err + 0x1p-103 * std::fabs(ph);
            err = lanes::mul_add(1.01 * product_err, h, err);
            mpfr_t b;
            mpfr_init2(b, 53);
            mpfr_set_d(b, y, MPFR_RNDN);
            mpfr_pow(e, a, b, MPFR_RNDN);
            mpfr_clear(b);
            // The same scaling as for exp: h + l lacks the factor 2^m, so the exact power is
            // divided by it.
            mpfr_mul_2si(e, e, -static_cast<long>(static_cast<std::int64_t>(m)), MPFR_RNDN);
            used = true;
        }
    }
    // When no branch applied, *ratio keeps whatever the caller had in it, so the return value has
    // to be tested first.
    if (used) {
        *ratio = bound_ratio(h, l, err, e);
    }
    mpfr_clear(a);
    mpfr_clear(e);
    mpfr_set_emin(emin);
    mpfr_set_emax(emax);
    return used;
}

// Callers force these paths one after another in this order, so the last entry is the one still in
// force when such a loop ends.
std::vector<cr::simd_path> available_paths() {
    std::vector<cr::simd_path> paths;
    for (cr::simd_path p : {cr::simd_path::scalar, cr::simd_path::sse2, cr::simd_path::avx2,
                            cr::simd_path::avx512, cr::simd_path::neon}) {
        if (cr::simd_path_available(p)) {
            paths.push_back(p);
        }
    }
    return paths;
}

// The search starts behind the mode word and the first match wins. A name with nothing after it is
// not seen and gives the fallback. For "--count 500" the result is 500; for "--count 5x" strtol
// stops at the x, and the exception makes main exit with 2.
long option(int argc, char** argv, const char* name, long fallback) {
    for (int i = 2; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0) {
            char* end;
            long v = std::strtol(argv[i + 1], &end, 10);
            if (*end != '\0' || v < 0) {
                throw std::runtime_error(std::string(name) +
                                         ": expected a non-negative integer, received '" +
                                         argv[i + 1] + "'");
            }
            return v;
        }
    }
    return fallback;
}

// MPFR's results are computed once per function and kept in want, then compared with the scalar
// form under each path, the accurate path alone and the array form under each path. One source
// serves all functions, so a run is repeated by giving the same count and seed.
int sample(long count, long seed) {
    argument_source source(static_cast<std::uint64_t>(seed));
    std::vector<cr::simd_path> paths = available_paths();
    long mismatches = 0;
    for (function f : FUNCTIONS) {
        std::vector<double> x, y, want;
        // The index modulo the number of kinds deals the arguments out evenly, so the kinds'
        // shares differ by at most one argument.
        for (long i = 0; i < count; ++i) {
            arguments a = source.next(f, static_cast<int>(i % argument_source::kinds(f)));
            x.push_back(a.x);
            y.push_back(a.y);
            want.push_back(reference(f, a.x, a.y));
        }
        long accurate = 0, fast_checked = 0;
        double worst_ratio = 0.0;
        // the scalar forms under each path (the fused fast paths under avx2
        // and avx512, the portable ones under scalar)
        for (cr::simd_path p : paths) {
            cr::force_simd_path(p);
            for (std::size_t i = 0; i < x.size(); ++i) {
                cr::evaluation how;
                double got = evaluate_traced(f, x[i], y[i], false, &how);
                if (!same(got, want[i])) {
                    report((std::string("scalar under ") + cr::simd_path_name(p)).c_str(), f, x[i],
                           y[i], got, want[i]);
                    ++mismatches;
                }
            }
        }
        // The path forced last in the loop above is still in force here, so the number of
        // accurate-path calls belongs to that path and is not a sum over all of them.
        for (std::size_t i = 0; i < x.size(); ++i) {
            cr::evaluation how;
            evaluate_traced(f, x[i], y[i], false, &how);
            // Has to be read before the call below, which fills the same structure again with the
            // forced accurate path's data.
            accurate += how.accurate_path;
            if (i % 8 == 0) {
                double slow = evaluate_traced(f, x[i], y[i], true, &how);
                // The value alone is not enough: a result whose rounding was left undecided counts
                // as a mismatch even if it happens to equal MPFR's.
                if (!same(slow, want[i]) || !how.decided) {
                    report(how.decided ? "accurate path" : "accurate path (undecided)", f, x[i],
                           y[i], slow, want[i]);
                    ++mismatches;
                }
            }
            double ratio;
            if (fast_path_ratio(f, x[i], y[i], &ratio)) {
                ++fast_checked;
                worst_ratio = std::max(worst_ratio, ratio);
            }
        }
        // A ratio of 1 already fails, since the error has to stay strictly below the bound. The
        // worst ratio adds one mismatch per function, however many arguments exceeded it.
        if (worst_ratio >= 1.0) {
            std::printf("MISMATCH %s: the fast path's error exceeds its bound (ratio %.3f)\n",
                        name_of(f), worst_ratio);
            ++mismatches;
        }
        for (cr::simd_path p : paths) {
            cr::force_simd_path(p);
            // The output is a fresh vector for each path, so results of the previous path cannot
            // hide elements that this one failed to write.
            std::vector<double> out(x.size());
            array_form(f, x.data(), y.data(), out.data(), x.size());
            for (std::size_t i = 0; i < x.size(); ++i) {
                if (!same(out[i], want[i])) {
                    report(cr::simd_path_name(p), f, x[i], y[i], out[i], want[i]);
                    ++mismatches;
                }
            }
        }
        std::printf("%s: %ld arguments, accurate path %ld", name_of(f), count, accurate);
        if (fast_checked > 0) {
            std::printf(", fast-path error at most %.3f of its bound (%ld checked)", worst_ratio,
                        fast_checked);
        }
        std::printf("\n");
    }
    std::printf("vector paths:");
    for (cr::simd_path p : paths) {
        std::printf(" %s", cr::simd_path_name(p));
    }
    std::printf("\n%ld mismatches\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}

// Like sample, but evaluate_traced is told to skip the fast path for each argument, and nothing is
// stored: each argument is drawn, compared and dropped, so memory does not grow with count.
int accurate(long count, long seed) {
    argument_source source(static_cast<std::uint64_t>(seed));
    long mismatches = 0;
    for (function f : FUNCTIONS) {
        long undecided = 0;
        for (long i = 0; i < count; ++i) {
            arguments a = source.next(f, static_cast<int>(i % argument_source::kinds(f)));
            double want = reference(f, a.x, a.y);
            cr::evaluation how;
            double got = evaluate_traced(f, a.x, a.y, true, &how);
            // Counted apart from the mismatches, although an undecided rounding raises both
            // numbers.
            undecided += !how.decided;
            if (!same(got, want) || !how.decided) {
                report(how.decided ? "accurate path" : "accurate path (undecided)", f, a.x, a.y,
                       got, want);
                ++mismatches;
            }
        }
        std::printf("%s: %ld arguments by the accurate path, %ld undecided\n", name_of(f), count,
                    undecided);
    }
    std::printf("%ld mismatches\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}

// Here the table's own result is on trial as well: MPFR's value is computed anew, and the stored
// result, the scalar form, the accurate path and the vector paths are each compared with it.
int tables(int argc, char** argv) {
    std::vector<cr::simd_path> paths = available_paths();
    long mismatches = 0;
    for (int i = 2; i < argc; ++i) {
        std::vector<call> calls = read_calls(argv[i], true);
        for (const call& c : calls) {
            double want = reference(c.f, c.x, c.y);
            cr::evaluation how;
            // Both calls fill how, and the test of how.decided further down is meant for the
            // second one. Swapping them would test the wrong evaluation.
            double got = evaluate_traced(c.f, c.x, c.y, false, &how);
            double slow = evaluate_traced(c.f, c.x, c.y, true, &how);
            auto fail = [&](const char* what, double v) {
                std::printf("MISMATCH %s:%d %s: %s -> %s, MPFR %s\n", argv[i], c.line, what,
                            format_call(c.f, c.x, c.y, nullptr, "").c_str(), hex(v).c_str(),
                            hex(want).c_str());
                ++mismatches;
            };
            if (!same(c.expected, want)) {
                fail("the table's result", c.expected);
            }
            if (!same(got, want)) {
                fail("scalar", got);
            }
            if (!same(slow, want) || !how.decided) {
                fail("accurate path", slow);
            }
            // The last path stays forced after this loop, so from the second call on the scalar
            // evaluations above run under it.
            for (cr::simd_path p : paths) {
                cr::force_simd_path(p);
                double out;
                // A single element is shorter than a vector, so this call exercises the handling
                // of leftovers; the 16 equal elements below fill whole vectors, and element 7
                // stands for them.
                array_form(c.f, &c.x, &c.y, &out, 1);
                // and inside a full block, where the vector code runs
                double xs[16], ys[16], outs[16];
                std::fill(xs, xs + 16, c.x);
                std::fill(ys, ys + 16, c.y);
                array_form(c.f, xs, ys, outs, 16);
                if (!same(out, want) || !same(outs[7], want)) {
                    // Prints the value that is wrong: the single-element result if that one
                    // differs, otherwise the one from the block.
                    fail(cr::simd_path_name(p), same(out, want) ? outs[7] : out);
                }
            }
        }
        std::printf("%s: %zu calls\n", argv[i], calls.size());
    }
    std::printf("%ld mismatches\n", mismatches);
    return mismatches == 0 ? 0 : 1;
}

// For each function, worker threads take blocks of indices from a shared counter, draw the
// arguments themselves and check the array form and the scalar form against MPFR. The functions
// run one after another, so each gets its own time and counts.
int long_run(long count, long threads, long seed, const std::string& only) {
    if (threads <= 0) {
        // hardware_concurrency may return 0 when the number of cores is unknown; at least one
        // thread is started then.
        threads = static_cast<long>(std::max(1u, std::thread::hardware_concurrency()));
    }
    std::printf("%ld arguments per function on %ld threads, vector path %s\n", count, threads,
                cr::simd_path_name(cr::current_simd_path()));
    std::fflush(stdout);
    long total_mismatches = 0;
    for (function f : FUNCTIONS) {
        if (!only.empty() && only != name_of(f)) {
            continue;
        }
        // next holds the first index not yet handed out. With count = 10000 the blocks begin at 0,
        // 4096 and 8192, the last one has 1808 arguments, and a thread that receives 12288 or more
        // stops.
        std::atomic<long> next{0}, mismatches{0}, accurate{0};
        // Six slots, indexed by kind, as are the block counters in the worker. A function with
        // more than six kinds would need all of them enlarged, along with the loop that adds them
        // up.
        std::atomic<long> accurate_by_kind[6] = {}, count_by_kind[6] = {};
        constexpr long BLOCK = 4096;
        auto start = std::chrono::steady_clock::now();
        auto work = [&](long id) {
            // MPFR keeps its exponent range per thread when built thread-safe, so the call in main
            // does not reach the workers.
            use_binary64_range();
            // Thread and function enter the seed with different factors, so the workers do not
            // repeat each other's arguments: seed 3 on thread 1 adds 3000009 and 7919, plus the
            // function's share. Which blocks a thread gets depends on timing, so with several
            // threads the same seed need not give the same set of arguments.
            argument_source source(static_cast<std::uint64_t>(seed) * 1000003u +
                                   static_cast<std::uint64_t>(id) * 7919u +
                                   static_cast<std::uint64_t>(f) * 104729u);
            std::vector<double> x(BLOCK), y(BLOCK), out(BLOCK);
            for (long begin; (begin = next.fetch_add(BLOCK)) < count;) {
                long n = std::min(BLOCK, count - begin);
                for (long i = 0; i < n; ++i) {
                    arguments a =
                        source.next(f, static_cast<int>((begin + i) % argument_source::kinds(f)));
                    x[static_cast<std::size_t>(i)] = a.x;
                    y[static_cast<std::size_t>(i)] = a.y;
                }
                array_form(f, x.data(), y.data(), out.data(), static_cast<std::size_t>(n));
                // Counted in plain variables and added to the shared atomics once per block, so
                // that the threads do not contend for them at each argument.
                long slow = 0, slow_kind[6] = {}, count_kind[6] = {};
                for (long i = 0; i < n; ++i) {
                    std::size_t k = static_cast<std::size_t>(i);
                    double want = reference(f, x[k], y[k]);
                    cr::evaluation how;
                    // The array form does not tell which path an element took, so the shares
                    // printed at the end come from this scalar evaluation.
                    double got = evaluate_traced(f, x[k], y[k], false, &how);
                    slow += how.accurate_path;
                    // Must stay the same expression as in the drawing loop above, or the counts
                    // are booked under the wrong kind.
                    int kind = static_cast<int>((begin + i) % argument_source::kinds(f));
                    slow_kind[kind] += how.accurate_path;
                    ++count_kind[kind];
                    if (!same(out[k], want)) {
                        report("array", f, x[k], y[k], out[k], want);
                        ++mismatches;
                    }
                    if (!same(got, want) || !how.decided) {
                        report("scalar", f, x[k], y[k], got, want);
                        ++mismatches;
                    }
                }
                accurate += slow;
                for (int kind = 0; kind < 6; ++kind) {
                    accurate_by_kind[kind] += slow_kind[kind];
                    count_by_kind[kind] += count_kind[kind];
                }
            }
        };
        // The workers refer to the counters and options of this function by reference; joining
        // them before the results are read keeps those alive long enough and makes the totals
        // final.
        std::vector<std::thread> pool;
        for (long t = 0; t < threads; ++t) {
            pool.emplace_back(work, t);
        }
        for (std::thread& t : pool) {
            t.join();
        }
        // The time covers drawing the arguments, MPFR's reference values and both forms, so the
        // throughput printed is that of the test and not of the functions alone.
        double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        std::printf(
            "%s: %ld arguments, %ld mismatches, accurate path %.3g of the arguments (%ld), %.3g s, "
            "%.3g "
            "arguments/s\n",
            name_of(f), count, mismatches.load(),
            static_cast<double>(accurate.load()) / static_cast<double>(count), accurate.load(),
            seconds, static_cast<double>(count) / seconds);
        // Only the kinds this function has are listed. The maximum with 1 avoids dividing by zero
        // for a kind that got no argument in a short run.
        for (int kind = 0; kind < argument_source::kinds(f); ++kind) {
            std::printf("    accurate path %.3g (%ld of %ld): %s\n",
                        static_cast<double>(accurate_by_kind[kind].load()) /
                            static_cast<double>(std::max(1L, count_by_kind[kind].load())),
                        accurate_by_kind[kind].load(), count_by_kind[kind].load(),
                        argument_source::kind_name(f, kind));
        }
        std::fflush(stdout);
        total_mismatches += mismatches.load();
    }
    std::printf("%ld mismatches\n", total_mismatches);
    return total_mismatches == 0 ? 0 : 1;
}

// The inputs are read in full before the output is opened, so an exception while reading them
// leaves an existing output file as it was.
int write_reference(const std::string& inputs, const std::string& output) {
    std::vector<call> calls = read_calls(inputs, false);
    std::ofstream out(output);
    if (!out) {
        throw std::runtime_error(output + ": cannot write");
    }
    out << "# The calls of inputs.txt with their correctly rounded results, from MPFR\n"
           "# (elementary_mpfr reference inputs.txt reference_values.txt); elementary_mpfr\n"
           "# tables checks them against MPFR again, elementary_tests every build against them.\n"
           "# function argument(s) result, hex floats\n";
    for (const call& c : calls) {
        // Passing the address of r makes format_call write a result, where the mismatch messages
        // pass a null pointer; the note of the input line is carried over.
        double r = reference(c.f, c.x, c.y);
        out << format_call(c.f, c.x, c.y, &r, c.note) << "\n";
    }
    if (!out) {
        throw std::runtime_error(output + ": cannot write");
    }
    return 0;
}

}  // namespace

// The exponent range is set before any mode computes a reference value. The status is 0 without
// mismatches, 1 with some, and 2 when the arguments or files prevented a run.
int main(int argc, char** argv) {
    use_binary64_range();
    std::string mode = argc > 1 ? argv[1] : "";
    try {
        if (mode == "sample") {
            return sample(option(argc, argv, "--count", 150000), option(argc, argv, "--seed", 1));
        }
        if (mode == "accurate") {
            return accurate(option(argc, argv, "--count", 60000), option(argc, argv, "--seed", 2));
        }
        // Without a file name the mode falls through to the usage text, as does reference with a
        // wrong number of arguments.
        if (mode == "tables" && argc > 2) {
            return tables(argc, argv);
        }
        if (mode == "long") {
            std::string only;
            // The loop does not stop at a match, so the last --only counts, whereas option takes
            // the first occurrence of a number.
            for (int i = 2; i + 1 < argc; ++i) {
                if (std::strcmp(argv[i], "--only") == 0) {
                    only = argv[i + 1];
                }
            }
            return long_run(option(argc, argv, "--count", 1000000000),
                            option(argc, argv, "--threads", 0), option(argc, argv, "--seed", 3), only);
        }
        if (mode == "reference" && argc == 4) {
            return write_reference(argv[2], argv[3]);
        }
    } catch (const std::exception& e) {
        // Bad option values and the file errors thrown by write_reference end here, kept apart
        // from mismatches by the status 2.
        std::fprintf(stderr, "elementary_mpfr: %s\n", e.what());
        return 2;
    }
    std::fprintf(stderr,
                 "usage: elementary_mpfr sample [--count N] [--seed S]\n"
                 "       elementary_mpfr accurate [--count N] [--seed S]\n"
                 "       elementary_mpfr tables FILE...\n"
                 "       elementary_mpfr long [--count N] [--threads T] [--seed S] [--only FUNCTION]\n"
                 "       elementary_mpfr reference INPUTS OUTPUT\n");
    return 2;
}
