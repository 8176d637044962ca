// Uses the slantfac library as another project would, through its plain C++
// interface, and checks that what it links computes: exit status 0 when all
// is well.
#include <slantfac/slantfac.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

// One degree in radians, as every artefact's check computes it.
const double DEGREE = 3.141592653589793 / 180.0;

// A double's bit pattern in hexadecimal, as Octave's num2hex writes it.
std::string bits(double value) {
    std::uint64_t word = 0;
    std::memcpy(&word, &value, sizeof word);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(word));
    return text;
}

// Appends "CASE QUANTITY BITS..." lines of the slant delays of each
// result (tests/release/installed_delays.py reads them).
void write_delays(std::ostream& out, const char* name,
                  const std::vector<slantfac::slant_delay_result>& results) {
    const char* quantities[] = {"total", "hydro", "wet", "grad"};
    double slantfac::slant_delay_result::*members[] = {
        &slantfac::slant_delay_result::total, &slantfac::slant_delay_result::hydrostatic,
        &slantfac::slant_delay_result::wet, &slantfac::slant_delay_result::gradient};
    for (int k = 0; k < 4; ++k) {
        out << name << ' ' << quantities[k];
        for (const slantfac::slant_delay_result& r : results) {
            out << ' ' << bits(r.*members[k]);
        }
        out << '\n';
    }
}

// The slant delays of the README's case from a source: 37.5 N, 277.5 E,
// 100 m, MJD 58447 (25 November 2018 0 h), azimuth 30 degrees, elevations
// 5, 10, 30 and 90 degrees.
std::vector<slantfac::slant_delay_result> readme_case(const slantfac::delay_source& source) {
    std::vector<slantfac::slant_delay_result> results;
    for (double elevation : {5.0, 10.0, 30.0, 90.0}) {
        results.push_back(slantfac::slant_delay(58447.0, 30.0 * DEGREE, elevation * DEGREE, 37.5,
                                                277.5, 100.0, source));
    }
    return results;
}

// GPT3 with no file named and the Vienna sample files under TROPOSPHERE
// (tests/data/troposphere of the source tree), written to RESULTS for
// installed_delays.py to check; the origin of the built-in data checked
// here. Returns the faults.
int delays(const std::string& troposphere, const std::string& results_path) {
    int faults = 0;
    std::ofstream out(results_path);
    write_delays(out, "gpt3_readme", readme_case(slantfac::delay_source()));
    const std::string grid = troposphere + "/samples/VMF3_20181125.H00_5x5";
    const slantfac::vienna_data named =
        slantfac::load_vienna({grid}, troposphere + "/samples/orography_ell_5x5");
    write_delays(out, "vmf3_grid_orography", readme_case(slantfac::delay_source::vienna(named)));
    const slantfac::vienna_data builtin = slantfac::load_vienna({grid});
    if (builtin.orography_path() != "(built-in orography_ell_5x5)") {
        std::printf("the 5x5 grid without orography took %s\n", builtin.orography_path().c_str());
        ++faults;
    }
    write_delays(out, "vmf3_grid_builtin", readme_case(slantfac::delay_source::vienna(builtin)));

    const slantfac::gpt3_result g = slantfac::gpt3(slantfac::default_gpt3_grid(), 56141.0, 48.20,
                                                   16.37, 156.0);
    const std::pair<const char*, double> gpt3_values[] = {
        {"p", g.pressure}, {"T", g.temperature}, {"dT", g.temperature_lapse_rate},
        {"Tm", g.mean_temperature}, {"e", g.water_vapour_pressure}, {"ah", g.ah}, {"aw", g.aw},
        {"la", g.water_vapour_decrease}, {"undu", g.undulation}, {"Gn_h", g.gn_h},
        {"Ge_h", g.ge_h}, {"Gn_w", g.gn_w}, {"Ge_w", g.ge_w}};
    for (const auto& quantity : gpt3_values) {
        out << "gpt3_orekit " << quantity.first << ' ' << bits(quantity.second) << '\n';
    }

    const slantfac::vienna_data site = slantfac::load_vienna({troposphere + "/orekit_r4.vmf3_g"});
    write_delays(out, "vmf3_site",
                 {slantfac::slant_delay(51544.49925713, 0.0, 10.0 * DEGREE, 37.5, 277.5, 100.0,
                                        slantfac::delay_source::station(site, "OREKIT"))});
    out.close();
    if (!out) {
        std::printf("cannot write %s\n", results_path.c_str());
        ++faults;
    }
    return faults;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::printf("usage: consumer WORKED_EXAMPLES TROPOSPHERE_DIR RESULTS\n");
        return 2;
    }
    int faults = 0;

    const slantfac::niell_result zenith = slantfac::niell(51571.0, 1.5707963267948966, 45.0, 500.0);
    if (zenith.hydrostatic != 1.0 || zenith.wet != 1.0) {
        std::printf("zenith: %.17g %.17g, expected exactly 1 and 1\n", zenith.hydrostatic,
                    zenith.wet);
        ++faults;
    }

    // The worked examples, each through the single-point and the
    // contiguous form.
    std::ifstream table(argv[1]);
    std::string line;
    int examples = 0;
    while (std::getline(table, line)) {
        line = line.substr(0, line.find('#'));
        std::istringstream fields(line);
        double mjd, elevation, latitude, height, hydro, wet;
        if (!(fields >> mjd >> elevation >> latitude >> height >> hydro >> wet)) {
            continue;
        }
        ++examples;
        const slantfac::niell_result one = slantfac::niell(mjd, elevation, latitude, height);
        double batch_hydro = 0.0;
        double batch_wet = 0.0;
        slantfac::niell(1, &mjd, &elevation, &latitude, &height, &batch_hydro, &batch_wet);
        const double tolerance = 5e-9 * std::max(1.0, std::fabs(hydro));
        if (std::fabs(one.hydrostatic - hydro) > tolerance || std::fabs(one.wet - wet) > tolerance ||
            batch_hydro != one.hydrostatic || batch_wet != one.wet) {
            std::printf("example %s: %.9g %.9g (batch %.9g %.9g)\n", line.c_str(), one.hydrostatic,
                        one.wet, batch_hydro, batch_wet);
            ++faults;
        }
    }
    if (examples == 0) {
        std::printf("no worked example read from %s\n", argv[1]);
        ++faults;
    }

    const double mjd = 51544.5;
    slantfac::epoch e;
    slantfac::mjd_to_epoch(&mjd, nullptr, e);
    if (e[slantfac::EPOCH_YEAR] != 2000.0 || e[slantfac::EPOCH_MONTH] != 1.0 ||
        e[slantfac::EPOCH_DAY] != 1.0 || e[slantfac::EPOCH_HOUR] != 12.0) {
        std::printf("calendar: %g-%g-%g %g h\n", e[0], e[1], e[2], e[3]);
        ++faults;
    }
    // GPT3 with no file named: the grid compiled into the library, wherever
    // it was installed. Orekit's first case (TU Wien's gpt3_5.m, printed to
    // 9 decimals).
    try {
        const slantfac::gpt3_grid& grid = slantfac::default_gpt3_grid();
        const slantfac::gpt3_result g = slantfac::gpt3(grid, 56141.0, 48.20, 16.37, 156.0);
        if (grid.path() != "(built-in gpt3_5.grd)" || std::fabs(g.pressure - 1002.577297099) > 1e-9 ||
            std::fabs(g.ah - 0.001258154) > 1e-9) {
            std::printf("GPT3 from %s: p %.12g hPa, ah %.12g\n", grid.path().c_str(), g.pressure,
                        g.ah);
            ++faults;
        }
    } catch (const std::exception& e) {
        std::printf("GPT3: %s\n", e.what());
        ++faults;
    }
    try {
        faults += delays(argv[2], argv[3]);
    } catch (const std::exception& e) {
        std::printf("GPT3 and Vienna delays: %s\n", e.what());
        ++faults;
    }
    std::printf("%s\n", faults == 0 ? "slantfac works" : "slantfac FAILED");
    return faults == 0 ? 0 : 1;
}
