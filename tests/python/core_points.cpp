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
//   niell_derivatives     the same -> hydrostatic wet, and their derivatives
//                         d/de (slantfac::niell_derivatives)
//   gmf                   mjd elevation latitude longitude height -> hydrostatic wet
//   vmf1                  mjd elevation latitude ah aw -> hydrostatic wet
//   vmf1_ht               mjd elevation latitude height ah aw -> hydrostatic wet
//   vmf3                  mjd elevation latitude longitude ah aw -> hydrostatic wet
//   vmf3_ht               mjd elevation latitude longitude height ah aw
//                         -> hydrostatic wet
//   NAME_derivatives      for each of these, the same inputs -> hydrostatic wet
//                         hydrostatic_derivative wet_derivative
//   gradient              azimuth elevation c -> mapping derivative north east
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
    {"niell_derivatives", 4}, {"gmf", 5}, {"gmf_derivatives", 5}, {"vmf1", 5},
    {"vmf1_derivatives", 5}, {"vmf1_ht", 6}, {"vmf1_ht_derivatives", 6}, {"vmf3", 6},
    {"vmf3_derivatives", 6}, {"vmf3_ht", 7}, {"vmf3_ht_derivatives", 7}, {"gradient", 3},
};

std::vector<double> values(const slantfac::mapping_result& r) { return {r.hydrostatic, r.wet}; }

std::vector<double> values(const slantfac::mapping_derivatives& r) {
    return {r.hydrostatic, r.wet, r.hydrostatic_derivative, r.wet_derivative};
}

std::vector<double> evaluate(const std::string& function, const std::vector<double>& in) {
    using namespace slantfac;
    if (function == "niell") {
        return values(niell(in[0], in[1], in[2], in[3]));
    }
    if (function == "niell_derivatives") {
        return values(niell_derivatives(in[0], in[1], in[2], in[3]));
    }
    if (function == "gmf") {
        return values(gmf(in[0], in[1], in[2], in[3], in[4]));
    }
    if (function == "gmf_derivatives") {
        return values(gmf_derivatives(in[0], in[1], in[2], in[3], in[4]));
    }
    if (function == "vmf1") {
        return values(vmf1(in[0], in[1], in[2], in[3], in[4]));
    }
    if (function == "vmf1_derivatives") {
        return values(vmf1_derivatives(in[0], in[1], in[2], in[3], in[4]));
    }
    if (function == "vmf1_ht") {
        return values(vmf1_ht(in[0], in[1], in[2], in[3], in[4], in[5]));
    }
    if (function == "vmf1_ht_derivatives") {
        return values(vmf1_ht_derivatives(in[0], in[1], in[2], in[3], in[4], in[5]));
    }
    if (function == "vmf3") {
        return values(vmf3(in[0], in[1], in[2], in[3], in[4], in[5]));
    }
    if (function == "vmf3_derivatives") {
        return values(vmf3_derivatives(in[0], in[1], in[2], in[3], in[4], in[5]));
    }
    if (function == "vmf3_ht") {
        return values(vmf3_ht(in[0], in[1], in[2], in[3], in[4], in[5], in[6]));
    }
    if (function == "vmf3_ht_derivatives") {
        return values(vmf3_ht_derivatives(in[0], in[1], in[2], in[3], in[4], in[5], in[6]));
    }
    if (function == "gradient") {
        const gradient_result r = gradient(in[0], in[1], in[2]);
        return {r.mapping, r.derivative, r.north, r.east};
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
