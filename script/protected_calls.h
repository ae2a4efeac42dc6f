#pragma once

#include <lua.hpp>

#include "script/script_engine.h"

namespace lawyer2d {

// Nothing that can raise a Lua error may run outside a protected call: with
// no handler, Lua panics and aborts the process. So each engine operation
// that can raise is a "step", a lua_CFunction run by ScriptEngine::Protected
// with a pointer to its context structure as the light userdata at index 1.
//
// Registered functions are wrapped in a trampoline, because with the C++
// build of Lua an exception thrown by one would be caught by Lua's own
// catch (...) and turned into a status without a message: the trampoline
// turns it into a Lua error with the exception's message instead.
namespace script_detail {

// The engine that owns `state`, kept in the state's extra space, so that the
// libraries can tell it what scripts do.
void AttachEngine(lua_State* state, ScriptEngine* engine);
ScriptEngine* EngineOf(lua_State* state);

// Tells the engine that owns `state` that a script is giving the globals
// table a metatable (see the base library's setmetatable).
void NoteGlobalsMetatable(lua_State* state);

// The C closure every registered function runs through (the function itself
// is upvalue 1). Lua's own errors pass through untouched; a RuntimeError
// becomes a Lua error whose value is exactly its message, its cause kept as
// the last toolkit failure; any other standard exception becomes a Lua error
// with its message.
int RegisteredFunctionTrampoline(lua_State* state);

} // namespace script_detail

// Inline: the call path runs through it once per call.
inline int ScriptEngine::Call(lua_State* state, int argumentCount, int resultCount) {
    ++running;
    const int status = lua_pcall(state, argumentCount, resultCount, 0);
    --running;
    return status;
}

inline int ScriptEngine::Call(int argumentCount, int resultCount) { return Call(luaState, argumentCount, resultCount); }

} // namespace lawyer2d
