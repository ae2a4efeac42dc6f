/*
 * Decodes one code point a call: the lead byte fixes the length and gives the top bits, then each
 * continuation byte adds six more.
 */
#include "utf8.h"

namespace lawyer2d {

char32_t NextCodePoint(std::string_view text, std::size_t& pos) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned lead = byteAt(pos++);
    if (lead < 0x80) return lead;
    int continuations = 0;
    char32_t codePoint = 0;
    // The range the first continuation byte must fall in; it excludes
    // overlong forms, surrogates and values past U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        codePoint = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        codePoint = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return kReplacementCharacter;
    }
    for (int i = 0; i < continuations; ++i) {
        if (pos >= text.size()) return kReplacementCharacter;
        const unsigned byte = byteAt(pos);
        // The offending byte is not consumed, so the next call starts on it: E2 82 41 gives U+FFFD
        // for the first two bytes, then 'A'.
        if (byte < low || byte > high) return kReplacementCharacter;
        // Only the first continuation byte can have a narrowed range; later ones take the full 80
        // to BF.
        low = 0x80;
        high = 0xBF;
        codePoint = (codePoint << 6) | (byte & 0x3F);
        ++pos;
    }
    return codePoint;
}

} // namespace lawyer2d
