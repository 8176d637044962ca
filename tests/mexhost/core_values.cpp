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
// and, for the slant-delay family, each with its own number of results:
//   gpt3     mjd latitude longitude height static  (13: gpt3_5_fast's order)
//   gpt3_orthometric  mjd latitude longitude H static  (13: gpt3 at the
//            ellipsoidal height H + N, gpt3_ellipsoidal_height's)
//   zhd      pressure latitude height              (1)
//   zwd      e Tm lambda                           (1)
//   delay    mjd azimuth elevation latitude longitude height
//            (7: total, hydrostatic, wet, gradient, m_w, m_g cos a, m_g sin a)
// delay uses the source last set by a line
//   source gpt3                  GPT3 on the default grid (SLANTFAC_GPT3_GRID)
//   source FILE... [-o OROGRAPHY]  the Vienna data set of the files (a
//                                site-wise one of its only station)
// and the options last set by a line (none: the defaults)
//   options MAPPING DATUM C      a mapping_choice and a height_datum by
//                                index, C in hex
// and, for the laser-ranging family and the precipitable water, in the
// MEX functions' output order:
//   mendes_pavlis  p T e lambda latitude height  (3: ZTD, ZHD, ZNHD)
//   vapour_pressure  rh T p                       (1)
//   fcula    elevation latitude height T          (2: m, dm/de)
//   fculb    mjd elevation latitude height        (2)
//   optical  mjd elevation latitude longitude height lambda  (4: total,
//            hydrostatic, non-hydrostatic, m; from GPT3 on the default grid)
//   optical_measured  the same and p T e          (4)
//   pwv      zwd Tm                               (1)
//   bevis    Ts                                   (1: Tm)
// optical and optical_measured use the options last set by a line
//   optical_options MAPPING DATUM  an optical_mapping and a height_datum by
//                                index (the undulations of the default grid)
#include <slantfac/slant_delay.hpp>
#include <slantfac/slantfac.hpp>
#include <slantfac/zenith_delay.hpp>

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

void print_values(const std::vector<double>& values) {
    for (std::size_t k = 0; k < values.size(); ++k) {
        std::printf("%s%016" PRIx64, k > 0 ? " " : "", to_bits(values[k]));
    }
    std::printf("\n");
}

slantfac::delay_source source_of(std::istringstream& fields) {
    std::vector<std::string> files;
    std::string orography;
    for (std::string word; fields >> word;) {
        if (word == "-o") {
            fields >> orography;
        } else {
            files.push_back(word);
        }
    }
    if (files.size() == 1 && files[0] == "gpt3") {
        return slantfac::delay_source();
    }
    const slantfac::vienna_data data = slantfac::load_vienna(files, orography);
    return data.gridded() ? slantfac::delay_source::vienna(data)
                          : slantfac::delay_source::station(data, data.stations().front());
}

// The slant-delay family's results for one line, false for another name
// or field count.
bool delay_family(const std::string& name, const std::vector<double>& in,
                  const slantfac::delay_source& source,
                  const slantfac::slant_delay_options& options) {
    if (name == "gpt3" && in.size() == 5) {
        const slantfac::gpt3_result r = slantfac::gpt3(slantfac::default_gpt3_grid(), in[0], in[1],
                                                       in[2], in[3], in[4] != 0.0);
        print_values({r.pressure, r.temperature, r.temperature_lapse_rate, r.mean_temperature,
                      r.water_vapour_pressure, r.ah, r.aw, r.water_vapour_decrease, r.undulation,
                      r.gn_h, r.ge_h, r.gn_w, r.ge_w});
    } else if (name == "gpt3_orthometric" && in.size() == 5) {
        const slantfac::gpt3_grid& grid = slantfac::default_gpt3_grid();
        const slantfac::gpt3_result r = slantfac::gpt3(
            grid, in[0], in[1], in[2], slantfac::gpt3_ellipsoidal_height(grid, in[1], in[2], in[3]),
            in[4] != 0.0);
        print_values({r.pressure, r.temperature, r.temperature_lapse_rate, r.mean_temperature,
                      r.water_vapour_pressure, r.ah, r.aw, r.water_vapour_decrease, r.undulation,
                      r.gn_h, r.ge_h, r.gn_w, r.ge_w});
    } else if (name == "zhd" && in.size() == 3) {
        print_values({slantfac::zenith_hydrostatic_delay(in[0], in[1], in[2])});
    } else if (name == "zwd" && in.size() == 3) {
        print_values({slantfac::zenith_wet_delay(in[0], in[1], in[2])});
    } else if (name == "delay" && in.size() == 6) {
        const slantfac::slant_delay_result r =
            slantfac::slant_delay(in[0], in[1], in[2], in[3], in[4], in[5], source, options);
        print_values({r.total, r.hydrostatic, r.wet, r.gradient, r.wet_mapping, r.gradient_north,
                      r.gradient_east});
    } else {
        return false;
    }
    return true;
}

// The laser-ranging family's results for one line, false for another name
// or field count.
bool optical_family(const std::string& name, const std::vector<double>& in,
                    const slantfac::optical_delay_options& options) {
    if (name == "mendes_pavlis" && in.size() == 6) {
        const slantfac::mendes_pavlis_result r =
            slantfac::mendes_pavlis(in[0], in[1], in[2], in[3], in[4], in[5]);
        print_values({r.total, r.hydrostatic, r.non_hydrostatic});
    } else if (name == "vapour_pressure" && in.size() == 3) {
        print_values({slantfac::water_vapour_pressure(in[0], in[1], in[2])});
    } else if ((name == "fcula" || name == "fculb") && in.size() == 4) {
        const slantfac::fcul_derivative r =
            name == "fcula" ? slantfac::fcula_derivative(in[0], in[1], in[2], in[3])
                            : slantfac::fculb_derivative(in[0], in[1], in[2], in[3]);
        print_values({r.mapping, r.derivative});
    } else if ((name == "optical" && in.size() == 6) ||
               (name == "optical_measured" && in.size() == 9)) {
        const slantfac::optical_delay_result r =
            in.size() == 6
                ? slantfac::optical_slant_delay(in[0], in[1], in[2], in[3], in[4], in[5],
                                                slantfac::default_gpt3_grid(), options)
                : slantfac::optical_slant_delay(in[0], in[1], in[2], in[3], in[4], in[5],
                                                slantfac::surface_meteorology{in[6], in[7], in[8]},
                                                options);
        print_values({r.total, r.hydrostatic, r.non_hydrostatic, r.mapping});
    } else if (name == "pwv" && in.size() == 2) {
        print_values({slantfac::precipitable_water(in[0], in[1])});
    } else if (name == "bevis" && in.size() == 1) {
        print_values({slantfac::bevis_mean_temperature(in[0])});
    } else {
        return false;
    }
    return true;
}

}  // namespace

int main() {
    slantfac::delay_source source;
    slantfac::slant_delay_options options;
    slantfac::optical_delay_options optical_options;
    std::string line;
    std::size_t line_number = 0;
    while (std::getline(std::cin, line)) {
        ++line_number;
        std::istringstream fields(line);
        std::string name;
        fields >> name;
        if (name == "source") {
            source = source_of(fields);
            std::printf("source\n");
            continue;
        }
        if (name == "options") {
            int mapping = 0;
            int datum = 0;
            std::string c;
            fields >> mapping >> datum >> c;
            options.mapping = static_cast<slantfac::mapping_choice>(mapping);
            options.datum = static_cast<slantfac::height_datum>(datum);
            options.gradient_c = from_bits(std::stoull(c, nullptr, 16));
            std::printf("options\n");
            continue;
        }
        if (name == "optical_options") {
            int mapping = 0;
            int datum = 0;
            fields >> mapping >> datum;
            optical_options.mapping = static_cast<slantfac::optical_mapping>(mapping);
            optical_options.datum = static_cast<slantfac::height_datum>(datum);
            optical_options.undulation_grid = slantfac::default_gpt3_grid();
            std::printf("optical_options\n");
            continue;
        }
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
        if (function == nullptr && (delay_family(name, in, source, options) ||
                                    optical_family(name, in, optical_options))) {
            continue;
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
