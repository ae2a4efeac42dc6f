#pragma once

#include <lua.hpp>

namespace lawyer2d {

// Whether `state` is being closed. Its finalizers run then, and an object a
// finalizer makes is freed without its own finalizer ever running, so
// whatever a C++ object in it holds would never be let go: code that makes
// such objects asks this first and refuses.
bool StateIsClosing(lua_State* state);

namespace script_detail {
// Marks `state` as closing, then closes it.
void CloseMarked(lua_State* state);
} // namespace script_detail

} // namespace lawyer2d
