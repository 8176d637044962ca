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
//   niell_portable, niell_portable_derivatives   the same in the form
//                         niell_form::portable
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
//   gpt3                  mjd latitude longitude height static (0 or 1) -> the 13
//                         quantities of gpt3_result in its order, on the grid of
//                         default_gpt3_grid() (SLANTFAC_GPT3_GRID)
//   slant_delay           mjd azimuth elevation latitude longitude height -> total
//                         hydrostatic wet gradient wet_mapping gradient_north
//                         gradient_east, from GPT3 on default_gpt3_grid(), or
//   slant_delay OROGRAPHY FILE...   the same from the Vienna grid data set of
//                         those files (load_vienna(FILES, OROGRAPHY))
//   mendes_pavlis         pressure temperature e wavelength latitude height
//                         -> hydrostatic non_hydrostatic total
//   water_vapour_pressure relative_humidity temperature pressure -> e
//   fcula_derivative      elevation latitude height temperature -> mapping derivative
//   fculb_derivative      mjd elevation latitude height -> mapping derivative
//   optical_slant_delay   mjd elevation latitude longitude height wavelength -> total
//                         hydrostatic non_hydrostatic mapping, from GPT3 on
//                         default_gpt3_grid(), FCULa
//   optical_slant_delay_measured  the same and pressure temperature e -> the same
//   precipitable_water    zenith_wet_delay mean_temperature -> pwv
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
    {"gpt3", 5}, {"slant_delay", 6}, {"mendes_pavlis", 6}, {"water_vapour_pressure", 3},
    {"fcula_derivative", 4}, {"fculb_derivative", 4}, {"optical_slant_delay", 6},
    {"optical_slant_delay_measured", 9}, {"precipitable_water", 2},
    {"niell_portable", 4}, {"niell_portable_derivatives", 4},
};

// The source of slant_delay: GPT3 unless Vienna files were named.
slantfac::delay_source slant_delay_source;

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
    if (function == "niell_portable") {
        return values(niell(in[0], in[1], in[2], in[3], niell_form::portable));
    }
    if (function == "niell_portable_derivatives") {
        return values(niell_derivatives(in[0], in[1], in[2], in[3], niell_form::portable));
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
    if (function == "gpt3") {
        const gpt3_result r = gpt3(default_gpt3_grid(), in[0], in[1], in[2], in[3], in[4] != 0.0);
        return {r.pressure, r.temperature, r.temperature_lapse_rate, r.mean_temperature,
                r.water_vapour_pressure, r.ah, r.aw, r.water_vapour_decrease, r.undulation,
                r.gn_h, r.ge_h, r.gn_w, r.ge_w};
    }
    if (function == "slant_delay") {
        const slant_delay_result r =
            slant_delay(in[0], in[1], in[2], in[3], in[4], in[5], slant_delay_source);
        return {r.total, r.hydrostatic, r.wet, r.gradient, r.wet_mapping, r.gradient_north,
                r.gradient_east};
    }
    if (function == "mendes_pavlis") {
        const mendes_pavlis_result r = mendes_pavlis(in[0], in[1], in[2], in[3], in[4], in[5]);
        return {r.hydrostatic, r.non_hydrostatic, r.total};
    }
    if (function == "water_vapour_pressure") {
        return {water_vapour_pressure(in[0], in[1], in[2])};
    }
    if (function == "fcula_derivative" || function == "fculb_derivative") {
        const fcul_derivative r = function == "fcula_derivative"
                                      ? fcula_derivative(in[0], in[1], in[2], in[3])
                                      : fculb_derivative(in[0], in[1], in[2], in[3]);
        return {r.mapping, r.derivative};
    }
    if (function == "optical_slant_delay" || function == "optical_slant_delay_measured") {
        const optical_delay_result r =
            in.size() == 6
                ? optical_slant_delay(in[0], in[1], in[2], in[3], in[4], in[5])
                : optical_slant_delay(in[0], in[1], in[2], in[3], in[4], in[5],
                                      surface_meteorology{in[6], in[7], in[8]});
        return {r.total, r.hydrostatic, r.non_hydrostatic, r.mapping};
    }
    if (function == "precipitable_water") {
        return {precipitable_water(in[0], in[1])};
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
    if (argc >= 2) {
        for (const function_entry& entry : FUNCTIONS) {
            if (std::strcmp(argv[1], entry.name) == 0) {
                inputs = entry.inputs;
            }
        }
    }
    const bool vienna = argc >= 4 && std::strcmp(argv[1], "slant_delay") == 0;
    if (inputs == 0 || (argc > 2 && !vienna)) {
        std::fprintf(stderr, "usage: core_points FUNCTION < points (see the source)\n");
        return 2;
    }
    const std::string function = argv[1];
    if (vienna) {
        slant_delay_source = slantfac::delay_source::vienna(
            slantfac::load_vienna(std::vector<std::string>(argv + 3, argv + argc), argv[2]));
    }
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
