// The drawing transform as Lua globals of the runtime's names: rotation,
// scale, origin and viewport, each with its getters, and the stack that
// keeps them.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"

namespace lawyer2d::bindings {

namespace {

int SetRotationLua(lua_State* s) {
    SetRotation(ArgFloat(s, 1));
    return 0;
}
int SetScaleLua(lua_State* s) {
    SetScale(ArgFloat(s, 1), ArgFloat(s, 2));
    return 0;
}
int SetOriginLua(lua_State* s) {
    SetOrigin(ArgFloat(s, 1), ArgFloat(s, 2));
    return 0;
}
int SetViewportLua(lua_State* s) {
    SetViewport(ArgInt(s, 1), ArgInt(s, 2), ArgInt(s, 3), ArgInt(s, 4));
    return 0;
}

// The toolkit function is a template argument, so each use makes a plain lua_CFunction of its own
// with no upvalue, which Guarded can wrap in turn. It fits functions that take and return nothing.
template <void (*Do)()>
int Call(lua_State*) {
    Do();
    return 0;
}
// The getter's return type must be exactly float, as function pointers don't convert between
// return types; an integer getter such as GetViewportX goes through GetInt.
template <float (*Get)()>
int GetFloat(lua_State* s) {
    PushNumber(s, Get());
    return 1;
}
template <int (*Get)()>
int GetInt(lua_State* s) {
    lua_pushinteger(s, Get());
    return 1;
}

// The setters need functions of their own to read their arguments; the getters and the stack calls
// come straight from the templates above.
const luaL_Reg kFunctions[] = {
    {"SetRotation", Guarded<SetRotationLua>},
    {"GetRotation", Guarded<GetFloat<GetRotation>>},
    {"SetScale", Guarded<SetScaleLua>},
    {"GetScaleX", Guarded<GetFloat<GetScaleX>>},
    {"GetScaleY", Guarded<GetFloat<GetScaleY>>},
    {"SetOrigin", Guarded<SetOriginLua>},
    {"GetOriginX", Guarded<GetFloat<GetOriginX>>},
    {"GetOriginY", Guarded<GetFloat<GetOriginY>>},
    {"SetViewport", Guarded<SetViewportLua>},
    {"GetViewportX", Guarded<GetInt<GetViewportX>>},
    {"GetViewportY", Guarded<GetInt<GetViewportY>>},
    {"GetViewportWidth", Guarded<GetInt<GetViewportWidth>>},
    {"GetViewportHeight", Guarded<GetInt<GetViewportHeight>>},
    {"PushTransform", Guarded<Call<PushTransform>>},
    {"PopTransform", Guarded<Call<PopTransform>>},
    {"ResetTransform", Guarded<Call<ResetTransform>>},
    {nullptr, nullptr},
};

} // namespace

void OpenTransform(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
