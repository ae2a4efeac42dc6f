// Arguments of registered functions and the values they push.
#include "script/value_conversions.h"

#include <new>

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "script/script_engine.h"

namespace lawyer2d {

namespace script_detail {

// A whole float loses its point here: 3.0 gives "3", where Lua's own tostring gives "3.0".
std::string NumberText(lua_State* state, int index) {
    char buffer[64];
    if (lua_isinteger(state, index)) {
        std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(lua_tointeger(state, index)));
    } else {
        std::snprintf(buffer, sizeof buffer, "%.14g", static_cast<double>(lua_tonumber(state, index)));
    }
    return buffer;
}

std::string ValueText(lua_State* state, int index) {
    switch (lua_type(state, index)) {
    case LUA_TSTRING: {
        // Only real strings reach lua_tolstring, which would turn a number into a string in its
        // stack slot. The length keeps embedded zero bytes.
        std::size_t length = 0;
        const char* bytes = lua_tolstring(state, index, &length);
        return std::string(bytes, length);
    }
    case LUA_TNUMBER: return NumberText(state, index);
    default: return std::string();
    }
}

bool CopyText(lua_State* state, int index, std::string& out) noexcept {
    try {
        out = ValueText(state, index);
        return true;
    } catch (const std::bad_alloc&) {
        // Swapping with an empty temporary needs no memory and also gives back the old buffer,
        // which clear() could keep.
        std::string().swap(out);
        return false;
    }
}

} // namespace script_detail

using script_detail::NumberText;
using script_detail::PushNumberValue;

std::string ScriptEngine::ArgText(lua_State* state, int index) {
    // Tests the actual type, so a numeric string such as "007" keeps its spelling instead of
    // passing through a number.
    if (lua_type(state, index) == LUA_TNUMBER) {
        return NumberText(state, index);
    }
    std::size_t length = 0;
    // Any other type raises Lua's argument error here, before a std::string exists that the jump
    // out could leave undestroyed.
    const char* bytes = luaL_checklstring(state, index, &length);
    return std::string(bytes, length);
}

double ScriptEngine::ArgNumber(lua_State* state, int index) {
    return static_cast<double>(luaL_checknumber(state, index));
}

// Converting a double outside the int32 range (or NaN) is undefined in C++:
// ends of the range saturate, NaN is Lua's argument error.
std::int32_t ScriptEngine::ArgInt(lua_State* state, int index) {
    // Lua integers have 64 bits, so they are clamped as integers first: 3000000000 gives
    // 2147483647.
    if (lua_isinteger(state, index)) {
        const lua_Integer value = lua_tointeger(state, index);
        if (value > INT32_MAX) {
            return INT32_MAX;
        }
        if (value < INT32_MIN) {
            return INT32_MIN;
        }
        return static_cast<std::int32_t>(value);
    }
    const double value = static_cast<double>(luaL_checknumber(state, index));
    // luaL_argerror does not return, so NaN never reaches the comparisons, which would all be
    // false for it.
    if (std::isnan(value)) {
        luaL_argerror(state, index, "number has no integer representation");
    }
    if (value >= 2147483647.0) {
        return INT32_MAX;
    }
    if (value <= -2147483648.0) {
        return INT32_MIN;
    }
    // In range by now, so the cast is defined; it drops the fraction towards zero: 2.9 gives 2 and
    // -2.9 gives -2.
    return static_cast<std::int32_t>(value);
}

// The push functions raise Lua's error (in the running script) rather than
// overrun the stack of a registered function that pushes many results.
void ScriptEngine::PushText(lua_State* state, const std::string& text) {
    // Nothing is pushed in this case, so the stack keeps its height and a caller counting its
    // results must not assume one more.
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a text");
    lua_pushlstring(state, text.data(), text.size());
}

void ScriptEngine::PushNumber(lua_State* state, double value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a number");
    PushNumberValue(state, value);
}

void ScriptEngine::PushBool(lua_State* state, std::int32_t value) {
    if (started == 0) {
        return;
    }
    luaL_checkstack(state, 1, "ScriptEngine: no room to push a boolean");
    // Any nonzero value becomes true, not just 1.
    lua_pushboolean(state, value != 0);
}

} // namespace lawyer2d
