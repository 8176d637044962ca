// Helpers of the GoogleTest tests of the elementary functions: the vector
// paths this CPU runs, the array form of a function, a path restored after
// a test that forces one.
#ifndef SLANTFAC_TESTS_ELEMENTARY_TEST_SUPPORT_HPP
#define SLANTFAC_TESTS_ELEMENTARY_TEST_SUPPORT_HPP

#include <string>
#include <vector>

#include "correctly_rounded.hpp"
#include "value_tables.hpp"

namespace elementary_tests {

namespace cr = slantfac::detail::cr;

inline const std::vector<cr::simd_path>& all_paths() {
    static const std::vector<cr::simd_path> paths = {cr::simd_path::scalar, cr::simd_path::sse2,
                                                     cr::simd_path::avx2, cr::simd_path::avx512,
                                                     cr::simd_path::neon};
    return paths;
}

inline std::vector<cr::simd_path> available_paths() {
    std::vector<cr::simd_path> p;
    for (cr::simd_path q : all_paths()) {
        if (cr::simd_path_available(q)) {
            p.push_back(q);
        }
    }
    return p;
}

// f on n arguments by the current path's array form.
inline void array_form(function f, const double* x, const double* y, double* out, std::size_t n) {
    switch (f) {
        case function::sin:
            cr::sin_array(x, out, n);
            break;
        case function::cos:
            cr::cos_array(x, out, n);
            break;
        case function::exp:
            cr::exp_array(x, out, n);
            break;
        case function::log:
            cr::log_array(x, out, n);
            break;
        case function::pow:
            cr::pow_array(x, y, out, n);
            break;
    }
}

// Restores the path in use when it goes out of scope.
class path_guard {
public:
    path_guard() : saved_(cr::current_simd_path()) {}
    ~path_guard() { cr::force_simd_path(saved_); }
    path_guard(const path_guard&) = delete;
    path_guard& operator=(const path_guard&) = delete;

private:
    cr::simd_path saved_;
};

inline std::string data_file(const char* name) {
    return std::string(SLANTFAC_ELEMENTARY_DATA) + "/" + name;
}

}  // namespace elementary_tests

#endif
