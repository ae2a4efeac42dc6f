#pragma once

#include <lua.hpp>

namespace lawyer2d {

namespace script_detail {

// A protected step (no context) that opens the engine's libraries in a new
// state: base (coroutine included), table, io, os, string and math; debug,
// package and utf8 stay closed. The base library's load, loadfile and dofile
// are replaced by versions that take text chunks only, and setmetatable by
// one that tells the engine when a script gives the globals a metatable.
//
// Built with SCRIPT_WITHOUT_SYSTEM_LIBRARIES defined (the fuzz build), io and
// os are left out, so that the scripts run there cannot touch the machine.
int OpenLibrariesStep(lua_State* state);

} // namespace script_detail

} // namespace lawyer2d
