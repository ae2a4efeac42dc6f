#pragma once

#include <string>

namespace lawyer2d {

// Why a game's script stopped: Lua's message (with the file and line where
// it was raised; a toolkit failure's cause on the lines below it) and the
// stack traceback at that moment.
struct ScriptFailure {
    std::string message;
    std::string traceback; // "stack traceback:\n\t..." or "" when there is none (a syntax error)

    // The message, then the traceback on the lines below it.
    std::string Text() const { return traceback.empty() ? message : message + "\n" + traceback; }
};

} // namespace lawyer2d
