// The results of one build, for comparison with the other builds'
// (compare_results.py): the worked examples and a fixed set of
// pseudo-random points, each with the bit patterns of its inputs, of the
// two mapping functions, and of the two library functions the evaluator
// calls, sin(elevation) and cos(seasonal phase), so that a difference can
// be traced to the platform's runtime or to the build's own arithmetic.
//
// Usage: crossbuild_results WORKED_EXAMPLES OUTPUT
//
// OUTPUT holds a header,
//   slantfac-crossbuild-results 1
//   platform NAME
//   sources DIGEST
//   points COUNT seed SEED
// then one line per point, the worked examples (W) first:
//   W|P INDEX T E LAT H HYDRO WET SIN COS
// with every value as 16 hexadecimal digits of its IEEE-754 bits.
#include <slantfac/niell.hpp>

#include <cinttypes>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "crossbuild_digest.hpp"
#include "mapping/niell_internal.hpp"
#include "support/bit_patterns.hpp"

namespace {

constexpr std::uint64_t SEED = 0x5eed0f5a17fac001ULL;
constexpr int RANDOM_POINTS = 100000;

// SplitMix64: the same sequence on every platform.
struct splitmix64 {
    std::uint64_t state;
    std::uint64_t next() {
        std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // Uniform in [low, high): 53 random bits scaled, each step one rounding.
    double uniform(double low, double high) {
        const double unit = static_cast<double>(next() >> 11) * 0x1p-53;
        return low + unit * (high - low);
    }
};

struct point {
    double t, elevation, latitude, height;
};


bool read_worked_examples(const char* path, std::vector<point>* points) {
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        point p{};
        if (fields >> p.t >> p.elevation >> p.latitude >> p.height) {
            points->push_back(p);
        }
    }
    return !points->empty();
}

void write(std::FILE* out, char kind, std::size_t index, const point& p) {
    const slantfac::niell_result result = slantfac::niell(p.t, p.elevation, p.latitude, p.height);
    // The library calls the evaluator makes, with the same arguments.
    const double sine = std::sin(p.elevation);
    const double phase = ((p.t - slantfac::detail::season_reference(p.t)) * slantfac::detail::TWO_PI) /
                         slantfac::detail::SEASON_DAYS;
    const double cosine = std::cos(phase);
    std::fprintf(out, "%c %zu", kind, index);
    for (double value : {p.t, p.elevation, p.latitude, p.height, result.hydrostatic, result.wet,
                         sine, cosine}) {
        std::fprintf(out, " %016" PRIx64, to_bits(value));
    }
    std::fprintf(out, "\n");
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: crossbuild_results WORKED_EXAMPLES OUTPUT\n");
        return 2;
    }
    std::vector<point> examples;
    if (!read_worked_examples(argv[1], &examples)) {
        std::fprintf(stderr, "crossbuild_results: no worked example in %s\n", argv[1]);
        return 2;
    }
    // Binary: the same line ends on every platform.
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::fprintf(stderr, "crossbuild_results: cannot write %s\n", argv[2]);
        return 2;
    }
    std::fprintf(out, "slantfac-crossbuild-results 1\nplatform %s\nsources %s\n",
                 SLANTFAC_CROSSBUILD_PLATFORM, SLANTFAC_CROSSBUILD_SOURCES);
    std::fprintf(out, "points %d seed %016" PRIx64 "\n", RANDOM_POINTS, SEED);
    for (std::size_t k = 0; k < examples.size(); ++k) {
        write(out, 'W', k, examples[k]);
    }
    // Epochs 1900 to 2100, every elevation from the horizon to the zenith,
    // every latitude, heights from the Dead Sea's shore to the highest
    // mountains.
    splitmix64 random{SEED};
    for (int k = 0; k < RANDOM_POINTS; ++k) {
        point p{};
        p.t = random.uniform(15020.0, 88069.0);
        p.elevation = random.uniform(0.0, 1.5707963267948966);
        p.latitude = random.uniform(-90.0, 90.0);
        p.height = random.uniform(-430.0, 8850.0);
        write(out, 'P', static_cast<std::size_t>(k), p);
    }
    if (std::fclose(out) != 0) {
        std::fprintf(stderr, "crossbuild_results: cannot write %s\n", argv[2]);
        return 2;
    }
    return 0;
}
