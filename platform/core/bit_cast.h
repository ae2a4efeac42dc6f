#pragma once

namespace lawyer2d {

// std::bit_cast, for the standard libraries that do not have it yet (the web
// build's): the compilers' builtin, which std::bit_cast itself is made of.
template <typename To, typename From>
constexpr To BitCast(const From& from) noexcept {
    static_assert(sizeof(To) == sizeof(From), "BitCast needs types of the same size");
    return __builtin_bit_cast(To, from);
}

} // namespace lawyer2d
