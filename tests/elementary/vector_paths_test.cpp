// The vector paths: each one this CPU runs gives the scalar form's bits on
// random arguments of every kind (and so does the scalar form itself under
// each path: with the fused multiply-add under avx2 and avx512), for any length (the scalar tail)
// and with out = in; a path the CPU or the build lacks falls back and says so.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "argument_ranges.hpp"
#include "test_support.hpp"

using namespace elementary_tests;

namespace {

const function FUNCTIONS[] = {function::sin, function::cos, function::exp, function::log,
                              function::pow};

TEST(VectorPaths, ForcingFallsBackToAnAvailablePath) {
    path_guard guard;
    EXPECT_TRUE(cr::simd_path_available(cr::simd_path::scalar));
    for (cr::simd_path p : all_paths()) {
        cr::simd_path got = cr::force_simd_path(p);
        EXPECT_TRUE(cr::simd_path_available(got)) << cr::simd_path_name(p);
        EXPECT_EQ(got == p, cr::simd_path_available(p))
            << cr::simd_path_name(p) << " gave " << cr::simd_path_name(got);
        EXPECT_EQ(cr::current_simd_path(), got);
    }
    // the x86 paths fall back along their family
    if (!cr::simd_path_available(cr::simd_path::avx512) &&
        cr::simd_path_available(cr::simd_path::avx2)) {
        EXPECT_EQ(cr::force_simd_path(cr::simd_path::avx512), cr::simd_path::avx2);
    }
    std::printf("available:");
    for (cr::simd_path p : available_paths()) {
        std::printf(" %s", cr::simd_path_name(p));
    }
    std::printf("\n");
}

TEST(VectorPaths, SameBitsAsTheScalarForm) {
    path_guard guard;
    argument_source source(21);
    for (function f : FUNCTIONS) {
        cr::force_simd_path(cr::simd_path::scalar);  // the portable scalar forms as the reference
        std::vector<double> x, y, want;
        for (int i = 0; i < 30000; ++i) {
            arguments a = source.next(f, i % argument_source::kinds(f));
            x.push_back(a.x);
            y.push_back(a.y);
            want.push_back(evaluate(f, a.x, a.y));
        }
        for (cr::simd_path p : available_paths()) {
            cr::force_simd_path(p);
            std::vector<double> out(x.size());
            array_form(f, x.data(), y.data(), out.data(), x.size());
            long differ = 0;
            for (std::size_t i = 0; i < x.size(); ++i) {
                // the array form, and the scalar form under this path (its
                // fused fast paths under avx2 and avx512)
                double scalar = evaluate(f, x[i], y[i]);
                if ((!same(out[i], want[i]) || !same(scalar, want[i])) && differ++ < 5) {
                    ADD_FAILURE() << cr::simd_path_name(p) << " " << name_of(f) << "(" << hex(x[i])
                                  << ", " << hex(y[i]) << ") = " << hex(out[i]) << " (scalar form "
                                  << hex(scalar) << "), scalar path " << hex(want[i]);
                }
            }
            EXPECT_EQ(differ, 0) << cr::simd_path_name(p) << " " << name_of(f);
        }
    }
}

TEST(VectorPaths, SinCosArrayGivesSinAndCosArrays) {
    path_guard guard;
    argument_source source(22);
    std::vector<double> x;
    for (int i = 0; i < 20000; ++i) {
        x.push_back(source.next(function::sin, i % 6).x);
    }
    for (cr::simd_path p : available_paths()) {
        cr::force_simd_path(p);
        std::vector<double> s(x.size()), c(x.size()), s2(x.size()), c2(x.size());
        cr::sin_cos_array(x.data(), s.data(), c.data(), x.size());
        cr::sin_array(x.data(), s2.data(), x.size());
        cr::cos_array(x.data(), c2.data(), x.size());
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_TRUE(same(s[i], s2[i]) && same(c[i], c2[i]))
                << cr::simd_path_name(p) << " " << hex(x[i]);
        }
    }
}

// Every length from 0 to 40, at an odd offset, and in place: the lanes,
// the tail and the fallback lanes all write the right element.
TEST(VectorPaths, AnyLengthAndInPlace) {
    path_guard guard;
    argument_source source(23);
    for (function f : FUNCTIONS) {
        std::vector<double> x(48), y(48);
        for (std::size_t i = 0; i < x.size(); ++i) {
            // mix fast lanes with special ones that take the scalar form
            arguments a = source.next(f, static_cast<int>(i % 6));
            x[i] = i % 7 == 3 ? std::numeric_limits<double>::infinity() : a.x;
            y[i] = a.y;
        }
        for (cr::simd_path p : available_paths()) {
            cr::force_simd_path(p);
            for (std::size_t n = 0; n <= 40; ++n) {
                std::vector<double> out(n + 2, -1.0),
                    inplace(x.begin() + 1, x.begin() + 1 + static_cast<long>(n));
                array_form(f, x.data() + 1, y.data() + 1, out.data() + 1, n);
                EXPECT_EQ(out[0], -1.0);
                EXPECT_EQ(out[n + 1], -1.0) << "wrote past the end, n = " << n;
                if (f == function::pow) {
                    std::vector<double> yy(y.begin() + 1, y.begin() + 1 + static_cast<long>(n));
                    cr::pow_array(inplace.data(), yy.data(), inplace.data(), n);
                } else {
                    array_form(f, inplace.data(), nullptr, inplace.data(), n);
                }
                for (std::size_t i = 0; i < n; ++i) {
                    double want = evaluate(f, x[i + 1], y[i + 1]);
                    ASSERT_TRUE(same(out[i + 1], want))
                        << cr::simd_path_name(p) << " " << name_of(f) << " n = " << n
                        << " i = " << i;
                    ASSERT_TRUE(same(inplace[i], want))
                        << cr::simd_path_name(p) << " in place " << name_of(f) << " n = " << n
                        << " i = " << i;
                }
            }
        }
    }
}

TEST(VectorPaths, SinCosInPlace) {
    path_guard guard;
    for (cr::simd_path p : available_paths()) {
        cr::force_simd_path(p);
        std::vector<double> x(37), c(37);
        for (std::size_t i = 0; i < x.size(); ++i) {
            x[i] = 0.37 * static_cast<double>(i) - 5.0;
        }
        std::vector<double> original = x;
        cr::sin_cos_array(x.data(), x.data(), c.data(), x.size());  // sin over the arguments
        for (std::size_t i = 0; i < x.size(); ++i) {
            ASSERT_TRUE(same(x[i], cr::sin(original[i])) && same(c[i], cr::cos(original[i])))
                << cr::simd_path_name(p);
        }
    }
}

}  // namespace
