/*
 * Fixed texts that the engine stores as its last error when it, not Lua, finds the failure.
 */
#pragma once

namespace lawyer2d {

// The engine's own failure messages, stored with code 0.
namespace script_detail {

inline constexpr const char* kNotStarted = "ScriptEngine: Engine is not started";
inline constexpr const char* kNoScript = "ScriptEngine: No script text to execute";
inline constexpr const char* kNoRoom = "ScriptEngine: Not enough Lua stack room for the call";
// LUA_MULTRET is -1, so -2 and below are refused.
inline constexpr const char* kBadResultCount = "ScriptEngine: Result count below LUA_MULTRET";
inline constexpr const char* kStillRunning = "ScriptEngine: Cannot close the Lua state while a script runs in it";
// FinishCall sets errorCode to LUA_ERRRUN after storing this one.
inline constexpr const char* kUnknownException = "ScriptEngine: A registered function threw an unknown exception";

} // namespace script_detail

} // namespace lawyer2d
