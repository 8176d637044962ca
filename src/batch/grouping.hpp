// What a batch computes once per site, epoch or site and epoch, kept by the
// bits of its inputs so that every point of the same key shares it however
// the points are ordered. Internal to the core.
//
// A key is the bit pattern of the inputs a value depends on (latitude and
// longitude for a site's terms, the epoch for a season's factors, all four
// for GPT3 at a point): two points share a value only when those inputs are
// the very same doubles, and the value is a pure function of them, so
// whichever point (or thread) computes it first, every point gets the bits
// its own inputs give.
//
// Two levels keep the values:
//   shared_values  one table per batch call, shared by its threads: each
//                  key's value is computed once in the call (two threads
//                  that meet a new key at the same moment may both compute
//                  it; the first to store it wins, with the same bits).
//                  Lock-free look-up, insertion under one of a few locks;
//                  it grows as keys come and holds at most the number of
//                  keys it was made for, beyond which values are computed
//                  and not kept.
//   stage          one per thread's run of points, for one kind of value:
//                  resolves a block of points at a time, first among the
//                  few keys the thread met last (points of one site and
//                  epoch come together in ordered data), then in the
//                  shared table, and computes the values of the keys found
//                  nowhere, each once per block, through the caller's
//                  function (in lanes, for many keys at a time).
// A stage watches how often each level finds a key and stops asking one
// that seldom does: random points, each its own key, are then computed
// directly, without keeping anything; data in time order keep their last
// few keys only, so that the shared table does not fill with epochs that
// never come back. A block now and then asks both again.
#ifndef SLANTFAC_BATCH_GROUPING_HPP
#define SLANTFAC_BATCH_GROUPING_HPP

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace slantfac::detail {

// The bit pattern of a double.
inline std::uint64_t bits_of(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// A key of N bit patterns.
template <int N>
struct bit_key {
    std::uint64_t word[N];
    // Without a branch per word (a key that differs from its slot's in a
    // varying word would mispredict).
    bool operator==(const bit_key& o) const {
        std::uint64_t differ = 0;
        for (int i = 0; i < N; ++i) {
            differ |= word[i] ^ o.word[i];
        }
        return differ == 0;
    }
};

// A mixing of a key's words into 64 bits whose low and high bits both
// depend on every bit of every word (the tables take the low bits for a
// slot and the high ones for a lock): each word folded, multiplied by an
// odd constant, the products added, the high half folded into the low.
template <int N>
inline std::uint64_t hash_of(const bit_key<N>& key) {
    constexpr std::uint64_t FACTOR[4] = {0x9e3779b97f4a7c15ULL, 0xc2b2ae3d27d4eb4fULL,
                                         0x165667b19e3779f9ULL, 0xd6e8feb86659fd93ULL};
    std::uint64_t h = 0;
    for (int i = 0; i < N; ++i) {
        h += (key.word[i] ^ (key.word[i] >> 29)) * FACTOR[i % 4];
    }
    return h ^ (h >> 32);
}

typedef bit_key<1> epoch_key;  // an epoch (MJD)
typedef bit_key<2> site_key;   // latitude, longitude
typedef bit_key<3> place_key;  // latitude, longitude, height
typedef bit_key<4> point_key;  // latitude, longitude, height, epoch

// One table of values by key, shared by the threads of one batch call.
template <typename Key, typename Value>
class shared_values {
public:
    // A table for at most `most_keys` keys; no memory is taken before the
    // first insertion.
    explicit shared_values(std::size_t most_keys)
        : most_per_stripe_(most_keys / STRIPES + 1) {}

    shared_values(const shared_values&) = delete;
    shared_values& operator=(const shared_values&) = delete;

    // The value of `key`, or null. Never waits.
    const Value* find(const Key& key, std::uint64_t hash) const {
        const slot_array* a = stripe_of(hash).current.load(std::memory_order_acquire);
        if (a == nullptr) {
            return nullptr;
        }
        for (std::size_t i = static_cast<std::size_t>(hash) & a->mask;; i = (i + 1) & a->mask) {
            const Value* v = a->slots[i].value.load(std::memory_order_acquire);
            if (v == nullptr) {
                return nullptr;
            }
            if (a->slots[i].key == key) {
                return v;
            }
        }
    }

    // Keeps `value` for `key` unless the key has one already; returns the
    // value kept (the earlier one if there was one), or null when the table
    // is full. Throws std::bad_alloc when it cannot grow.
    const Value* insert(const Key& key, std::uint64_t hash, const Value& value) {
        stripe& s = stripe_of(hash);
        std::lock_guard<std::mutex> lock(s.mutex);
        slot_array* a = s.current.load(std::memory_order_relaxed);
        if (a != nullptr) {
            for (std::size_t i = static_cast<std::size_t>(hash) & a->mask;; i = (i + 1) & a->mask) {
                const Value* v = a->slots[i].value.load(std::memory_order_relaxed);
                if (v == nullptr) {
                    break;
                }
                if (a->slots[i].key == key) {
                    return v;
                }
            }
        }
        if (s.count >= most_per_stripe_) {
            return nullptr;
        }
        if (a == nullptr || 2 * (s.count + 1) > a->mask + 1) {
            a = grow(s, a);
        }
        if (s.free_in_block == 0) {
            s.blocks.push_back(std::unique_ptr<Value[]>(new Value[VALUES_PER_BLOCK]));
            s.free_in_block = VALUES_PER_BLOCK;
        }
        Value* stored = &s.blocks.back()[VALUES_PER_BLOCK - s.free_in_block];
        *stored = value;
        --s.free_in_block;
        std::size_t i = static_cast<std::size_t>(hash) & a->mask;
        while (a->slots[i].value.load(std::memory_order_relaxed) != nullptr) {
            i = (i + 1) & a->mask;
        }
        a->slots[i].key = key;
        a->slots[i].value.store(stored, std::memory_order_release);
        ++s.count;
        return stored;
    }

private:
    static constexpr int STRIPE_BITS = 4;
    static constexpr int STRIPES = 1 << STRIPE_BITS;
    static constexpr std::size_t FIRST_SLOTS = 16;
    static constexpr std::size_t VALUES_PER_BLOCK = 64;

    struct slot {
        Key key;
        std::atomic<const Value*> value;  // null: empty
    };
    struct slot_array {
        std::size_t mask;
        std::unique_ptr<slot[]> slots;
    };
    // One lock's share of the keys (the top bits of the hash choose it):
    // its slots, grown by doubling (the earlier arrays are kept, since a
    // thread may still be reading one), and the values, which never move.
    struct alignas(64) stripe {
        std::mutex mutex;
        std::atomic<slot_array*> current{nullptr};
        std::vector<std::unique_ptr<slot_array>> arrays;
        std::vector<std::unique_ptr<Value[]>> blocks;
        std::size_t free_in_block = 0;
        std::size_t count = 0;
    };

    stripe& stripe_of(std::uint64_t hash) { return stripes_[hash >> (64 - STRIPE_BITS)]; }
    const stripe& stripe_of(std::uint64_t hash) const {
        return stripes_[hash >> (64 - STRIPE_BITS)];
    }

    // A copy of the slots twice the size (FIRST_SLOTS for the first),
    // published to the readers.
    static slot_array* grow(stripe& s, const slot_array* old) {
        const std::size_t size = old == nullptr ? FIRST_SLOTS : 2 * (old->mask + 1);
        std::unique_ptr<slot_array> a(new slot_array);
        a->mask = size - 1;
        a->slots.reset(new slot[size]());
        if (old != nullptr) {
            for (std::size_t k = 0; k <= old->mask; ++k) {
                const Value* v = old->slots[k].value.load(std::memory_order_relaxed);
                if (v == nullptr) {
                    continue;
                }
                std::size_t i = static_cast<std::size_t>(hash_of(old->slots[k].key)) & a->mask;
                while (a->slots[i].value.load(std::memory_order_relaxed) != nullptr) {
                    i = (i + 1) & a->mask;
                }
                a->slots[i].key = old->slots[k].key;
                a->slots[i].value.store(v, std::memory_order_relaxed);
            }
        }
        s.arrays.reserve(s.arrays.size() + 1);
        slot_array* made = a.get();
        s.arrays.push_back(std::move(a));
        s.current.store(made, std::memory_order_release);
        return made;
    }

    stripe stripes_[STRIPES];
    std::size_t most_per_stripe_;
};

// The memory a shared table may take at most, keys, slots and values
// together: beyond it values are computed and not kept.
inline constexpr std::size_t MOST_SHARED_BYTES = std::size_t{64} << 20;

// The most keys a call's shared table keeps: one per point, within
// MOST_SHARED_BYTES (counting the slack of the slots at half load).
template <typename Key, typename Value>
inline std::size_t most_kept_keys(std::size_t count) {
    const std::size_t per_key = sizeof(Value) + 2 * (sizeof(Key) + sizeof(void*));
    return std::min(count, MOST_SHARED_BYTES / per_key);
}

// The points of a call (over all its threads) that a stage resolves with
// every level before it sets aside one that seldom finds its keys: a
// thirty-second of the call, at least four blocks, at most 32768 points.
inline std::uint64_t grouping_warm_up(std::uint64_t count) {
    return std::min<std::uint64_t>(std::max<std::uint64_t>(count / 32, 4 * 256), 32768);
}

// The working state of the threads of one batch call, handed from chunk to
// chunk: a chunk takes one (made when none is free: std::bad_alloc reaches
// the batch runner, which stops the batch and rethrows it to the caller)
// and gives it back when it ends, so that a call makes one per thread at
// most, however many chunks it has, and a thread's keys serve its next
// chunk too.
template <typename Work>
class work_states {
public:
    // A state for the chunk that holds it, given back on destruction.
    class lease {
    public:
        lease(work_states& states, Work* work) : states_(states), work_(work) {}
        lease(const lease&) = delete;
        lease& operator=(const lease&) = delete;
        ~lease() { states_.give_back(work_); }
        Work& operator*() const { return *work_; }
        Work* operator->() const { return work_; }

    private:
        work_states& states_;
        Work* work_;
    };

    // A free state, or make() (returning a new Work) when none is.
    template <typename Make>
    lease take(Make&& make) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (!free_.empty()) {
                Work* w = free_.back();
                free_.pop_back();
                return lease(*this, w);
            }
        }
        std::unique_ptr<Work> made(make());
        std::lock_guard<std::mutex> lock(mutex_);
        // Room to give it back without allocating then.
        free_.reserve(all_.size() + 1);
        all_.push_back(std::move(made));
        return lease(*this, all_.back().get());
    }

private:
    void give_back(Work* w) noexcept {
        std::lock_guard<std::mutex> lock(mutex_);
        free_.push_back(w);
    }

    std::mutex mutex_;
    std::vector<std::unique_ptr<Work>> all_;
    std::vector<Work*> free_;
};

// How often the levels of a stage found their keys, over a batch call and
// all its threads.
struct alignas(64) stage_counts {
    std::atomic<std::uint64_t> points{0};
    std::atomic<std::uint64_t> local_probes{0}, local_hits{0};
    std::atomic<std::uint64_t> shared_probes{0}, shared_hits{0};
};

// A thread's counts since it last added them to the call's (which it does
// every few blocks, so that threads do not contend for them block by
// block).
struct pending_counts {
    std::uint64_t points = 0;
    std::uint64_t local_probes = 0, local_hits = 0;
    std::uint64_t shared_probes = 0, shared_hits = 0;
};

// The points of a block at most: the unit of work of a stage.
inline constexpr std::size_t STAGE_BLOCK = 128;

// One thread's resolution of one kind of value, block by block.
//
// The keys the thread met last are kept in LocalSlots (a power of two)
// slots, each key in one of the two slots its hash names (a later key of
// the same pair pushes out the older of the two), with up to LocalSlots /
// 2 values the thread computed itself; when those might run out within a
// block, all are forgotten at once.
template <typename Key, typename Value, std::size_t LocalSlots>
class stage {
public:
    static_assert((LocalSlots & (LocalSlots - 1)) == 0 && LocalSlots >= 4 * STAGE_BLOCK,
                  "room for the keys of a few blocks");

    // shared may be null (no table); counts serves the whole call of
    // `points` points.
    stage(shared_values<Key, Value>* shared, stage_counts& counts, std::uint64_t points)
        : shared_(shared), counts_(counts), call_points_(points),
          warm_up_(grouping_warm_up(points)), local_(new local_slot[LocalSlots]()),
          kept_(new Value[LocalSlots / 2]), computed_(new Value[STAGE_BLOCK]) {}

    // Whether the next block of n points is to be computed point by point,
    // no level finding enough keys to be worth asking (random points).
    // Either way the block is then passed to direct() or resolve().
    bool direct(std::size_t n) {
        choose_levels();
        if (use_local_ || use_shared_) {
            return false;
        }
        pending_.points += n;
        ++blocks_;
        return true;
    }

    // Resolves the n <= STAGE_BLOCK points of a block (after direct(n) said
    // no): key_of(i) is the key of point i; compute(count, points, out)
    // computes the values of the block points points[0..count) into
    // out[0..count). Afterwards value(i) is point i's value, until the next
    // block.
    template <typename KeyOf, typename Compute>
    void resolve(std::size_t n, KeyOf&& key_of, Compute&& compute) {
        if (n == 0) {
            return;
        }
        std::size_t todo = 0;
        // At most n values join per block.
        if (use_local_ && kept_count_ + n > LocalSlots / 2) {
            forget_local();
        }
        std::uint64_t local_misses = 0, shared_probes = 0, shared_hits = 0;
        if (use_local_) {
            Key previous{};
            const Value* last = nullptr;
            for (std::size_t i = 0; i < n; ++i) {
                const Key key = key_of(i);
                // Points of one key in a row (the satellites of a site and
                // epoch) take the value of the point before.
                if (i > 0 && key == previous) {
                    of_[i] = last;
                    continue;
                }
                previous = key;
                const std::uint64_t hash = hash_of(key);
                if (const Value* v = find_local(key, hash)) {
                    of_[i] = last = v;
                    continue;
                }
                ++local_misses;
                if (use_shared_) {
                    ++shared_probes;
                    if (const Value* v = shared_->find(key, hash)) {
                        ++shared_hits;
                        of_[i] = last = v;
                        add_local(key, hash, v);
                        continue;
                    }
                }
                // Later points of the block with this key find it among the
                // thread's keys; it is filled below, before the block's
                // values are read.
                Value* kept = &kept_[kept_count_++];
                add_local(key, hash, kept);
                of_[i] = last = kept;
                todo_kept_[todo] = kept;
                todo_point_[todo] = static_cast<std::uint32_t>(i);
                todo_key_[todo] = key;
                todo_hash_[todo] = hash;
                ++todo;
            }
        } else {
            for (std::size_t i = 0; i < n; ++i) {
                const Key key = key_of(i);
                const std::uint64_t hash = hash_of(key);
                ++shared_probes;
                if (const Value* v = shared_->find(key, hash)) {
                    ++shared_hits;
                    of_[i] = v;
                    continue;
                }
                of_[i] = &computed_[todo];
                todo_point_[todo] = static_cast<std::uint32_t>(i);
                todo_key_[todo] = key;
                todo_hash_[todo] = hash;
                ++todo;
            }
        }
        if (todo > 0) {
            compute(todo, static_cast<const std::uint32_t*>(todo_point_), computed_.get());
            for (std::size_t t = 0; t < todo; ++t) {
                if (use_local_) {
                    *todo_kept_[t] = computed_[t];
                }
                if (use_shared_) {
                    shared_->insert(todo_key_[t], todo_hash_[t], computed_[t]);
                }
            }
        }
        pending_.points += n;
        if (use_local_) {
            pending_.local_probes += n;
            pending_.local_hits += n - local_misses;
        }
        pending_.shared_probes += shared_probes;
        pending_.shared_hits += shared_hits;
        ++blocks_;
    }

    const Value& value(std::size_t i) const { return *of_[i]; }

private:
    // A block in REPROBE_BLOCKS asks every level, whatever the counts say;
    // the counts are exchanged with the call's every COUNT_BLOCKS blocks.
    static constexpr std::uint64_t REPROBE_BLOCKS = 64;
    static constexpr std::uint64_t COUNT_BLOCKS = 8;
    // A level is asked while it finds at least one key in MISSES_PER_HIT.
    static constexpr std::uint64_t MISSES_PER_HIT = 16;

    // Every level while the call warms up and in one block of
    // REPROBE_BLOCKS; else the thread's own keys while they find at least
    // one key in MISSES_PER_HIT, and the shared table while the share of
    // its look-ups that find a key is at least the share of the call's
    // points seen so far: in shuffled data whose keys come k times each,
    // that share grows as (k - 1) times the points seen, and it stays 0 for
    // points each of their own.
    void choose_levels() {
        if (blocks_ % COUNT_BLOCKS == 0) {
            publish_counts();
        }
        if (blocks_ % REPROBE_BLOCKS == 0 || seen_ < warm_up_) {
            use_local_ = true;
            use_shared_ = shared_ != nullptr;
            return;
        }
        use_local_ = local_hits_ * MISSES_PER_HIT >= local_probes_;
        // The two shares in 1/1024ths, in integers (a 32-bit x86 build
        // would convert 64-bit integers to doubles with x87 instructions).
        use_shared_ = shared_ != nullptr && shared_hits_ > 0 &&
                      shared_hits_ * 1024 / std::max<std::uint64_t>(shared_probes_, 1) >=
                          seen_ * 1024 / std::max<std::uint64_t>(call_points_, 1);
    }

    // Adds the thread's counts to the call's and reads the call's back.
    void publish_counts() {
        seen_ = counts_.points.fetch_add(pending_.points, std::memory_order_relaxed) +
                pending_.points;
        local_probes_ = counts_.local_probes.fetch_add(pending_.local_probes,
                                                       std::memory_order_relaxed) +
                        pending_.local_probes;
        local_hits_ =
            counts_.local_hits.fetch_add(pending_.local_hits, std::memory_order_relaxed) +
            pending_.local_hits;
        shared_probes_ = counts_.shared_probes.fetch_add(pending_.shared_probes,
                                                         std::memory_order_relaxed) +
                         pending_.shared_probes;
        shared_hits_ =
            counts_.shared_hits.fetch_add(pending_.shared_hits, std::memory_order_relaxed) +
            pending_.shared_hits;
        pending_ = pending_counts();
    }

    struct local_slot {
        Key key;
        std::uint32_t generation;  // the slot is used when this is generation_
        const Value* value;
    };

    // A key lives in one of the two slots of its pair (its hash names the
    // pair); a new key takes the first, moving the one there to the second.
    // Without a branch on which of the two holds it (which varied keys
    // would mispredict): each slot's value or null, combined.
    const Value* find_local(const Key& key, std::uint64_t hash) const {
        const local_slot* pair = &local_[hash & (LocalSlots - 2)];
        const std::uintptr_t first =
            reinterpret_cast<std::uintptr_t>(pair[0].value) &
            (std::uintptr_t{0} - static_cast<std::uintptr_t>((pair[0].generation == generation_) &
                                                             (pair[0].key == key)));
        const std::uintptr_t second =
            reinterpret_cast<std::uintptr_t>(pair[1].value) &
            (std::uintptr_t{0} - static_cast<std::uintptr_t>((pair[1].generation == generation_) &
                                                             (pair[1].key == key)));
        return reinterpret_cast<const Value*>(first | second);
    }

    void add_local(const Key& key, std::uint64_t hash, const Value* value) {
        local_slot* pair = &local_[hash & (LocalSlots - 2)];
        pair[1] = pair[0];
        pair[0] = {key, generation_, value};
    }

    void forget_local() {
        ++generation_;
        if (generation_ == 0) {
            // The counter went round: clear the slots for real.
            for (std::size_t i = 0; i < LocalSlots; ++i) {
                local_[i].generation = 0;
            }
            generation_ = 1;
        }
        kept_count_ = 0;
    }

    shared_values<Key, Value>* shared_;
    stage_counts& counts_;
    std::uint64_t call_points_;
    std::uint64_t warm_up_;
    std::unique_ptr<local_slot[]> local_;
    std::unique_ptr<Value[]> kept_;
    std::unique_ptr<Value[]> computed_;
    std::uint32_t generation_ = 1;
    std::size_t kept_count_ = 0;
    std::uint64_t blocks_ = 0;
    // The call's counts as last read, and the thread's since.
    std::uint64_t seen_ = 0, local_probes_ = 0, local_hits_ = 0, shared_probes_ = 0,
                  shared_hits_ = 0;
    pending_counts pending_;
    bool use_local_ = true;
    bool use_shared_ = true;
    const Value* of_[STAGE_BLOCK];
    std::uint32_t todo_point_[STAGE_BLOCK];
    Key todo_key_[STAGE_BLOCK];
    std::uint64_t todo_hash_[STAGE_BLOCK];
    Value* todo_kept_[STAGE_BLOCK];
};

}  // namespace slantfac::detail

#endif  // SLANTFAC_BATCH_GROUPING_HPP
