#include "video_system.h"

#include <SDL.h>

#include <cstdlib>
#include <vector>

namespace lawyer2d {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

bool DrawsNowhere(const std::string& driver) { return driver == "offscreen" || driver == "dummy" || driver == "evdev"; }

// SDL's drivers, in its order of preference, that can show a window here:
// X11 when DISPLAY names a display, Wayland when WAYLAND_DISPLAY does, and
// the console's KMS/DRM only when there is neither (a desktop session holds
// the screen). Probing Wayland without WAYLAND_DISPLAY would only print
// libwayland's complaint about XDG_RUNTIME_DIR.
std::vector<std::string> CandidateDrivers(bool x11, bool wayland) {
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
        const std::string driver = SDL_GetVideoDriver(i);
        if (DrawsNowhere(driver)) continue;
        if (driver == "x11" && !x11) continue;
        if (driver == "wayland" && !wayland) continue;
        if (driver == "KMSDRM" && (x11 || wayland)) continue;
        drivers.push_back(driver);
    }
    return drivers;
}

bool StartDriver(const std::string& driver) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, driver.c_str());
    return SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

} // namespace

std::string StartVideoSystem() {
    const std::string chosen = Environment("SDL_VIDEODRIVER");
    if (!chosen.empty()) {
        // The user's choice wins, whatever it draws on.
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) == 0) return {};
        return "SDL could not start the video driver \"" + chosen + "\" named by SDL_VIDEODRIVER: " + SDL_GetError();
    }

    const std::string display = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY");
    for (const std::string& driver : CandidateDrivers(!display.empty(), !wayland.empty())) {
        if (StartDriver(driver)) {
            SDL_ResetHint(SDL_HINT_VIDEODRIVER);
            return {};
        }
    }
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);

    if (display.empty() && wayland.empty()) return "no X display (DISPLAY is not set)";
    std::string reason;
    if (!display.empty())
        reason = "the X display \"" + display +
                 "\" named by DISPLAY cannot be opened (no X server answers there, or it refuses this program)";
    if (!wayland.empty())
        reason += std::string(reason.empty() ? "" : "; ") + "the Wayland display \"" + wayland +
                  "\" named by WAYLAND_DISPLAY cannot be opened";
    return reason;
}

} // namespace lawyer2d
