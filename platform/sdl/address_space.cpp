#include "address_space.h"

#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <thread>

namespace lawyer2d {

namespace {

constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;

// What a window and an OpenGL context take, measured with llvmpipe: about
// 290 MiB for the driver and its code generator, and 16.5 MiB for each of
// its threads (a stack and what the thread allocates). Rounded up.
constexpr std::uint64_t kDriverBytes = 320 * kMiB;
constexpr std::uint64_t kBytesPerDriverThread = 20 * kMiB;

// llvmpipe starts LP_NUM_THREADS threads, or one per core, at most 32.
std::uint64_t DriverThreads() {
    long threads = static_cast<long>(std::thread::hardware_concurrency());
    if (const char* set = std::getenv("LP_NUM_THREADS")) threads = std::strtol(set, nullptr, 10);
    return static_cast<std::uint64_t>(std::clamp(threads, 1L, 32L));
}

// The address space the process has mapped now, in bytes.
std::uint64_t MappedBytes() {
    std::ifstream statm("/proc/self/statm");
    std::uint64_t pages = 0;
    statm >> pages;
    return pages * static_cast<std::uint64_t>(sysconf(_SC_PAGESIZE));
}

std::string InMiB(std::uint64_t bytes) { return std::to_string((bytes + kMiB - 1) / kMiB) + " MiB"; }

} // namespace

std::string GraphicsAddressSpaceShortfall() {
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return {};
    mallopt(M_ARENA_MAX, 2);
    const std::uint64_t mapped = MappedBytes();
    const std::uint64_t needed = kDriverBytes + kBytesPerDriverThread * DriverThreads();
    if (mapped + needed <= limit.rlim_cur) return {};
    const std::uint64_t left = limit.rlim_cur > mapped ? limit.rlim_cur - mapped : 0;
    return "out of memory: the process may map " + InMiB(limit.rlim_cur) + " (its address-space limit), " +
           InMiB(left) + " of it is left, and OpenGL needs about " + InMiB(needed) + " to start";
}

} // namespace lawyer2d
