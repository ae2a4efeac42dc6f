#include "decode_in_order.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace lawyer2d {

namespace {

struct Work {
    Work(const std::vector<std::string>& paths, const PictureDecoding& how, std::size_t ahead)
        : paths(paths), how(how), ahead(ahead), results(paths.size()), errors(paths.size()) {}

    const std::vector<std::string>& paths;
    const PictureDecoding& how;
    // How far the workers may run ahead of the caller: always this many files
    // past the last one taken, and further while the pixels waiting to be
    // taken stay under kAheadBytes. Far enough that a caller slow to wake on
    // a busy machine does not hold the workers up, near enough to bound memory.
    const std::size_t ahead;
    static constexpr std::size_t kAheadBytes = 64u << 20;
    std::size_t waitingBytes = 0;

    std::mutex mutex;
    std::condition_variable decoded; // a result came in
    std::condition_variable room;    // a result was taken, or the work stops
    std::vector<std::optional<DecodedPicture>> results;
    std::vector<std::exception_ptr> errors;
    std::size_t next = 0;  // the next file a worker takes
    std::size_t taken = 0; // files the caller has taken
    bool stop = false;

    bool Done(std::size_t i) const { return results[i].has_value() || errors[i]; }

    void Worker() {
        std::unique_lock lock(mutex);
        for (;;) {
            room.wait(lock, [&] {
                return stop || next >= paths.size() || next < taken + ahead || waitingBytes < kAheadBytes;
            });
            if (stop || next >= paths.size()) return;
            const std::size_t i = next++;
            lock.unlock();
            std::optional<DecodedPicture> result;
            std::exception_ptr error;
            try {
                result = DecodePictureFile(paths[i], how);
            } catch (...) {
                error = std::current_exception();
            }
            lock.lock();
            if (result) waitingBytes += result->pixels.rgba.size();
            results[i] = std::move(result);
            errors[i] = error;
            if (i == taken) decoded.notify_one(); // the caller waits for no other

        }
    }

    void Stop() {
        const std::lock_guard lock(mutex);
        stop = true;
        room.notify_all();
    }
};

// Stops the workers when the caller leaves, normally or by an exception,
// before the threads are joined.
struct StopOnExit {
    Work& work;
    ~StopOnExit() { work.Stop(); }
};

} // namespace

unsigned UsableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return std::max(std::thread::hardware_concurrency(), 1u);
}

void DecodeInOrder(const std::vector<std::string>& paths, const PictureDecoding& how,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile) {
    if (paths.empty()) return;
    const std::size_t threads = std::min<std::size_t>(UsableCores(), paths.size());
    Work work(paths, how, threads * 4);

    std::vector<std::jthread> workers;
    const StopOnExit stopOnExit{work}; // destroyed first: the workers stop, then they are joined
    // False when no more threads could start (a memory or process limit): the
    // ones started do the work.
    const auto startWorkers = [&](std::size_t count) {
        for (std::size_t t = 0; t < count; ++t) {
            try {
                workers.emplace_back([&work] {
                    work.Worker();
                    EndDecodingThread();
                });
            } catch (const std::system_error&) {
                return false;
            }
        }
        return true;
    };
    // While the calling thread does its own work first, one core is left to
    // it: its work (compiling the first drawing) is what the load waits for
    // longest, and a worker more would only slow it down.
    const std::size_t first = meanwhile && threads > 1 ? threads - 1 : threads;
    const bool allStarted = startWorkers(first);
    if (workers.empty()) {
        for (std::size_t i = 0; i < paths.size(); ++i) take(i, DecodePictureFile(paths[i], how));
        return;
    }
    if (meanwhile) {
        meanwhile();
        if (allStarted) startWorkers(threads - first);
    }

    for (std::size_t i = 0; i < paths.size(); ++i) {
        DecodedPicture result;
        {
            std::unique_lock lock(work.mutex);
            work.decoded.wait(lock, [&] { return work.Done(i); });
            if (work.errors[i]) std::rethrow_exception(work.errors[i]);
            result = std::move(*work.results[i]);
            work.results[i].reset();
            work.waitingBytes -= result.pixels.rgba.size();
            work.taken = i + 1;
            work.room.notify_all();
        }
        take(i, std::move(result));
    }
}

} // namespace lawyer2d
