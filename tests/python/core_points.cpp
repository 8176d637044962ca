// The C++ core's results for points given one per line, for the Python
// package's tests to compare with bit for bit.
//
//   core_points FUNCTION < points
//
// Each input line holds the bit patterns of a point's doubles in hex (16
// digits each, space-separated); each output line the bit patterns of the
// results. FUNCTION and the fields of a line:
//   niell                 mjd elevation latitude height -> hydrostatic wet
//                         (the single-point slantfac::niell)
//   mjd_to_epoch          mjd -> the six epoch fields
//   mjd_to_epoch_split    day seconds -> the six epoch fields
//   epoch_to_mjd_date     year month day -> mjd (field count 3)
//   epoch_to_mjd          the six epoch fields -> mjd (field count 6)
//   epoch_to_mjd_split    the six epoch fields -> day seconds
#include <slantfac/slantfac.hpp>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bit_patterns.hpp"

namespace {

struct function_entry {
    const char* name;
    std::size_t inputs;
};

constexpr function_entry FUNCTIONS[] = {
    {"niell", 4},        {"mjd_to_epoch", 1},  {"mjd_to_epoch_split", 2},
    {"epoch_to_mjd_date", 3}, {"epoch_to_mjd", 6}, {"epoch_to_mjd_split", 6},
};

std::vector<double> evaluate(const std::string& function, const std::vector<double>& in) {
    if (function == "niell") {
        const slantfac::niell_result r = slantfac::niell(in[0], in[1], in[2], in[3]);
        return {r.hydrostatic, r.wet};
    }
    if (function == "mjd_to_epoch" || function == "mjd_to_epoch_split") {
        slantfac::epoch out;
        slantfac::mjd_to_epoch(&in[0], in.size() > 1 ? &in[1] : nullptr, out);
        return std::vector<double>(out, out + 6);
    }
    slantfac::epoch calendar = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
    for (std::size_t f = 0; f < in.size(); ++f) {
        calendar[f] = in[f];
    }
    double mjd = 0.0;
    double seconds = 0.0;
    const bool split = function == "epoch_to_mjd_split";
    slantfac::epoch_to_mjd(calendar, &mjd, split ? &seconds : nullptr,
                           static_cast<int>(in.size()));
    return split ? std::vector<double>{mjd, seconds} : std::vector<double>{mjd};
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t inputs = 0;
    if (argc == 2) {
        for (const function_entry& entry : FUNCTIONS) {
            if (std::strcmp(argv[1], entry.name) == 0) {
                inputs = entry.inputs;
            }
        }
    }
    if (inputs == 0) {
        std::fprintf(stderr, "usage: core_points FUNCTION < points (see the source)\n");
        return 2;
    }
    const std::string function = argv[1];
    std::string line;
    std::size_t line_number = 0;
    while (std::getline(std::cin, line)) {
        ++line_number;
        std::istringstream fields(line);
        std::vector<double> in;
        std::string field;
        while (fields >> field) {
            in.push_back(from_bits(std::stoull(field, nullptr, 16)));
        }
        if (in.size() != inputs) {
            std::fprintf(stderr, "core_points: line %zu: expected %zu fields\n", line_number,
                         inputs);
            return 2;
        }
        const std::vector<double> out = evaluate(function, in);
        for (std::size_t k = 0; k < out.size(); ++k) {
            std::printf("%s%016" PRIx64, k > 0 ? " " : "", to_bits(out[k]));
        }
        std::printf("\n");
    }
    return 0;
}
