#pragma once

#include <cstdint>

namespace lawyer2d {

// The window the demo opens.
inline constexpr std::int32_t ScreenWidth = 640;
inline constexpr std::int32_t ScreenHeight = 512;

// The program body: opens the window, sets the grey background, creates the
// Scene and runs the frame loop until Escape is confirmed in the dialog.
// Returns the exit status (0); runtime errors propagate to the caller.
int RunProgram();

} // namespace lawyer2d
