// The few sites (or sites and epochs) a batch keeps its work for, found by
// the bit patterns of their inputs, and the value of the last epoch. Internal to the core: the GMF and VMF3
// batches keep their spherical-harmonic syntheses here, GPT3 and the slant
// delays what a site and epoch give.
#ifndef SLANTFAC_MAPPING_SITE_CACHE_HPP
#define SLANTFAC_MAPPING_SITE_CACHE_HPP

#include <cstdint>
#include <cstring>

#include "batch/grouping.hpp"

namespace slantfac::detail {


// Capacity values, each found by a Key (compared with ==). When full, the
// entries are replaced in turn.
template <typename Key, typename Value, int Capacity>
class recent_values {
public:
    // The value of the key; `fresh` tells whether its entry was just taken
    // for this key (the caller then fills the value).
    Value& find(const Key& key, bool& fresh) {
        // Points of one site (and epoch) come in runs: the last key first.
        if (used_ > 0 && keys_[last_] == key) {
            fresh = false;
            return values_[last_];
        }
        for (int i = 0; i < used_; ++i) {
            if (keys_[i] == key) {
                last_ = i;
                fresh = false;
                return values_[i];
            }
        }
        if (used_ < Capacity) {
            last_ = used_++;
        } else {
            last_ = next_replaced_;
            next_replaced_ = (next_replaced_ + 1) % Capacity;
        }
        keys_[last_] = key;
        fresh = true;
        return values_[last_];
    }

private:
    Key keys_[Capacity];
    Value values_[Capacity];
    int used_ = 0;
    int next_replaced_ = 0;
    int last_ = 0;
};

// A site: the bit patterns of its latitude and longitude.
struct recent_site_key {
    std::uint64_t latitude_bits;
    std::uint64_t longitude_bits;
    bool operator==(const recent_site_key& o) const {
        return latitude_bits == o.latitude_bits && longitude_bits == o.longitude_bits;
    }
};

// A site, a height and an epoch.
struct site_epoch_key {
    std::uint64_t latitude_bits;
    std::uint64_t longitude_bits;
    std::uint64_t height_bits;
    std::uint64_t time_bits;
    bool operator==(const site_epoch_key& o) const {
        return latitude_bits == o.latitude_bits && longitude_bits == o.longitude_bits &&
               height_bits == o.height_bits && time_bits == o.time_bits;
    }
};

// The value of the last key asked for (an epoch's bit pattern, say): made
// again only when the key changes, as it does rarely in data ordered by
// time.
template <typename Value>
class last_value {
public:
    // The value of the key: compute() unless the last key asked was this one.
    template <typename Compute>
    const Value& at(std::uint64_t key, Compute&& compute) {
        if (!has_value_ || key_ != key) {
            value_ = compute();
            key_ = key;
            has_value_ = true;
        }
        return value_;
    }

    // Forget the value (its entry now serves another site).
    void forget() { has_value_ = false; }

private:
    std::uint64_t key_ = 0;
    bool has_value_ = false;
    Value value_{};
};

// Per-site values of type Entry.
template <typename Entry, int Capacity>
class site_cache {
public:
    Entry& find(std::uint64_t latitude_bits, std::uint64_t longitude_bits, bool& fresh) {
        return values_.find({latitude_bits, longitude_bits}, fresh);
    }

private:
    recent_values<recent_site_key, Entry, Capacity> values_;
};

}  // namespace slantfac::detail

#endif  // SLANTFAC_MAPPING_SITE_CACHE_HPP
