#pragma once

#include <memory>
#include <optional>
#include <string>

#include "play/script_failure.h"
#include "script/script_engine.h"

namespace lawyer2d {

// The window a game asks for in its optional `window` table, read after
// main.lua has run and before the window opens.
struct WindowRequest {
    int width = 640;
    int height = 512;
    int hertz = 60;
    bool fullScreen = false;
    std::string title; // "" keeps the runtime's own title
};

// One run of a game's main.lua in a script engine with the toolkit
// registered. Start begins afresh in a new Lua state; the script's load,
// update and draw are called through the engine's CallFunction. A failure
// keeps the message and the traceback of the moment it was raised.
class GameScript {
public:
    GameScript();

    // A fresh Lua state; runs main.lua of the working directory. False, with
    // `failure` set, when it does not compile or fails while it runs.
    bool Start();
    // Reads the `window` table into `out` (nullopt when there is none).
    // False, with `failure` set, for a table with a wrong field.
    bool Window(std::optional<WindowRequest>& out);

    // Calls the global function `name` when the script defines one (a game
    // need not have all three); `dt` is passed when given. False, with
    // `failure` set, when it fails.
    bool Call(const char* name);
    bool Call(const char* name, double dt);

    const ScriptFailure& Failure() const { return failure; }
    ScriptEngine& Engine() { return *engine; }

private:
    bool Fail(ScriptFailure why);
    bool FailFromEngine();
    // Makes sure the global `name` is traced (see game_script.cpp); false when
    // it is not a function.
    bool Prepare(const char* name);

    std::shared_ptr<ScriptEngine> engine;
    ScriptFailure failure;
};

} // namespace lawyer2d
