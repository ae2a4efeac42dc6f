/*
 * Checks FrameLimiter's pacing without real waiting. FakeTime gives the limiter a clock and a
 * sleep that work on one shared time point; each frame moves that point forward by its work before
 * Wait is called, and the tests compare the resulting times and, in most cases, the number of
 * sleeps.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/sdl/frame_limiter.h"

using namespace lawyer2d;
using namespace std::chrono_literals;

namespace {

using Clock = FrameLimiter::Clock;

// A clock that moves only when a frame works or the limiter sleeps.
struct FakeTime {
    Clock::time_point now{};
    int sleeps = 0;

    // Both lambdas capture this, so the FakeTime must stay in place and outlive the limiter built
    // from it.
    FrameLimiter::Time Time() {
        return {[this] { return now; },
                [this](Clock::time_point until) {
                    ++sleeps;
                    // A deadline already past leaves the time alone, but the call still counts as
                    // a sleep.
                    if (until > now) now = until;
                }};
    }
};

// Runs frames that each work for the given time, then wait; when each frame ended (ms from the start).
std::vector<long> FrameEnds(FakeTime& time, Clock::duration period, const std::vector<Clock::duration>& work) {
    FrameLimiter limiter(time.Time());
    const Clock::time_point start = time.now;
    limiter.Start(period);
    std::vector<long> ends;
    for (Clock::duration w : work) {
        time.now += w;
        limiter.Wait();
        ends.push_back(
            static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(time.now - start).count()));
    }
    return ends;
}

} // namespace

TEST(FrameLimiter, KeepsDeadlinesOnAGridAndStartsAgainWhenFarBehind) {
    struct Case {
        const char* what;
        std::vector<Clock::duration> work;
        std::vector<long> ends;
        int sleeps;
    };
    // The period is 10 ms. In the second case the 14 ms frame runs from 10 to 24, past its
    // deadline of 20, so it does not sleep; the next works until 27 and sleeps to 30. In the
    // fifth, 35 is 15 ms past 20, more than a period, so the deadlines go on from 35 to 45 and 55.
    const Case cases[] = {
        {"on time", {3ms, 3ms, 3ms, 3ms}, {10, 20, 30, 40}, 4},
        {"a frame late by less than a period: the next catches up", {3ms, 14ms, 3ms, 3ms}, {10, 24, 30, 40}, 3},
        {"a slow first frame: ten more take a little over nine periods",
         {19ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms, 1ms},
         {19, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110},
         9},
        {"exactly a period late: still on the grid", {3ms, 20ms, 3ms, 3ms}, {10, 30, 33, 40}, 2},
        {"more than a period late: a new grid from there", {3ms, 25ms, 3ms, 3ms}, {10, 35, 45, 55}, 3},
        {"every frame slow: no sleep, no rush", {25ms, 25ms, 25ms}, {25, 50, 75}, 0},
    };
    for (const Case& c : cases) {
        FakeTime time;
        EXPECT_EQ(FrameEnds(time, 10ms, c.work), c.ends) << c.what;
        EXPECT_EQ(time.sleeps, c.sleeps) << c.what;
    }
}

TEST(FrameLimiter, NoPeriodNeverSleeps) {
    for (Clock::duration period : {0ms, -5ms}) {
        FakeTime time;
        // With no pacing the ends are just running sums of the work: 1, 1+2, 1+2+3.
        EXPECT_EQ(FrameEnds(time, period, {1ms, 2ms, 3ms}), (std::vector<long>{1, 3, 6}));
        EXPECT_EQ(time.sleeps, 0);
    }
}

TEST(FrameLimiter, StartingAgainBeginsTheGridThen) {
    FakeTime time;
    FrameLimiter limiter(time.Time());
    limiter.Start(10ms);
    time.now += 3ms;
    limiter.Wait();
    time.now += 1000ms; // idle, then paced again
    limiter.Start(20ms);
    const Clock::time_point restarted = time.now;
    time.now += 5ms;
    limiter.Wait();
    // The old grid no longer counts: 5 ms of work after the second Start leaves 15 ms to sleep.
    EXPECT_EQ(time.now - restarted, 20ms);
}
