// Uses the slantfac library as another project would, through its plain C++
// interface, and checks that what it links computes: exit status 0 when all
// is well.
#include <slantfac/slantfac.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::printf("usage: consumer WORKED_EXAMPLES\n");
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
    std::printf("%s\n", faults == 0 ? "slantfac works" : "slantfac FAILED");
    return faults == 0 ? 0 : 1;
}
