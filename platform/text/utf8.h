#pragma once

#include <cstddef>
#include <string_view>

namespace lawyer2d {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

// The code point that starts at text[pos] (pos < text.size()), moving pos
// past it. A sequence that is not UTF-8 (a stray continuation byte, a
// sequence cut short, an overlong form, a surrogate, a value past U+10FFFF)
// gives U+FFFD for its longest well-formed start, at least one byte, as
// Unicode recommends: decoding always moves on.
char32_t NextCodePoint(std::string_view text, std::size_t& pos);

} // namespace lawyer2d
