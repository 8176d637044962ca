#include <slantfac/vmf1.hpp>
#include <slantfac/vmf3.hpp>

#include <cstdint>
#include <limits>

#include "batch/batch_runner.hpp"
#include "mapping/batch_io.hpp"
#include "mapping/niell_internal.hpp"
#include "mapping/site_cache.hpp"
#include "mapping/vmf3_internal.hpp"

namespace slantfac {

using namespace detail;

namespace {

template <bool WithHeight, bool WithDerivatives>
mapping_derivatives vmf3_single(double mjd, double elevation, double latitude, double longitude,
                                double height, double ah, double aw) {
    const vmf3_bc k = vmf3_bc_at(vmf3_site_at(latitude, longitude), vienna_season_at(mjd));
    return vmf3_point<WithHeight, WithDerivatives>(k, elevation, height, ah, aw);
}

mapping_result values(const mapping_derivatives& d) { return {d.hydrostatic, d.wet}; }

}  // namespace

mapping_result vmf3(double mjd, double elevation, double latitude, double longitude, double ah,
                    double aw) {
    return values(vmf3_single<false, false>(mjd, elevation, latitude, longitude, 0.0, ah, aw));
}

mapping_result vmf3_ht(double mjd, double elevation, double latitude, double longitude,
                       double height, double ah, double aw) {
    return values(vmf3_single<true, false>(mjd, elevation, latitude, longitude, height, ah, aw));
}

mapping_derivatives vmf3_derivatives(double mjd, double elevation, double latitude,
                                     double longitude, double ah, double aw) {
    return vmf3_single<false, true>(mjd, elevation, latitude, longitude, 0.0, ah, aw);
}

mapping_derivatives vmf3_ht_derivatives(double mjd, double elevation, double latitude,
                                        double longitude, double height, double ah, double aw) {
    return vmf3_single<true, true>(mjd, elevation, latitude, longitude, height, ah, aw);
}

namespace {

// What the batch keeps for one site (latitude and longitude): its 20
// seasonal parameters, and b and c at the last epoch seen there. Keys are
// bit patterns, so a kept value serves only the very same inputs and every
// result is the one the single-point functions give.
struct vmf3_site_entry {
    vmf3_site site;
    last_value<vmf3_bc> bc;
};

// Sites kept at once: a handful observed together. A site the cache misses
// costs the synthesis the single-point form does anyway, and the look-up
// beside it is small, so unlike the Niell batch no bypass is needed for
// random points.
constexpr int VMF3_SITE_ENTRIES = 8;

struct vmf3_batch_points {
    input_series mjd, elevation, latitude, longitude, height, ah, aw;
    mapping_outputs out;
};

template <bool WithHeight, bool WithDerivatives>
void vmf3_range(const vmf3_batch_points& p, std::size_t begin, std::size_t end) {
    site_cache<vmf3_site_entry, VMF3_SITE_ENTRIES> sites;
    // The seasonal factors of the last epoch: in data ordered by time,
    // points in a row share their epoch.
    last_value<vienna_season> season;

    for (std::size_t k = begin; k < end; ++k) {
        const double lat = value_at(p.latitude, k);
        const double lon = value_at(p.longitude, k);
        bool fresh = false;
        vmf3_site_entry& entry = sites.find(bits_of(lat), bits_of(lon), fresh);
        if (fresh) {
            entry.site = vmf3_site_at(lat, lon);
            entry.bc.forget();
        }
        const double t = value_at(p.mjd, k);
        const std::uint64_t t_bits = bits_of(t);
        const vmf3_bc& bc = entry.bc.at(t_bits, [&] {
            return vmf3_bc_at(entry.site, season.at(t_bits, [t] { return vienna_season_at(t); }));
        });

        const double height = WithHeight ? value_at(p.height, k) : 0.0;
        const mapping_derivatives r = vmf3_point<WithHeight, WithDerivatives>(
            bc, value_at(p.elevation, k), height, value_at(p.ah, k), value_at(p.aw, k));
        if constexpr (WithDerivatives) {
            store(p.out, k, r);
        } else {
            store(p.out, k, r.hydrostatic, r.wet);
        }
    }
}

}  // namespace

void detail::vmf3_batch_range(std::size_t begin, std::size_t end, input_series mjd,
                              input_series elevation, input_series latitude,
                              input_series longitude, input_series height, input_series ah,
                              input_series aw, const mapping_outputs& out) {
    // A series not given reads NaN for every point.
    static const double not_given = std::numeric_limits<double>::quiet_NaN();
    const auto given = [](input_series s) { return s.data != nullptr ? s : repeated(not_given); };
    const vmf3_batch_points p{given(mjd),       given(elevation), given(latitude), given(longitude),
                              height,           given(ah),        given(aw),       out};
    const bool with_height = height.data != nullptr;
    const bool with_derivatives = wants_derivatives(out);
    if (with_height) {
        with_derivatives ? vmf3_range<true, true>(p, begin, end)
                         : vmf3_range<true, false>(p, begin, end);
    } else {
        with_derivatives ? vmf3_range<false, true>(p, begin, end)
                         : vmf3_range<false, false>(p, begin, end);
    }
}

bool vmf3(std::size_t count, input_series mjd, input_series elevation, input_series latitude,
          input_series longitude, input_series height, input_series ah, input_series aw,
          const mapping_outputs& out, const batch_options& options) {
    if (out.hydrostatic == nullptr && out.wet == nullptr && out.hydrostatic_derivative == nullptr &&
        out.wet_derivative == nullptr) {
        return true;
    }
    return run_batch(count, options, [&](std::size_t begin, std::size_t end) {
        vmf3_batch_range(begin, end, mjd, elevation, latitude, longitude, height, ah, aw, out);
    });
}

}  // namespace slantfac
