// Shapes as Lua globals of the runtime's names: DrawOval,
// DrawRectangleOutline and DrawPoint.
#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"

namespace lawyer2d::bindings {

namespace {

int DrawOvalLua(lua_State* s) {
    DrawOval(ArgFloat(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgFloat(s, 4));
    return 0;
}
int DrawRectangleOutlineLua(lua_State* s) {
    DrawRectangleOutline(ArgFloat(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgFloat(s, 4));
    return 0;
}
int DrawPointLua(lua_State* s) {
    DrawPoint(ArgFloat(s, 1), ArgFloat(s, 2));
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"DrawOval", Guarded<DrawOvalLua>},
    {"DrawRectangleOutline", Guarded<DrawRectangleOutlineLua>},
    {"DrawPoint", Guarded<DrawPointLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenShapes(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
