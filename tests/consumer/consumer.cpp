// Uses the slantfac library as another project would, through its plain C++
// interface, and checks that what it links computes: exit status 0 when all
// is well.
#include <slantfac/slantfac.hpp>

#include <cmath>
#include <cstdio>

int main() {
    int faults = 0;

    const slantfac::niell_result zenith = slantfac::niell(51571.0, 1.5707963267948966, 45.0, 500.0);
    if (zenith.hydrostatic != 1.0 || zenith.wet != 1.0) {
        std::printf("zenith: %.17g %.17g, expected exactly 1 and 1\n", zenith.hydrostatic,
                    zenith.wet);
        ++faults;
    }

    // Two worked examples: 45 N, elevation pi/6, at sea level and 1000 m up.
    const double mjd[2] = {51544.5, 51544.5};
    const double elevation[2] = {0.5235987755982988, 0.5235987755982988};
    const double latitude[2] = {45.0, 45.0};
    const double height[2] = {0.0, 1000.0};
    double hydro[2];
    double wet[2];
    slantfac::niell(2, mjd, elevation, latitude, height, hydro, wet);
    if (std::fabs(hydro[0] - 1.99279158) > 5e-9 || std::fabs(hydro[1] - 1.99293930) > 5e-9 ||
        std::fabs(wet[0] - 1.99654407) > 5e-9) {
        std::printf("batch: %.9g %.9g %.9g\n", hydro[0], hydro[1], wet[0]);
        ++faults;
    }

    slantfac::epoch e;
    slantfac::mjd_to_epoch(&mjd[0], nullptr, e);
    if (e[slantfac::EPOCH_YEAR] != 2000.0 || e[slantfac::EPOCH_MONTH] != 1.0 ||
        e[slantfac::EPOCH_DAY] != 1.0 || e[slantfac::EPOCH_HOUR] != 12.0) {
        std::printf("calendar: %g-%g-%g %g h\n", e[0], e[1], e[2], e[3]);
        ++faults;
    }
    std::printf("%s\n", faults == 0 ? "slantfac works" : "slantfac FAILED");
    return faults == 0 ? 0 : 1;
}
