#pragma once

#include <string>

#include <lua.hpp>

namespace lawyer2d {

// Global names are whole byte strings. lua_getglobal and lua_setglobal take
// zero-terminated names, so a name that holds a zero byte goes through the
// globals table with all its bytes instead.
namespace script_detail {

// For a name with a zero byte: pushes the globals table and the name and
// returns true. Otherwise pushes nothing and returns false.
inline bool PushGlobalsAndLongName(lua_State* state, const std::string& name) {
    if (name.find('\0') == std::string::npos) {
        return false;
    }
    lua_pushglobaltable(state);
    lua_pushlstring(state, name.data(), name.size());
    return true;
}

// Pushes the value of the global `name`; metamethods of the globals apply,
// so this may raise and runs only inside a protected step.
inline void GetGlobal(lua_State* state, const std::string& name) {
    if (PushGlobalsAndLongName(state, name)) {
        lua_gettable(state, -2);
        lua_remove(state, -2);
    } else {
        lua_getglobal(state, name.c_str());
    }
}

} // namespace script_detail

} // namespace lawyer2d
