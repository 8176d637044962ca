// The C++ core's single-point results for points given one per line, for
// the MEX tests to compare the modules' outputs with bit for bit. Built
// for the platform of the modules it checks (run under Wine for Windows).
//
//   core_values < points
//
// Each input line is FUNCTION followed by the bit patterns of its inputs in
// hex (16 digits each); each output line holds the bit patterns of the
// four results (the mapping functions and their elevation derivatives; for
// gradient m_g, m_g cos a, m_g sin a and d m_g/de). FUNCTION and inputs:
//   niell    mjd elevation latitude height
//   gmf      mjd elevation latitude longitude height
//   vmf1     mjd elevation latitude ah aw
//   vmf1_ht  mjd elevation latitude height ah aw
//   vmf3     mjd elevation latitude longitude ah aw
//   vmf3_ht  mjd elevation latitude longitude height ah aw
//   gradient azimuth elevation c
#include <slantfac/slantfac.hpp>

#include <cinttypes>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/bit_patterns.hpp"

namespace {

struct core_function {
    const char* name;
    std::size_t inputs;
    slantfac::mapping_derivatives (*evaluate)(const double* in);
};

slantfac::mapping_derivatives gradient_as_four(const double* in) {
    const slantfac::gradient_result r = slantfac::gradient(in[0], in[1], in[2]);
    return {r.mapping, r.north, r.east, r.derivative};
}

constexpr core_function FUNCTIONS[] = {
    {"niell", 4, [](const double* in) { return slantfac::niell_derivatives(in[0], in[1], in[2], in[3]); }},
    {"gmf", 5, [](const double* in) { return slantfac::gmf_derivatives(in[0], in[1], in[2], in[3], in[4]); }},
    {"vmf1", 5, [](const double* in) { return slantfac::vmf1_derivatives(in[0], in[1], in[2], in[3], in[4]); }},
    {"vmf1_ht", 6,
     [](const double* in) { return slantfac::vmf1_ht_derivatives(in[0], in[1], in[2], in[3], in[4], in[5]); }},
    {"vmf3", 6,
     [](const double* in) { return slantfac::vmf3_derivatives(in[0], in[1], in[2], in[3], in[4], in[5]); }},
    {"vmf3_ht", 7,
     [](const double* in) {
         return slantfac::vmf3_ht_derivatives(in[0], in[1], in[2], in[3], in[4], in[5], in[6]);
     }},
    {"gradient", 3, gradient_as_four},
};

}  // namespace

int main() {
    std::string line;
    std::size_t line_number = 0;
    while (std::getline(std::cin, line)) {
        ++line_number;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        const core_function* function = nullptr;
        for (const core_function& f : FUNCTIONS) {
            if (name == f.name) {
                function = &f;
            }
        }
        std::vector<double> in;
        std::string field;
        while (fields >> field) {
            in.push_back(from_bits(std::stoull(field, nullptr, 16)));
        }
        if (function == nullptr || in.size() != function->inputs) {
            std::fprintf(stderr, "core_values: line %zu: unknown function or wrong field count\n",
                         line_number);
            return 2;
        }
        const slantfac::mapping_derivatives r = function->evaluate(in.data());
        std::printf("%016" PRIx64 " %016" PRIx64 " %016" PRIx64 " %016" PRIx64 "\n",
                    to_bits(r.hydrostatic), to_bits(r.wet), to_bits(r.hydrostatic_derivative),
                    to_bits(r.wet_derivative));
    }
    return 0;
}
