// Replays another build's results with this build's arithmetic: for every
// point of a results file (tests/crossbuild/crossbuild_results.cpp), the
// core computes the mapping functions here with sin(elevation) and
// cos(seasonal phase) taken from the file (replayed_libm.cpp), and must
// give the file's results to the bit. Where it does, whatever differs
// between the two builds comes from their sin and cos alone, and the rest
// of their arithmetic is the same.
//
// Usage: replay_results RESULTS
// Prints "sources DIGEST" (this build's), then one summary line; exits 1
// when a point differs, the core asked for another sine or cosine, or the
// file comes from other sources, 2 when the file cannot be read.
#include <slantfac/niell.hpp>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "crossbuild_digest.hpp"
#include "mapping/niell_internal.hpp"
#include "replayed_libm.hpp"
#include "support/bit_patterns.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: replay_results RESULTS\n");
        return 2;
    }
    std::printf("sources %s\n", SLANTFAC_CROSSBUILD_SOURCES);
    std::ifstream file(argv[1]);
    std::string line;
    std::string platform = "?";
    std::string sources;
    unsigned long points = 0;
    unsigned long differing = 0;
    while (std::getline(file, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "platform") {
            std::getline(fields >> std::ws, platform);
            continue;
        }
        if (kind == "sources") {
            fields >> sources;
            continue;
        }
        if (kind != "W" && kind != "P") {
            continue;
        }
        std::string index;
        std::uint64_t v[8];
        fields >> index >> std::hex;
        for (std::uint64_t& value : v) {
            fields >> value;
        }
        if (!fields) {
            std::fprintf(stderr, "replay_results: %s: cannot read the line '%s'\n", argv[1],
                         line.c_str());
            return 2;
        }
        const double t = from_bits(v[0]);
        const double elevation = from_bits(v[1]);
        replayed_libm::current = {
            elevation, from_bits(v[6]),
            ((t - slantfac::detail::season_reference(t)) * slantfac::detail::TWO_PI) / slantfac::detail::SEASON_DAYS,
            from_bits(v[7])};
        const slantfac::niell_result result =
            slantfac::niell(t, elevation, from_bits(v[2]), from_bits(v[3]));
        ++points;
        if (to_bits(result.hydrostatic) != v[4] || to_bits(result.wet) != v[5]) {
            if (++differing <= 10) {
                std::printf("point %s %s: replayed %016" PRIx64 " %016" PRIx64
                            ", recorded %016" PRIx64 " %016" PRIx64 "\n",
                            kind.c_str(), index.c_str(), to_bits(result.hydrostatic),
                            to_bits(result.wet), v[4], v[5]);
            }
        }
    }
    if (points == 0) {
        std::fprintf(stderr, "replay_results: %s holds no point\n", argv[1]);
        return 2;
    }
    const bool same_sources = sources == SLANTFAC_CROSSBUILD_SOURCES;
    std::printf("%s: %lu points replayed, %lu differ, %lu unexpected sin or cos calls%s\n",
                platform.c_str(), points, differing, replayed_libm::unexpected_calls,
                same_sources ? "" : ", built from other sources");
    return differing == 0 && replayed_libm::unexpected_calls == 0 && same_sources ? 0 : 1;
}
