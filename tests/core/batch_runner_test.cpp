// The threads batches keep between calls: kept and reused, ended by
// release_threads, shared by concurrent callers, forgotten in a fork child;
// the stop check, which ends a batch between chunks; and a chunk that
// throws, whose exception reaches the caller once every thread has left.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <new>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <dirent.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <slantfac/batch.hpp>
#include "batch/batch_runner.hpp"

namespace {

using slantfac::detail::run_in_chunks;

// Counts how often each point was evaluated, and by which thread.
struct tally {
    explicit tally(std::size_t count) : visits(count) {}
    std::vector<std::atomic<int>> visits;
    void operator()(std::size_t begin, std::size_t end) {
        for (std::size_t k = begin; k < end; ++k) {
            visits[k].fetch_add(1, std::memory_order_relaxed);
        }
    }
    bool each_once() const {
        for (const auto& v : visits) {
            if (v.load() != 1) {
                return false;
            }
        }
        return true;
    }
};

#if defined(__linux__) && !defined(SLANTFAC_TESTS_UNDER_EMULATOR)
#define SLANTFAC_TESTS_COUNT_TASKS 1
// Threads of this process, as the kernel lists them (not under a user-mode
// emulator, whose own threads come and go).
int process_threads() {
    int count = 0;
    if (DIR* tasks = opendir("/proc/self/task")) {
        while (const dirent* entry = readdir(tasks)) {
            count += entry->d_name[0] != '.';
        }
        closedir(tasks);
    }
    return count;
}

// The count once it has settled at `expected`: a joined thread's entry may
// outlive the join by a moment.
int process_threads_settling_at(int expected) {
    int count = process_threads();
    for (int wait = 0; wait < 100 && count != expected; ++wait) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        count = process_threads();
    }
    return count;
}
#endif

TEST(KeptThreads, AreStartedOnceReusedAndEndedByRelease) {
    slantfac::release_threads();
    ASSERT_EQ(slantfac::kept_threads(), 0u);
#if SLANTFAC_TESTS_COUNT_TASKS
    const int before = process_threads();
#endif
    for (int call = 0; call < 3; ++call) {
        tally t(10000);
        ASSERT_TRUE(run_in_chunks(t.visits.size(), 4, 100, t));
        EXPECT_TRUE(t.each_once()) << "call " << call;
        // Three helpers besides the calling thread, the same three each time.
        EXPECT_EQ(slantfac::kept_threads(), 3u) << "call " << call;
#if SLANTFAC_TESTS_COUNT_TASKS
        EXPECT_EQ(process_threads_settling_at(before + 3), before + 3) << "call " << call;
#endif
    }
    // A batch that needs more helpers starts only the ones missing.
    tally wider(10000);
    ASSERT_TRUE(run_in_chunks(wider.visits.size(), 6, 100, wider));
    EXPECT_TRUE(wider.each_once());
    EXPECT_EQ(slantfac::kept_threads(), 5u);

    slantfac::release_threads();
    EXPECT_EQ(slantfac::kept_threads(), 0u);
#if SLANTFAC_TESTS_COUNT_TASKS
    EXPECT_EQ(process_threads_settling_at(before), before);
#endif
    // And the batches after a release start them anew.
    tally again(10000);
    ASSERT_TRUE(run_in_chunks(again.visits.size(), 3, 100, again));
    EXPECT_TRUE(again.each_once());
    EXPECT_EQ(slantfac::kept_threads(), 2u);
    slantfac::release_threads();
}

TEST(KeptThreads, ServeCallersOnSeveralThreadsAtOnce) {
    slantfac::release_threads();
    constexpr std::size_t CALLERS = 6;
    std::vector<tally*> tallies;
    for (std::size_t c = 0; c < CALLERS; ++c) {
        tallies.push_back(new tally(20000 + 17 * c));
    }
    std::vector<std::thread> callers;
    std::atomic<int> completed{0};
    for (std::size_t c = 0; c < CALLERS; ++c) {
        callers.emplace_back([&, c] {
            for (int round = 0; round < 20; ++round) {
                for (auto& v : tallies[c]->visits) {
                    v.store(0);
                }
                if (run_in_chunks(tallies[c]->visits.size(), 4, 37, *tallies[c]) &&
                    tallies[c]->each_once()) {
                    completed.fetch_add(1);
                }
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(completed.load(), static_cast<int>(CALLERS) * 20);
    // The callers shared one set of kept threads.
    EXPECT_LE(slantfac::kept_threads(), 3u);
    for (tally* t : tallies) {
        delete t;
    }
    slantfac::release_threads();
}

// The stop check is asked on the calling thread before each of its chunks;
// once it says stop, no chunk is started and every chunk started has ended.
TEST(StopCheck, EndsTheBatchBetweenChunks) {
    for (unsigned threads : {1u, 4u}) {
        struct countdown {
            std::atomic<int> asks{0};
            int stop_after;
        } state{{0}, 5};
        slantfac::batch_options options;
        options.stop_requested = [](void* context) {
            auto* s = static_cast<countdown*>(context);
            return s->asks.fetch_add(1) + 1 > s->stop_after;
        };
        options.stop_context = &state;
        // Chunks that take a while, so that the threads do not run through
        // all of them before the calling thread has asked a few times, even
        // on a loaded machine or under an emulator that holds the calling
        // thread back for a while (the whole batch would take a second or
        // more; stopped, it takes a few milliseconds).
        tally t(1000000);
        auto slow = [&t](std::size_t begin, std::size_t end) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            t(begin, end);
        };
        const bool completed = run_in_chunks(t.visits.size(), threads, 1000, slow, options);
        EXPECT_FALSE(completed) << threads << " threads";
        std::size_t done = 0;
        for (std::size_t chunk = 0; chunk < t.visits.size(); chunk += 1000) {
            // Whole chunks only: each point of a chunk evaluated once, or none.
            const int first = t.visits[chunk].load();
            ASSERT_LE(first, 1);
            for (std::size_t k = chunk; k < chunk + 1000; ++k) {
                ASSERT_EQ(t.visits[k].load(), first) << "point " << k;
            }
            done += static_cast<std::size_t>(first);
        }
        EXPECT_GE(done, 5u) << threads << " threads";
        EXPECT_LT(done, t.visits.size() / 1000) << threads << " threads";

        // A check that never asks to stop changes nothing.
        options.stop_requested = [](void*) { return false; };
        tally all(300000);
        EXPECT_TRUE(run_in_chunks(all.visits.size(), threads, 0, all, options));
        EXPECT_TRUE(all.each_once());
    }
    slantfac::release_threads();
}

// A chunk that throws (as one whose working state cannot be allocated
// does) stops the batch; its exception arrives on the calling thread only
// after every thread has left the batch, and the kept threads serve the
// batches after it.
TEST(ChunkFailure, ReachesTheCallerAfterEveryThreadHasLeft) {
    constexpr std::size_t POINTS = 200000;
    constexpr std::size_t CHUNK = 1000;
    for (unsigned threads : {1u, 4u}) {
        for (std::size_t failing : {std::size_t{0}, std::size_t{7}, POINTS / CHUNK - 1}) {
            slantfac::release_threads();
            tally t(POINTS);
            auto failing_chunk = [&](std::size_t begin, std::size_t end) {
                if (begin == failing * CHUNK) {
                    throw std::bad_alloc();
                }
                // Long enough that helpers are inside their chunks when the
                // failing one throws, and that the others take few chunks
                // while the exception travels (a first throw is slow under
                // an emulator: milliseconds).
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                t(begin, end);
            };
            EXPECT_THROW(run_in_chunks(POINTS, threads, CHUNK, failing_chunk), std::bad_alloc)
                << threads << " threads, chunk " << failing;
            // Nothing is written once the exception has arrived: no thread
            // is still inside the batch.
            std::vector<int> seen(POINTS);
            for (std::size_t k = 0; k < POINTS; ++k) {
                seen[k] = t.visits[k].load();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            std::size_t done = 0;
            for (std::size_t k = 0; k < POINTS; ++k) {
                ASSERT_EQ(t.visits[k].load(), seen[k]) << "point " << k << " written late";
                ASSERT_LE(seen[k], 1) << "point " << k;
                done += static_cast<std::size_t>(seen[k]);
            }
            for (std::size_t k = failing * CHUNK; k < (failing + 1) * CHUNK; ++k) {
                ASSERT_EQ(seen[k], 0) << "point " << k << " of the failing chunk";
            }
            // The batch stopped: on one thread nothing after the failing
            // chunk ran; on several, the chunks under way ended and few
            // others began (chunks are taken in order).
            if (threads == 1) {
                EXPECT_EQ(done, failing * CHUNK);
            } else if (failing < 10) {
                EXPECT_LT(done, POINTS / 2);
            }
            EXPECT_EQ(slantfac::kept_threads(), threads - 1);
            // The same threads serve the next batch.
            tally after(POINTS);
            EXPECT_TRUE(run_in_chunks(POINTS, threads, CHUNK, after));
            EXPECT_TRUE(after.each_once()) << threads << " threads, chunk " << failing;
            EXPECT_EQ(slantfac::kept_threads(), threads - 1);
        }
    }
    slantfac::release_threads();
}

// Of several chunks that throw, one exception arrives (on one thread, that
// of the first chunk); an exception of the stop check arrives as well.
TEST(ChunkFailure, OneExceptionArrivesAndAThrowingStopCheckIsOne) {
    for (unsigned threads : {1u, 4u}) {
        auto every_fifth_throws = [](std::size_t begin, std::size_t) {
            if (begin % 5000 == 3000) {
                throw std::runtime_error("chunk at " + std::to_string(begin));
            }
        };
        try {
            run_in_chunks(100000, threads, 1000, every_fifth_throws);
            ADD_FAILURE() << "no exception on " << threads << " threads";
        } catch (const std::runtime_error& error) {
            const std::string what = error.what();
            if (threads == 1) {
                EXPECT_EQ(what, "chunk at 3000");
            } else {
                EXPECT_EQ(what.rfind("chunk at ", 0), 0u) << what;
            }
        }

        slantfac::batch_options options;
        options.stop_requested = [](void*) -> bool { throw std::length_error("stop check"); };
        tally t(100000);
        EXPECT_THROW(run_in_chunks(t.visits.size(), threads, 1000, t, options), std::length_error);
        tally after(100000);
        EXPECT_TRUE(run_in_chunks(after.visits.size(), threads, 1000, after));
        EXPECT_TRUE(after.each_once());
    }
    slantfac::release_threads();
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SLANTFAC_TESTS_FORK_UNSAFE_RUNTIME 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define SLANTFAC_TESTS_FORK_UNSAFE_RUNTIME 1
#endif

// Not under AddressSanitizer, whose runtime can deadlock a fork child of a
// process with live threads (seen here under heavy load), nor under a
// user-mode emulator.
#if defined(__linux__) && !defined(SLANTFAC_TESTS_UNDER_EMULATOR) && \
    !defined(SLANTFAC_TESTS_FORK_UNSAFE_RUNTIME)
// A fork child has none of the parent's kept threads: it starts its own,
// and its batches complete. (Were it to wait for the parent's threads it
// would hang: the alarm ends it then.)
TEST(KeptThreads, AForkChildStartsItsOwn) {
    slantfac::release_threads();
    tally before_fork(100000);
    ASSERT_TRUE(run_in_chunks(before_fork.visits.size(), 4, 1000, before_fork));
    ASSERT_EQ(slantfac::kept_threads(), 3u);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(20);
        int status = slantfac::kept_threads() == 0 ? 0 : 3;
        tally in_child(100000);
        if (!run_in_chunks(in_child.visits.size(), 4, 1000, in_child) || !in_child.each_once()) {
            status = 4;
        } else if (slantfac::kept_threads() != 3u) {
            status = 5;
        }
        slantfac::release_threads();
        _exit(status);
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child was ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // The parent's threads are untouched.
    EXPECT_EQ(slantfac::kept_threads(), 3u);
    tally after_fork(100000);
    EXPECT_TRUE(run_in_chunks(after_fork.visits.size(), 4, 1000, after_fork));
    EXPECT_TRUE(after_fork.each_once());
    slantfac::release_threads();
}
#endif

}  // namespace
