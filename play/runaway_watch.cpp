/*
 * Times a call into the game and decides when to stop it. CallStarts sets both time marks, Check
 * measures the clock against them and latches a stop, and TakeStop hands that stop over and clears
 * it.
 */
#include "play/runaway_watch.h"

#include <chrono>

#include "platform/core/key_codes.h"
#include "platform/core/runtime.h"

namespace lawyer2d {
namespace {

std::int32_t SteadyMilliseconds() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::int32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

// Milliseconds from one reading to a later one, across a wrap of the clock.
std::int32_t Since(std::int32_t from, std::int32_t to) {
    // Unsigned subtraction wraps where signed would overflow: from 2147483647 to -2147483648 gives
    // 1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

} // namespace

RunawayWatch::RunawayWatch(std::function<std::int32_t()> clock, std::function<bool()> saved)
    : clock_(clock ? std::move(clock) : SteadyMilliseconds), saved_(std::move(saved)) {}

void RunawayWatch::CallStarts() {
    start_ = clock_();
    lastLook_ = start_;
}

std::string RunawayWatch::Check() {
    if (stop_ != Stop::kNone) return kStopped; // until the next call starts
    const std::int32_t now = clock_();
    // The first look comes at 1000 ms, the next at 1050 or later.
    if (Since(start_, now) < kPatience || Since(lastLook_, now) < kLookEvery) return {};
    lastLook_ = now;
    // Asked on each look, even when F5 was hit, because asking uses up the change.
    const bool saved = saved_ && saved_();
    if (KeyWasHit(kKeyF5) != 0 || saved)
        stop_ = Stop::kAfresh;
    else if (KeyWasHit(kKeyEscape) != 0)
        stop_ = Stop::kStopped;
    return stop_ != Stop::kNone ? kStopped : std::string();
}

RunawayWatch::Stop RunawayWatch::TakeStop() {
    const Stop stop = stop_;
    stop_ = Stop::kNone;
    return stop;
}

} // namespace lawyer2d
