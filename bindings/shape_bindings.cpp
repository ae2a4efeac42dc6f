// Shapes as Lua globals of the runtime's names: DrawOval, DrawOvalOutline,
// DrawRectangleOutline, DrawPoint, DrawPolygon, DrawPolygonOutline and
// DrawPolyline.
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

// The points of a call from argument `first` on: a table {x1, y1, x2, y2,
// ...} there, or the numbers themselves; more than kMaxPolygonPoints raise
// `tooMany`.
std::vector<TPoint> ArgPoints(lua_State* s, int first, const char* tooMany) {
    const bool inTable = lua_istable(s, first);
    const lua_Integer count = inTable ? luaL_len(s, first) : lua_gettop(s) - (first - 1);
    if (count % 2 != 0) luaL_argerror(s, first, "the points need an x and a y each");
    if (count / 2 > static_cast<lua_Integer>(kMaxPolygonPoints))
        throw RuntimeError(tooMany, std::to_string(count / 2) + " points");
    std::vector<TPoint> points(static_cast<std::size_t>(count / 2));
    for (lua_Integer i = 0; i < count; ++i) {
        float number = 0.0f;
        if (inTable) {
            if (lua_geti(s, first, i + 1) != LUA_TNUMBER && !lua_isnumber(s, -1))
                luaL_argerror(s, first,
                              lua_pushfstring(s, "number expected, got %s at [%I]", luaL_typename(s, -1), i + 1));
            number = static_cast<float>(lua_tonumber(s, -1));
            lua_pop(s, 1);
        } else {
            number = ArgFloat(s, static_cast<int>(i + first));
        }
        TPoint& p = points[static_cast<std::size_t>(i / 2)];
        (i % 2 == 0 ? p.x : p.y) = number;
    }
    return points;
}

// DrawPolygon(x, y, {x1, y1, x2, y2, ...}) or DrawPolygon(x, y, x1, y1, ...):
// the corners' offsets from (x, y) as one flat list of numbers; the same
// for DrawPolygonOutline.
int DrawPolygonLua(lua_State* s) {
    const float x = ArgFloat(s, 1), y = ArgFloat(s, 2);
    DrawPolygon(x, y, ArgPoints(s, 3, kTooManyPolygonPoints));
    return 0;
}
int DrawPolygonOutlineLua(lua_State* s) {
    const float x = ArgFloat(s, 1), y = ArgFloat(s, 2);
    DrawPolygonOutline(x, y, ArgPoints(s, 3, kTooManyPolygonPoints));
    return 0;
}
// DrawPolyline({x1, y1, x2, y2, ...}) or DrawPolyline(x1, y1, x2, y2, ...).
int DrawPolylineLua(lua_State* s) {
    DrawPolyline(ArgPoints(s, 1, kTooManyLinePoints));
    return 0;
}

const luaL_Reg kFunctions[] = {
    {"DrawOval", Guarded<DrawOvalLua>},
    {"DrawOvalOutline", Guarded<DrawOvalOutlineLua>},
    {"DrawRectangleOutline", Guarded<DrawRectangleOutlineLua>},
    {"DrawPoint", Guarded<DrawPointLua>},
    {"DrawPolygon", Guarded<DrawPolygonLua>},
    {"DrawPolygonOutline", Guarded<DrawPolygonOutlineLua>},
    {"DrawPolyline", Guarded<DrawPolylineLua>},
    {nullptr, nullptr},
};

} // namespace

void OpenShapes(lua_State* state) {
    lua_pushglobaltable(state);
    luaL_setfuncs(state, kFunctions, 0);
    lua_pop(state, 1);
}

} // namespace lawyer2d::bindings
