#include "play/game_script.h"

#include <filesystem>
#include <string>

#include "bindings/lua_objects.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/files.h"
#include "play/game_library.h"
#include "script/toolkit_failure.h"

namespace lawyer2d {
namespace {

// Registry key of the traceback the message handler took last.
const char kTracebackKey = 0;

// The message handler of every call into the game. Keeps the traceback of
// the moment of the error in the registry. A toolkit failure's value is its
// exact message alone, which says neither where nor why: the handler adds the
// script line that called the binding in front and the failure's cause
// below. So does an error value that is no text, which has no position.
int TraceHandler(lua_State* state) {
    const ToolkitFailure& toolkit = LastToolkitFailure();
    bool place = false;
    if (lua_type(state, 1) != LUA_TSTRING && lua_type(state, 1) != LUA_TNUMBER) {
        const char* kind = luaL_typename(state, 1);
        lua_settop(state, 0);
        lua_pushfstring(state, "(error object is a %s value)", kind);
        place = true;
    } else if (!toolkit.message.empty() && toolkit.message == lua_tostring(state, 1)) {
        if (!toolkit.cause.empty()) {
            lua_pushfstring(state, "\n%s", toolkit.cause.c_str());
            lua_concat(state, 2);
        }
        place = true;
    }
    lua_Debug frame;
    for (int level = 1; place && lua_getstack(state, level, &frame); ++level) {
        lua_getinfo(state, "Sl", &frame);
        if (frame.currentline > 0) {
            lua_pushfstring(state, "%s:%d: ", frame.short_src, frame.currentline);
            lua_insert(state, 1);
            lua_concat(state, 2);
            break;
        }
    }
    luaL_traceback(state, state, nullptr, 1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kTracebackKey);
    return 1;
}

struct CallContext {
    const char* name;
    std::initializer_list<GameValue> arguments;
    bool* answer;
};

// Calls the game's global function (the context is the light userdata at
// 1). A C function is not the game's: `load` is also the name of Lua's own
// chunk loader, which stands there until the game defines its load().
int CallStep(lua_State* state) {
    auto* context = static_cast<CallContext*>(lua_touserdata(state, 1));
    if (lua_getglobal(state, context->name) != LUA_TFUNCTION || lua_iscfunction(state, -1)) return 0;
    luaL_checkstack(state, static_cast<int>(context->arguments.size()), nullptr);
    for (const GameValue& argument : context->arguments) {
        switch (argument.kind) {
        case GameValue::Kind::kNumber: bindings::PushNumber(state, argument.number); break;
        case GameValue::Kind::kText: lua_pushlstring(state, argument.text.data(), argument.text.size()); break;
        case GameValue::Kind::kBoolean: lua_pushboolean(state, argument.number != 0.0); break;
        }
    }
    lua_call(state, static_cast<int>(context->arguments.size()), 1);
    if (context->answer != nullptr) *context->answer = lua_toboolean(state, -1) != 0;
    return 0;
}

struct MainContext {
    bool compiled;
};

int MainStep(lua_State* state) {
    auto* context = static_cast<MainContext*>(lua_touserdata(state, 1));
    // Asked first: opening a FIFO would wait for a writer.
    if (std::error_code error; !IsRegularFile("main.lua") && std::filesystem::exists("main.lua", error))
        return luaL_error(state, "cannot open main.lua: not a regular file");
    if (luaL_loadfilex(state, "main.lua", "t") != LUA_OK) return lua_error(state);
    context->compiled = true;
    lua_call(state, 0, 0);
    return 0;
}

// Runs `step` with `context` in one protected call under TraceHandler.
// Returns Lua's status; on failure the message is on top of the stack.
int TracedCall(lua_State* state, lua_CFunction step, void* context) {
    lua_pushcfunction(state, TraceHandler);
    lua_pushcfunction(state, step);
    lua_pushlightuserdata(state, context);
    return lua_pcall(state, 1, 0, lua_gettop(state) - 2);
}

struct WindowContext {
    WindowRequest* request;
    bool present;
};

void ReadSize(lua_State* state, const char* field, int& out) {
    const int type = lua_getfield(state, 1, field);
    if (type != LUA_TNIL) {
        int isNumber = 0;
        const lua_Number value = lua_tonumberx(state, -1, &isNumber);
        if (!isNumber || !(value >= 0 && value <= 100000))
            luaL_error(state, "window.%s must be a number from 0 to 100000", field);
        out = static_cast<int>(value);
    }
    lua_pop(state, 1);
}

int WindowStep(lua_State* state) {
    auto* context = static_cast<WindowContext*>(lua_touserdata(state, 1));
    lua_settop(state, 0);
    const int type = lua_getglobal(state, "window");
    if (type == LUA_TNIL) return 0;
    if (type != LUA_TTABLE) return luaL_error(state, "window must be a table, not a %s", luaL_typename(state, 1));
    context->present = true;
    WindowRequest& request = *context->request;
    ReadSize(state, "width", request.width);
    ReadSize(state, "height", request.height);
    ReadSize(state, "hertz", request.hertz);
    lua_getfield(state, 1, "fullscreen");
    request.fullScreen = lua_toboolean(state, -1) != 0;
    if (lua_getfield(state, 1, "escape") != LUA_TNIL) request.escape = lua_toboolean(state, -1) != 0;
    if (lua_getfield(state, 1, "title") != LUA_TNIL) {
        if (lua_type(state, -1) != LUA_TSTRING) return luaL_error(state, "window.title must be a text");
        request.title = lua_tostring(state, -1);
    }
    if (request.width < 1 || request.height < 1)
        return luaL_error(state, "window.width and window.height must be at least 1");
    if (lua_getfield(state, 1, "resizable") != LUA_TNIL) request.options.resizable = lua_toboolean(state, -1) != 0;
    if (lua_getfield(state, 1, "scale") != LUA_TNIL) {
        const char* scale = lua_type(state, -1) == LUA_TSTRING ? lua_tostring(state, -1) : nullptr;
        if (!scale || !ScaleModeFromName(scale, request.options.scale))
            return luaL_error(state, "window.scale must be \"fit\", \"whole\" or \"none\"");
    }
    ReadSize(state, "minWidth", request.options.minWidth);
    ReadSize(state, "minHeight", request.options.minHeight);
    return 0;
}

// The traceback the handler kept for the last failure, taken out of the registry.
std::string TakeTraceback(lua_State* state) {
    std::string traceback;
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kTracebackKey) == LUA_TSTRING) traceback = lua_tostring(state, -1);
    // The last lines are the runner's own steps, not the game's.
    for (std::size_t last = traceback.rfind("\n\t[C]: ");
         last != std::string::npos && last > 0 && traceback.find('\n', last + 1) == std::string::npos;
         last = traceback.rfind("\n\t[C]: ")) {
        traceback.erase(last);
    }
    lua_pop(state, 1);
    lua_pushnil(state);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kTracebackKey);
    return traceback;
}

std::string TopText(lua_State* state, const char* fallback) {
    const char* text = lua_tostring(state, -1);
    return text != nullptr ? text : fallback;
}

} // namespace

GameScript::GameScript(std::string gameName) : game(std::move(gameName)), engine(ScriptEngine::Create()) {}

bool GameScript::Fail(ScriptFailure why) {
    failure = std::move(why);
    return false;
}

bool GameScript::Start() {
    engine->Start();
    if (engine->IsStarted() == 0) return Fail({"Lua cannot make a new state", {}});
    if (!RegisterToolkit(*engine)) return Fail({engine->LastError(), {}});
    lua_State* state = engine->luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 4)) return Fail({"no Lua stack room for main.lua", {}});
    lua_pushcfunction(state, OpenGameLibrary);
    lua_pushlightuserdata(state, game.data());
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
        ScriptFailure why{TopText(state, "the runner's globals cannot be registered"), {}};
        lua_settop(state, base);
        return Fail(std::move(why));
    }
    KeepToolkitFailure({}, {});
    MainContext context{false};
    if (TracedCall(state, MainStep, &context) != LUA_OK) {
        ScriptFailure why{TopText(state, "main.lua cannot be loaded"), TakeTraceback(state)};
        // Not compiled: Lua's message says where; there is no stack to trace.
        if (!context.compiled) why.traceback.clear();
        lua_settop(state, base);
        return Fail(std::move(why));
    }
    lua_settop(state, base);
    return true;
}

bool GameScript::Window(std::optional<WindowRequest>& out) {
    out.reset();
    if (engine->IsStarted() == 0) return true;
    lua_State* state = engine->luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 3)) return true;
    WindowRequest request;
    WindowContext context{&request, false};
    lua_pushcfunction(state, WindowStep);
    lua_pushlightuserdata(state, &context);
    if (lua_pcall(state, 1, 0, 0) != LUA_OK) {
        const std::string message = "main.lua: " + TopText(state, "the window table cannot be read");
        lua_settop(state, base);
        return Fail({message, {}});
    }
    lua_settop(state, base);
    if (context.present) out = request;
    return true;
}

bool GameScript::Call(const char* name, std::initializer_list<GameValue> arguments, bool* answer) {
    if (answer != nullptr) *answer = false;
    if (engine->IsStarted() == 0) return true;
    lua_State* state = engine->luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 4)) return Fail({"no Lua stack room for a call into the game", {}});
    KeepToolkitFailure({}, {});
    CallContext context{name, arguments, answer};
    if (TracedCall(state, CallStep, &context) != LUA_OK) {
        ScriptFailure why{TopText(state, ""), TakeTraceback(state)};
        lua_settop(state, base);
        return Fail(std::move(why));
    }
    lua_settop(state, base);
    return true;
}

} // namespace lawyer2d
