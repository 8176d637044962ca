// Running a batch over its points in chunks, on the calling thread and the
// threads kept between calls. Internal to the core: each batch function
// passes a function that evaluates a range of points with caches of its own,
// and the runner decides how many threads share the chunks.
#ifndef SLANTFAC_BATCH_BATCH_RUNNER_HPP
#define SLANTFAC_BATCH_BATCH_RUNNER_HPP

#include <slantfac/batch.hpp>

#include <cstddef>
#include <type_traits>
#include <utility>

namespace slantfac::detail {

// The value of point k of a series.
inline double value_at(const input_series& series, std::size_t k) {
    return series.data[k * series.stride];
}

// The entry checks of the public batch functions: std::invalid_argument
// "slantfac::FUNCTION: ARGUMENT: ..." when a series (or an output) the
// function needs for `count` points has null data. Nothing is read or
// written before them.
void require_series(const char* function, const char* argument, const input_series& series,
                    std::size_t count);
void require_values(const char* function, const char* argument, const void* values,
                    std::size_t count);

// Evaluates points begin to end - 1. Called with a context the caller owns.
using chunk_function = void (*)(void* context, std::size_t begin, std::size_t end);

// The number of threads a batch of count points uses when the caller
// allows `threads` (0: as many as the hardware has): at most one per
// points_per_thread points (BATCH_POINTS_PER_THREAD, or
// BATCH_COSTLY_POINTS_PER_THREAD for the batches whose points cost more).
unsigned batch_thread_count(std::size_t count, unsigned threads,
                            std::size_t points_per_thread = BATCH_POINTS_PER_THREAD);

// The chunk length a batch of count points uses on thread_count threads:
// a few chunks per thread, so that threads that run ahead take over the
// share of slower ones, and no fewer points than a quarter of what a
// thread is given at least.
std::size_t batch_chunk_points(std::size_t count, unsigned thread_count,
                               std::size_t points_per_thread = BATCH_POINTS_PER_THREAD);

// The longest chunk a batch with a stop check takes on, so that the check
// comes every few milliseconds even on one thread.
inline constexpr std::size_t STOPPABLE_CHUNK_POINTS = 65536;

// Evaluates the points 0 to count - 1 in chunks of chunk_points
// consecutive points (the last one shorter; 0 means one chunk), each
// through function(context, begin, end), on the calling thread and up to
// threads - 1 kept threads (threads 0 counts as 1). Returns true when every
// chunk was evaluated, false when stop.stop_requested asked to stop (some
// chunks were then skipped). Every chunk taken on has ended when it
// returns. Threads that cannot be started leave their share to the others.
//
// A chunk that throws (std::bad_alloc for its working state, say) stops
// the batch as the stop check does: no thread takes on another chunk. Once
// every thread has left the batch, the first exception thrown is rethrown
// here, on the calling thread; later ones are dropped. The kept threads go
// on serving later batches. An exception of the stop check is handled
// alike.
bool run_in_chunks(std::size_t count, unsigned threads, std::size_t chunk_points,
                   chunk_function function, void* context, const batch_options& stop);

// The batch runner as the batch functions use it: thread count and chunk
// length chosen from the options and the size.
bool run_batch(std::size_t count, const batch_options& options, chunk_function function,
               void* context, std::size_t points_per_thread = BATCH_POINTS_PER_THREAD);

// run_batch for a callable range(begin, end).
template <typename Range>
bool run_batch(std::size_t count, const batch_options& options, Range&& range,
               std::size_t points_per_thread = BATCH_POINTS_PER_THREAD) {
    using range_type = std::remove_reference_t<Range>;
    return run_batch(
        count, options,
        [](void* context, std::size_t begin, std::size_t end) {
            (*static_cast<range_type*>(context))(begin, end);
        },
        const_cast<void*>(static_cast<const void*>(&range)), points_per_thread);
}

// run_in_chunks for a callable range(begin, end).
template <typename Range>
bool run_in_chunks(std::size_t count, unsigned threads, std::size_t chunk_points, Range&& range,
                   const batch_options& stop = {}) {
    using range_type = std::remove_reference_t<Range>;
    return run_in_chunks(
        count, threads, chunk_points,
        [](void* context, std::size_t begin, std::size_t end) {
            (*static_cast<range_type*>(context))(begin, end);
        },
        const_cast<void*>(static_cast<const void*>(&range)), stop);
}

}  // namespace slantfac::detail

#endif  // SLANTFAC_BATCH_BATCH_RUNNER_HPP
