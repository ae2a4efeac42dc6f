#pragma once

#include <cmath>
#include <string>

#include <lua.hpp>

// How numbers and texts cross between the program and Lua.
namespace script_detail {

// Whole doubles up to 2^53 are exactly Lua integers and back.
inline constexpr double kLargestExactWhole = 9007199254740992.0;

// Pushes a double: a whole value within +-2^53 as a Lua integer (so a script
// sees 3, not 3.0), anything else as a float. Inline: it is on the call path.
[[gnu::always_inline]] inline void PushNumberValue(lua_State* state, double value) {
    // NaN fails the range test and goes as a float; so does -0.0, which an
    // integer would turn into 0.
    if (std::fabs(value) <= kLargestExactWhole) {
        const auto whole = static_cast<lua_Integer>(value);
        if (static_cast<double>(whole) == value && (whole != 0 || !std::signbit(value))) {
            lua_pushinteger(state, whole);
            return;
        }
    }
    lua_pushnumber(state, value);
}

// The text form of the number at `index`: integers in full, floats as "%.14g".
std::string NumberText(lua_State* state, int index);

// The bytes of the text value at `index`, whole; numbers are written with
// NumberText and nothing on the stack is changed. Other values give "".
std::string ValueText(lua_State* state, int index);

}  // namespace script_detail
