// The VMF Data Server's layout: the files of a product over a span.
#include <slantfac/vienna_server.hpp>

#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <stdexcept>

#include "datafile/text_file.hpp"
#include "timeconv/day_count.hpp"

namespace slantfac {

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The data come every 6 hours: four epochs a day.
constexpr double EPOCHS_PER_DAY = 4.0;

// The variants, in the server's folder codes.
enum variant_code { OP, FC, EI, VARIANTS };
constexpr const char* VARIANT_CODES[VARIANTS] = {"OP", "FC", "EI"};
constexpr const char* VARIANT_NAMES[VARIANTS] = {"operational", "forecast", "era-interim"};
// When the files of a variant appear, as the server's products page says
// ("provided on the day after the date of its validity", "on the day
// prior"); the ERA-Interim files are an archive.
constexpr const char* PUBLICATION[VARIANTS] = {
    "operational files appear during the day after their date, in the evening (Vienna time)",
    "forecast files appear on the day before their date, and reach one day ahead",
    "ERA-Interim files are an archive, from 1980 to 2019"};

// The first day of each variant of a product (MJD, 0 h); 0 where the
// server has no such variant. VMF3 operational from 2008 (VieVS, ASCOT,
// raPPPid) and ERA-Interim from 1980 (VieVS, ASCOT); VMF1 from 1980
// (raPPPid; ERA-40 up to 2001, operational from 2002). No source dates
// the first forecasts: the operational files' first day stands in.
constexpr std::int64_t FIRST_1980 = detail::mjd_of_date(1980, 1, 1);
constexpr std::int64_t FIRST_2008 = detail::mjd_of_date(2008, 1, 1);
// The last day the paths' four-digit years can write.
constexpr std::int64_t LAST_WRITABLE_DAY = detail::mjd_of_date(9999, 12, 31);
// The most epochs a span may need: 100 years of them. No product covers
// more (the oldest begin in 1980), and a span beyond it is a mistyped date
// whose list of files would fill the memory.
constexpr double MOST_EPOCHS = 36525.0 * EPOCHS_PER_DAY;

// A grid product at one resolution: its folder, the prefix of its file
// names, its node spacing and its orography file, and the first day of
// each variant it comes in.
struct grid_layout {
    const char* product;
    const char* resolution;  // the folder's name: longitude spacing x latitude spacing
    const char* prefix;
    double latitude_spacing;
    double longitude_spacing;
    const char* orography;
    std::int64_t first_day[VARIANTS];
};

// VMF1 comes at 2.5x2 alone, VMF3 and V3GR at 1x1 and 5x5 alone; VMF1 has
// no ERA-Interim variant. The 5x5 ERA-Interim folders follow the 1x1 ones.
constexpr grid_layout GRIDS[] = {
    {"VMF1", "2.5x2", "VMFG_", 2.0, 2.5, "orography_ell", {FIRST_1980, FIRST_1980, 0}},
    {"VMF3", "1x1", "VMF3_", 1.0, 1.0, "orography_ell_1x1", {FIRST_2008, FIRST_2008, FIRST_1980}},
    {"VMF3", "5x5", "VMF3_", 5.0, 5.0, "orography_ell_5x5", {FIRST_2008, FIRST_2008, FIRST_1980}},
    {"V3GR", "1x1", "V3GR_", 1.0, 1.0, "orography_ell_1x1", {FIRST_2008, FIRST_2008, FIRST_1980}},
    {"V3GR", "5x5", "V3GR_", 5.0, 5.0, "orography_ell_5x5", {FIRST_2008, FIRST_2008, FIRST_1980}},
};

// A site-wise product of one technique: the extension of its daily files
// and the first day of each variant. DORIS VMF3 comes in yearly files
// only, and SLR's VMF3o in a format of its own: neither is here.
struct site_layout {
    const char* technique;
    const char* product;
    const char* extension;
    std::int64_t first_day[VARIANTS];
};

constexpr site_layout SITES[] = {
    {"GNSS", "VMF1", "vmf1_g", {FIRST_1980, FIRST_1980, 0}},
    {"GNSS", "VMF3", "vmf3_g", {FIRST_2008, FIRST_2008, FIRST_1980}},
    {"GNSS", "V3GR", "v3gr_g", {FIRST_2008, FIRST_2008, FIRST_1980}},
    {"VLBI", "VMF1", "vmf1_r", {FIRST_1980, 0, 0}},
    {"VLBI", "VMF3", "vmf3_r", {FIRST_2008, 0, FIRST_1980}},
    {"VLBI", "V3GR", "v3gr_r", {FIRST_2008, 0, 0}},
    {"DORIS", "VMF1", "vmf1_d", {FIRST_1980, FIRST_1980, 0}},
    {"DORIS", "V3GR", "v3gr_d", {FIRST_2008, 0, 0}},
};

constexpr const char* PRODUCTS[] = {"VMF1", "VMF3", "V3GR"};
constexpr const char* TECHNIQUES[] = {"GNSS", "VLBI", "DORIS"};

bool same_words(const std::string& a, const char* b) {
    std::size_t k = 0;
    for (; k < a.size() && b[k] != '\0'; ++k) {
        if (std::toupper(static_cast<unsigned char>(a[k])) !=
            std::toupper(static_cast<unsigned char>(b[k]))) {
            return false;
        }
    }
    return k == a.size() && b[k] == '\0';
}

[[noreturn]] void refuse(const char* function, const char* argument, const std::string& text) {
    throw std::invalid_argument(std::string(function) + ": " + argument + ": " + text);
}

// "'text'" for messages, without what a terminal would take as control.
std::string quoted(const std::string& text) {
    std::string shown = "'";
    for (const char c : text) {
        shown += std::isprint(static_cast<unsigned char>(c)) ? c : '?';
    }
    return shown + "'";
}

template <std::size_t N>
std::string listed(const char* const (&names)[N]) {
    std::string text;
    for (std::size_t k = 0; k < N; ++k) {
        text += (k == 0 ? "" : k + 1 == N ? " or " : ", ") + std::string(names[k]);
    }
    return text;
}

const char* product_of(const char* function, const std::string& product) {
    for (const char* name : PRODUCTS) {
        if (same_words(product, name)) {
            return name;
        }
    }
    refuse(function, "product", "expected " + listed(PRODUCTS) + ", received " + quoted(product));
}

variant_code variant_of(const char* function, const std::string& variant) {
    for (int v = 0; v < VARIANTS; ++v) {
        if (same_words(variant, VARIANT_NAMES[v]) || same_words(variant, VARIANT_CODES[v])) {
            return static_cast<variant_code>(v);
        }
    }
    refuse(function, "variant",
           "expected operational, forecast or era-interim (or the server's OP, FC, EI), "
           "received " + quoted(variant));
}

// "1x1 and 5x5" for a product's grids.
std::string resolutions_of(const char* product) {
    std::string text;
    for (const grid_layout& g : GRIDS) {
        if (same_words(product, g.product)) {
            text += (text.empty() ? "" : " and ") + std::string(g.resolution);
        }
    }
    return text;
}

const grid_layout& grid_of(const char* function, const char* product,
                           const std::string& resolution) {
    const grid_layout* only = nullptr;
    int count = 0;
    for (const grid_layout& g : GRIDS) {
        if (same_words(product, g.product)) {
            ++count;
            only = &g;
            if (same_words(resolution, g.resolution)) {
                return g;
            }
        }
    }
    if (resolution.empty() && count == 1) {
        return *only;
    }
    refuse(function, "resolution",
           std::string(product) + " grids come in " + resolutions_of(product) +
               (resolution.empty() ? "; name one" : ", not " + quoted(resolution)));
}

// "2007-12-31 18:00" of an epoch that is a whole multiple of 6 hours.
std::string epoch_text(double mjd) {
    const double day = std::floor(mjd);
    const detail::civil_date date = detail::date_of_day(detail::day_count_of(day));
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:00", static_cast<int>(date.year),
                  static_cast<int>(date.month), static_cast<int>(date.day),
                  static_cast<int>((mjd - day) * 24.0));
    return text;
}

// The epochs a span needs, as counts of quarter days: first and last.
struct quarter_span {
    double first;
    double last;
};

// Checks the span (see the header's Throws) against the first day of the
// product's variant, `what` naming it in the message.
quarter_span span_of(const char* function, double start, double end, std::int64_t first_day,
                     const std::string& what) {
    if (!std::isfinite(start)) {
        refuse(function, "start", "expected a finite MJD, received " + detail::number_text(start));
    }
    if (!std::isfinite(end)) {
        refuse(function, "end", "expected a finite MJD, received " + detail::number_text(end));
    }
    if (end < start) {
        refuse(function, "end", "expected an MJD at or after the span's start (" + detail::number_text(start) +
                                    "), received " + detail::number_text(end));
    }
    const double first_mjd = detail::day_count_value(first_day);
    // 4 x MJD is exact (a power of two); its floor and ceiling are the
    // epochs at or before start and at or after end.
    const quarter_span span = {std::floor(start * EPOCHS_PER_DAY), std::ceil(end * EPOCHS_PER_DAY)};
    if (span.first < first_mjd * EPOCHS_PER_DAY) {
        refuse(function, "start",
               what + " begin on " + epoch_text(first_mjd).substr(0, 10) + " (MJD " +
                   detail::number_text(first_mjd) + "); the span needs the epoch " +
                   (start >= -detail::LARGEST_DAY_COUNT ? epoch_text(span.first / EPOCHS_PER_DAY)
                                                        : detail::number_text(start)) +
                   ", before it");
    }
    if (span.last - span.first >= MOST_EPOCHS) {
        refuse(function, "end",
               "expected a span of 100 years at most (no product covers more), received " +
                   detail::number_text(end - start) + " days");
    }
    const double last_mjd = detail::day_count_value(LAST_WRITABLE_DAY);
    if (span.last >= (last_mjd + 1.0) * EPOCHS_PER_DAY) {
        refuse(function, "end", "expected an MJD up to 9999-12-31 18:00 (MJD " +
                                    detail::number_text(last_mjd + 0.75) +
                                    "), which the server's paths can name; received " +
                                    detail::number_text(end));
    }
    return span;
}

struct day_names {
    // Room for any int, which the checked span's years never need.
    char year[16];        // "2018"
    char date[40];        // "20181125"
    char day[16];         // "329", "005": the day of year as the paths write it
    char day_number[16];  // "5"
    char iso[40];         // "2018-11-25"
};

day_names names_of(double day) {
    const std::int64_t count = detail::day_count_of(day);
    const detail::civil_date date = detail::date_of_day(count);
    day_names names;
    const int y = static_cast<int>(date.year), m = static_cast<int>(date.month),
              d = static_cast<int>(date.day);
    std::snprintf(names.year, sizeof names.year, "%04d", y);
    std::snprintf(names.date, sizeof names.date, "%04d%02d%02d", y, m, d);
    const int day_of_year = detail::day_of_year_of(count);
    std::snprintf(names.day, sizeof names.day, "%03d", day_of_year);
    std::snprintf(names.day_number, sizeof names.day_number, "%d", day_of_year);
    std::snprintf(names.iso, sizeof names.iso, "%04d-%02d-%02d", y, m, d);
    return names;
}

// The day from which the server is expected to hold a file whose last
// epoch falls on `day` (see the header's note 3).
double published_of(variant_code variant, double day) {
    switch (variant) {
    case OP:
        return day + 2.0;
    case FC:
        return day;
    default:
        return NaN;
    }
}

vienna_server_file orography_of(const grid_layout& g) {
    return {std::string("station_coord_files/") + g.orography,
            vienna_server_content::orography,
            g.product,
            NaN,
            NaN,
            g.latitude_spacing,
            g.longitude_spacing,
            NaN,
            std::string("orography of the ") + g.product + " " + g.resolution + " grids",
            std::string()};
}

// A variant the server does not hold for the product: refused, naming
// those it does.
void check_variant(const char* function, const std::int64_t (&first_day)[VARIANTS],
                   variant_code variant, const std::string& what) {
    if (first_day[variant] != 0) {
        return;
    }
    std::string offered;
    for (int v = 0; v < VARIANTS; ++v) {
        if (first_day[v] != 0) {
            offered += (offered.empty() ? "" : " and ") + std::string(VARIANT_NAMES[v]);
        }
    }
    refuse(function, "variant",
           what + " come as " + offered + " files, not " + VARIANT_NAMES[variant]);
}

}  // namespace

std::vector<vienna_server_file> vienna_server_files(const std::string& product,
                                                    const std::string& kind,
                                                    const std::string& resolution,
                                                    const std::string& variant, double start,
                                                    double end) {
    constexpr const char* FUNCTION = "vienna_server_files";
    const char* name = product_of(FUNCTION, product);
    const variant_code v = variant_of(FUNCTION, variant);
    std::vector<vienna_server_file> files;
    if (same_words(kind, "grid")) {
        const grid_layout& g = grid_of(FUNCTION, name, resolution);
        const std::string one = std::string(name) + " " + VARIANT_NAMES[v] + " grid";
        check_variant(FUNCTION, g.first_day, v, std::string(name) + " grids");
        const quarter_span span = span_of(FUNCTION, start, end, g.first_day[v], one + "s");
        const std::string folder = std::string("trop_products/GRID/") + g.resolution + "/" + name +
                                   "/" + name + "_" + VARIANT_CODES[v] + "/";
        for (double k = span.first; k <= span.last; ++k) {
            const double epoch = k / EPOCHS_PER_DAY;
            const double day = std::floor(epoch);
            const day_names n = names_of(day);
            char hour[4];
            std::snprintf(hour, sizeof hour, "%02d", static_cast<int>((epoch - day) * 24.0));
            files.push_back({folder + n.year + "/" + g.prefix + n.date + ".H" + hour,
                             vienna_server_content::grid,
                             name,
                             epoch,
                             epoch,
                             g.latitude_spacing,
                             g.longitude_spacing,
                             published_of(v, day),
                             one + ", " + g.resolution + " degrees, " + epoch_text(epoch),
                             PUBLICATION[v]});
        }
        return files;
    }
    const char* technique = nullptr;
    for (const char* t : TECHNIQUES) {
        if (same_words(kind, t)) {
            technique = t;
        }
    }
    if (technique == nullptr) {
        refuse(FUNCTION, "kind",
               "expected grid, " + listed(TECHNIQUES) + " (site-wise files), received " +
                   quoted(kind));
    }
    if (!resolution.empty()) {
        refuse(FUNCTION, "resolution",
               "site-wise files have none (it is for grids); received " + quoted(resolution));
    }
    const site_layout* s = nullptr;
    for (const site_layout& candidate : SITES) {
        if (same_words(technique, candidate.technique) && same_words(name, candidate.product)) {
            s = &candidate;
        }
    }
    if (s == nullptr) {
        refuse(FUNCTION, "product",
               std::string("the server has no daily ") + technique + " " + name +
                   " files (DORIS VMF3 comes in yearly files only)");
    }
    const std::string one =
        std::string(name) + " " + VARIANT_NAMES[v] + " " + technique + " site-wise file";
    check_variant(FUNCTION, s->first_day, v, std::string(name) + " " + technique + " files");
    const quarter_span span = span_of(FUNCTION, start, end, s->first_day[v], one + "s");
    const std::string folder = std::string("trop_products/") + technique + "/" + name + "/" + name +
                               "_" + VARIANT_CODES[v] + "/daily/";
    const double first_day = std::floor(span.first / EPOCHS_PER_DAY);
    const double last_day = std::floor(span.last / EPOCHS_PER_DAY);
    for (double day = first_day; day <= last_day; ++day) {
        const day_names n = names_of(day);
        files.push_back({folder + n.year + "/" + n.year + n.day + "." + s->extension,
                         vienna_server_content::site_wise,
                         name,
                         day,
                         day + 0.75,
                         NaN,
                         NaN,
                         published_of(v, day),
                         one + " of " + n.iso + " (day " + n.day_number + ")",
                         PUBLICATION[v]});
    }
    return files;
}

vienna_server_file vienna_server_orography(const std::string& product,
                                           const std::string& resolution) {
    constexpr const char* FUNCTION = "vienna_server_orography";
    return orography_of(grid_of(FUNCTION, product_of(FUNCTION, product), resolution));
}

}  // namespace slantfac
