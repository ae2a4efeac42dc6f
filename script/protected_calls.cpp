/*
 * Turns C++ exceptions and Lua errors into forms the other side can handle. Engine steps go
 * through Protected, where a raise comes back as a status, while registered functions go through
 * the trampoline, where a standard exception becomes a Lua error.
 */
#include "script/protected_calls.h"

#include <exception>
#include <new>
#include <string>

#include "platform/core/runtime_error.h"
#include "script/toolkit_failure.h"

namespace lawyer2d {

// What the libraries need of an engine's private parts.
struct ScriptEngineAccess {
    static void NoteGlobalsMetatable(ScriptEngine* engine) {
        if (engine != nullptr) {
            engine->globalsMetatableSeen = true;
        }
    }
};

namespace script_detail {

// Lua copies the main thread's extra space into each new coroutine, so attaching before scripts
// run lets EngineOf work there too.
void AttachEngine(lua_State* state, ScriptEngine* engine) {
    *static_cast<ScriptEngine**>(lua_getextraspace(state)) = engine;
}

ScriptEngine* EngineOf(lua_State* state) { return *static_cast<ScriptEngine**>(lua_getextraspace(state)); }

void NoteGlobalsMetatable(lua_State* state) { ScriptEngineAccess::NoteGlobalsMetatable(EngineOf(state)); }

int RegisteredFunctionTrampoline(lua_State* state) {
    auto function = lua_tocfunction(state, lua_upvalueindex(1));
    std::string message;
    // No catch (...) here: in a C++ build it would swallow Lua's own throw.
    try {
        return function(state);
    } catch (const RuntimeError& error) {
        message = error.what();
        KeepToolkitFailure(message, error.cause());
    } catch (const std::bad_alloc&) {
        message = "not enough memory";
    } catch (const std::exception& error) {
        message = error.what();
    }
    // Raised outside the catch blocks, so the caught exception is finished
    // before Lua's own error unwinds this frame.
    lua_pushlstring(state, message.data(), message.size());
    return lua_error(state);
}

} // namespace script_detail

// Needs two free stack slots; on failure one error value replaces the results, whatever
// resultCount is.
int ScriptEngine::Protected(lua_State* state, lua_CFunction step, void* context, int resultCount) {
    lua_pushcfunction(state, step);
    lua_pushlightuserdata(state, context);
    return Call(state, 1, resultCount);
}

int ScriptEngine::Protected(lua_CFunction step, void* context, int resultCount) {
    return Protected(luaState, step, context, resultCount);
}

} // namespace lawyer2d
