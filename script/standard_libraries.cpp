#include "script/standard_libraries.h"

#include <algorithm>

#include "script/protected_calls.h"

namespace lawyer2d {

namespace script_detail {

namespace {

const luaL_Reg kLibraries[] = {
    {LUA_GNAME, luaopen_base},        {LUA_COLIBNAME, luaopen_coroutine}, {LUA_TABLIBNAME, luaopen_table},
#ifndef SCRIPT_WITHOUT_SYSTEM_LIBRARIES
    {LUA_IOLIBNAME, luaopen_io},      {LUA_OSLIBNAME, luaopen_os},
#endif
    {LUA_STRLIBNAME, luaopen_string}, {LUA_MATHLIBNAME, luaopen_math},
};

// Lua runs precompiled chunks unchecked, and a damaged one crashes it, so the
// base library's loaders take text only. load(chunk, name, mode, env) and
// loadfile(name, mode, env) call the original (upvalue 1) with mode "t".
int CallWithTextMode(lua_State* state, int modeIndex) {
    const int count = std::max(lua_gettop(state), modeIndex); // an env given stays given
    lua_settop(state, count);
    lua_pushliteral(state, "t");
    lua_replace(state, modeIndex);
    lua_pushvalue(state, lua_upvalueindex(1));
    lua_insert(state, 1);
    lua_call(state, count, LUA_MULTRET);
    return lua_gettop(state);
}

int LoadText(lua_State* state) { return CallWithTextMode(state, 3); }
int LoadFileText(lua_State* state) { return CallWithTextMode(state, 2); }

const luaL_Reg kTextLoaders[] = {{"load", LoadText}, {"loadfile", LoadFileText}};

int DoFileText(lua_State* state) {
    const char* path = luaL_optstring(state, 1, nullptr);
    lua_settop(state, 1);
    if (luaL_loadfilex(state, path, "t") != LUA_OK) {
        return lua_error(state);
    }
    lua_call(state, 0, LUA_MULTRET);
    return lua_gettop(state) - 1;
}

// The base library's setmetatable (upvalue 1), run in this function's own
// frame so that its results and messages stay exactly its own. First it
// tells the engine when the table is the globals table: until a script does
// that, the globals have no metatable, and CallFunction may look a function
// up without a protected step (see function_calls.cpp). Scripts have no other
// way to set a table's metatable (the debug library is not opened).
int SetMetatableWatchingGlobals(lua_State* state) {
    lua_pushglobaltable(state);
    if (lua_rawequal(state, 1, -1)) {
        NoteGlobalsMetatable(state);
    }
    lua_pop(state, 1);
    return lua_tocfunction(state, lua_upvalueindex(1))(state);
}

} // namespace

int OpenLibrariesStep(lua_State* state) {
    for (const auto& library : kLibraries) {
        luaL_requiref(state, library.name, library.func, 1);
        lua_pop(state, 1);
    }
    for (const auto& loader : kTextLoaders) {
        lua_getglobal(state, loader.name);
        lua_pushcclosure(state, loader.func, 1);
        lua_setglobal(state, loader.name);
    }
    lua_pushcfunction(state, DoFileText);
    lua_setglobal(state, "dofile");
    lua_getglobal(state, "setmetatable");
    lua_pushcclosure(state, SetMetatableWatchingGlobals, 1);
    lua_setglobal(state, "setmetatable");
    return 0;
}

} // namespace script_detail

} // namespace lawyer2d
