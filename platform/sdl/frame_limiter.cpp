/*
 * Sleeps out what is left of each frame's period, counting from the stored deadline and not from
 * the wake-up, so oversleeping does not add up.
 */
#include "frame_limiter.h"

#include <thread>
#include <utility>

namespace lawyer2d {

FrameLimiter::Time FrameLimiter::SystemTime() {
    return {[] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); }};
}

FrameLimiter::FrameLimiter(Time time) : time_(std::move(time)) {}

void FrameLimiter::Start(Clock::duration period) {
    period_ = period > Clock::duration::zero() ? period : Clock::duration::zero();
    if (Limiting()) lastDeadline_ = time_.now();
}

void FrameLimiter::Wait() {
    if (!Limiting()) return;
    const auto now = time_.now();
    // With a 10 ms period and a last deadline of 100, a frame at 115 stores 110 and aims for 120,
    // while one at 125 stores 125 and aims for 135.
    const auto deadline = lastDeadline_ + period_;
    if (now < deadline) {
        time_.sleepUntil(deadline);
        lastDeadline_ = deadline;
    } else if (now - deadline > period_) {
        lastDeadline_ = now; // far behind: start again from here rather than rush
    } else {
        lastDeadline_ = deadline;
    }
}

} // namespace lawyer2d
