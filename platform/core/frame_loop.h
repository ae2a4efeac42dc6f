#pragma once

#include <functional>
#include <string>

#include "frame_clock.h"

namespace lawyer2d {

// What a program's frame loop does between the runtime calls every loop
// makes. Each frame: the clock ticks (deltaTime), `frame` updates and draws,
// Escape asks `quitQuestion` (1 from the dialog ends the loop), drawing goes
// into the window again (a canvas left as the draw target is let go), the
// frame is presented and cleared, then `afterFrame` runs, told whether this
// was the last. Quit() from anywhere, `frame` included, ends the loop after the frame.
struct FrameLoop {
    std::function<void(float seconds)> frame;
    std::function<void(bool last)> afterFrame;
    std::string quitQuestion = "Are you sure you want to quit now?";
    // When set, asked in place of KeyWasHit(kKeyEscape) != 0 whether the
    // player wants to quit, which then asks `quitQuestion`.
    std::function<bool()> quitAsked;
    // When set, asked once the player confirmed or Quit() was called, before
    // the loop ends: false declines, and the loop goes on.
    std::function<bool()> mayQuit;
    long frameLimit = -1; // frames after which the loop ends by itself; -1: none
};

// Runs the loop on a clock already started (FrameClock::Start).
void RunFrameLoop(FrameClock& clock, const FrameLoop& loop);

} // namespace lawyer2d
