/*
 * Checks the slant delay from three kinds of source: GPT3, Vienna grids and station records. The
 * first tests rebuild a delay by hand, from the source's zenith delays and coefficients through
 * the mapping function to the sum, and mostly demand exact equality, so the order of the
 * arithmetic counts. Others settle which mapping function a name stands for and which height each
 * model receives. The last test takes the single-point function as reference and requires the same
 * bits from the batch. Tests that need the default GPT3 grid first set the environment variable
 * that names it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <slantfac/gmf.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/slant_delay.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include <slantfac/zenith_delay.hpp>
#include "data_files.hpp"
#include "environment.hpp"
#include "result_bits.hpp"

namespace {

using slantfac::delay_source;
using slantfac::mapping_choice;
using slantfac::slant_delay;
using slantfac::slant_delay_options;
using slantfac::slant_delay_result;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// Angles to satellites are given in radians, site coordinates in degrees.
constexpr double RAD = 3.141592653589793 / 180.0;

// The default source reads the grid SLANTFAC_GPT3_GRID names: the source
// tree's, for the tests.
void use_test_grid() { set_environment(slantfac::GPT3_GRID_VARIABLE, gpt3_grid_file().c_str()); }

const slantfac::vienna_data& vmf3_grid() {
    // Read at the first call and shared by the tests that use it. It holds the one epoch 58447.0,
    // so a caller must ask for that time; later times throw, as a test below shows.
    static const slantfac::vienna_data data = slantfac::load_vienna(
        {sample_file("VMF3_20181125.H00_5x5")}, sample_file("orography_ell_5x5"));
    return data;
}

// Orekit's ViennaThreePathDelayTest: ah, aw, zhd and zwd given for the
// site at the J2000 epoch; here as the one record of a site-wise VMF3 file.
TEST(SlantDelay, OrekitVmf3PathDelay) {
    // Declared ahead of the file so that the folder lasts through the load.
    temporary_folder folder;
    const std::string file = folder.file("2000001.vmf3_g");
    // The time equals the one asked for below, so the record's values apply without interpolation;
    // the fourth and fifth numbers after the name are the zenith delays 2.1993 and 0.0690.
    write_text(file, "OREKIT    51544.49925713  0.00123462  0.00047101  2.1993  0.0690  1000.0  10.0  5.0\n");
    const delay_source source = delay_source::station(slantfac::load_vienna({file}), "OREKIT");
    // Site-wise a coefficients refer to the station: vmf3, no height
    // correction, as Orekit's ViennaThree.
    EXPECT_EQ(slantfac::resolved_mapping(source, mapping_choice::automatic), mapping_choice::vmf3);
    // At 10 degrees the hydrostatic mapping comes to 12.2124 / 2.1993, about 5.553, somewhat below
    // 1 / sin(10 degrees), about 5.759.
    const slant_delay_result r =
        slant_delay(51544.49925713, 0.0, 10.0 * RAD, 37.5, 277.5, 100.0, source);
    EXPECT_NEAR(r.hydrostatic, 12.2124, 1e-4);
    EXPECT_NEAR(r.wet, 0.3916, 1e-4);
    EXPECT_NEAR(r.total, 12.6041, 1e-4);
    // The record has no gradient columns, unlike the longer V3GR records used further down, so an
    // exact zero is due.
    EXPECT_EQ(r.gradient, 0.0);
    // Exact equality holds since the zenith delay is passed on from the record as it was read.
    EXPECT_EQ(r.zenith_hydrostatic, 2.1993);
    // The height correction of the grid form would add about 1 mm here.
    slant_delay_options grid_form;
    grid_form.mapping = mapping_choice::vmf3_ht;
    // The same source and point with the mapping forced to the height-corrected form; half a
    // millimetre is a lower limit that the correction must exceed.
    EXPECT_GT(slant_delay(51544.49925713, 0.0, 10.0 * RAD, 37.5, 277.5, 100.0, source, grid_form)
                      .hydrostatic - r.hydrostatic,
              0.5e-3);
}

// The default source: GPT3 at the site, its zenith delays, VMF3 with the
// height correction and the Chen-Herring gradients, put together.
TEST(SlantDelay, Gpt3ByDefault) {
    use_test_grid();
    const double t = 58447.3, az = 0.7, el = 7.0 * RAD, lat = 48.2, lon = 16.37, h = 156.0;
    const slant_delay_result r = slant_delay(t, az, el, lat, lon, h);
    // From here the delay is rebuilt from its parts: GPT3 gives pressure and humidity values for
    // the zenith delays, and the a coefficients for the mapping function.
    const slantfac::gpt3_result g = slantfac::gpt3(slantfac::default_gpt3_grid(), t, lat, lon, h);
    const double zhd = slantfac::zenith_hydrostatic_delay(g.pressure, lat, h);
    const double zwd = slantfac::zenith_wet_delay(g.water_vapour_pressure, g.mean_temperature,
                                                  g.water_vapour_decrease);
    // The corrected form is called by name, so this also pins down what the automatic choice does
    // for GPT3.
    const slantfac::mapping_result m = slantfac::vmf3_ht(t, el, lat, lon, h, g.ah, g.aw);
    const slantfac::gradient_result mg = slantfac::gradient(az, el);
    EXPECT_EQ(r.zenith_hydrostatic, zhd);
    EXPECT_EQ(r.zenith_wet, zwd);
    EXPECT_EQ(r.hydrostatic, m.hydrostatic * zhd);
    EXPECT_EQ(r.wet, m.wet * zwd);
    // The hydrostatic and wet gradients are added before the multiplication. Multiplying them one
    // by one could round differently and break the exact comparison.
    EXPECT_EQ(r.gradient, mg.north * (g.gn_h + g.gn_w) + mg.east * (g.ge_h + g.ge_w));
    // The sum runs from left to right, hydrostatic, wet, gradient; another grouping may change the
    // last bit.
    EXPECT_EQ(r.total, r.hydrostatic + r.wet + r.gradient);
    EXPECT_EQ(r.wet_mapping, m.wet);
    EXPECT_EQ(r.gradient_north, mg.north);
    EXPECT_EQ(r.gradient_east, mg.east);
    // A plausible size: about 2.3 m / sin(7 degrees), gradients of a few mm.
    EXPECT_GT(r.total, 17.0);
    EXPECT_LT(r.total, 20.0);
    EXPECT_GT(std::fabs(r.gradient), 1e-4);
    EXPECT_LT(std::fabs(r.gradient), 0.05);
    // The static model on the same grid.
    const delay_source mean = delay_source::gpt3(slantfac::default_gpt3_grid(), true);
    // The expected value is computed with NaN as the time. NaN equals nothing, so the check passes
    // only if the static model gives a number without using the time.
    EXPECT_EQ(slant_delay(t, az, el, lat, lon, h, mean).zenith_hydrostatic,
              slantfac::zenith_hydrostatic_delay(
                  slantfac::gpt3(slantfac::default_gpt3_grid(), NaN, lat, lon, h, true).pressure,
                  lat, h));
}

TEST(SlantDelay, ViennaGridsWithTheirMappingFunctions) {
    use_test_grid();  // GMF's height above mean sea level takes GPT3's undulation
    // The time is the grid's one epoch, and the longitude is given above 180 degrees.
    const double t = 58447.0, az = 2.0, el = 12.0 * RAD, lat = 38.5, lon = 279.0, h = 100.0;
    const delay_source grid = delay_source::vienna(vmf3_grid());
    const slant_delay_result r = slant_delay(t, az, el, lat, lon, h, grid);
    // The zenith delays and coefficients are asked for at the site's height, and the same height
    // goes to the mapping function in the next step.
    const slantfac::vienna_values v = slantfac::vienna_at(vmf3_grid(), t, lat, lon, h);
    const slantfac::mapping_result m = slantfac::vmf3_ht(t, el, lat, lon, h, v.ah, v.aw);
    EXPECT_EQ(r.hydrostatic, m.hydrostatic * v.zhd);
    EXPECT_EQ(r.wet, m.wet * v.zwd);
    EXPECT_EQ(r.gradient, 0.0);  // VMF3 grids carry no gradients

    const slantfac::vienna_data vmf1 = slantfac::load_vienna(
        {sample_file("VMFG_20181119.H18")}, sample_file("orography_ell"));
    const delay_source one = delay_source::vienna(vmf1);
    EXPECT_EQ(slantfac::resolved_mapping(one, mapping_choice::automatic), mapping_choice::vmf1_ht);
    // Six in the evening of the file's day, 0.75 of a day after 58441.0.
    const double t1 = 58441.75;
    const slantfac::vienna_values w = slantfac::vienna_at(vmf1, t1, lat, lon, h);
    // VMF1 takes no longitude, though the delay needs it to find the values in the grid.
    EXPECT_EQ(slant_delay(t1, az, el, lat, lon, h, one).hydrostatic,
              slantfac::vmf1_ht(t1, el, lat, h, w.ah, w.aw).hydrostatic * w.zhd);
    // Another mapping function on request.
    slant_delay_options gmf;
    // The option exchanges the mapping function alone: the zenith delay is still the one the VMF1
    // grid gives.
    gmf.mapping = mapping_choice::gmf;
    EXPECT_EQ(slant_delay(t1, az, el, lat, lon, h, one, gmf).wet,
              slantfac::gmf(t1, el, lat, lon, h).wet * w.zwd);
    // Outside the files: the span error, from the batch too, before any
    // output is written.
    EXPECT_THROW(slant_delay(58447.5, az, el, lat, lon, h, grid), slantfac::vienna_span_error);
    // The first two times are covered and the third is a day late. A batch that checked each point
    // as it went would have written the first total before throwing.
    const double times[] = {58447.0, 58447.0, 58448.0};
    double total[3] = {-1.0, -1.0, -1.0};
    slantfac::slant_delay_outputs out;
    // Just one output is asked for; the other pointers keep their defaults.
    out.total = total;
    EXPECT_THROW(slantfac::slant_delay(3, slantfac::contiguous(times), slantfac::repeated(az),
                                       slantfac::repeated(el), slantfac::repeated(lat),
                                       slantfac::repeated(lon), slantfac::repeated(h), grid, {},
                                       out),
                 slantfac::vienna_span_error);
    // The marker is still there, so the times were checked ahead of the computation.
    EXPECT_EQ(total[0], -1.0);
}

// An orthometric height is the ellipsoidal height minus GPT3's undulation.
TEST(SlantDelay, OrthometricHeightsOnRequest) {
    use_test_grid();
    const double t = 58447.0, az = 1.0, el = 5.0 * RAD, lat = 48.2, lon = 16.37, orthometric = 156.0;
    // The static model with NaN for the time and 0 for the height is enough, as the undulation
    // belongs to the place.
    const double n = slantfac::gpt3(slantfac::default_gpt3_grid(), NaN, lat, lon, 0.0, true).undulation;
    slant_delay_options options;
    options.datum = slantfac::height_datum::orthometric;
    // The undulation must be applied alike for a source that is GPT3 itself and for one that is
    // not.
    for (const delay_source& source : {delay_source(), delay_source::vienna(vmf3_grid())}) {
        const slant_delay_result r = slant_delay(t, az, el, lat, lon, orthometric, source, options);
        // Without options the height is taken as ellipsoidal, so adding n by hand has to reproduce
        // the conversion bit for bit.
        const slant_delay_result e = slant_delay(t, az, el, lat, lon, orthometric + n, source);
        EXPECT_EQ(r.total, e.total);
        // Taking one for the other costs about 0.3 mm per metre of N in the
        // zenith delay.
        const slant_delay_result wrong = slant_delay(t, az, el, lat, lon, orthometric, source);
        // Leaving out the undulation puts the site too low, where the pressure and so the delay
        // are larger. With n about 44 m that is some 13 mm, and the tolerance is a third of it.
        EXPECT_NEAR(wrong.zenith_hydrostatic - r.zenith_hydrostatic, 0.3e-3 * n, 0.1e-3 * n);
    }
}

// Each mapping name means one function for each kind of source: the form
// the source's a coefficients call for where the name leaves it open.
TEST(SlantDelay, MappingNamesMeanOneFunctionPerSource) {
    use_test_grid();
    temporary_folder folder;
    const std::string station_file = folder.file("2018329.v3gr_g");
    // This record carries four more numbers than the site-wise VMF3 record above: the gradients.
    write_text(station_file, "ALGO  58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.1  "
                             "-3.1  3.4  -0.35  0.12  -0.05  0.02\n");
    const slantfac::vienna_data station = slantfac::load_vienna({station_file});
    const delay_source sources[] = {delay_source(), delay_source::vienna(vmf3_grid()),
                                    delay_source::station(station, "ALGO")};
    // Rows: the choices in their order; columns: GPT3, a grid, a station.
    const mapping_choice a = mapping_choice::vmf3_ht, b = mapping_choice::vmf3,
                         c = mapping_choice::vmf1_ht, d = mapping_choice::vmf1,
                         g = mapping_choice::gmf, n = mapping_choice::niell;
    // The row number is cast to mapping_choice in the loop, so the rows must follow the order of
    // the enumeration. A choice added there needs a row here, or its entries are zero-initialised
    // and do not state an expectation.
    const mapping_choice meaning[slantfac::MAPPING_CHOICES][3] = {
        {a, a, b},  // automatic: the source's own (a V3GR station: VMF3 without correction)
        {a, a, a},  // vmf3_ht: always with the height correction
        {a, a, b},  // vmf3: with it where ah refers to sea level
        {c, c, c},  // vmf1_ht
        {c, c, d},  // vmf1
        {g, g, g},  // gmf
        {n, n, n},  // niell
    };
    for (int choice = 0; choice < slantfac::MAPPING_CHOICES; ++choice) {
        for (int source = 0; source < 3; ++source) {
            // All 7 * 3 pairs are tried without stopping at a failure; the message gives the name
            // and the column.
            EXPECT_EQ(slantfac::resolved_mapping(sources[source],
                                                 static_cast<mapping_choice>(choice)),
                      meaning[choice][source])
                << slantfac::MAPPING_NAMES[choice] << ", source " << source;
        }
    }
}

// GMF takes the height above mean sea level, as GMF.F does, whatever the
// datum given: the orthometric height itself, or the ellipsoidal one less
// GPT3's undulation (44 m at Vienna: 2.2 mm of slant delay at 5 degrees).
TEST(SlantDelay, GmfAtTheHeightAboveMeanSeaLevel) {
    use_test_grid();
    const double t = 58447.0, az = 0.0, el = 5.0 * RAD, lat = 48.2, lon = 16.37, height = 200.0;
    // Sea level itself, an orthometric height of 0, converts to an ellipsoidal height equal to the
    // undulation.
    const double n = slantfac::gpt3_ellipsoidal_height(slantfac::default_gpt3_grid(), lat, lon, 0.0);
    slant_delay_options gmf;
    gmf.mapping = mapping_choice::gmf;
    // A copy of the first options, so that the datum is the one thing in which the two differ.
    slant_delay_options gmf_orthometric = gmf;
    gmf_orthometric.datum = slantfac::height_datum::orthometric;
    for (const delay_source& source : {delay_source(), delay_source::vienna(vmf3_grid())}) {
        const slant_delay_result given_orthometric =
            slant_delay(t, az, el, lat, lon, height, source, gmf_orthometric);
        // An orthometric 200 m reaches GMF as 200 m.
        EXPECT_EQ(bits(given_orthometric.hydrostatic_mapping),
                  bits(slantfac::gmf(t, el, lat, lon, height).hydrostatic));
        const slant_delay_result given_ellipsoidal =
            slant_delay(t, az, el, lat, lon, height, source, gmf);
        // The same number read as ellipsoidal reaches GMF as 200 - 44, about 156 m.
        EXPECT_EQ(bits(given_ellipsoidal.hydrostatic_mapping),
                  bits(slantfac::gmf(t, el, lat, lon, height - n).hydrostatic));
        // The batch feeds GMF the same height.
        double mh = 0.0;
        slantfac::slant_delay_outputs out;
        out.hydrostatic_mapping = &mh;
        // A batch of one point, with each input given as a repeated value and the hydrostatic
        // mapping as the one output.
        slantfac::slant_delay(1, slantfac::repeated(t), slantfac::repeated(az),
                              slantfac::repeated(el), slantfac::repeated(lat),
                              slantfac::repeated(lon), slantfac::repeated(height), source, gmf,
                              out);
        EXPECT_EQ(bits(mh), bits(given_ellipsoidal.hydrostatic_mapping));
    }
    // Confirms the size given above: a height difference of n changes the mapping by about 9.7e-4,
    // and times a zenith delay of 2.3 m that is 2.2 mm. A difference this large also shows that
    // the exact checks can tell the two heights apart.
    EXPECT_NEAR(slantfac::gmf(t, el, lat, lon, height + n).hydrostatic -
                    slantfac::gmf(t, el, lat, lon, height).hydrostatic,
                9.7e-4, 0.1e-4);
}

// A grid given for the undulations converts the orthometric heights,
// whatever the source: here the test grid with every undulation 10 m
// higher.
TEST(SlantDelay, UndulationGridGiven) {
    use_test_grid();
    temporary_folder folder;
    // The real grid file is edited as text, so the raised grid passes through the same loader as
    // the original.
    std::istringstream rows(read_text(gpt3_grid_file()));
    std::string text, row;
    // Counted from 0, so it is the 23rd field of a row.
    constexpr std::size_t UNDULATION_COLUMN = 22;
    while (std::getline(rows, row)) {
        // Header lines starting with % and empty lines go through unchanged.
        if (!row.empty() && row[0] != '%') {
            std::istringstream fields(row);
            std::vector<std::string> columns;
            // Splits at runs of blanks, so the alignment of the columns in the file does not
            // matter.
            for (std::string field; fields >> field;) {
                columns.push_back(field);
            }
            // to_string writes six decimals. The check to 1e-9 below holds as long as the file's
            // undulations have no more than that.
            columns[UNDULATION_COLUMN] = std::to_string(std::stod(columns[UNDULATION_COLUMN]) + 10.0);
            // The row is rebuilt with single blanks, so the loader must go by fields and not by
            // character positions.
            row.clear();
            for (const std::string& column : columns) {
                row += " " + column;
            }
        }
        // getline has removed the line end, so it is put back.
        text += row + "\n";
    }
    write_text(folder.file("gpt3_raised.grd"), text);

    const double t = 58447.0, az = 1.0, el = 5.0 * RAD, lat = 48.2, lon = 16.37, orthometric = 156.0;
    slant_delay_options options;
    options.datum = slantfac::height_datum::orthometric;
    options.undulation_grid = slantfac::load_gpt3_grid(folder.file("gpt3_raised.grd"));
    const double raised = slantfac::gpt3(options.undulation_grid, NaN, lat, lon, 0.0, true).undulation;
    const double n = slantfac::gpt3(slantfac::default_gpt3_grid(), NaN, lat, lon, 0.0, true).undulation;
    // Guards the editing above: had another column been raised, the undulation would be unchanged
    // here and the main check would prove nothing.
    EXPECT_NEAR(raised, n + 10.0, 1e-9);
    const delay_source source = delay_source::vienna(vmf3_grid());
    // Uses the undulation of the given grid. Had the default one been taken, the height would be
    // 10 m lower and the totals would differ.
    EXPECT_EQ(slant_delay(t, az, el, lat, lon, orthometric, source, options).total,
              slant_delay(t, az, el, lat, lon, orthometric + raised, source).total);
}

// Observation-shaped data (epochs, a few sites, several satellites each),
// special values mixed in: the batch gives the single-point bits for every
// source, mapping choice and thread count.
TEST(SlantDelayBatch, SameBitsAsSinglePoints) {
    use_test_grid();
    std::mt19937_64 rng(16);
    std::uniform_real_distribution<double> uniform(0.0, 1.0);
    std::vector<double> t, az, el, lat, lon, h;
    // Latitude, longitude and height of each site; among them are one at 2900 m, one below the
    // ellipsoid and one with zero for both coordinates.
    const double sites[][3] = {{48.2, 16.37, 156}, {-33.9, 151.2, 40}, {37.5, 277.5, 100},
                               {-78.0, 166.7, 2900}, {60.2, 24.9, 50}, {0.0, 0.0, -20}};
    double epoch = 58447.0;
    // 2100 steps of 10 s are 5 h 50 min, so the last epoch stays below 58447.25. The second grid
    // and the second station record lie at that time, and a longer series would leave their span
    // and throw.
    for (int e = 0; e < 2100; ++e, epoch += 10.0 / 86400.0) {
        for (const auto& s : sites) {
            // uniform gives values below 1, so the cast yields 0 to 7 and a site has 1 to 8
            // satellites. The mean of 4.5 over 6 sites and 2100 epochs makes about 56700 points.
            const int satellites = 1 + static_cast<int>(uniform(rng) * 8);
            for (int k = 0; k < satellites; ++k) {
                t.push_back(epoch);
                az.push_back(uniform(rng) * 6.283185307179586);
                // Spans -0.02 to 1.58 radians, from a little below the horizon to a little past
                // the zenith at 1.5708, so results at and beyond both ends are compared too.
                el.push_back(uniform(rng) * 1.6 - 0.02);
                lat.push_back(s[0]);
                lon.push_back(s[1]);
                h.push_back(s[2]);
            }
        }
    }
    // Each value serves as azimuth and elevation at once, while time and place stay valid. The two
    // zeros differ in sign alone.
    const double specials[] = {NaN, 0.0, -0.0};
    for (const double s : specials) {
        t.push_back(58447.0);
        az.push_back(s);
        el.push_back(s);
        lat.push_back(10.0);
        lon.push_back(10.0);
        h.push_back(0.0);
    }
    const std::size_t n = t.size();
    // A smaller set might be worked through on one thread and leave the threaded paths untried;
    // the number of satellites is random, so the size is checked.
    ASSERT_GT(n, 50000u);  // enough for several threads

    temporary_folder folder;
    const std::string later = folder.file("VMF3_20181125.H06");
    std::string text = read_text(sample_file("VMF3_20181125.H00_5x5"));
    // Makes a second epoch from the first by changing the hour in the header; old and new text are
    // both 16 characters long. If the header were not found, replace would throw.
    text.replace(text.find("2018 11 25 00 00"), 16, "2018 11 25 06 00");
    write_text(later, text);
    const slantfac::vienna_data two = slantfac::load_vienna(
        {sample_file("VMF3_20181125.H00_5x5"), later}, sample_file("orography_ell_5x5"));

    const std::string station_file = folder.file("2018329.v3gr_g");
    // The values differ between the two records, so a wrong interpolation in time would show in
    // the results.
    write_text(station_file,
               "ALGO  58447.00  0.00121660  0.00055102  2.3055  0.0590  1000.1  -3.1  3.4  -0.35  0.12  -0.05  0.02\n"
               "ALGO  58447.25  0.00121760  0.00055002  2.3155  0.0690  1000.9  -2.1  3.6  -0.25  0.22  -0.15  0.12\n");
    const slantfac::vienna_data station = slantfac::load_vienna({station_file});

    // One source with one set of options; its name appears in the failure messages.
    struct variant {
        const char* name;
        delay_source source;
        slant_delay_options options;
    };
    slant_delay_options orthometric;
    orthometric.datum = slantfac::height_datum::orthometric;
    slant_delay_options vmf1;
    vmf1.mapping = mapping_choice::vmf1_ht;
    slant_delay_options niell;
    niell.mapping = mapping_choice::niell;
    // A gradient constant other than the default, to see that the batch passes it on.
    niell.gradient_c = slantfac::APG_GRADIENT_C;
    slant_delay_options vmf3_named;
    vmf3_named.mapping = mapping_choice::vmf3;
    slant_delay_options vmf3_ht_named;
    vmf3_ht_named.mapping = mapping_choice::vmf3_ht;
    slant_delay_options gmf;
    gmf.mapping = mapping_choice::gmf;
    // Starts from the orthometric options, since the undulation grid is there to convert such
    // heights.
    slant_delay_options undulations_given = orthometric;
    undulations_given.undulation_grid = slantfac::default_gpt3_grid();
    // Ten pairings that cover each kind of source, both datums, and mapping functions chosen by
    // the source as well as by name.
    const std::vector<variant> variants = {
        {"gpt3", delay_source(), {}},
        {"gpt3 orthometric", delay_source(), orthometric},
        {"vmf3 grid", delay_source::vienna(two), {}},
        {"vmf3 grid, vmf1_ht", delay_source::vienna(two), vmf1},
        {"static gpt3, niell", delay_source::gpt3(slantfac::default_gpt3_grid(), true), niell},
        {"v3gr station", delay_source::station(station, "ALGO"), {}},
        {"gpt3, vmf3 by name (its height-corrected form)", delay_source(), vmf3_named},
        {"v3gr station, vmf3_ht", delay_source::station(station, "ALGO"), vmf3_ht_named},
        {"vmf3 grid, gmf", delay_source::vienna(two), gmf},
        {"vmf3 grid, orthometric, undulation grid given", delay_source::vienna(two),
         undulations_given},
    };
    for (const auto& v : variants) {
        std::vector<slant_delay_result> expected(n);
        for (std::size_t k = 0; k < n; ++k) {
            // Computed once per variant and compared with the batch on all thread counts.
            expected[k] = slant_delay(t[k], az[k], el[k], lat[k], lon[k], h[k], v.source, v.options);
        }
        // Limited to cases that the direct calls below can reproduce: they use GPT3 with the time
        // and take h as ellipsoidal. They also know just the two VMF3 forms and the default
        // gradient constant, so a GPT3 variant with another mapping or constant would need its own
        // branch.
        if (v.source.source_kind() == delay_source::kind::gpt3 && !v.source.is_static() &&
            v.options.datum == slantfac::height_datum::ellipsoidal) {
            // The mapping functions and gradient partials of a slant delay
            // are those of the models called on their own.
            const bool with_height =
                slantfac::resolved_mapping(v.source, v.options.mapping) == mapping_choice::vmf3_ht;
            for (std::size_t k = 0; k < n; ++k) {
                const slantfac::gpt3_result g =
                    slantfac::gpt3(slantfac::default_gpt3_grid(), t[k], lat[k], lon[k], h[k]);
                const slantfac::mapping_result m =
                    with_height ? slantfac::vmf3_ht(t[k], el[k], lat[k], lon[k], h[k], g.ah, g.aw)
                                : slantfac::vmf3(t[k], el[k], lat[k], lon[k], g.ah, g.aw);
                const slantfac::gradient_result mg = slantfac::gradient(az[k], el[k]);
                // Compared through bits() because the special points may give NaN, which == would
                // count as different from itself.
                ASSERT_EQ(bits(expected[k].hydrostatic_mapping), bits(m.hydrostatic)) << v.name << " point " << k;
                ASSERT_EQ(bits(expected[k].wet_mapping), bits(m.wet)) << v.name << " point " << k;
                ASSERT_EQ(bits(expected[k].gradient_north), bits(mg.north)) << v.name << " point " << k;
                ASSERT_EQ(bits(expected[k].gradient_east), bits(mg.east)) << v.name << " point " << k;
            }
        }
        for (const unsigned threads : {1u, 4u, 0u}) {
            // Made anew for each thread count, so values left by the run before cannot hide an
            // output that was not written.
            std::vector<double> total(n), hydro(n), wet(n), grad(n), zhd(n), zwd(n), mh(n), mw(n),
                north(n), east(n);
            slantfac::slant_delay_outputs out;
            out.total = total.data();
            out.hydrostatic = hydro.data();
            out.wet = wet.data();
            out.gradient = grad.data();
            out.zenith_hydrostatic = zhd.data();
            out.zenith_wet = zwd.data();
            out.hydrostatic_mapping = mh.data();
            out.wet_mapping = mw.data();
            out.gradient_north = north.data();
            out.gradient_east = east.data();
            // The last argument carries the thread count; the options of the delay itself come
            // from the variant and are the same for single points and batch.
            slantfac::batch_options batch;
            batch.threads = threads;
            ASSERT_TRUE(slantfac::slant_delay(
                n, slantfac::contiguous(t.data()), slantfac::contiguous(az.data()),
                slantfac::contiguous(el.data()), slantfac::contiguous(lat.data()),
                slantfac::contiguous(lon.data()), slantfac::contiguous(h.data()), v.source,
                v.options, out, batch));
            for (std::size_t k = 0; k < n; ++k) {
                const slant_delay_result& x = expected[k];
                // A failed ASSERT ends the whole test at the first differing value, so a general
                // fault gives one message and not one per point. The ten outputs are checked in
                // the order in which they were attached.
                ASSERT_EQ(bits(total[k]), bits(x.total)) << v.name << " point " << k << " threads " << threads;
                ASSERT_EQ(bits(hydro[k]), bits(x.hydrostatic)) << v.name << " point " << k;
                ASSERT_EQ(bits(wet[k]), bits(x.wet)) << v.name << " point " << k;
                ASSERT_EQ(bits(grad[k]), bits(x.gradient)) << v.name << " point " << k;
                ASSERT_EQ(bits(zhd[k]), bits(x.zenith_hydrostatic)) << v.name << " point " << k;
                ASSERT_EQ(bits(zwd[k]), bits(x.zenith_wet)) << v.name << " point " << k;
                ASSERT_EQ(bits(mh[k]), bits(x.hydrostatic_mapping)) << v.name << " point " << k;
                ASSERT_EQ(bits(mw[k]), bits(x.wet_mapping)) << v.name << " point " << k;
                ASSERT_EQ(bits(north[k]), bits(x.gradient_north)) << v.name << " point " << k;
                ASSERT_EQ(bits(east[k]), bits(x.gradient_east)) << v.name << " point " << k;
            }
        }
    }
}

}  // namespace
