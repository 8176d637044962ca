/*
 * Checks how a request for Vienna files (product, kind, resolution, variant and a span in MJD)
 * becomes a list of server paths, and what is stated about each file. Three table-driven tests
 * share the date constants: one compares whole path lists, one reads the fields of chosen files,
 * and one reads the messages of refused requests. Paths and descriptions are compared as full
 * strings, so a change of folder, letter case or zero padding shows up here. Spans include both
 * ends, and the files follow the 6-hourly epochs 0, 6, 12 and 18 h.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <slantfac/vienna_server.hpp>

namespace {

using slantfac::vienna_server_content;
using slantfac::vienna_server_file;
using slantfac::vienna_server_files;

// Passed as span ends in the refusal cases, where each has to be named in the message as nan or
// inf.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double INF = std::numeric_limits<double>::infinity();

// MJD of 0 h of the days the cases use.
constexpr double NOV_25_2018 = 58447.0;
// Day 365 of a common year. Adding 1 gives 1 January 2019, so a span from here changes both the
// year folder and the day number.
constexpr double DEC_31_2018 = 58483.0;
// Day 366, since 2020 is a leap year; a fixed 365-day count would miss it.
constexpr double DEC_31_2020 = 59214.0;

// Stops before the year because a span can cross into another one, so each expected path adds its
// own year folder.
const std::string VMF3_1X1_OP = "trop_products/GRID/1x1/VMF3/VMF3_OP/";

// Keeps order and duplicates, so comparing the result with an expected list also catches a
// repeated, missing or misplaced file.
std::vector<std::string> paths_of(const std::vector<vienna_server_file>& files) {
    std::vector<std::string> paths;
    for (const vienna_server_file& f : files) {
        paths.push_back(f.path);
    }
    return paths;
}

// The spans of the table, and the files each needs, in order.
TEST(ViennaServer, FilesOfSpans) {
    // One request and its answer. start and end are MJD; equal values ask for a single instant.
    struct span_case {
        const char* what;
        const char *product, *kind, *resolution, *variant;
        double start, end;
        std::vector<std::string> paths;
    };
    // Lacks the two hour digits, which the cases append: day + "06" ends in VMF3_20181125.H06.
    const std::string day = VMF3_1X1_OP + "2018/VMF3_20181125.H";
    // Five files for one day, because the 0 h epoch that closes the span counts too. A span ending
    // at 23:59 needs the same five: its end lies between 18 h and the next 0 h, and interpolation
    // takes both.
    const std::vector<std::string> whole_day = {day + "00", day + "06", day + "12", day + "18",
                                                VMF3_1X1_OP + "2018/VMF3_20181126.H00"};
    // Product, kind and variant are spelled in mixed case and in short and long forms (OP,
    // operational), which must lead to the same folders. For an instant off the epochs, take
    // NOV_25_2018 + 0.3: that is 7.2 h, so the 06 and 12 files bracket it.
    const span_case cases[] = {
        {"a day, 0 h to 0 h", "VMF3", "grid", "1x1", "operational", NOV_25_2018, NOV_25_2018 + 1,
         whole_day},
        {"a span ending at 23:59 needs the next day's 0 h", "vmf3", "GRID", "1x1", "OP",
         NOV_25_2018, NOV_25_2018 + 1439.0 / 1440.0, whole_day},
        {"31 December to 1 January: each file in its own year's folder", "VMF3", "grid", "1x1",
         "operational", DEC_31_2018 + 20.0 / 24.0, DEC_31_2018 + 1 + 1.0 / 24.0,
         {VMF3_1X1_OP + "2018/VMF3_20181231.H18", VMF3_1X1_OP + "2019/VMF3_20190101.H00",
          VMF3_1X1_OP + "2019/VMF3_20190101.H06"}},
        {"a single epoch needs its file alone", "VMF3", "grid", "1x1", "operational",
         NOV_25_2018 + 0.25, NOV_25_2018 + 0.25, {day + "06"}},
        {"an instant between epochs needs the two around it", "VMF3", "grid", "1x1",
         "operational", NOV_25_2018 + 0.3, NOV_25_2018 + 0.3, {day + "06", day + "12"}},
        {"the first day of VMF3's operational files", "VMF3", "grid", "1x1", "operational",
         54466.0, 54466.1, {VMF3_1X1_OP + "2008/VMF3_20080101.H00", VMF3_1X1_OP + "2008/VMF3_20080101.H06"}},
        {"VMF1 at its one resolution, named or not", "VMF1", "grid", "", "forecast",
         NOV_25_2018 + 0.75, NOV_25_2018 + 0.75,
         {"trop_products/GRID/2.5x2/VMF1/VMF1_FC/2018/VMFG_20181125.H18"}},
        {"VMF1 at 2.5x2", "VMF1", "grid", "2.5x2", "operational", NOV_25_2018, NOV_25_2018,
         {"trop_products/GRID/2.5x2/VMF1/VMF1_OP/2018/VMFG_20181125.H00"}},
        {"V3GR 5x5 from ERA-Interim before 2008", "V3GR", "grid", "5x5", "era-interim",
         44239.0 + 0.5, 44239.0 + 0.5, {"trop_products/GRID/5x5/V3GR/V3GR_EI/1980/V3GR_19800101.H12"}},
        {"site-wise: the daily files of the days the epochs fall on", "VMF3", "gnss", "",
         "operational", DEC_31_2018 + 20.0 / 24.0, DEC_31_2018 + 1 + 1.0 / 24.0,
         {"trop_products/GNSS/VMF3/VMF3_OP/daily/2018/2018365.vmf3_g",
          "trop_products/GNSS/VMF3/VMF3_OP/daily/2019/2019001.vmf3_g"}},
        {"site-wise: a span to 0 h needs that day's file", "V3GR", "VLBI", "", "OP", NOV_25_2018,
         NOV_25_2018 + 1,
         {"trop_products/VLBI/V3GR/V3GR_OP/daily/2018/2018329.v3gr_r",
          "trop_products/VLBI/V3GR/V3GR_OP/daily/2018/2018330.v3gr_r"}},
        {"site-wise: the last day of a leap year is day 366", "VMF1", "DORIS", "", "FC",
         DEC_31_2020 + 0.5, DEC_31_2020 + 0.5,
         {"trop_products/DORIS/VMF1/VMF1_FC/daily/2020/2020366.vmf1_d"}},
        {"site-wise: VLBI VMF3 from ERA-Interim", "VMF3", "vlbi", "", "EI", 45000.0, 45000.0,
         {"trop_products/VLBI/VMF3/VMF3_EI/daily/1982/1982031.vmf3_r"}},
    };
    for (const span_case& c : cases) {
        // Adds the case's description to a failure, which would otherwise point at the same line
        // for each row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(paths_of(vienna_server_files(c.product, c.kind, c.resolution, c.variant, c.start,
                                               c.end)),
                  c.paths);
    }
}

// What each file must hold once downloaded: its kind, product, epochs and
// grid, the day it is expected on the server, and its description.
TEST(ViennaServer, WhatEachFileHolds) {
    // 12 h to 18 h gives two files. The second is examined, so fields wrongly taken from the start
    // of the span would be noticed.
    const std::vector<vienna_server_file> grids =
        vienna_server_files("V3GR", "grid", "5x5", "operational", NOV_25_2018 + 0.5,
                            NOV_25_2018 + 0.75);
    // ASSERT, not EXPECT: with fewer files, grids[1] below would read past the end of the vector.
    ASSERT_EQ(grids.size(), 2u);
    EXPECT_EQ(grids[1].content, vienna_server_content::grid);
    EXPECT_EQ(grids[1].product, "V3GR");
    // A grid file holds one epoch, so first and last are equal. Quarter days are exact in binary,
    // which allows a comparison without tolerance.
    EXPECT_EQ(grids[1].first_epoch, NOV_25_2018 + 0.75);
    EXPECT_EQ(grids[1].last_epoch, NOV_25_2018 + 0.75);
    EXPECT_EQ(grids[1].latitude_spacing, 5.0);
    EXPECT_EQ(grids[1].longitude_spacing, 5.0);
    EXPECT_EQ(grids[1].published, NOV_25_2018 + 2);  // operational: the day after, plus a day
    EXPECT_EQ(grids[1].description, "V3GR operational grid, 5x5 degrees, 2018-11-25 18:00");
    EXPECT_NE(grids[1].publication.find("day after"), std::string::npos);

    const vienna_server_file vmf1 =
        vienna_server_files("VMF1", "grid", "", "forecast", NOV_25_2018, NOV_25_2018)[0];
    EXPECT_EQ(vmf1.latitude_spacing, 2.0);  // the folder 2.5x2 is longitude x latitude
    EXPECT_EQ(vmf1.longitude_spacing, 2.5);
    EXPECT_EQ(vmf1.published, NOV_25_2018);  // forecasts: by their own day

    // 0.1 day is 2.4 h, between the epochs 0 h and 6 h. Both fall on the same day, so one daily
    // file answers, and its epochs run from 0 h to 18 h (+ 0.75) whatever part was asked for.
    const vienna_server_file site =
        vienna_server_files("VMF3", "GNSS", "", "EI", NOV_25_2018 + 0.1, NOV_25_2018 + 0.1)[0];
    EXPECT_EQ(site.content, vienna_server_content::site_wise);
    EXPECT_EQ(site.first_epoch, NOV_25_2018);
    EXPECT_EQ(site.last_epoch, NOV_25_2018 + 0.75);
    // NaN marks a field that does not apply, here the spacing of a file without a grid. It needs
    // isnan, as NaN compares unequal even to itself.
    EXPECT_TRUE(std::isnan(site.latitude_spacing));
    EXPECT_TRUE(std::isnan(site.published));  // an archive
    EXPECT_EQ(site.description,
              "VMF3 era-interim GNSS site-wise file of 2018-11-25 (day 329)");

    struct orography_case {
        const char *product, *resolution, *path;
        double latitude_spacing, longitude_spacing;
    };
    // The empty resolution works for VMF1, which has a single grid, and gives the path without a
    // suffix. The type is repeated in each element because a range-for cannot deduce it from bare
    // braces.
    for (const orography_case& c :
         {orography_case{"VMF1", "", "station_coord_files/orography_ell", 2.0, 2.5},
          orography_case{"vmf3", "1x1", "station_coord_files/orography_ell_1x1", 1.0, 1.0},
          orography_case{"V3GR", "5x5", "station_coord_files/orography_ell_5x5", 5.0, 5.0}}) {
        const vienna_server_file o = slantfac::vienna_server_orography(c.product, c.resolution);
        EXPECT_EQ(o.path, c.path);
        EXPECT_EQ(o.content, vienna_server_content::orography);
        EXPECT_EQ(o.latitude_spacing, c.latitude_spacing);
        EXPECT_EQ(o.longitude_spacing, c.longitude_spacing);
        // Terrain heights belong to no date, so neither an epoch nor a publication day is set.
        EXPECT_TRUE(std::isnan(o.first_epoch) && std::isnan(o.published));
    }
}

// Refused requests: std::invalid_argument naming the function, the
// argument, and what the server offers or what was wrong.
TEST(ViennaServer, RefusedRequests) {
    // A request with one thing wrong, and the pieces of text its message must contain.
    struct refused_case {
        const char *product, *kind, *resolution, *variant;
        double start, end;
        std::vector<std::string> words;  // the message starts with the first
    };
    // A day that the accepted requests above use, so a case with t at both ends is refused for
    // another argument.
    const double t = NOV_25_2018;
    // Several dates sit right at a limit. 54466.0 - 0.1 is 21:36 on 31 December 2007, so the
    // earlier epoch it needs is 18:00 that day, before the files begin. 2973484 is 0 h of 1
    // January 10000, one epoch past the last that a four-digit year can name. A span of 36525 days
    // is refused, while 36524 days, tried after the loop, gives 36525 daily files because both end
    // days count.
    const refused_case cases[] = {
        {"VMF2", "grid", "1x1", "OP", t, t, {"vienna_server_files: product: ", "VMF1, VMF3 or V3GR", "'VMF2'"}},
        {"VMF3", "site", "", "OP", t, t, {"vienna_server_files: kind: ", "grid, GNSS, VLBI or DORIS", "'site'"}},
        {"VMF1", "grid", "1x1", "OP", t, t, {"vienna_server_files: resolution: ", "VMF1 grids come in 2.5x2", "'1x1'"}},
        {"VMF3", "grid", "", "OP", t, t, {"vienna_server_files: resolution: ", "1x1 and 5x5; name one"}},
        {"VMF3", "grid", "2x2", "OP", t, t, {"vienna_server_files: resolution: ", "'2x2'"}},
        {"VMF3", "gnss", "1x1", "OP", t, t, {"vienna_server_files: resolution: ", "site-wise files have none"}},
        {"VMF3", "grid", "1x1", "reanalysis", t, t, {"vienna_server_files: variant: ", "era-interim", "'reanalysis'"}},
        {"VMF1", "grid", "", "EI", t, t, {"vienna_server_files: variant: ", "operational and forecast files, not era-interim"}},
        {"VMF1", "VLBI", "", "forecast", t, t, {"vienna_server_files: variant: ", "VMF1 VLBI files come as operational files"}},
        {"VMF3", "DORIS", "", "OP", t, t, {"vienna_server_files: product: ", "no daily DORIS VMF3", "yearly"}},
        {"VMF3", "grid", "1x1", "OP", NaN, t, {"vienna_server_files: start: ", "finite", "nan"}},
        {"VMF3", "grid", "1x1", "OP", t, INF, {"vienna_server_files: end: ", "finite", "inf"}},
        {"VMF3", "grid", "1x1", "OP", t, t - 0.25, {"vienna_server_files: end: ", "at or after the span's start (58447)", "58446.75"}},
        {"VMF3", "grid", "1x1", "OP", 54466.0 - 0.1, 54466.5,
         {"vienna_server_files: start: ", "VMF3 operational grids begin on 2008-01-01 (MJD 54466)", "2007-12-31 18:00"}},
        {"VMF3", "GNSS", "", "OP", 54400.0, 54400.0, {"vienna_server_files: start: ", "VMF3 operational GNSS site-wise files begin on 2008-01-01"}},
        {"VMF1", "grid", "", "OP", 40000.0, 40000.0, {"vienna_server_files: start: ", "begin on 1980-01-01", "1968-05-24 00:00"}},
        {"VMF3", "grid", "5x5", "OP", 2973484.0, 2973484.0, {"vienna_server_files: end: ", "9999-12-31 18:00"}},
        {"VMF3", "grid", "5x5", "OP", t, t + 36525.0, {"vienna_server_files: end: ", "100 years at most"}},
    };
    for (const refused_case& c : cases) {
        SCOPED_TRACE(c.words[0] + c.words.back());
        // Caught by hand because the message is examined too. Without an exception the failure is
        // recorded and the loop goes on to the next case.
        try {
            vienna_server_files(c.product, c.kind, c.resolution, c.variant, c.start, c.end);
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            const std::string message = e.what();
            // rfind with position 0 can match at the very start and nowhere else, so this tests
            // the prefix without searching the whole message.
            EXPECT_EQ(message.rfind(c.words[0], 0), 0u) << message;
            for (const std::string& word : c.words) {
                EXPECT_NE(message.find(word), std::string::npos) << message;
            }
        }
    }
    // The span just under 100 years is taken; the orography names its own
    // function.
    EXPECT_EQ(vienna_server_files("VMF3", "gnss", "", "OP", t, t + 36524.0).size(), 36525u);
    // The inner block checks the message, the outer macro the type of the exception.
    EXPECT_THROW(
        {
            try {
                // VMF3 has more than one grid, so an empty resolution is ambiguous here, unlike
                // for VMF1.
                slantfac::vienna_server_orography("VMF3", "");
            } catch (const std::invalid_argument& e) {
                EXPECT_EQ(std::string(e.what()).rfind("vienna_server_orography: resolution: ", 0), 0u);
                // Rethrown so that EXPECT_THROW still sees it; swallowed here, the test would
                // report that nothing was thrown.
                throw;
            }
        },
        std::invalid_argument);
}

}  // namespace
