#include "decode_in_order.h"

#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace lawyer2d {

namespace {

struct Work {
    Work(const std::vector<std::string>& files, const DecodeOne& decodeOne, std::size_t filesAhead,
         std::uint64_t budgetBytes)
        : paths(files), decode(decodeOne), ahead(filesAhead), budget(budgetBytes), results(files.size()),
          errors(files.size()), reservations(files.size()) {}

    const std::vector<std::string>& paths;
    const DecodeOne& decode;
    // How far the workers may run ahead of the caller: always this many files
    // past the last one taken, and further while the pixels waiting to be
    // taken stay under kAheadBytes. Far enough that a caller slow to wake on
    // a busy machine does not hold the workers up, near enough to bound memory.
    const std::size_t ahead;
    static constexpr std::size_t kAheadBytes = 64u << 20;
    std::size_t waitingBytes = 0;
    // What the files let in hold (each its footprint, from when it is let in
    // until the caller is done with its result): within budget, but for one
    // file larger than half of it, let in once every file before it was taken.
    const std::uint64_t budget;
    std::uint64_t reserved = 0;

    std::mutex mutex;
    std::condition_variable decoded; // a result came in
    std::condition_variable room; // a result was taken, a file let in, a reservation freed, or the work stops
    std::vector<std::optional<DecodedPicture>> results;
    std::vector<std::exception_ptr> errors;
    std::size_t next = 0; // the next file a worker takes
    std::size_t taken = 0; // files the caller has taken
    std::size_t released = 0; // files whose reservation is freed (the caller is done with them)
    std::vector<std::uint64_t> reservations;
    std::size_t queued = 0; // workers waiting to be let in
    bool stop = false;

    bool Done(std::size_t i) const { return results[i].has_value() || errors[i]; }

    // Lets file i in with this footprint when it is at most half the budget
    // and fits beside what is reserved, or else once every file before it has
    // been taken: two files larger than half never decode at once, and a file
    // never waits for one that comes after it (which would wait for it in
    // turn). False when the work stops first. Called with the lock held.
    bool Admit(std::unique_lock<std::mutex>& lock, std::size_t i, std::uint64_t footprint) {
        const auto letIn = [&] {
            return stop || (footprint <= budget / 2 && reserved + footprint <= budget) || released == i;
        };
        if (!letIn()) {
            ++queued;
            room.wait(lock, letIn);
            --queued;
        }
        if (stop) return false;
        reserved += footprint;
        reservations[i] = footprint;
        return true;
    }

    // Called with the lock held, once the caller is done with file i (the
    // files before it were released already).
    void Release(std::size_t i) {
        reserved -= reservations[i];
        released = i + 1;
        if (queued) room.notify_all();
    }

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
            const AdmitDecode admit = [&](std::uint64_t footprint) {
                std::unique_lock admitLock(mutex);
                return Admit(admitLock, i, footprint);
            };
            try {
                result = decode(paths[i], admit);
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
// A thread joined when it goes, as std::jthread is (which not every standard
// library of the toolkit's targets has yet).
class JoinedThread {
public:
    template <typename Body>
    explicit JoinedThread(Body&& body) : thread_(std::forward<Body>(body)) {}
    JoinedThread(JoinedThread&&) = default;
    JoinedThread& operator=(JoinedThread&&) = delete;
    ~JoinedThread() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::thread thread_;
};

struct StopOnExit {
    Work& work;
    ~StopOnExit() { work.Stop(); }
};

} // namespace

unsigned UsableCores() {
#ifdef __EMSCRIPTEN__
    // A web page without cross-origin isolation starts no threads.
    return 1;
#else
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(CPU_COUNT(&set), 1);
    return std::max(std::thread::hardware_concurrency(), 1u);
#endif
}

void DecodeInOrder(const std::vector<std::string>& paths, const PictureDecoding& how,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile) {
    DecodeInOrder(
        paths, kDecodeBudgetBytes,
        [&how](const std::string& path, const AdmitDecode& admit) { return DecodePictureFile(path, how, admit); }, take,
        meanwhile);
}

void DecodeInOrder(const std::vector<std::string>& paths, std::uint64_t budgetBytes, const DecodeOne& decode,
                   const std::function<void(std::size_t index, DecodedPicture decoded)>& take,
                   const std::function<void()>& meanwhile) {
    if (paths.empty()) return;
    const std::size_t threads = std::min<std::size_t>(UsableCores(), paths.size());
    Work work(paths, decode, threads * 4, budgetBytes);

    std::vector<JoinedThread> workers;
    const StopOnExit stopOnExit{work}; // destroyed first: the workers stop, then they are joined
    // False when no more threads could start (a memory or process limit): the
    // ones started do the work.
    const auto startWorkers = [&](std::size_t count) {
        for (std::size_t t = 0; t < count; ++t) {
            try {
                workers.emplace_back([&work] { work.Worker(); });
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
        for (std::size_t i = 0; i < paths.size(); ++i) take(i, decode(paths[i], {}));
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
            // The previous file's pixels are handed on: its share of the budget is free.
            if (i > 0) work.Release(i - 1);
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
