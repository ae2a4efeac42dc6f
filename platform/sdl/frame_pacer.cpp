#include "frame_pacer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace lawyer2d {

void FramePacer::Start(SDL_Window* window, int hertz) {
    // Vsync when it works and matches the rate, else a sleeping limiter.
    limiter_ = false;
    if (hertz > 0) {
        const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
        SDL_DisplayMode mode{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
        const int refresh = SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        if (!vsync || (refresh != 0 && std::abs(refresh - hertz) > 1)) {
            if (vsync) SDL_GL_SetSwapInterval(0);
            limiter_ = true;
            period_ = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / hertz));
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    lastDeadline_ = Clock::now();
}

void FramePacer::Wait() {
    if (!limiter_) return;
    const auto now = Clock::now();
    const auto deadline = lastDeadline_ + period_;
    if (now < deadline) {
        std::this_thread::sleep_until(deadline);
        lastDeadline_ = deadline;
    } else if (now - deadline > period_) {
        lastDeadline_ = now; // far behind: start again from here rather than rush
    } else {
        lastDeadline_ = deadline;
    }
}

} // namespace lawyer2d
