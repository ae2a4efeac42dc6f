#pragma once

#include "play/script_failure.h"

namespace lawyer2d {

// What the window shows while the game's script has failed: the message with
// its file and line, and the traceback below it, over a dark panel.
class ErrorScreen {
public:
    void Draw(const ScriptFailure& failure, int width, int height);
};

} // namespace lawyer2d
