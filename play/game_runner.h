#pragma once

#include <functional>
#include <string>

#include "play/script_failure.h"

namespace lawyer2d {

struct RunnerOptions {
    // Start the script afresh when a .lua file of the game's folder changes,
    // or on F5.
    bool watch = true;
    // Told of every failure as it happens; by default it writes the
    // failure's text to standard error.
    std::function<void(const ScriptFailure&)> report;
};

// Runs the game in `folder`: makes it the working directory, runs its
// main.lua, opens the window its `window` table asks for (640 by 512 at 60
// hertz by default), calls load() once, then runs the demo's frame loop,
// calling update(dt) and draw() each frame, until Escape is confirmed in the
// dialog. A failing script never ends the loop: the error screen stands in
// for the game until a reload works. Returns the exit status: 0, or 1 when
// the folder cannot be entered.
int RunGame(const std::string& folder, const RunnerOptions& options = {});

} // namespace lawyer2d
