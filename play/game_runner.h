#pragma once

#include <cstdint>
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
    // The clock of the way out of a call that does not return (milliseconds;
    // a steady clock when empty).
    std::function<std::int32_t()> runawayClock;
};

// Runs the game in `folder`: makes it the working directory, runs its
// main.lua, opens the window its `window` table asks for (640 by 512 at 60
// hertz by default), calls load() once, then runs the demo's frame loop,
// calling update(dt) and draw() each frame, until Escape is confirmed in the
// dialog. A failing script never ends the loop: the error screen stands in
// for the game until a reload works. A call that runs on for a second or
// more is stopped by Escape or the close button, or run afresh by F5 or a
// save (runaway_watch.h). Returns the exit status: 0, or 1 when
// the folder cannot be entered.
int RunGame(const std::string& folder, const RunnerOptions& options = {});

} // namespace lawyer2d
