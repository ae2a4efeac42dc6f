/*
 * Leaves a mark in the state's registry just before closing it, so that code run by finalizers
 * during lua_close can tell.
 */
#include "script/state_closing.h"

namespace lawyer2d {
namespace {

// Registry key of the mark.
const char kClosingKey = 0;

} // namespace

bool StateIsClosing(lua_State* state) {
    const bool closing = lua_rawgetp(state, LUA_REGISTRYINDEX, &kClosingKey) == LUA_TBOOLEAN;
    lua_pop(state, 1);
    return closing;
}

namespace script_detail {

void CloseMarked(lua_State* state) {
    // Without a free stack slot the state is closed unmarked.
    if (lua_checkstack(state, 1)) {
        lua_pushboolean(state, 1);
        lua_rawsetp(state, LUA_REGISTRYINDEX, &kClosingKey);
    }
    lua_close(state);
}

} // namespace script_detail
} // namespace lawyer2d
