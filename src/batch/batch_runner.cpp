#include "batch/batch_runner.hpp"
#include "common/environment.hpp"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <exception>
#include <mutex>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#if !defined(_WIN32)
#include <pthread.h>
#endif

namespace slantfac {

namespace detail {
namespace {

// Chunks per thread: more, shorter chunks let threads that run ahead (on a
// machine busy with other work) take over the share of slower ones. A chunk
// is long enough that refilling a batch's caches costs nothing to speak of.
constexpr std::size_t CHUNKS_PER_THREAD = 16;
constexpr std::size_t MIN_CHUNK_POINTS = 4096;

// The largest thread count SLANTFAC_NUM_THREADS may name.
constexpr unsigned long MAX_THREADS_FROM_ENVIRONMENT = 4096;

unsigned hardware_threads() {
    const unsigned n = std::thread::hardware_concurrency();
    return n == 0 ? 1 : n;
}

// One batch as the kept threads see it. It lives on the calling thread's
// stack; the caller does not return before every helper that joined it has
// left (guarded by the pool's mutex).
struct chunk_job {
    chunk_function function;
    void* context;
    std::size_t count;
    std::size_t chunk_points;
    std::size_t chunks;
    std::atomic<std::size_t> next_chunk{0};
    // Set when the stop check asked to stop or a chunk threw: no thread
    // takes on another chunk.
    std::atomic<bool> stopped{false};
    // The first exception a chunk threw, kept for the calling thread to
    // rethrow once every thread has left the job. Written only by the
    // thread that set `failed` first; read by the calling thread after the
    // helpers have left (under the pool's mutex, which orders the two).
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    unsigned helpers_wanted = 0;  // kept threads that may join
    unsigned helpers_joined = 0;
    unsigned helpers_inside = 0;

    // Keeps the first exception and stops the job. A later one is dropped:
    // the caller can be told of one only.
    void fail(std::exception_ptr error) noexcept {
        if (!failed.exchange(true)) {
            failure = std::move(error);
        }
        stopped.store(true, std::memory_order_relaxed);
    }

    // Takes the next chunk and runs it; false when none is left, the job
    // has stopped, or the chunk threw (the exception is kept: a kept thread
    // must go on serving, and the calling thread must wait for the others
    // before it leaves, since the job lives on its stack).
    bool run_next_chunk() noexcept {
        if (stopped.load(std::memory_order_relaxed)) {
            return false;
        }
        const std::size_t c = next_chunk.fetch_add(1, std::memory_order_relaxed);
        if (c >= chunks) {
            return false;
        }
        const std::size_t begin = c * chunk_points;
        try {
            function(context, begin, std::min(count, begin + chunk_points));
        } catch (...) {
            fail(std::current_exception());
            return false;
        }
        return true;
    }

    // Takes chunks until none is left or the job has stopped.
    void work() noexcept {
        while (run_next_chunk()) {
        }
    }

    // On the calling thread once every helper has left: the kept exception
    // is rethrown here.
    void rethrow_failure() const {
        if (failed.load()) {
            std::rethrow_exception(failure);
        }
    }
};

// The C++ runtime's per-thread exception state is thread-local data of a
// shared library, which the C library allocates at a thread's first use of
// it, ending the process when it cannot. Asked for here, while a kept
// thread starts (and on the thread that loads the core), that first use is
// not the first exception a batch throws there: a std::bad_alloc, when
// memory has run out.
void make_exception_state() noexcept {
    // Read through a volatile, which the compiler may not drop.
    volatile int uncaught = std::uncaught_exceptions();
    (void)uncaught;
}
const bool exception_state_made_at_load = (make_exception_state(), true);

// The threads kept between batches, and the batches that want their help.
// One pool serves the process; it is never destroyed (a kept thread must
// never find it gone), only emptied of threads by release().
class thread_pool {
public:
    // Runs the job on the calling thread and on up to helpers kept threads.
    // Returns whether it ran to its end.
    bool run(chunk_job& job, unsigned helpers, const batch_options& stop) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            if (!releasing_) {
                grow(helpers, lock);
                job.helpers_wanted = std::min<unsigned>(helpers, static_cast<unsigned>(workers_.size()));
                if (job.helpers_wanted > 0) {
                    try {
                        waiting_.push_back(&job);
                        work_available_.notify_all();
                    } catch (const std::bad_alloc&) {
                        // No memory to queue the job: the calling thread
                        // takes every chunk.
                        job.helpers_wanted = 0;
                    }
                }
            }
        }
        bool completed = false;
        try {
            completed = work_on_calling_thread(job, stop);
        } catch (...) {
            // The stop check threw: stop the job, but leave only once the
            // helpers have.
            job.fail(std::current_exception());
        }
        std::unique_lock<std::mutex> lock(mutex_);
        // No helper may join once every chunk is taken or the batch has
        // stopped; then wait for those inside.
        const auto queued = std::find(waiting_.begin(), waiting_.end(), &job);
        if (queued != waiting_.end()) {
            waiting_.erase(queued);
        }
        helper_left_.wait(lock, [&job] { return job.helpers_inside == 0; });
        lock.unlock();
        job.rethrow_failure();
        return completed;
    }

    // Ends every kept thread, after the batches under way.
    void release() {
        std::vector<std::thread> ending;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            releasing_ = true;
            work_available_.notify_all();
            ending.swap(workers_);
        }
        for (std::thread& worker : ending) {
            worker.join();
        }
        std::unique_lock<std::mutex> lock(mutex_);
        releasing_ = false;
    }

    unsigned size() {
        std::unique_lock<std::mutex> lock(mutex_);
        return static_cast<unsigned>(workers_.size());
    }

    std::mutex& mutex() { return mutex_; }

    // The calling thread's share: chunks until none is left or the job has
    // stopped, asking the stop check (if any) before each. False when the
    // stop check stopped it.
    static bool work_on_calling_thread(chunk_job& job, const batch_options& stop) {
        if (stop.stop_requested == nullptr) {
            job.work();
            return true;
        }
        for (;;) {
            if (stop.stop_requested(stop.stop_context)) {
                job.stopped.store(true, std::memory_order_relaxed);
                return false;
            }
            if (!job.run_next_chunk()) {
                return true;
            }
        }
    }

private:
    // Starts kept threads until there are `wanted`, as far as the system
    // allows; a thread that cannot be started leaves its share to the
    // others.
    void grow(unsigned wanted, std::unique_lock<std::mutex>&) {
        try {
            while (workers_.size() < wanted) {
                workers_.emplace_back([this] { serve(); });
            }
        } catch (const std::system_error&) {
            // The system refused another thread: those there share the work.
        } catch (const std::bad_alloc&) {
            // No memory for another thread: likewise.
        }
    }

    // A kept thread: joins the batches that want help until released.
    void serve() noexcept {
        make_exception_state();
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            work_available_.wait(lock, [this] { return releasing_ || !waiting_.empty(); });
            if (releasing_) {
                return;
            }
            chunk_job& job = *waiting_.front();
            if (++job.helpers_joined >= job.helpers_wanted) {
                waiting_.pop_front();
            }
            ++job.helpers_inside;
            lock.unlock();
            job.work();
            lock.lock();
            if (--job.helpers_inside == 0) {
                helper_left_.notify_all();
            }
        }
    }

    std::mutex mutex_;
    std::condition_variable work_available_;
    std::condition_variable helper_left_;
    std::vector<std::thread> workers_;
    std::deque<chunk_job*> waiting_;
    bool releasing_ = false;
};

// The process's pool, made on first use. Its lifecycle (making it,
// releasing it, replacing it in a fork child) is serialised by this mutex.
std::mutex& lifecycle_mutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

std::atomic<thread_pool*> the_pool{nullptr};

#if !defined(_WIN32)
// A fork child has the forking thread alone: the parent's kept threads do
// not exist there. The child forgets the parent's pool (leaving it as it
// is: its thread objects must never be joined or destroyed) and makes its
// own when it needs one. The fork waits for no lifecycle step or pool
// bookkeeping to be under way, so that neither mutex is copied held.
void before_fork() {
    lifecycle_mutex().lock();
    if (thread_pool* pool = the_pool.load()) {
        pool->mutex().lock();
    }
}
void after_fork_in_parent() {
    if (thread_pool* pool = the_pool.load()) {
        pool->mutex().unlock();
    }
    lifecycle_mutex().unlock();
}
void after_fork_in_child() {
    the_pool.store(nullptr);
    lifecycle_mutex().unlock();
}

// Ends the kept threads when the program exits or the shared object that
// holds the core is unloaded.
struct release_at_unload {
    ~release_at_unload() { release_threads(); }
};
release_at_unload releaser;
#endif

// The process's pool, made at the first batch that wants threads; null
// when there is no memory for it (the calling thread then computes alone).
thread_pool* pool() {
    thread_pool* pool = the_pool.load(std::memory_order_acquire);
    if (pool != nullptr) {
        return pool;
    }
    std::lock_guard<std::mutex> lock(lifecycle_mutex());
    pool = the_pool.load();
    if (pool == nullptr) {
#if !defined(_WIN32)
        static const bool fork_handlers_registered =
            pthread_atfork(before_fork, after_fork_in_parent, after_fork_in_child) == 0;
        (void)fork_handlers_registered;
#endif
        pool = new (std::nothrow) thread_pool;
        the_pool.store(pool, std::memory_order_release);
    }
    return pool;
}

}  // namespace

unsigned batch_thread_count(std::size_t count, unsigned threads,
                            std::size_t points_per_thread) {
    const std::size_t useful =
        std::max<std::size_t>(1, count / std::max<std::size_t>(1, points_per_thread));
    if (useful == 1) {
        return 1;
    }
    const unsigned allowed = threads == 0 ? hardware_threads() : threads;
    return static_cast<unsigned>(std::min<std::size_t>(allowed, useful));
}

std::size_t batch_chunk_points(std::size_t count, unsigned thread_count,
                               std::size_t points_per_thread) {
    if (thread_count <= 1) {
        return count;
    }
    const std::size_t chunks = CHUNKS_PER_THREAD * thread_count;
    const std::size_t fewest = std::min(MIN_CHUNK_POINTS, std::max<std::size_t>(1, points_per_thread / 4));
    return std::max(fewest, (count + chunks - 1) / chunks);
}

bool run_in_chunks(std::size_t count, unsigned threads, std::size_t chunk_points,
                   chunk_function function, void* context, const batch_options& stop) {
    if (count == 0) {
        return true;
    }
    if (chunk_points == 0 || chunk_points > count) {
        chunk_points = count;
    }
    if (stop.stop_requested != nullptr) {
        chunk_points = std::min(chunk_points, STOPPABLE_CHUNK_POINTS);
    }
    chunk_job job;
    job.function = function;
    job.context = context;
    job.count = count;
    job.chunk_points = chunk_points;
    job.chunks = (count - 1) / chunk_points + 1;
    const std::size_t workers = std::min<std::size_t>(std::max(threads, 1u), job.chunks);
    if (workers == 1) {
        const bool completed = thread_pool::work_on_calling_thread(job, stop);
        job.rethrow_failure();
        return completed;
    }
    thread_pool* const threads_kept = pool();
    if (threads_kept == nullptr) {
        const bool completed = thread_pool::work_on_calling_thread(job, stop);
        job.rethrow_failure();
        return completed;
    }
    return threads_kept->run(job, static_cast<unsigned>(workers - 1), stop);
}

void require_series(const char* function, const char* argument, const input_series& series,
                    std::size_t count) {
    require_values(function, argument, series.data, count);
}

void require_values(const char* function, const char* argument, const void* values,
                    std::size_t count) {
    if (values == nullptr && count > 0) {
        throw std::invalid_argument(std::string("slantfac::") + function + ": " + argument +
                                    ": expected " + std::to_string(count) +
                                    " values, received none (a null pointer)");
    }
}

bool run_batch(std::size_t count, const batch_options& options, chunk_function function,
               void* context, std::size_t points_per_thread) {
    const unsigned thread_count = batch_thread_count(count, options.threads, points_per_thread);
    return run_in_chunks(count, thread_count,
                         batch_chunk_points(count, thread_count, points_per_thread), function,
                         context, options);
}

}  // namespace detail

void release_threads() {
    std::lock_guard<std::mutex> lock(detail::lifecycle_mutex());
    if (detail::thread_pool* pool = detail::the_pool.load()) {
        pool->release();
    }
}

unsigned kept_threads() {
    detail::thread_pool* pool = detail::the_pool.load();
    return pool == nullptr ? 0 : pool->size();
}

unsigned threads_from_environment() {
    // Only a plain decimal count is taken; anything else (empty, signed,
    // spaced, zero, absurdly large) means "not set". The system's variable
    // is read, so that a host's setenv is seen (on Windows too).
    const std::string text = detail::environment_value("SLANTFAC_NUM_THREADS");
    unsigned long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9' || value > detail::MAX_THREADS_FROM_ENVIRONMENT) {
            return 0;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    return value <= detail::MAX_THREADS_FROM_ENVIRONMENT ? static_cast<unsigned>(value) : 0;
}

}  // namespace slantfac
