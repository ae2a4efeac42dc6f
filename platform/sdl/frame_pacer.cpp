/*
 * Decides once, at the start, whether vsync or the sleeping limiter holds the rate, and gives the
 * limiter a zero period when it is to stay idle.
 */
#include "frame_pacer.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>

namespace lawyer2d {

void FramePacer::Start(SDL_Window* window, int hertz) {
    // Vsync when it works and matches the rate, else a sleeping limiter.
    using Period = lawyer2d::FrameLimiter::Clock::duration;
    Period period = Period::zero();
    if (hertz > 0) {
        const bool vsync = SDL_GL_SetSwapInterval(1) == 0;
        SDL_DisplayMode mode{};
        const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
        const int refresh = SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        // An unknown refresh rate (0) keeps vsync, and so does one within 1 Hz: 59 passes for 60,
        // but 144 does not.
        if (!vsync || (refresh != 0 && std::abs(refresh - hertz) > 1)) {
            if (vsync) SDL_GL_SetSwapInterval(0);
            period = std::chrono::duration_cast<Period>(std::chrono::duration<double>(1.0 / hertz));
        }
    } else {
        SDL_GL_SetSwapInterval(0);
    }
    limiter_.Start(period);
}

} // namespace lawyer2d
