/*
 * Puts the toolkit's Lua globals into a started script engine and gives the bindings the text of
 * the last load failure. RegisterToolkit runs OpenToolkit under lua_pcall, so a Lua error raised
 * while the tables are built, such as running out of memory, is recorded on the engine and
 * returned as false instead of reaching Lua's panic handler.
 */
#include "bindings/toolkit_bindings.h"

#include "bindings/lua_names.h"
#include "platform/core/runtime.h"

namespace lawyer2d {

int OpenToolkit(lua_State* state) {
    bindings::OpenRuntime(state);
    bindings::OpenPixels(state);
    bindings::OpenAssets(state);
    bindings::OpenAnimation(state);
    bindings::OpenDrawing(state);
    bindings::OpenText(state);
    bindings::OpenAudio(state);
    bindings::OpenWindowInput(state);
    bindings::OpenTransform(state);
    bindings::OpenSheets(state);
    bindings::OpenShapes(state);
    bindings::OpenCollision(state);
    bindings::OpenCanvases(state);
    return 0;
}

bool RegisterToolkit(ScriptEngine& engine) {
    if (engine.started == 0 || engine.luaState == nullptr) {
        engine.lastError = "ScriptEngine: Engine is not started";
        engine.errorCode = 0;
        return false;
    }
    lua_State* state = engine.luaState;
    const int base = lua_gettop(state);
    if (!lua_checkstack(state, 2)) return false;
    lua_pushcfunction(state, OpenToolkit);
    const int status = lua_pcall(state, 0, 0, 0);
    if (status != LUA_OK) {
        engine.RecordError(status);
        // Drops the error value that lua_pcall left, so the caller finds the stack at its former
        // height.
        lua_settop(state, base);
        return false;
    }
    return true;
}

} // namespace lawyer2d

namespace lawyer2d::bindings {

void PushLoadFailure(lua_State* state) {
    const std::string& why = LastLoadFailure();
    lua_pushlstring(state, why.data(), why.size());
}

} // namespace lawyer2d::bindings
