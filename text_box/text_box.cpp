#include "text_box.h"

#include <cmath>

#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "text_wrap.h"

namespace lawyer2d {

void DrawTextBox(const TFont& font, const std::string& text, float x, float y, float width, int align) {
    if (align != kAlignLeft && align != kAlignCenter && align != kAlignRight)
        throw RuntimeError(kNoSuchAlignment, "alignment " + std::to_string(align) + "; 0 left, 1 center, 2 right");
    // Each line is drawn on its own, at its place in the box carried through
    // the transform's turn and scale, so that the box turns as one.
    const double turn = GetRotation();
    const double c = CosDegrees(turn), s = SinDegrees(turn);
    const double sx = GetScaleX(), sy = GetScaleY();
    const double lineHeight = LineHeight(font);
    const std::vector<std::string> lines = WrapText(font, text, width);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const double spare = std::isfinite(width) ? width - TextWidth(font, lines[i]) : 0.0;
        const double dx = (align == kAlignLeft ? 0.0 : align == kAlignCenter ? std::round(spare / 2) : spare) * sx;
        const double dy = static_cast<double>(i) * lineHeight * sy;
        DrawText(font, lines[i], static_cast<float>(x + dx * c - dy * s), static_cast<float>(y + dx * s + dy * c));
    }
}

} // namespace lawyer2d
