// The entry checks of the public batch functions: a series a function
// needs, given as null data, is refused with std::invalid_argument naming
// the function and the argument, before any output is written; the series
// a function may go without are taken as "not given".
#include <slantfac/fcul.hpp>
#include <slantfac/gmf.hpp>
#include <slantfac/gpt3.hpp>
#include <slantfac/gradient.hpp>
#include <slantfac/mendes_pavlis.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/optical_delay.hpp>
#include <slantfac/precipitable_water.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "data_files.hpp"

namespace {

using namespace slantfac;

// Compared with == further down, which is exact because the value is only copied, never computed.
// A result that happened to equal it would count as not written.
constexpr double UNWRITTEN = -12345.0;

// The inputs of every batch, one value for all points, and outputs that
// show whether anything was written.
struct batch_call {
    // b is copied from a, so a has to stay declared before it. With 3 points each vector holds 4
    // elements; with 0 points it still holds 1, so data() has an element behind it and a stray
    // write shows even in an empty batch.
    explicit batch_call(std::size_t points) : n(points), a(points + 1, UNWRITTEN), b(a) {}
    std::size_t n;
    // One double per quantity stands for the whole series, and the helpers below take references
    // to these members, so the batch_call has to outlive the call that uses it.
    double t = 58447.0, az = 0.5, el = 0.3, lat = 48.2, lon = 16.37, h = 200.0;
    double ah = 0.00121, aw = 0.00055, c = 0.0032;
    double p = 1000.0, temperature = 290.0, e = 10.0, wavelength = 0.532, zwd = 0.2;
    // One element more than the points, which no batch may write.
    std::vector<double> a, b;

    bool untouched() const {
        // The bound is k <= n so that the extra element counts too: for 3 points indices 0 to 3
        // are compared in both vectors.
        for (std::size_t k = 0; k <= n; ++k) {
            if (a[k] != UNWRITTEN || b[k] != UNWRITTEN) {
                return false;
            }
        }
        return true;
    }
    // The first output holds a number for every point, and nothing beyond.
    bool written() const {
        // Looks at a alone, since b may rightly stay unwritten: some calls hand over no second
        // output, or have it left out as "wet_out". Each row of the table must therefore put an
        // output that is computed in every accepted call into a.
        for (std::size_t k = 0; k < n; ++k) {
            if (std::isnan(a[k]) || a[k] == UNWRITTEN) {
                return false;
            }
        }
        return a[n] == UNWRITTEN;
    }
};

// The series `name`, or null data when it is the one left out.
input_series given(const double& value, const char* name, const std::string& missing) {
    // The comparison is of std::string contents, not of pointers, so equal literals match wherever
    // they stand. A `missing` that equals none of a row's names leaves every series in place.
    return missing == name ? input_series{} : repeated(value);
}
// For the batch that takes raw pointers. The pointer leads to a single double, not to n of them,
// so the call has to pass 0 beside it to keep every point on that element.
const double* pointer(const double& value, const char* name, const std::string& missing) {
    return missing == name ? nullptr : &value;
}
// For output arguments that are themselves under test: leaving one out gives null data where the
// vector would have gone.
double* output(std::vector<double>& values, const char* name, const std::string& missing) {
    return missing == name ? nullptr : values.data();
}

// One row per function and way of calling it. Each name has two uses: it selects the series that
// `run` replaces by null data, and it is the argument name expected in the error text. A name
// listed here but not used in `run` would null nothing, and the test would report that the
// function took it.
struct batch_function {
    const char* name;
    std::vector<const char*> required;
    std::vector<const char*> optional;
    std::function<void(batch_call&, const std::string& missing)> run;
};

// The grid is read once and captured by value in the lambdas that need it, because they are run
// after this function has returned and its local is gone.
std::vector<batch_function> batch_functions() {
    const gpt3_grid grid = load_gpt3_grid(gpt3_grid_file());
    return {
        {"niell", {"mjd", "elevation", "latitude", "height"}, {},
         [](batch_call& x, const std::string& m) {
             niell(x.n, given(x.t, "mjd", m), given(x.el, "elevation", m),
                   given(x.lat, "latitude", m), given(x.h, "height", m),
                   {x.a.data(), x.b.data(), nullptr, nullptr});
         }},
        {"evaluate_mapping_batch",
         {"time", "elevation", "latitude", "height", "hydrostatic_out"},
         {"wet_out"},
         [](batch_call& x, const std::string& m) {
             // The only row whose two outputs differ in status: a call without hydrostatic_out
             // must be refused, one without wet_out must still fill a.
             evaluate_mapping_batch(x.n, pointer(x.t, "time", m), 0, pointer(x.el, "elevation", m),
                                    0, pointer(x.lat, "latitude", m), 0,
                                    pointer(x.h, "height", m), 0, output(x.a, "hydrostatic_out", m),
                                    output(x.b, "wet_out", m), 4u);
         }},
        {"gmf", {"mjd", "elevation", "latitude", "longitude", "height"}, {},
         [](batch_call& x, const std::string& m) {
             gmf(x.n, given(x.t, "mjd", m), given(x.el, "elevation", m),
                 given(x.lat, "latitude", m), given(x.lon, "longitude", m),
                 given(x.h, "height", m), {x.a.data(), x.b.data(), nullptr, nullptr});
         }},
        {"vmf1", {"mjd", "elevation", "latitude", "ah", "aw"}, {"height"},
         [](batch_call& x, const std::string& m) {
             vmf1(x.n, given(x.t, "mjd", m), given(x.el, "elevation", m),
                  given(x.lat, "latitude", m), given(x.h, "height", m), given(x.ah, "ah", m),
                  given(x.aw, "aw", m), {x.a.data(), x.b.data(), nullptr, nullptr});
         }},
        // With m_g cos a wanted the azimuth is needed...
        {"gradient", {"elevation", "c", "azimuth"}, {},
         [](batch_call& x, const std::string& m) {
             gradient(x.n, given(x.az, "azimuth", m), given(x.el, "elevation", m),
                      given(x.c, "c", m), {x.a.data(), x.b.data(), nullptr, nullptr});
         }},
        // ... without, not.
        {"gradient", {"elevation", "c"}, {"azimuth"},
         [](batch_call& x, const std::string& m) {
             // b moves from the second output to the last, which is what frees this call from the
             // azimuth. Both rows carry the same name, as the error text names the function and
             // not the way it was called.
             gradient(x.n, given(x.az, "azimuth", m), given(x.el, "elevation", m),
                      given(x.c, "c", m), {x.a.data(), nullptr, nullptr, x.b.data()});
         }},
        {"gpt3", {"mjd", "latitude", "longitude", "height"}, {},
         [grid](batch_call& x, const std::string& m) {
             gpt3_outputs out;
             out.pressure = x.a.data();
             out.undulation = x.b.data();
             gpt3(grid, x.n, given(x.t, "mjd", m), given(x.lat, "latitude", m),
                  given(x.lon, "longitude", m), given(x.h, "height", m), true, out);
         }},
        {"gpt3_ellipsoidal_heights",
         {"latitude", "longitude", "orthometric_height", "heights_out"}, {},
         [grid](batch_call& x, const std::string& m) {
             // The single output goes to a and is itself a required argument; b is never handed
             // over and keeps its initial values.
             gpt3_ellipsoidal_heights(grid, x.n, given(x.lat, "latitude", m),
                                      given(x.lon, "longitude", m),
                                      given(x.h, "orthometric_height", m),
                                      output(x.a, "heights_out", m));
         }},
        {"slant_delay", {"mjd", "azimuth", "elevation", "latitude", "longitude", "height"}, {},
         [grid](batch_call& x, const std::string& m) {
             slant_delay_outputs out;
             out.total = x.a.data();
             out.wet = x.b.data();
             slant_delay(x.n, given(x.t, "mjd", m), given(x.az, "azimuth", m),
                         given(x.el, "elevation", m), given(x.lat, "latitude", m),
                         given(x.lon, "longitude", m), given(x.h, "height", m),
                         delay_source::gpt3(grid), {}, out);
         }},
        {"mendes_pavlis",
         {"pressure", "temperature", "water_vapour_pressure", "wavelength", "latitude", "height"},
         {},
         [](batch_call& x, const std::string& m) {
             mendes_pavlis(x.n, given(x.p, "pressure", m), given(x.temperature, "temperature", m),
                           given(x.e, "water_vapour_pressure", m),
                           given(x.wavelength, "wavelength", m), given(x.lat, "latitude", m),
                           given(x.h, "height", m), {x.a.data(), x.b.data(), nullptr});
         }},
        {"fcula", {"elevation", "latitude", "height", "temperature"}, {},
         [](batch_call& x, const std::string& m) {
             fcula(x.n, given(x.el, "elevation", m), given(x.lat, "latitude", m),
                   given(x.h, "height", m), given(x.temperature, "temperature", m),
                   {x.a.data(), x.b.data()});
         }},
        {"fculb", {"mjd", "elevation", "latitude", "height"}, {},
         [](batch_call& x, const std::string& m) {
             fculb(x.n, given(x.t, "mjd", m), given(x.el, "elevation", m),
                   given(x.lat, "latitude", m), given(x.h, "height", m), {x.a.data(), x.b.data()});
         }},
        {"precipitable_water", {"zenith_wet_delay", "mean_temperature", "pwv_out"}, {},
         [](batch_call& x, const std::string& m) {
             // The 290.0 that other rows pass as "temperature" serves here as "mean_temperature":
             // names belong to the row, not to the member of batch_call.
             precipitable_water(x.n, given(x.zwd, "zenith_wet_delay", m),
                                given(x.temperature, "mean_temperature", m),
                                output(x.a, "pwv_out", m));
         }},
        {"optical_slant_delay",
         {"mjd", "elevation", "latitude", "longitude", "height", "wavelength", "pressure",
          "temperature", "water_vapour_pressure"},
         {},
         [](batch_call& x, const std::string& m) {
             optical_delay_outputs out;
             out.total = x.a.data();
             out.mapping = x.b.data();
             // The three meteorological series travel inside one struct, yet each must be refused
             // under its own name, not under that of the struct.
             optical_slant_delay(x.n, given(x.t, "mjd", m), given(x.el, "elevation", m),
                                 given(x.lat, "latitude", m), given(x.lon, "longitude", m),
                                 given(x.h, "height", m), given(x.wavelength, "wavelength", m),
                                 meteorology_series{given(x.p, "pressure", m),
                                                    given(x.temperature, "temperature", m),
                                                    given(x.e, "water_vapour_pressure", m)},
                                 {}, out);
         }},
    };
}

TEST(BatchArguments, ANullRequiredSeriesIsRefusedByNameBeforeAnyOutput) {
    for (const batch_function& f : batch_functions()) {
        for (const char* argument : f.required) {
            // A fresh batch for every argument, so that a write made in one call cannot be blamed
            // on the next.
            batch_call x(3);
            try {
                f.run(x, argument);
                // Reached only if the call returned. The failure is recorded without leaving the
                // test, so the checks below still run; an exception of another type is not caught
                // here and ends the test as failed.
                ADD_FAILURE() << f.name << " took a null " << argument;
            } catch (const std::invalid_argument& error) {
                // For the first row and argument this is "slantfac::niell: mjd: ". The closing
                // colon and space make the whole name count, so a longer name with the same
                // beginning does not pass.
                const std::string expected = std::string("slantfac::") + f.name + ": " + argument + ": ";
                // rfind from position 0 can match only at the start, so this tests for a prefix
                // and leaves the rest of the message free.
                EXPECT_EQ(std::string(error.what()).rfind(expected, 0), 0u) << error.what();
            }
            EXPECT_TRUE(x.untouched()) << f.name << " wrote with a null " << argument;
            // A batch of no points reads nothing and needs nothing.
            batch_call none(0);
            EXPECT_NO_THROW(f.run(none, argument)) << f.name << ", " << argument;
            EXPECT_TRUE(none.untouched()) << f.name;
        }
        // What a function may go without, and every series given.
        for (const char* argument : f.optional) {
            batch_call x(3);
            EXPECT_NO_THROW(f.run(x, argument)) << f.name << ", " << argument;
            EXPECT_TRUE(x.written()) << f.name << " without " << argument;
        }
        batch_call all(3);
        // Without this call a function that refused everything would pass the checks on required
        // arguments, and a row with no optional ones would never show that its outputs are filled.
        f.run(all, "");
        EXPECT_TRUE(all.written()) << f.name;
    }
}

}  // namespace
