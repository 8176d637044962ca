// How slantfac evaluates many points at once: the input series of a batch,
// the options a caller gives it (threads, and a way to stop a long batch
// early), and the threads the batches share.
//
// Every batch function of slantfac reads its inputs as input_series,
// computes on the calling thread and, for large batches, on threads kept
// for the purpose between calls, and gives the same bits whatever the
// number of threads.
//
// Errors. A batch function checks at its entry, before it writes any
// output, that every series it needs is given: for count > 0 a series with
// a null `data` where the function takes none (or a null required output)
// is refused with std::invalid_argument, whose what() reads
// "slantfac::FUNCTION: ARGUMENT: ...". Its other errors are those its own
// declaration lists. Whatever the evaluation of a stretch of points throws
// (std::bad_alloc when the working state of a thread cannot be allocated,
// as the slant-delay batch allocates one) stops the batch: no thread takes
// on another stretch, those under way end, and once every thread has left
// the batch the first exception is rethrown on the calling thread; later
// ones are dropped. The outputs then hold results for some points only and
// must be discarded. The kept threads survive and serve the batches after
// it. A thread that cannot be started, or no memory for the threads'
// bookkeeping, is not an error: the threads there (or the calling thread
// alone) take the whole batch. An exception thrown by stop_requested is
// handled as one of the evaluation.
#ifndef SLANTFAC_BATCH_HPP
#define SLANTFAC_BATCH_HPP

#include <cstddef>

namespace slantfac {

/// One input quantity of a batch of N points.
///
/// Point k reads data[k x stride]: stride 1 for a contiguous series, 0 for
/// a single value that serves every point, any other spacing (in doubles)
/// for a column of a row-major table. A series with a null `data` is "not
/// given"; only the functions that say so accept that (an optional
/// height, for example).
struct input_series {
    const double* data = nullptr;
    std::size_t stride = 0;
};

/// A contiguous series (stride 1).
constexpr input_series contiguous(const double* data) { return {data, 1}; }
/// One value for every point (stride 0). The value must outlive the call.
constexpr input_series repeated(const double& value) { return {&value, 0}; }

/// How a batch runs.
///
/// threads         the most threads to compute on, the calling thread
///                 among them: 1 (the default) computes on the calling
///                 thread alone, 0 on as many as the hardware has
///                 (std::thread::hardware_concurrency()).
/// stop_requested  null, or a function the batch asks on the calling
///                 thread, with stop_context, before each stretch of
///                 points it takes on (a few milliseconds of work apart).
///                 When it returns true the batch takes on no further
///                 stretch, waits for the stretches under way on other
///                 threads and returns false; the outputs then hold results
///                 for some points only. Interactive hosts use it to honour
///                 an interrupt (Ctrl-C).
struct batch_options {
    unsigned threads = 1;
    bool (*stop_requested)(void* stop_context) = nullptr;
    void* stop_context = nullptr;
};

/// The fewest points a batch gives each thread it uses: below twice this
/// many points a batch runs on the calling thread alone, where waking
/// another thread (and making its working state) would cost more than it
/// saves. BATCH_POINTS_PER_THREAD holds for the mapping functions and the
/// other batches whose points cost tens of nanoseconds each;
/// BATCH_COSTLY_POINTS_PER_THREAD for GPT3 and the slant delays, whose
/// points cost ten times as much, so that a call of 10^4 points spreads
/// over four threads. Both were measured on the machine docs/performance.md
/// describes.
inline constexpr std::size_t BATCH_POINTS_PER_THREAD = 25000;
inline constexpr std::size_t BATCH_COSTLY_POINTS_PER_THREAD = 2500;

/// The thread count that the MEX functions and the Python package pass to
/// the batch evaluators when the caller names none.
///
/// Returned (function value):
///   the value of the environment variable SLANTFAC_NUM_THREADS when it is
///   a plain decimal number from 1 to 4096, else 0 (as many threads as the
///   hardware has).
///
/// Notes:
/// 1. The variable is read at each call, so a change takes effect at the
///    next batch.
/// 2. An unset or empty variable, 0, signs, spaces, other characters and
///    numbers above 4096 all count as not set.
unsigned threads_from_environment();

/// Ends the threads that batches keep between calls.
///
/// Notes:
/// 1. A batch that runs on more than one thread starts the threads it
///    needs the first time and keeps them, idle and waiting, for the
///    batches after it, so that a batch of a million points does not pay
///    for starting threads. They compute nothing but batches and never call
///    into a host.
/// 2. release_threads waits for batches under way on other threads to end,
///    then ends every kept thread and returns when all have ended. A later
///    batch starts threads anew. It must not be called from inside a batch.
/// 3. Who calls it: the MEX functions register it with mexAtExit, so that
///    `clear mex` ends the threads before the host unloads the module; the
///    Python package calls it when the interpreter exits. On Linux and
///    other ELF systems it also runs when the program exits or the shared
///    object holding slantfac is unloaded. On Windows a program that loads
///    slantfac in a DLL of its own must call it before unloading that DLL
///    (a DLL cannot wait for threads while it is being unloaded).
/// 4. In the child of a fork() the kept threads do not exist: the child
///    starts its own when it needs them, and the parent's are not touched.
void release_threads();

/// The number of threads batches keep at the moment (0 after
/// release_threads and in a fresh process or fork child), for tests and
/// diagnostics.
unsigned kept_threads();

}  // namespace slantfac

#endif  // SLANTFAC_BATCH_HPP
