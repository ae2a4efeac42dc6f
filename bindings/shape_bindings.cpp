// Shapes as Lua globals of the runtime's names: DrawOval, DrawOvalOutline,
// DrawRectangleOutline, DrawPoint and DrawPolygon.
#include <string>
#include <vector>

#include "bindings/lua_names.h"
#include "bindings/toolkit_bindings.h"
#include "platform/core/runtime.h"

namespace lawyer2d::bindings {

namespace {

int DrawOvalLua(lua_State* s) {
    DrawOval(ArgFloat(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgFloat(s, 4));
    return 0;
}
int DrawOvalOutlineLua(lua_State* s) {
    DrawOvalOutline(ArgFloat(s, 1), ArgFloat(s, 2), ArgFloat(s, 3), ArgFloat(s, 4));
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

// DrawPolygon(x, y, {x1, y1, x2, y2, ...}) or DrawPolygon(x, y, x1, y1, ...):
// the corners' offsets from (x, y) as one flat list of numbers.
int DrawPolygonLua(lua_State* s) {
    const float x = ArgFloat(s, 1), y = ArgFloat(s, 2);
    const bool inTable = lua_istable(s, 3);
    const lua_Integer count = inTable ? luaL_len(s, 3) : lua_gettop(s) - 2;
    if (count % 2 != 0) luaL_argerror(s, 3, "the corners need an x and a y each");
    if (count / 2 > static_cast<lua_Integer>(kMaxPolygonPoints))
        throw RuntimeError(kTooManyPolygonPoints, std::to_string(count / 2) + " points");
    std::vector<TPoint> points(static_cast<std::size_t>(count / 2));
    for (lua_Integer i = 0; i < count; ++i) {
        float number = 0.0f;
        if (inTable) {
            lua_geti(s, 3, i + 1);
            number = ArgFloat(s, -1);
            lua_pop(s, 1);
        } else {
            number = ArgFloat(s, static_cast<int>(i + 3));
        }
        TPoint& p = points[static_cast<std::size_t>(i / 2)];
        (i % 2 == 0 ? p.x : p.y) = number;
    }
    DrawPolygon(x, y, points);
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"DrawOval", Guarded<DrawOvalLua>},
    {"DrawOvalOutline", Guarded<DrawOvalOutlineLua>},
    {"DrawRectangleOutline", Guarded<DrawRectangleOutlineLua>},
    {"DrawPoint", Guarded<DrawPointLua>},
    {"DrawPolygon", Guarded<DrawPolygonLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenShapes(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
