#pragma once

#include <chrono>
#include <functional>

namespace lawyer2d {

// Keeps frames to a fixed period by sleeping until each frame's deadline.
// The deadlines lie on a grid that begins when the limiter starts: a frame
// that ends late, but less than a period after its deadline, leaves the grid
// where it was, so the next frame comes sooner and the rate holds on
// average; a frame later than that starts the grid again from its end rather
// than rush. Either way no frame ends before its place on the grid, so N
// frames never take less than N periods.
//
// The clock and the sleep are given, so that tests can drive them.
class FrameLimiter {
public:
    using Clock = std::chrono::steady_clock;
    struct Time {
        std::function<Clock::time_point()> now;
        std::function<void(Clock::time_point)> sleepUntil;
    };
    // The steady clock, and a sleep of the calling thread.
    static Time SystemTime();

    explicit FrameLimiter(Time time = SystemTime());

    // Starts the grid now. A period of zero or less turns the limit off.
    void Start(Clock::duration period);
    bool Limiting() const { return period_ > Clock::duration::zero(); }

    // After each frame: sleeps until the frame's deadline when limiting.
    void Wait();

private:
    Time time_;
    Clock::duration period_{};
    Clock::time_point lastDeadline_{};
};

} // namespace lawyer2d
