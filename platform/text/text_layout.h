#pragma once

#include <cstdint>
#include <string_view>

#include "font.h"
#include "utf8.h"

namespace lawyer2d {

// Walks text as it is laid out: glyph(g, penX, penY) for each glyph with the
// pen at its origin (penY is the baseline, 0 for the first line, growing
// down), and lineEnd(penX) at the end of every line, the last included.
// '\n' starts a new line, a tab is four spaces, '\r' is skipped; neighbours
// on one line are kerned. The pen is 64-bit: millions of wide glyphs on a
// line, or of lines, take it past 32 bits.
template <class OnGlyph, class OnLineEnd>
void LayOutText(const TFont& font, std::string_view text, OnGlyph&& glyph, OnLineEnd&& lineEnd) {
    std::int64_t penX = 0, penY = 0;
    const TFont::Glyph* previous = nullptr;
    const auto place = [&](TFont::Glyph& g) {
        if (previous) penX += font.Kerning(*previous, g);
        glyph(g, penX, penY);
        penX += g.advance;
        previous = &g;
    };
    std::size_t pos = 0;
    while (pos < text.size()) {
        const char32_t codePoint = NextCodePoint(text, pos);
        if (codePoint == '\n') {
            lineEnd(penX);
            penX = 0;
            penY += font.LineHeight();
            previous = nullptr;
        } else if (codePoint == '\t') {
            TFont::Glyph& space = font.GlyphFor(' ');
            for (int i = 0; i < 4; ++i) place(space);
        } else if (codePoint != '\r') {
            place(font.GlyphFor(codePoint));
        }
    }
    lineEnd(penX);
}

// The pen advance of the widest line.
inline std::int64_t WidestLine(const TFont& font, std::string_view text) {
    std::int64_t widest = 0;
    LayOutText(
        font, text, [](TFont::Glyph&, std::int64_t, std::int64_t) {},
        [&](std::int64_t width) { widest = width > widest ? width : widest; });
    return widest;
}

} // namespace lawyer2d
