#pragma once

#include <string>

namespace lawyer2d {

// Starts SDL's video subsystem on a video system that shows windows, or says
// why there is none. The drivers that draw nowhere (offscreen, dummy) are
// never picked on SDL's own fallback; a driver the user names in
// SDL_VIDEODRIVER is taken as it is. Returns the empty string once video
// runs, else the reason in words for the user ("no X display (DISPLAY is not
// set)").
std::string StartVideoSystem();

} // namespace lawyer2d
