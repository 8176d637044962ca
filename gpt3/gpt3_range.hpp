// GPT3 over a range of batch points with a few sites and epochs kept, for
// the GPT3 batch and the slant delays. Internal to the core.
#ifndef SLANTFAC_GPT3_GPT3_RANGE_HPP
#define SLANTFAC_GPT3_GPT3_RANGE_HPP

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "gpt3/gpt3_internal.hpp"

namespace slantfac::detail {

inline std::uint64_t gpt3_key_bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A site and epoch seen before, with what was made of their result. Keys
// are bit patterns, so a kept value is reused only for the very same
// inputs.
template <typename Value>
struct gpt3_kept_point {
    std::uint64_t latitude, longitude, height, time;
    Value value;
};

// The GPT3 result itself, for gpt3_range.
struct gpt3_as_is {
    const gpt3_result& operator()(const gpt3_result& r, double, double) const { return r; }
};

inline constexpr int GPT3_KEPT_POINTS = 8;

// GPT3 for the points begin to end - 1, with a few sites and epochs kept:
// use(k, value) for each point, value = derive(result, latitude, height)
// made once for each site and epoch kept. Shared by the GPT3 batch and the
// slant delays (which keep their zenith delays).
template <typename Value, typename Derive, typename Use>
void gpt3_range(const gpt3_grid::data& grid, input_series mjd, input_series latitude,
                input_series longitude, input_series height, bool is_static, std::size_t begin,
                std::size_t end, Derive&& derive, Use&& use) {
    gpt3_kept_point<Value> kept[GPT3_KEPT_POINTS];
    int kept_count = 0;
    int next_replaced = 0;
    int last = 0;
    std::uint64_t season_time = 0;
    bool has_season = false;
    gpt3_season season{};
    for (std::size_t k = begin; k < end; ++k) {
        const double t = mjd.data[k * mjd.stride];
        const double lat = latitude.data[k * latitude.stride];
        const double lon = longitude.data[k * longitude.stride];
        const double h = height.data[k * height.stride];
        const gpt3_kept_point<Value> key{gpt3_key_bits(lat), gpt3_key_bits(lon),
                                         gpt3_key_bits(h), is_static ? 0 : gpt3_key_bits(t), {}};
        auto same = [&key](const gpt3_kept_point<Value>& p) {
            return p.latitude == key.latitude && p.longitude == key.longitude &&
                   p.height == key.height && p.time == key.time;
        };
        int found = -1;
        if (kept_count > 0 && same(kept[last])) {
            found = last;
        } else {
            for (int i = 0; i < kept_count; ++i) {
                if (same(kept[i])) {
                    found = i;
                    break;
                }
            }
        }
        if (found < 0) {
            if (!has_season || season_time != key.time) {
                season = gpt3_season_at(t, is_static);
                season_time = key.time;
                has_season = true;
            }
            if (kept_count < GPT3_KEPT_POINTS) {
                found = kept_count++;
            } else {
                found = next_replaced;
                next_replaced = (next_replaced + 1) % GPT3_KEPT_POINTS;
            }
            kept[found] = key;
            kept[found].value = derive(gpt3_with_season(grid, season, lat, lon, h), lat, h);
        }
        last = found;
        use(k, kept[found].value);
    }
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_GPT3_GPT3_RANGE_HPP
