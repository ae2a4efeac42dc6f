#pragma once

#include <initializer_list>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/window.h"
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
    bool escape = true; // false: Escape is the game's, the runner asks nothing
    WindowOptions options; // resizable, scale ("fit", "whole", "none"), minWidth, minHeight

    bool operator==(const WindowRequest&) const = default;
};

// One argument of a call into the game: a number, a text or a boolean.
struct GameValue {
    enum class Kind { kNumber, kText, kBoolean } kind;
    double number = 0.0;
    std::string text;

    GameValue(double value) : kind(Kind::kNumber), number(value) {}
    GameValue(int value) : kind(Kind::kNumber), number(value) {}
    GameValue(std::string value) : kind(Kind::kText), text(std::move(value)) {}
    GameValue(const char* value) : kind(Kind::kText), text(value) {}
    GameValue(bool value) : kind(Kind::kBoolean), number(value ? 1.0 : 0.0) {}
};

// One run of a game's main.lua in a script engine with the toolkit
// and the runner's own globals (game_library.h) registered. Start begins afresh in a new Lua state. Each call into the
// game (main.lua's body, load, update, draw and the callbacks) is one
// protected call with a message handler, which keeps the traceback of the
// moment a failure was raised.
class GameScript {
public:
    // `game` names the game's save folder (see game_library.h).
    explicit GameScript(std::string game = "game");

    // A fresh Lua state; runs main.lua of the working directory. False, with
    // `failure` set, when it does not compile or fails while it runs.
    bool Start();
    // Reads the `window` table into `out` (nullopt when there is none).
    // False, with `failure` set, for a table with a wrong field.
    bool Window(std::optional<WindowRequest>& out);

    // Calls the global function `name` with `arguments` when the game
    // defines it (a game need not define any). `answer`, when given, is set
    // to whether the function returned true. False, with `failure` set,
    // when it fails.
    bool Call(const char* name, std::initializer_list<GameValue> arguments = {}, bool* answer = nullptr);

    const ScriptFailure& Failure() const { return failure; }
    ScriptEngine& Engine() { return *engine; }

private:
    bool Fail(ScriptFailure why);

    std::string game;
    std::shared_ptr<ScriptEngine> engine;
    ScriptFailure failure;
};

} // namespace lawyer2d
