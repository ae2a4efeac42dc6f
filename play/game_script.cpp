#include "play/game_script.h"

#include <cctype>
#include <string>

#include "bindings/lua_objects.h"
#include "bindings/toolkit_bindings.h"

namespace lawyer2d {
namespace {

// Registry key of the traceback the message handler took last.
const char kTracebackKey = 0;

// Whether the first line of a message starts with a "file:line:" position
// somewhere (Lua's own errors have one; the toolkit's exact messages do not).
bool HasPosition(const std::string& message) {
    const std::string line = message.substr(0, message.find('\n'));
    for (std::size_t colon = line.find(':'); colon != std::string::npos; colon = line.find(':', colon + 1)) {
        std::size_t end = colon + 1;
        while (end < line.size() && std::isdigit(static_cast<unsigned char>(line[end]))) ++end;
        if (end > colon + 1 && end < line.size() && line[end] == ':') return true;
    }
    return false;
}

// The message handler of every traced call: keeps the traceback of the
// moment of the error in the registry and gives the message a position: the
// script line that called the binding which raised it.
int TraceHandler(lua_State* state) {
    if (lua_type(state, 1) != LUA_TSTRING && lua_type(state, 1) != LUA_TNUMBER) {
        const char* kind = luaL_typename(state, 1);
        lua_settop(state, 0);
        lua_pushfstring(state, "(error object is a %s value)", kind);
    }
    std::size_t size = 0;
    const char* text = lua_tolstring(state, 1, &size);
    const std::string message(text, size);
    // A toolkit failure: its cause (the file and the reason) on the next line.
    const bindings::ToolkitFailure& toolkit = bindings::LastToolkitFailure();
    if (message == toolkit.message && !toolkit.cause.empty()) {
        lua_pushfstring(state, "\n%s", toolkit.cause.c_str());
        lua_concat(state, 2);
    }
    if (!HasPosition(message)) {
        lua_Debug frame;
        for (int level = 1; lua_getstack(state, level, &frame); ++level) {
            lua_getinfo(state, "Sl", &frame);
            if (frame.currentline > 0) {
                lua_pushfstring(state, "%s:%d: ", frame.short_src, frame.currentline);
                lua_insert(state, 1);
                lua_concat(state, 2);
                break;
            }
        }
    }
    luaL_traceback(state, state, nullptr, 1);
    lua_rawsetp(state, LUA_REGISTRYINDEX, &kTracebackKey);
    return 1;
}

// A script function, called under the trace handler (upvalue 1 is the
// function). Its failure is raised again with the handler's message.
int Traced(lua_State* state) {
    const int count = lua_gettop(state);
    luaL_checkstack(state, 2, nullptr);
    lua_pushcfunction(state, TraceHandler);
    lua_insert(state, 1);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 2);
    if (lua_pcall(state, count, LUA_MULTRET, 1) != LUA_OK) return lua_error(state);
    return lua_gettop(state) - 1;
}

// Wraps the global named by the light userdata at 1 in Traced, unless it is
// wrapped already; returns whether it is a function of the game.
int PrepareStep(lua_State* state) {
    const char* name = static_cast<const char*>(lua_touserdata(state, 1));
    // A C function is not the game's: `load` is also the name of Lua's own
    // chunk loader, which stands there until the game defines its load().
    const bool function = lua_getglobal(state, name) == LUA_TFUNCTION;
    if (!function || (lua_iscfunction(state, -1) && lua_tocfunction(state, -1) != Traced)) {
        lua_pushboolean(state, 0);
        return 1;
    }
    if (lua_tocfunction(state, -1) != Traced) {
        lua_pushcclosure(state, Traced, 1);
        lua_setglobal(state, name);
    }
    lua_pushboolean(state, 1);
    return 1;
}

int LoadMainStep(lua_State* state) {
    if (luaL_loadfilex(state, "main.lua", "t") != LUA_OK) return lua_error(state);
    return 1;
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
    if (lua_getfield(state, 1, "title") != LUA_TNIL) {
        if (lua_type(state, -1) != LUA_TSTRING) return luaL_error(state, "window.title must be a text");
        request.title = lua_tostring(state, -1);
    }
    if (request.width < 1 || request.height < 1)
        return luaL_error(state, "window.width and window.height must be at least 1");
    return 0;
}

// The traceback the handler kept for the last failure, taken out of the registry.
std::string TakeTraceback(lua_State* state) {
    std::string traceback;
    if (state == nullptr || !lua_checkstack(state, 1)) return traceback;
    if (lua_rawgetp(state, LUA_REGISTRYINDEX, &kTracebackKey) == LUA_TSTRING) traceback = lua_tostring(state, -1);
    // The last lines are the runner's own wrapper and call, not the game's.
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

GameScript::GameScript() : engine(ScriptEngine::Create()) {}

bool GameScript::Fail(ScriptFailure why) {
    failure = std::move(why);
    return false;
}

bool GameScript::FailFromEngine() { return Fail({engine->LastError(), TakeTraceback(engine->luaState)}); }

bool GameScript::Start() {
    engine->Start();
    if (engine->IsStarted() == 0) return Fail({"Lua cannot make a new state", {}});
    if (!RegisterToolkit(*engine)) return Fail({engine->LastError(), {}});
    lua_State* state = engine->luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 3)) return Fail({"no Lua stack room for main.lua", {}});
    lua_pushcfunction(state, TraceHandler);
    lua_pushcfunction(state, LoadMainStep);
    if (lua_pcall(state, 0, 1, 0) != LUA_OK) {
        // Not compiled: Lua's message says where; there is no stack to trace.
        ScriptFailure why{TopText(state, "main.lua cannot be loaded"), {}};
        lua_settop(state, base);
        return Fail(std::move(why));
    }
    if (lua_pcall(state, 0, 0, base + 1) != LUA_OK) {
        const std::string message = TopText(state, "");
        lua_settop(state, base);
        return Fail({message, TakeTraceback(state)});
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

bool GameScript::Prepare(const char* name) {
    if (engine->IsStarted() == 0) return false;
    lua_State* state = engine->luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 3)) return false;
    lua_pushcfunction(state, PrepareStep);
    lua_pushlightuserdata(state, const_cast<char*>(name));
    const bool ok = lua_pcall(state, 1, 1, 0) == LUA_OK && lua_toboolean(state, -1) != 0;
    lua_settop(state, base);
    return ok;
}

bool GameScript::Call(const char* name) {
    if (!Prepare(name)) return true;
    engine->ClearCall();
    return engine->CallFunction(name, 0) == 1 || FailFromEngine();
}

bool GameScript::Call(const char* name, double dt) {
    if (!Prepare(name)) return true;
    engine->ClearCall();
    engine->AddNumberArg(dt);
    return engine->CallFunction(name, 0) == 1 || FailFromEngine();
}

} // namespace lawyer2d
