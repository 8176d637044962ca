// The few sites a batch keeps its per-site work for, found by the bit
// patterns of their latitude and longitude. Internal to the core: the GMF
// and VMF3 batches keep their spherical-harmonic syntheses here.
#ifndef SLANTFAC_MAPPING_SITE_CACHE_HPP
#define SLANTFAC_MAPPING_SITE_CACHE_HPP

#include <cstdint>

namespace slantfac::detail {

// Capacity entries of type Entry, which holds std::uint64_t latitude_bits
// and longitude_bits. Keys are bit patterns, so an entry serves only the
// very same inputs and every result is the single-point one. When full, the
// entries are replaced in turn.
template <typename Entry, int Capacity>
class site_cache {
public:
    // The entry of the site; `fresh` tells whether it was just taken for
    // this site (the caller then fills everything but the keys).
    Entry& find(std::uint64_t latitude_bits, std::uint64_t longitude_bits, bool& fresh) {
        // Points of one site come in runs: the last site found first.
        if (used_ > 0 && matches(entries_[last_], latitude_bits, longitude_bits)) {
            fresh = false;
            return entries_[last_];
        }
        for (int i = 0; i < used_; ++i) {
            if (matches(entries_[i], latitude_bits, longitude_bits)) {
                last_ = i;
                fresh = false;
                return entries_[i];
            }
        }
        if (used_ < Capacity) {
            last_ = used_++;
        } else {
            last_ = next_replaced_;
            next_replaced_ = (next_replaced_ + 1) % Capacity;
        }
        Entry& entry = entries_[last_];
        entry.latitude_bits = latitude_bits;
        entry.longitude_bits = longitude_bits;
        fresh = true;
        return entry;
    }

private:
    static bool matches(const Entry& entry, std::uint64_t latitude_bits,
                        std::uint64_t longitude_bits) {
        return entry.latitude_bits == latitude_bits && entry.longitude_bits == longitude_bits;
    }

    Entry entries_[Capacity];
    int used_ = 0;
    int next_replaced_ = 0;
    int last_ = 0;
};

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_SITE_CACHE_HPP
