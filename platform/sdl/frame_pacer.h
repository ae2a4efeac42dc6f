#pragma once

#include "frame_limiter.h"

struct SDL_Window;

namespace lawyer2d {

// Holds presented frames to a rate: vsync where the system gives it at that
// rate, otherwise a limiter that sleeps until each frame's deadline.
class FramePacer {
public:
    // Paces the window's frames to hertz a second; hertz 0 or less presents
    // unpaced, with vsync off. Needs the window's GL context to be current.
    void Start(SDL_Window* window, int hertz);

    // After each swap: sleeps until the frame's deadline when limiting.
    void Wait() { limiter_.Wait(); }

private:
    lawyer2d::FrameLimiter limiter_;
};

} // namespace lawyer2d
