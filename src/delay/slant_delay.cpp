#include <slantfac/slant_delay.hpp>

#include <slantfac/gmf.hpp>
#include <slantfac/niell.hpp>
#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>
#include <slantfac/zenith_delay.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/data_handles.hpp"
#include "batch/batch_runner.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "common/elementary.hpp"
#include "mapping/gradient_internal.hpp"
#include "mapping/site_cache.hpp"
#include "mapping/vmf3_internal.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

using detail::bits_of;

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What a source gives at a site and epoch.
struct zenith_parts {
    double ah, aw, zhd, zwd, north, east;
};

zenith_parts from_gpt3(const gpt3_result& g, double latitude, double height) {
    return {g.ah,
            g.aw,
            zenith_hydrostatic_delay(g.pressure, latitude, height),
            zenith_wet_delay(g.water_vapour_pressure, g.mean_temperature,
                             g.water_vapour_decrease),
            g.gn_h + g.gn_w,
            g.ge_h + g.ge_w};
}

zenith_parts from_vienna(const vienna_values& v, bool gradients) {
    return {v.ah, v.aw, v.zhd, v.zwd, gradients ? v.gn_h + v.gn_w : 0.0,
            gradients ? v.ge_h + v.ge_w : 0.0};
}

// The grid that gives GPT3 values (and undulations) for a source.
const gpt3_grid& grid_for(const delay_source& source) {
    if (source.source_kind() == delay_source::kind::gpt3 && !source.uses_default_grid()) {
        return source.grid();
    }
    return default_gpt3_grid();
}

// The GPT3 grids a slant delay reads, null where it reads none: the
// source's, and the one whose undulations convert orthometric heights.
// Found once per call (the default grid is behind a lock).
struct grids_read {
    const gpt3_grid* source;
    const gpt3_grid* undulations;
};

grids_read grids_of(const delay_source& source, const slant_delay_options& options) {
    grids_read g{nullptr, nullptr};
    if (source.source_kind() == delay_source::kind::gpt3) {
        g.source = &grid_for(source);
    }
    // The undulations take orthometric heights to ellipsoidal ones, and
    // give GMF its height above mean sea level.
    if (options.datum == height_datum::orthometric ||
        resolved_mapping(source, options.mapping) == mapping_choice::gmf) {
        g.undulations =
            options.undulation_grid.cells() != 0 ? &options.undulation_grid : &grid_for(source);
    }
    return g;
}

// A mapping function other than VMF3's at one point.
mapping_result other_mapping_at(mapping_choice choice, double mjd, double elevation,
                                double latitude, double longitude, double height, double ah,
                                double aw) {
    switch (choice) {
    case mapping_choice::vmf1_ht:
        return vmf1_ht(mjd, elevation, latitude, height, ah, aw);
    case mapping_choice::vmf1:
        return vmf1(mjd, elevation, latitude, ah, aw);
    case mapping_choice::gmf:
        return gmf(mjd, elevation, latitude, longitude, height);
    default:
        break;
    }
    return niell(mjd, elevation, latitude, height);
}

slant_delay_result combined(const zenith_parts& z, const mapping_result& m, double north,
                            double east) {
    slant_delay_result r;
    r.zenith_hydrostatic = z.zhd;
    r.zenith_wet = z.zwd;
    r.hydrostatic_mapping = m.hydrostatic;
    r.wet_mapping = m.wet;
    r.gradient_north = north;
    r.gradient_east = east;
    r.hydrostatic = m.hydrostatic * z.zhd;
    r.wet = m.wet * z.zwd;
    r.gradient = north * z.north + east * z.east;
    r.total = r.hydrostatic + r.wet + r.gradient;
    return r;
}

}  // namespace

delay_source delay_source::gpt3(const gpt3_grid& grid, bool is_static) {
    if (grid.cells() == 0) {
        throw std::invalid_argument("delay_source::gpt3: grid: expected a loaded GPT3 grid, "
                                    "received an empty one");
    }
    delay_source s;
    s.grid_ = grid;
    s.static_ = is_static;
    return s;
}

delay_source delay_source::vienna(const vienna_data& data) {
    if (!data.gridded()) {
        throw std::invalid_argument("delay_source::vienna: data: expected a grid data set, "
                                    "received a site-wise one (use delay_source::station)");
    }
    delay_source s;
    s.kind_ = kind::vienna_grid;
    s.data_ = data;
    return s;
}

delay_source delay_source::station(const vienna_data& data, const std::string& name) {
    const std::vector<std::string> names = data.stations();
    if (data.gridded() || detail::values_of(data) == nullptr) {
        throw std::invalid_argument("delay_source::station: data: expected a site-wise data "
                                    "set, received a grid one (use delay_source::vienna)");
    }
    if (!std::binary_search(names.begin(), names.end(), name)) {
        throw std::invalid_argument("delay_source::station: name: expected one of the data "
                                    "set's stations, received \"" + name + "\"");
    }
    delay_source s;
    s.kind_ = kind::vienna_station;
    s.data_ = data;
    s.station_ = name;
    return s;
}

mapping_choice resolved_mapping(const delay_source& source, mapping_choice choice) {
    // The a coefficients of GPT3 and of the grids refer to sea level, those
    // of site-wise files to the station.
    const bool at_sea_level = source.source_kind() != delay_source::kind::vienna_station;
    switch (choice) {
    case mapping_choice::vmf3:
        return at_sea_level ? mapping_choice::vmf3_ht : mapping_choice::vmf3;
    case mapping_choice::vmf1:
        return at_sea_level ? mapping_choice::vmf1_ht : mapping_choice::vmf1;
    case mapping_choice::automatic:
        break;
    default:
        return choice;
    }
    switch (source.source_kind()) {
    case delay_source::kind::gpt3:
        return mapping_choice::vmf3_ht;
    case delay_source::kind::vienna_grid:
        return source.data().product() == vienna_product::vmf1 ? mapping_choice::vmf1_ht
                                                               : mapping_choice::vmf3_ht;
    case delay_source::kind::vienna_station:
        break;
    }
    return source.data().product() == vienna_product::vmf1 ? mapping_choice::vmf1
                                                           : mapping_choice::vmf3;
}

namespace {

bool uses_vmf3(mapping_choice choice) {
    return choice == mapping_choice::vmf3 || choice == mapping_choice::vmf3_ht;
}

// VMF3's two continued fractions at a site and epoch, its a coefficients
// given.
detail::fraction_pair vmf3_fractions_at(const detail::vmf3_site& site,
                                        const detail::vienna_season& season, double ah,
                                        double aw) {
    return detail::vmf3_fractions(detail::vmf3_bc_at(site, season), ah, aw);
}

// VMF3's values at an elevation of sine s, with the height correction for
// vmf3_ht.
mapping_result vmf3_at_sine(mapping_choice choice, const detail::fraction_pair& fractions,
                            double s, double height) {
    return choice == mapping_choice::vmf3
               ? detail::vmf3_values_at_sine<false>(fractions, s, height)
               : detail::vmf3_values_at_sine<true>(fractions, s, height);
}

// The gradient partials m_g cos a and m_g sin a.
struct gradient_partials {
    double north, east;
};

gradient_partials gradient_partials_of(double sin_elevation, double cos_elevation,
                                       double sin_azimuth, double cos_azimuth, double c) {
    const double m = detail::gradient_terms_of(sin_elevation, cos_elevation, c, false).mapping;
    return {m * cos_azimuth, m * sin_azimuth};
}

// What one site and epoch give every point observed there.
struct site_epoch {
    // The height the mapping function takes (m): above mean sea level for
    // GMF, ellipsoidal for the others.
    double mapping_height;
    zenith_parts zenith;
    detail::fraction_pair fractions;  // VMF3's, when the mapping function is VMF3
};

// Sites, and sites and epochs, a batch keeps: a handful observed together.
constexpr int KEPT_SITES = 8;

// What site_epoch_at keeps from call to call: VMF3's seasonal parameters
// of the last few sites and the seasonal factors of the last epoch, which
// GPT3 and VMF3 share; in a batch also the parameters of every site the
// call has met (shared by its threads; null for a single point).
struct kept_seasons {
    detail::site_cache<detail::vmf3_site, KEPT_SITES> vmf3_sites;
    detail::last_value<detail::vienna_season> season;
    detail::shared_values<detail::site_key, detail::vmf3_site>* call_sites = nullptr;
    // How often the call's sites were asked and found: when they seldom
    // are (points each at a site of their own), they are no longer kept,
    // but asked again now and then.
    std::uint64_t call_probes = 0, call_hits = 0;

    bool use_call_sites() const {
        return call_sites != nullptr &&
               (call_probes < CALL_SITES_WARM_UP || call_hits * 16 >= call_probes ||
                call_probes % 64 == 0);
    }
    static constexpr std::uint64_t CALL_SITES_WARM_UP = 2048;
};

// VMF3's seasonal parameters of a site: from the last few sites, the
// call's, or computed (and then kept in both).
const detail::vmf3_site& vmf3_site_of(double lat, double lon, kept_seasons& kept) {
    bool fresh = false;
    detail::vmf3_site& site = kept.vmf3_sites.find(bits_of(lat), bits_of(lon), fresh);
    if (!fresh) {
        return site;
    }
    if (!kept.use_call_sites()) {
        ++kept.call_probes;
        site = detail::vmf3_site_at(lat, lon);
        return site;
    }
    const detail::site_key key{{bits_of(lat), bits_of(lon)}};
    const std::uint64_t hash = detail::hash_of(key);
    ++kept.call_probes;
    if (const detail::vmf3_site* known = kept.call_sites->find(key, hash)) {
        ++kept.call_hits;
        site = *known;
        return site;
    }
    site = detail::vmf3_site_at(lat, lon);
    kept.call_sites->insert(key, hash, site);
    return site;
}

// What a site and epoch give, for the mapping function `mapping`, with the
// grids grids_of gives. A Vienna grid is read without checking the epoch
// against its span: the callers check first.
// The ellipsoidal height of a site (m), which GPT3, the Vienna grids'
// lifting and the Saastamoinen delay take, from its height as given.
double ellipsoidal_height_of(const grids_read& grids, const slant_delay_options& options,
                             double lat, double lon, double height) {
    return options.datum == height_datum::ellipsoidal
               ? height
               : gpt3_ellipsoidal_height(*grids.undulations, lat, lon, height);
}

// The seasonal factors of epoch t, for GPT3 (static or not) and VMF3.
const detail::vienna_season& season_of(kept_seasons& kept, double t) {
    return kept.season.at(bits_of(t), [t] { return detail::vienna_season_at(t); });
}
// GPT3's static model: every seasonal factor 0 (gpt3_season_at's).
constexpr detail::vienna_season STATIC_SEASON{0.0, 0.0, 0.0, 0.0};

// With GPT3 as the source, gpt3_given (when not null) is GPT3 at the site,
// its ellipsoidal height and the epoch, computed beforehand.
site_epoch site_epoch_at(const delay_source& source, const grids_read& grids,
                         const slant_delay_options& options, mapping_choice mapping, double t,
                         double lat, double lon, double height, kept_seasons& kept,
                         const gpt3_result* gpt3_given = nullptr) {
    site_epoch r{};
    const bool ellipsoidal_given = options.datum == height_datum::ellipsoidal;
    const double ellipsoidal = ellipsoidal_height_of(grids, options, lat, lon, height);
    if (mapping == mapping_choice::gmf) {
        // GMF.F takes the height above mean sea level: the orthometric
        // height as given, or the ellipsoidal one less the undulation.
        r.mapping_height =
            ellipsoidal_given
                ? height - gpt3_ellipsoidal_height(*grids.undulations, lat, lon, 0.0)
                : height;
    } else {
        r.mapping_height = ellipsoidal;
    }
    const auto season = [&kept, t]() -> const detail::vienna_season& {
        return season_of(kept, t);
    };
    switch (source.source_kind()) {
    case delay_source::kind::gpt3:
        r.zenith = from_gpt3(
            gpt3_given != nullptr
                ? *gpt3_given
                : detail::gpt3_with_season(*detail::values_of(*grids.source),
                                           source.is_static() ? STATIC_SEASON : season(), lat,
                                           lon, ellipsoidal),
            lat, ellipsoidal);
        break;
    case delay_source::kind::vienna_grid:
        r.zenith = from_vienna(
            detail::vienna_grid_at(*detail::values_of(source.data()), t, lat, lon, ellipsoidal),
            source.data().has_gradients());
        break;
    case delay_source::kind::vienna_station:
        r.zenith = from_vienna(vienna_at_station(source.data(), source.station_name(), t),
                               source.data().has_gradients());
        break;
    }
    if (uses_vmf3(mapping)) {
        r.fractions =
            vmf3_fractions_at(vmf3_site_of(lat, lon, kept), season(), r.zenith.ah, r.zenith.aw);
    }
    return r;
}

// Throws vienna_span_error unless a Vienna source covers the epochs first
// to last.
void check_span(const delay_source& source, double first, double last) {
    switch (source.source_kind()) {
    case delay_source::kind::gpt3:
        return;
    case delay_source::kind::vienna_grid:
        detail::check_vienna_span(*detail::values_of(source.data()), first, last);
        return;
    case delay_source::kind::vienna_station:
        break;
    }
    vienna_at_station(source.data(), source.station_name(), first);
    vienna_at_station(source.data(), source.station_name(), last);
}

}  // namespace

// The single point takes the steps of the batch, each once: the sine and
// cosine of the elevation serve the mapping function and the gradient.
slant_delay_result slant_delay(double mjd, double azimuth, double elevation, double latitude,
                               double longitude, double height, const delay_source& source,
                               const slant_delay_options& options) {
    // A station's values check their own epoch.
    if (source.source_kind() == delay_source::kind::vienna_grid && !std::isnan(mjd)) {
        check_span(source, mjd, mjd);
    }
    const mapping_choice choice = resolved_mapping(source, options.mapping);
    kept_seasons kept;
    const site_epoch p = site_epoch_at(source, grids_of(source, options), options, choice, mjd,
                                       latitude, longitude, height, kept);
    const detail::sine_and_cosine e = detail::sine_cosine(elevation);
    const mapping_result m =
        uses_vmf3(choice) ? vmf3_at_sine(choice, p.fractions, e.sine, p.mapping_height)
                          : other_mapping_at(choice, mjd, elevation, latitude, longitude,
                                             p.mapping_height, p.zenith.ah, p.zenith.aw);
    const detail::sine_and_cosine a = detail::sine_cosine(azimuth);
    const gradient_partials g =
        gradient_partials_of(e.sine, e.cosine, a.sine, a.cosine, options.gradient_c);
    return combined(p.zenith, m, g.north, g.east);
}

namespace {

input_series offset(input_series s, std::size_t begin) {
    return {s.data + begin * s.stride, s.stride};
}

struct batch_inputs {
    input_series mjd, azimuth, elevation, latitude, longitude, height;
};

// Points handled at once: their series stay in the cache between the steps.
constexpr std::size_t BLOCK_POINTS = 1024;

// The results in the order of slant_delay_outputs.
constexpr double* slant_delay_outputs::*RESULT_SLOTS[] = {
    &slant_delay_outputs::total,          &slant_delay_outputs::hydrostatic,
    &slant_delay_outputs::wet,            &slant_delay_outputs::gradient,
    &slant_delay_outputs::zenith_hydrostatic, &slant_delay_outputs::zenith_wet,
    &slant_delay_outputs::hydrostatic_mapping, &slant_delay_outputs::wet_mapping,
    &slant_delay_outputs::gradient_north, &slant_delay_outputs::gradient_east};
constexpr int RESULTS = sizeof RESULT_SLOTS / sizeof RESULT_SLOTS[0];

// The series of one block: what each point's site and epoch give, the
// sines and cosines of its direction, its mapping functions and results.
// Separate arrays, so that the arithmetic steps run over them lane by
// lane (a vector lane rounds as the scalar operation does).
struct block_series {
    double height[BLOCK_POINTS];  // the mapping function's (site_epoch::mapping_height)
    double ah[BLOCK_POINTS], aw[BLOCK_POINTS];
    double zhd[BLOCK_POINTS], zwd[BLOCK_POINTS];
    double gn[BLOCK_POINTS], ge[BLOCK_POINTS];
    double hydrostatic_numerator[BLOCK_POINTS], bh[BLOCK_POINTS], ch[BLOCK_POINTS];
    double wet_numerator[BLOCK_POINTS], bw[BLOCK_POINTS], cw[BLOCK_POINTS];
    double sin_elevation[BLOCK_POINTS], cos_elevation[BLOCK_POINTS];
    double sin_azimuth[BLOCK_POINTS], cos_azimuth[BLOCK_POINTS];
    double elevation[BLOCK_POINTS], azimuth[BLOCK_POINTS];  // radians, gathered
    double mh[BLOCK_POINTS], mw[BLOCK_POINTS];
    double result[RESULTS][BLOCK_POINTS];
};

// What one batch call shares between its threads: what each site and
// epoch gives (found by the bits of latitude, longitude, height as given
// and epoch) and VMF3's parameters of each site, computed once in the call
// however the points are ordered (batch/grouping.hpp).
struct thread_state;

struct delay_call {
    detail::shared_values<detail::point_key, site_epoch> site_epochs;
    detail::shared_values<detail::site_key, detail::vmf3_site> vmf3_sites;
    detail::stage_counts counts;
    detail::work_states<thread_state> states;
    std::size_t count;

    explicit delay_call(std::size_t points)
        : site_epochs(detail::most_kept_keys<detail::point_key, site_epoch>(points)),
          vmf3_sites(detail::most_kept_keys<detail::site_key, detail::vmf3_site>(points)),
          count(points) {}
};

// What one thread keeps while it works through its points: the site-epochs
// it met last, the seasons behind them, and a block's series.
struct thread_state {
    detail::stage<detail::point_key, site_epoch, 1024> site_epochs;
    kept_seasons seasons;
    block_series series;
    double mjd[detail::STAGE_BLOCK], latitude[detail::STAGE_BLOCK],
        longitude[detail::STAGE_BLOCK], height[detail::STAGE_BLOCK];
    // With GPT3 as the source, the site-epochs a block computes: their
    // places, ellipsoidal heights, seasons and GPT3's values there.
    double gpt3_latitude[detail::STAGE_BLOCK], gpt3_longitude[detail::STAGE_BLOCK],
        gpt3_height[detail::STAGE_BLOCK];
    detail::vienna_season gpt3_season[detail::STAGE_BLOCK];
    gpt3_result gpt3_values[detail::STAGE_BLOCK];

    explicit thread_state(delay_call& c) : site_epochs(&c.site_epochs, c.counts, c.count) {
        seasons.call_sites = &c.vmf3_sites;
    }
};

class block_evaluator {
public:
    block_evaluator(delay_call& call, const delay_source& source,
                    const slant_delay_options& options, const batch_inputs& in,
                    const slant_delay_outputs& out)
        : call_(call), source_(source), options_(options), in_(in), out_(out),
          mapping_(resolved_mapping(source, options.mapping)), grids_(grids_of(source, options)) {}

    void operator()(std::size_t begin, std::size_t end) const {
        const auto state = call_.states.take([this] { return new thread_state(call_); });
        for (std::size_t first = begin; first < end; first += BLOCK_POINTS) {
            const std::size_t n = std::min(BLOCK_POINTS, end - first);
            block_series& b = state->series;
            site_epochs(first, n, *state);
            directions(first, n, b);
            if (uses_vmf3(mapping_)) {
                mapping_ == mapping_choice::vmf3 ? vmf3_mapping<false>(n, b)
                                                 : vmf3_mapping<true>(n, b);
            } else {
                other_mapping(first, n, b);
            }
            results(n, b);
            for (int r = 0; r < RESULTS; ++r) {
                double* const target = out_.*RESULT_SLOTS[r];
                if (target != nullptr) {
                    std::memcpy(target + first, b.result[r], n * sizeof(double));
                }
            }
        }
    }

private:
    // Per point what its site and epoch give: each site-epoch computed once
    // in the call, or point by point when the points are each their own.
    void site_epochs(std::size_t first, std::size_t n, thread_state& state) const {
        for (std::size_t part = 0; part < n; part += detail::STAGE_BLOCK) {
            site_epoch_part(first + part, std::min(detail::STAGE_BLOCK, n - part), part, state);
        }
    }

    void site_epoch_part(std::size_t first, std::size_t n, std::size_t at,
                         thread_state& state) const {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = first + i;
            state.mjd[i] = detail::value_at(in_.mjd, k);
            state.latitude[i] = detail::value_at(in_.latitude, k);
            state.longitude[i] = detail::value_at(in_.longitude, k);
            state.height[i] = detail::value_at(in_.height, k);
        }
        // The site-epochs of points index[0], ..., index[m - 1] (no index:
        // the first m) into out; GPT3 first for all of them, its
        // elementary functions in array calls.
        const auto compute = [this, &state](std::size_t m, const std::uint32_t* index,
                                            auto&& out) {
            const bool from_gpt3_values = source_.source_kind() == delay_source::kind::gpt3;
            if (from_gpt3_values) {
                for (std::size_t j = 0; j < m; ++j) {
                    const std::size_t i = index != nullptr ? index[j] : j;
                    state.gpt3_latitude[j] = state.latitude[i];
                    state.gpt3_longitude[j] = state.longitude[i];
                    state.gpt3_height[j] = ellipsoidal_height_of(
                        grids_, options_, state.latitude[i], state.longitude[i], state.height[i]);
                    state.gpt3_season[j] = source_.is_static()
                                               ? STATIC_SEASON
                                               : season_of(state.seasons, state.mjd[i]);
                }
                detail::gpt3_with_seasons(*detail::values_of(*grids_.source), m,
                                          state.gpt3_season, state.gpt3_latitude,
                                          state.gpt3_longitude, state.gpt3_height,
                                          state.gpt3_values);
            }
            for (std::size_t j = 0; j < m; ++j) {
                const std::size_t i = index != nullptr ? index[j] : j;
                out(j, site_epoch_at(source_, grids_, options_, mapping_, state.mjd[i],
                                     state.latitude[i], state.longitude[i], state.height[i],
                                     state.seasons,
                                     from_gpt3_values ? &state.gpt3_values[j] : nullptr));
            }
        };
        if (state.site_epochs.direct(n)) {
            compute(n, nullptr, [&state, at](std::size_t j, const site_epoch& value) {
                store(state.series, at + j, value);
            });
            return;
        }
        state.site_epochs.resolve(
            n,
            [&state](std::size_t i) {
                return detail::point_key{{bits_of(state.latitude[i]), bits_of(state.longitude[i]),
                                          bits_of(state.height[i]), bits_of(state.mjd[i])}};
            },
            [&compute](std::size_t todo, const std::uint32_t* points, site_epoch* values) {
                compute(todo, points, [values](std::size_t j, const site_epoch& value) {
                    values[j] = value;
                });
            });
        for (std::size_t i = 0; i < n; ++i) {
            store(state.series, at + i, state.site_epochs.value(i));
        }
    }

    static void store(block_series& b, std::size_t i, const site_epoch& entry) {
        {
            b.height[i] = entry.mapping_height;
            b.ah[i] = entry.zenith.ah;
            b.aw[i] = entry.zenith.aw;
            b.zhd[i] = entry.zenith.zhd;
            b.zwd[i] = entry.zenith.zwd;
            b.gn[i] = entry.zenith.north;
            b.ge[i] = entry.zenith.east;
            b.hydrostatic_numerator[i] = entry.fractions.hydrostatic.numerator;
            b.bh[i] = entry.fractions.hydrostatic.b;
            b.ch[i] = entry.fractions.hydrostatic.c;
            b.wet_numerator[i] = entry.fractions.wet.numerator;
            b.bw[i] = entry.fractions.wet.b;
            b.cw[i] = entry.fractions.wet.c;
        }
    }

    // The sines and cosines of the block's elevations and azimuths, the
    // angles gathered first so that the array forms take them in lanes.
    void directions(std::size_t first, std::size_t n, block_series& b) const {
        for (std::size_t i = 0; i < n; ++i) {
            b.elevation[i] = detail::value_at(in_.elevation, first + i);
            b.azimuth[i] = detail::value_at(in_.azimuth, first + i);
        }
        detail::sines_cosines(n, b.elevation, b.sin_elevation, b.cos_elevation);
        detail::sines_cosines(n, b.azimuth, b.sin_azimuth, b.cos_azimuth);
    }

    template <bool WithHeight>
    static void vmf3_mapping(std::size_t n, block_series& b) {
        for (std::size_t i = 0; i < n; ++i) {
            const detail::fraction_pair f{{b.hydrostatic_numerator[i], b.ah[i], b.bh[i], b.ch[i]},
                                          {b.wet_numerator[i], b.aw[i], b.bw[i], b.cw[i]}};
            const mapping_result m =
                detail::vmf3_values_at_sine<WithHeight>(f, b.sin_elevation[i], b.height[i]);
            b.mh[i] = m.hydrostatic;
            b.mw[i] = m.wet;
        }
    }

    // A mapping function other than VMF3 from its own batch on the block.
    void other_mapping(std::size_t first, std::size_t n, block_series& b) const {
        mapping_outputs m;
        m.hydrostatic = b.mh;
        m.wet = b.mw;
        const input_series t = offset(in_.mjd, first);
        const input_series e = offset(in_.elevation, first);
        const input_series lat = offset(in_.latitude, first);
        switch (mapping_) {
        case mapping_choice::vmf1_ht:
            vmf1(n, t, e, lat, contiguous(b.height), contiguous(b.ah), contiguous(b.aw), m);
            return;
        case mapping_choice::vmf1:
            vmf1(n, t, e, lat, {}, contiguous(b.ah), contiguous(b.aw), m);
            return;
        case mapping_choice::gmf:
            gmf(n, t, e, lat, offset(in_.longitude, first), contiguous(b.height), m);
            return;
        default:
            break;
        }
        niell(n, t, e, lat, contiguous(b.height), m);
    }

    void results(std::size_t n, block_series& b) const {
        const double c = options_.gradient_c;
        for (std::size_t i = 0; i < n; ++i) {
            const gradient_partials g = gradient_partials_of(
                b.sin_elevation[i], b.cos_elevation[i], b.sin_azimuth[i], b.cos_azimuth[i], c);
            const slant_delay_result r =
                combined({b.ah[i], b.aw[i], b.zhd[i], b.zwd[i], b.gn[i], b.ge[i]},
                         {b.mh[i], b.mw[i]}, g.north, g.east);
            const double values[RESULTS] = {r.total,
                                            r.hydrostatic,
                                            r.wet,
                                            r.gradient,
                                            r.zenith_hydrostatic,
                                            r.zenith_wet,
                                            r.hydrostatic_mapping,
                                            r.wet_mapping,
                                            r.gradient_north,
                                            r.gradient_east};
            for (int j = 0; j < RESULTS; ++j) {
                b.result[j][i] = values[j];
            }
        }
    }

    delay_call& call_;
    const delay_source& source_;
    const slant_delay_options& options_;
    batch_inputs in_;
    const slant_delay_outputs& out_;
    mapping_choice mapping_;
    grids_read grids_;
};

}  // namespace

bool slant_delay(std::size_t count, input_series mjd, input_series azimuth,
                 input_series elevation, input_series latitude, input_series longitude,
                 input_series height, const delay_source& source,
                 const slant_delay_options& options, const slant_delay_outputs& out,
                 const batch_options& batch) {
    detail::require_series("slant_delay", "mjd", mjd, count);
    detail::require_series("slant_delay", "azimuth", azimuth, count);
    detail::require_series("slant_delay", "elevation", elevation, count);
    detail::require_series("slant_delay", "latitude", latitude, count);
    detail::require_series("slant_delay", "longitude", longitude, count);
    detail::require_series("slant_delay", "height", height, count);
    if (count == 0) {
        return true;
    }
    if (source.source_kind() != delay_source::kind::gpt3) {
        // The whole span first, so that no thread meets an epoch outside it.
        double first = NaN;
        double last = NaN;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = detail::value_at(mjd, k);
            if (!std::isnan(t)) {
                first = std::isnan(first) ? t : std::min(first, t);
                last = std::isnan(last) ? t : std::max(last, t);
            }
        }
        if (!std::isnan(first)) {
            check_span(source, first, last);
        }
    }
    delay_call call(count);
    const block_evaluator evaluate(call, source, options,
                                   {mjd, azimuth, elevation, latitude, longitude, height}, out);
    return detail::run_batch(count, batch, evaluate, BATCH_COSTLY_POINTS_PER_THREAD);
}

}  // namespace slantfac
