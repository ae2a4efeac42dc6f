#pragma once

#include <cstdint>
#include <string>

#include <lua.hpp>

#include "platform/core/bit_cast.h"

namespace lawyer2d {

// How numbers and texts cross between the program and Lua.
namespace script_detail {

// Pushes a double: a whole value within +-2^53 as a Lua integer (so a script
// sees 3, not 3.0), anything else as a float. Inline: it is on the call path.
//
// Wholeness is read off the bits, which is quicker here than converting to
// an integer and back: a double is whole when none of its mantissa bits lie
// below its binary point. -0.0 stays a float, since an integer would turn it
// into 0; NaN and infinities have the largest exponent and stay floats too.
[[gnu::always_inline]] inline void PushNumberValue(lua_State* state, double value) {
    constexpr std::uint64_t kMantissa = (std::uint64_t{1} << 52) - 1;
    const auto bits = BitCast<std::uint64_t>(value);
    const int exponent = static_cast<int>((bits >> 52) & 0x7ff) - 1023;
    if (exponent >= 0 && exponent <= 53) {
        // The mantissa bits below the binary point; at 2^53 only the power
        // itself is in range.
        const std::uint64_t fraction = exponent < 53 ? kMantissa >> exponent : kMantissa;
        if ((bits & fraction) == 0) {
            lua_pushinteger(state, static_cast<lua_Integer>(value));
            return;
        }
    } else if (bits == 0) {
        lua_pushinteger(state, 0);
        return;
    }
    lua_pushnumber(state, value);
}

// Copies the text (or number) at `index` into `out`; false, with `out`
// emptied, when there is no memory for the copy. A script chooses how long
// its texts are, so a copy into the program's memory may fail where Lua's
// own allocation did not.
bool CopyText(lua_State* state, int index, std::string& out) noexcept;

// Lua's message for a failed allocation, stored with LUA_ERRMEM.
inline constexpr const char* kOutOfMemory = "not enough memory";

// The text form of the number at `index`: integers in full, floats as "%.14g".
std::string NumberText(lua_State* state, int index);

// The bytes of the text value at `index`, whole; numbers are written with
// NumberText and nothing on the stack is changed. Other values give "".
std::string ValueText(lua_State* state, int index);

} // namespace script_detail

} // namespace lawyer2d
