// Prints the bits of every function on the calls of an inputs file, one
// line per call (function, arguments, result as hex floats), then on 5000
// pseudo-random arguments per function (splitmix64, the same on every
// build), into OUTPUT: the files of different builds (x86-64 Linux, Windows
// under Wine, aarch64 under qemu) must be equal byte for byte. The result is
// the scalar form's; the program fails when the array form of the vector
// path in use (given the call alone and in a full block) disagrees with it.
//
//   elementary_bits INPUTS OUTPUT
//   elementary_bits --path      prints the vector path in use (and what
//                               SLANTFAC_SIMD asked for)

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <string>
#include <vector>

#include "correctly_rounded.hpp"
#include "value_tables.hpp"

namespace cr = slantfac::detail::cr;
using namespace elementary_tests;

namespace {

double array_result(function f, double x, double y) {
    double xs[17], ys[17], out[17];
    for (int i = 0; i < 17; ++i) {
        xs[i] = x;
        ys[i] = y;
    }
    switch (f) {
        case function::sin:
            cr::sin_array(xs, out, 17);
            break;
        case function::cos:
            cr::cos_array(xs, out, 17);
            break;
        case function::exp:
            cr::exp_array(xs, out, 17);
            break;
        case function::log:
            cr::log_array(xs, out, 17);
            break;
        case function::pow:
            cr::pow_array(xs, ys, out, 17);
            break;
    }
    for (int i = 1; i < 17; ++i) {
        if (!same(out[i], out[0])) {
            return out[i];
        }
    }
    return out[0];
}

std::uint64_t splitmix64(std::uint64_t& state) {
    std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// lo + (hi - lo) u for u in [0, 1) from 53 random bits (exact steps, so the
// same doubles on every build)
double uniform(std::uint64_t& state, double lo, double hi) {
    return lo + (hi - lo) * (static_cast<double>(splitmix64(state) >> 11) * 0x1p-53);
}

// The pseudo-random calls: the models' ranges, then any bit pattern.
std::vector<call> random_calls() {
    std::vector<call> calls;
    std::uint64_t state = 2024;
    for (function f : {function::sin, function::cos, function::exp, function::log, function::pow}) {
        for (int i = 0; i < 5000; ++i) {
            call c{};
            c.f = f;
            bool bits_only = i % 5 == 4;
            switch (f) {
            case function::sin:
            case function::cos:
                c.x = i % 5 < 2 ? uniform(state, -3.5, 3.5) : uniform(state, -5000.0, 5000.0);
                break;
            case function::exp:
                c.x = uniform(state, -50.0, 50.0);
                break;
            case function::log:
                c.x = uniform(state, 0.0, 1e6);
                break;
            case function::pow:
                c.x = uniform(state, 0.0, 2.0);
                c.y = uniform(state, -10.0, 10.0);
                break;
            }
            if (bits_only) {
                c.x = from_bits(splitmix64(state));
                c.y = from_bits(splitmix64(state));
            }
            if (f != function::pow) {
                c.y = 0.0;
            }
            calls.push_back(c);
        }
    }
    return calls;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--path") {
        const char* wanted = std::getenv("SLANTFAC_SIMD");
        std::printf("path %s (SLANTFAC_SIMD %s)\n", cr::simd_path_name(cr::current_simd_path()),
                    wanted ? wanted : "not set");
        return 0;
    }
    if (argc != 3) {
        std::fprintf(stderr, "usage: elementary_bits INPUTS OUTPUT | elementary_bits --path\n");
        return 2;
    }
    try {
        std::ofstream out(argv[2], std::ios::binary);  // the same bytes on Windows too
        if (!out) {
            std::fprintf(stderr, "elementary_bits: cannot write %s\n", argv[2]);
            return 2;
        }
        int disagreements = 0;
        std::vector<call> calls = read_calls(argv[1], false);
        std::vector<call> more = random_calls();
        calls.insert(calls.end(), more.begin(), more.end());
        for (const call& c : calls) {
            double r = evaluate(c.f, c.x, c.y);
            double a = array_result(c.f, c.x, c.y);
            if (!same(a, r)) {
                std::fprintf(stderr, "%s:%d: the %s array form gives %s, the scalar form %s\n",
                             argv[1], c.line, cr::simd_path_name(cr::current_simd_path()),
                             hex(a).c_str(), hex(r).c_str());
                ++disagreements;
            }
            out << format_call(c.f, c.x, c.y, &r, "") << "\n";
        }
        if (!out.flush()) {
            std::fprintf(stderr, "elementary_bits: cannot write %s\n", argv[2]);
            return 2;
        }
        std::fprintf(stderr, "elementary_bits: vector path %s, %d disagreements\n",
                     cr::simd_path_name(cr::current_simd_path()), disagreements);
        return disagreements == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "elementary_bits: %s\n", e.what());
        return 2;
    }
}
