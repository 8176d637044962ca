/*
 * Computes the delay along a slanted ray as the zenith hydrostatic and wet delays times their
 * mapping functions plus a horizontal gradient term, for one observation or for whole series. A
 * delay source supplies the zenith delays, ah, aw and the gradients, from a GPT3 grid or from
 * Vienna data. The order of steps is fixed: the height is made ellipsoidal first, the source is
 * evaluated at that height, and the mapping functions then take its ah and aw. The single call and
 * the batch share from_gpt3, from_vienna and combined. The batch checks the epochs up front, then
 * run_batch drives a block_evaluator that works through ranges of points in blocks.
 */
#include <slantfac/slant_delay.hpp>

#include <slantfac/gmf.hpp>
#include <slantfac/mapping.hpp>
#include <slantfac/vienna.hpp>
#include <slantfac/zenith_delay.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

#include "batch/batch_runner.hpp"
#include "gpt3/gpt3_internal.hpp"
#include "gpt3/gpt3_range.hpp"
#include "vienna/vienna_internal.hpp"

namespace slantfac {

namespace {

// Marks "no epoch seen yet" while the batch looks for its first and last epoch.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// What a source gives at a site and epoch.
struct zenith_parts {
    // Filled by position in braces here and in block_evaluator, so the order matters. north and
    // east are the gradients, hydrostatic and wet already summed.
    double ah, aw, zhd, zwd, north, east;
};

// The latitude and height must be those g was evaluated at, because the hydrostatic delay combines
// them with g's pressure. It is also handed to gpt3_range as the conversion step, so its
// parameters must keep fitting that call.
zenith_parts from_gpt3(const gpt3_result& g, double latitude, double height) {
    return {g.ah,
            g.aw,
            zenith_hydrostatic_delay(g.pressure, latitude, height),
            zenith_wet_delay(g.water_vapour_pressure, g.mean_temperature,
                             g.water_vapour_decrease),
            g.gn_h + g.gn_w,
            g.ge_h + g.ge_w};
}

// Without gradients in the data both sums are set to 0, so the gradient term is 0 for finite
// partials and the total is the two mapped delays.
zenith_parts from_vienna(const vienna_values& v, bool gradients) {
    return {v.ah, v.aw, v.zhd, v.zwd, gradients ? v.gn_h + v.gn_w : 0.0,
            gradients ? v.ge_h + v.ge_w : 0.0};
}

// Bit patterns let equal NaNs match each other, which == never does; 0.0 and -0.0 count as
// different. Copying with memcpy avoids reading a double through an integer pointer, which is
// undefined.
std::uint64_t bits_of(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// The grid that gives GPT3 values (and undulations) for a source.
const gpt3_grid& grid_for(const delay_source& source) {
    if (source.source_kind() == delay_source::kind::gpt3 && !source.uses_default_grid()) {
        return source.grid();
    }
    // Vienna sources end here too: they carry no GPT3 grid but need one to convert orthometric
    // heights.
    return default_gpt3_grid();
}

double ellipsoidal(const delay_source& source, const slant_delay_options& options,
                   double latitude, double longitude, double height) {
    // An ellipsoidal height passes through unchanged and no grid is looked up.
    if (options.datum == height_datum::ellipsoidal) {
        return height;
    }
    return gpt3_ellipsoidal_height(grid_for(source), latitude, longitude, height);
}

// Expects the height that ellipsoidal returned, not the caller's own.
zenith_parts zenith_at(const delay_source& source, double mjd, double latitude,
                       double longitude, double height) {
    switch (source.source_kind()) {
    case delay_source::kind::gpt3:
        return from_gpt3(slantfac::gpt3(grid_for(source), mjd, latitude, longitude, height,
                                        source.is_static()),
                         latitude, height);
    case delay_source::kind::vienna_grid:
        return from_vienna(vienna_at(source.data(), mjd, latitude, longitude, height),
                           source.data().has_gradients());
    // Stations are handled after the switch, which gives the function a return on every path.
    // Their lookup takes only name and epoch, so the site's coordinates and height have no effect
    // on these values.
    case delay_source::kind::vienna_station:
        break;
    }
    return from_vienna(vienna_at_station(source.data(), source.station_name(), mjd),
                       source.data().has_gradients());
}

// Which inputs count depends on the choice: gmf and niell ignore ah and aw, and vmf3 and vmf1
// ignore the height. block_evaluator::mapping makes the same selection for series, so a new choice
// has to be added to both.
mapping_result mapping_at(mapping_choice choice, double mjd, double elevation, double latitude,
                          double longitude, double height, double ah, double aw) {
    switch (choice) {
    case mapping_choice::vmf3:
        return vmf3(mjd, elevation, latitude, longitude, ah, aw);
    case mapping_choice::vmf1_ht:
        return vmf1_ht(mjd, elevation, latitude, height, ah, aw);
    case mapping_choice::vmf1:
        return vmf1(mjd, elevation, latitude, ah, aw);
    case mapping_choice::gmf:
        return gmf(mjd, elevation, latitude, longitude, height);
    case mapping_choice::niell:
        return niell(mjd, elevation, latitude, height);
    case mapping_choice::automatic:
    case mapping_choice::vmf3_ht:
        break;
    }
    return vmf3_ht(mjd, elevation, latitude, longitude, height, ah, aw);
}

// The arguments north and east are the partials from gradient(); z.north and z.east are the
// gradients they multiply. With zhd 2.3, zwd 0.1, both mapping factors 2, a north gradient of
// 0.001, a north partial of 3 and no east gradient, the total is 4.6 + 0.2 + 0.003 = 4.803.
slant_delay_result combined(const zenith_parts& z, const mapping_result& m, double north,
                            double east) {
    slant_delay_result r;
    r.zenith_hydrostatic = z.zhd;
    r.zenith_wet = z.zwd;
    r.hydrostatic_mapping = m.hydrostatic;
    r.wet_mapping = m.wet;
    // The result reports the partials here, not the source's gradients.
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
    // kind_ is not set here, so this factory relies on its default being the GPT3 kind.
    s.grid_ = grid;
    s.static_ = is_static;
    return s;
}

delay_source delay_source::vienna(const vienna_data& data) {
    // A site-wise set is refused because zenith_at interpolates this kind at arbitrary
    // coordinates.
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
    // A set that holds no values at all is refused along with gridded ones.
    if (data.gridded() || data.values() == nullptr) {
        throw std::invalid_argument("delay_source::station: data: expected a site-wise data "
                                    "set, received a grid one (use delay_source::vienna)");
    }
    // binary_search needs the names in ascending order, so this depends on stations() returning
    // them sorted.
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

// An explicit choice always wins. Automatic picks a form with the height correction for GPT3 and
// grid sources and one without it for stations: a VMF1 grid gives vmf1_ht, a VMF1 station vmf1.
mapping_choice resolved_mapping(const delay_source& source, mapping_choice choice) {
    if (choice != mapping_choice::automatic) {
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

slant_delay_result slant_delay(double mjd, double azimuth, double elevation, double latitude,
                               double longitude, double height, const delay_source& source,
                               const slant_delay_options& options) {
    // Everything below uses h; passing the raw height to the zenith or mapping step would mix
    // datums.
    const double h = ellipsoidal(source, options, latitude, longitude, height);
    const zenith_parts z = zenith_at(source, mjd, latitude, longitude, h);
    const mapping_result m = mapping_at(resolved_mapping(source, options.mapping), mjd, elevation,
                                        latitude, longitude, h, z.ah, z.aw);
    const gradient_result g = gradient(azimuth, elevation, options.gradient_c);
    return combined(z, m, g.north, g.east);
}

namespace {

// Points a batch handles at once: the zenith parts, the mapping functions
// and the gradient partials of a block, each from the batch form of its
// model on the block.
constexpr std::size_t BLOCK_POINTS = 8192;

// The stride counts elements: with stride 3, a block beginning at 8192 starts 24576 elements in. A
// stride of 0 keeps pointing at the same value.
input_series offset(input_series s, std::size_t begin) {
    return {s.data + begin * s.stride, s.stride};
}

struct batch_inputs {
    input_series mjd, azimuth, elevation, latitude, longitude, height;
};

// The Vienna values of a site and epoch seen before.
struct kept_vienna {
    // The first four fields are the key, held as bits_of patterns. For stations only time varies
    // and the others are 0.
    std::uint64_t latitude, longitude, height, time;
    zenith_parts parts;
};
// Kept small because the slots are searched one by one for each point.
constexpr int KEPT_VIENNA = 8;

// Holds what is the same for all points of a batch. operator() is const and writes only its own
// locals and the outputs of its range, so disjoint ranges do not disturb one another.
class block_evaluator {
public:
    // Mapping and grid are settled once per batch. grid_ stays null for Vienna data with
    // ellipsoidal heights, the one case where neither heights nor zenith dereferences it; this
    // condition must stay in step with those two methods.
    block_evaluator(const delay_source& source, const slant_delay_options& options,
                    const batch_inputs& in, const slant_delay_outputs& out)
        : source_(source), options_(options), in_(in), out_(out),
          mapping_(resolved_mapping(source, options.mapping)),
          grid_(source.source_kind() == delay_source::kind::gpt3 ||
                        options.datum == height_datum::orthometric
                    ? &grid_for(source)
                    : nullptr) {}

    void operator()(std::size_t begin, std::size_t end) const {
        // One buffer for the block's intermediate series.
        std::vector<double> buffer(11 * std::min(BLOCK_POINTS, end - begin));
        // The buffer holds eleven series of equal length, so another series means raising both
        // elevens. For a range of 10000 points the stride is 8192; the second block has 1808
        // points and uses just the front of each series.
        const std::size_t stride = buffer.size() / 11;
        double* const h = buffer.data();
        double* const ah = h + stride;
        double* const aw = ah + stride;
        double* const zhd = aw + stride;
        double* const zwd = zhd + stride;
        double* const gn = zwd + stride;
        double* const ge = gn + stride;
        double* const mh = ge + stride;
        double* const mw = mh + stride;
        double* const north = mw + stride;
        double* const east = north + stride;
        kept_vienna kept[KEPT_VIENNA];
        for (std::size_t first = begin; first < end; first += BLOCK_POINTS) {
            const std::size_t n = std::min(BLOCK_POINTS, end - first);
            // Each step feeds the next: zenith reads h, and mapping reads h, ah and aw.
            heights(first, n, h);
            zenith(first, n, h, ah, aw, zhd, zwd, gn, ge, kept);
            mapping(first, n, h, ah, aw, mh, mw);
            gradient_outputs g;
            g.north = north;
            g.east = east;
            gradient(n, offset(in_.azimuth, first), offset(in_.elevation, first),
                     options_.gradient_c, g);
            for (std::size_t i = 0; i < n; ++i) {
                const zenith_parts z{ah[i], aw[i], zhd[i], zwd[i], gn[i], ge[i]};
                // Buffers are indexed from the start of the block, outputs from the start of the
                // batch, hence first + i.
                store(first + i, combined(z, {mh[i], mw[i]}, north[i], east[i]));
            }
        }
    }

private:
    void heights(std::size_t first, std::size_t n, double* h) const {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = first + i;
            const double height = in_.height.data[k * in_.height.stride];
            h[i] = options_.datum == height_datum::ellipsoidal
                       ? height
                       : gpt3_ellipsoidal_height(*grid_, in_.latitude.data[k * in_.latitude.stride],
                                                 in_.longitude.data[k * in_.longitude.stride],
                                                 height);
        }
    }

    void zenith(std::size_t first, std::size_t n, const double* h, double* ah, double* aw,
                double* zhd, double* zwd, double* gn, double* ge, kept_vienna* kept) const {
        // Spreads one point's parts over the separate series that the batch mapping functions
        // read. Both source kinds write through it, with indices relative to the block.
        auto put = [&](std::size_t i, const zenith_parts& z) {
            ah[i] = z.ah;
            aw[i] = z.aw;
            zhd[i] = z.zhd;
            zwd[i] = z.zwd;
            gn[i] = z.north;
            ge[i] = z.east;
        };
        if (source_.source_kind() == delay_source::kind::gpt3) {
            // The series are already moved to the block and h starts there, so the range runs from
            // 0 to n rather than from first.
            detail::gpt3_range<zenith_parts>(
                *grid_->values(), offset(in_.mjd, first), offset(in_.latitude, first),
                offset(in_.longitude, first), contiguous(h), source_.is_static(), 0, n,
                from_gpt3, put);
            return;
        }
        const bool gradients = source_.data().has_gradients();
        const bool station = source_.source_kind() == delay_source::kind::vienna_station;
        // Slots below used have been filled during this call; the search reads no others, as the
        // array arrives uninitialised.
        int used = 0;
        int next = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = first + i;
            const double t = in_.mjd.data[k * in_.mjd.stride];
            const double lat = in_.latitude.data[k * in_.latitude.stride];
            const double lon = in_.longitude.data[k * in_.longitude.stride];
            // The key takes the ellipsoidal h[i], the height the lookup uses. Zeros for stations
            // let points with different coordinates share an entry when their epochs agree.
            const kept_vienna key{station ? 0 : bits_of(lat), station ? 0 : bits_of(lon),
                                  station ? 0 : bits_of(h[i]), bits_of(t), {}};
            int found = -1;
            for (int j = 0; j < used; ++j) {
                if (kept[j].latitude == key.latitude && kept[j].longitude == key.longitude &&
                    kept[j].height == key.height && kept[j].time == key.time) {
                    found = j;
                    break;
                }
            }
            if (found < 0) {
                if (used < KEPT_VIENNA) {
                    found = used++;
                } else {
                    // When all slots are full the oldest entry is overwritten: the ninth distinct
                    // key takes slot 0, the tenth slot 1. Input cycling through nine keys
                    // therefore finds no match, while eight or fewer are each computed once per
                    // block.
                    found = next;
                    next = (next + 1) % KEPT_VIENNA;
                }
                // The key goes in before its parts are computed. If the lookup throws, the
                // half-filled slot goes away with the array, which is local to operator().
                kept[found] = key;
                kept[found].parts =
                    station ? from_vienna(vienna_at_station(source_.data(), source_.station_name(), t),
                                          gradients)
                            : from_vienna(detail::vienna_grid_at(*source_.data().values(), t, lat,
                                                                 lon, h[i]),
                                          gradients);
            }
            put(i, kept[found].parts);
        }
    }

    void mapping(std::size_t first, std::size_t n, const double* h, const double* ah,
                 const double* aw, double* mh, double* mw) const {
        mapping_outputs m;
        m.hydrostatic = mh;
        m.wet = mw;
        const input_series t = offset(in_.mjd, first);
        const input_series e = offset(in_.elevation, first);
        const input_series lat = offset(in_.latitude, first);
        const input_series lon = offset(in_.longitude, first);
        // Passed as the height, this empty series selects the form without the height correction,
        // as mapping_at does by calling vmf3 or vmf1 instead of their _ht forms.
        const input_series none{};
        switch (mapping_) {
        case mapping_choice::vmf3:
            vmf3(n, t, e, lat, lon, none, contiguous(ah), contiguous(aw), m);
            return;
        case mapping_choice::vmf1_ht:
            vmf1(n, t, e, lat, contiguous(h), contiguous(ah), contiguous(aw), m);
            return;
        case mapping_choice::vmf1:
            vmf1(n, t, e, lat, none, contiguous(ah), contiguous(aw), m);
            return;
        case mapping_choice::gmf:
            gmf(n, t, e, lat, lon, contiguous(h), m);
            return;
        case mapping_choice::niell:
            niell(n, t, e, lat, contiguous(h), m);
            return;
        // mapping_ was resolved in the constructor, so automatic does not arrive here; it is
        // listed to cover the enumeration.
        case mapping_choice::automatic:
        case mapping_choice::vmf3_ht:
            break;
        }
        vmf3(n, t, e, lat, lon, contiguous(h), contiguous(ah), contiguous(aw), m);
    }

    void store(std::size_t k, const slant_delay_result& r) const {
        // slots and values are paired by position, so both lists must change together and in the
        // same order.
        double* const slant_delay_outputs::*slots[] = {
            &slant_delay_outputs::total,          &slant_delay_outputs::hydrostatic,
            &slant_delay_outputs::wet,            &slant_delay_outputs::gradient,
            &slant_delay_outputs::zenith_hydrostatic, &slant_delay_outputs::zenith_wet,
            &slant_delay_outputs::hydrostatic_mapping, &slant_delay_outputs::wet_mapping,
            &slant_delay_outputs::gradient_north, &slant_delay_outputs::gradient_east};
        const double values[] = {r.total,      r.hydrostatic,         r.wet,
                                 r.gradient,   r.zenith_hydrostatic,  r.zenith_wet,
                                 r.hydrostatic_mapping, r.wet_mapping, r.gradient_north,
                                 r.gradient_east};
        for (std::size_t i = 0; i < sizeof values / sizeof values[0]; ++i) {
            double* const target = out_.*slots[i];
            // A null output pointer means that quantity is not wanted. Targets are written densely
            // at k, without a stride.
            if (target != nullptr) {
                target[k] = values[i];
            }
        }
    }

    // References to the caller's objects, so the evaluator must not outlive the slant_delay call
    // that builds it.
    const delay_source& source_;
    const slant_delay_options& options_;
    batch_inputs in_;
    const slant_delay_outputs& out_;
    mapping_choice mapping_;
    const gpt3_grid* grid_;
};

}  // namespace

bool slant_delay(std::size_t count, input_series mjd, input_series azimuth,
                 input_series elevation, input_series latitude, input_series longitude,
                 input_series height, const delay_source& source,
                 const slant_delay_options& options, const slant_delay_outputs& out,
                 const batch_options& batch) {
    // An empty batch succeeds before the source or any series is read.
    if (count == 0) {
        return true;
    }
    if (source.source_kind() != delay_source::kind::gpt3) {
        // The whole span first, so that no thread meets an epoch outside it.
        double first = NaN;
        double last = NaN;
        for (std::size_t k = 0; k < count; ++k) {
            const double t = mjd.data[k * mjd.stride];
            // NaN epochs are left out of the span. From NaN, 58450 and 58447.5 the loop gets first
            // 58447.5 and last 58450.
            if (!std::isnan(t)) {
                first = std::isnan(first) ? t : std::min(first, t);
                last = std::isnan(last) ? t : std::max(last, t);
            }
        }
        // Still NaN when no epoch was a number, in which case there is no span to check.
        if (!std::isnan(first)) {
            if (source.source_kind() == delay_source::kind::vienna_grid) {
                detail::check_vienna_span(*source.data().values(), first, last);
            } else {
                // The values are discarded; the two calls are made for the check on the epoch. All
                // other numeric epochs lie between these two.
                vienna_at_station(source.data(), source.station_name(), first);
                vienna_at_station(source.data(), source.station_name(), last);
            }
        }
    }
    const block_evaluator evaluate(source, options,
                                   {mjd, azimuth, elevation, latitude, longitude, height}, out);
    return detail::run_batch(count, batch, evaluate);
}

}  // namespace slantfac
