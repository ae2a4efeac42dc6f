// Pictures drawn into as Lua globals of the runtime's names: CreateCanvas,
// SetDrawTarget, GetDrawTarget and GrabPicture.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"

namespace lawyer2d::bindings {

namespace {

// Where the registry keeps the value SetDrawTarget was given, so that
// GetDrawTarget answers that same value (== holds) while it is the target.
constexpr const char* kTargetKey = "lawyer2d.drawTarget";

int CreateCanvasLua(lua_State* s) {
    return PushLoaded(s, CreateCanvas(ArgInt(s, 1), ArgInt(s, 2), OptInt(s, 3, kPictureDefaults)));
}

int SetDrawTargetLua(lua_State* s) {
    SetDrawTarget(OptionalObject<TImage>(s, 1));
    lua_settop(s, 1);
    lua_setfield(s, LUA_REGISTRYINDEX, kTargetKey);
    return 0;
}

int GetDrawTargetLua(lua_State* s) {
    const TImagePtr target = GetDrawTarget();
    if (!target) {
        lua_pushnil(s);
        return 1;
    }
    lua_getfield(s, LUA_REGISTRYINDEX, kTargetKey);
    if (auto* given = TestObject<TImage>(s, -1); given && *given == target) return 1;
    lua_pop(s, 1);
    PushObject(s, target);
    return 1;
}

int GrabPictureLua(lua_State* s) {
    return PushLoaded(
        s, GrabPicture(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4), OptInt(s, 5, kPictureDefaults)));
}

const luaL_Reg kFunctions[] = {
    {"CreateCanvas", Guarded<CreateCanvasLua>},
    {"SetDrawTarget", Guarded<SetDrawTargetLua>},
    {"GetDrawTarget", Guarded<GetDrawTargetLua>},
    {"GrabPicture", Guarded<GrabPictureLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenCanvases(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
