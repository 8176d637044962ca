// Uses the installed slantfac package as another project would, and checks
// that what it links computes: exit status 0 when all is well.
#include <cmath>
#include <cstdio>

#include "mapping/mapping.hpp"
#include "timeconv/timeconv.hpp"

int main() {
    int faults = 0;

    const double t = 51571.0;
    const double zenith[2] = {0.0, 1.5707963267948966};
    const double site[3] = {45.0, 0.0, 500.0};
    double hydro = 0.0;
    double wet = 0.0;
    slantfac::evaluate_mapping(&t, zenith, site, &hydro, &wet);
    if (hydro != 1.0 || wet != 1.0) {
        std::printf("zenith: %.17g %.17g, expected exactly 1 and 1\n", hydro, wet);
        ++faults;
    }

    const double times[2] = {51544.5, 51544.5};
    const double elevations[2] = {0.5235987755982988, 0.5235987755982988};
    const double heights[2] = {0.0, 1000.0};
    double hydros[2];
    double wets[2];
    slantfac::evaluate_mapping_batch(2, times, 1, elevations, 1, site, 0, heights, 1, hydros, wets);
    if (std::fabs(hydros[0] - 1.99279158) > 5e-9 || std::fabs(hydros[1] - 1.99293930) > 5e-9 ||
        std::fabs(wets[0] - 1.99654407) > 5e-9) {
        std::printf("batch: %.9g %.9g %.9g\n", hydros[0], hydros[1], wets[0]);
        ++faults;
    }

    slantfac::epoch e;
    const double mjd = 51544.5;
    slantfac::mjd_to_epoch(&mjd, nullptr, e);
    if (e[0] != 2000.0 || e[1] != 1.0 || e[2] != 1.0 || e[3] != 12.0) {
        std::printf("calendar: %g-%g-%g %g h\n", e[0], e[1], e[2], e[3]);
        ++faults;
    }
    std::printf("%s\n", faults == 0 ? "slantfac package works" : "slantfac package FAILED");
    return faults == 0 ? 0 : 1;
}
