/*
 * Converts plain values between the Lua stack and C++ for the bindings. The readers let Lua raise
 * its own argument error for a wrong type, and the optional ones use their fallback for a missing
 * or nil argument before handing over to the strict ones. The push functions leave one value on
 * the stack.
 */
#include "bindings/lua_objects.h"

#include <cmath>
#include <cstdlib>

#include "platform/core/numeric.h"

namespace lawyer2d::bindings {

void RaiseMessage(lua_State* state, const std::string& message) {
    lua_pushlstring(state, message.data(), message.size());
    lua_error(state);
    std::abort(); // lua_error does not return
}

std::int32_t ArgInt(lua_State* state, int index) {
    const double value = static_cast<double>(luaL_checknumber(state, index));
    // NaN is refused before the cut, as no integer could stand for it.
    if (std::isnan(value)) luaL_argerror(state, index, "number has no integer representation");
    return TruncateToInt32(value);
}

float ArgFloat(lua_State* state, int index) { return static_cast<float>(luaL_checknumber(state, index)); }

std::string ArgText(lua_State* state, int index) {
    std::size_t size = 0;
    const char* text = luaL_checklstring(state, index, &size);
    return std::string(text, size);
}

bool ArgFlag(lua_State* state, int index) {
    // Booleans are tested first because luaL_checknumber refuses them.
    if (lua_type(state, index) == LUA_TBOOLEAN) return lua_toboolean(state, index) != 0;
    return luaL_checknumber(state, index) != 0;
}

std::int32_t OptInt(lua_State* state, int index, std::int32_t fallback) {
    return lua_isnoneornil(state, index) ? fallback : ArgInt(state, index);
}

float OptFloat(lua_State* state, int index, float fallback) {
    return lua_isnoneornil(state, index) ? fallback : ArgFloat(state, index);
}

void PushTexts(lua_State* state, const std::vector<std::string>& texts) {
    lua_createtable(state, static_cast<int>(texts.size()), 0);
    lua_Integer i = 0;
    for (const std::string& text : texts) {
        lua_pushlstring(state, text.data(), text.size());
        lua_rawseti(state, -2, ++i);
    }
}

void PushNumber(lua_State* state, double value) {
    constexpr double kExact = 9007199254740992.0; // 2^53
    // Negative zero stays a float, since an integer would lose its sign. NaN and the infinities
    // fail the range test, so they never reach the integer cast.
    if (value >= -kExact && value <= kExact && std::trunc(value) == value && !(value == 0.0 && std::signbit(value)))
        lua_pushinteger(state, static_cast<lua_Integer>(value));
    else
        lua_pushnumber(state, static_cast<lua_Number>(value));
}

} // namespace lawyer2d::bindings
