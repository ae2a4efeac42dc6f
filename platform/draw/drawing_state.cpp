/*
 * Holds the clear colour, draw colour, alpha and blend mode; changing the draw colour or alpha
 * repacks the one colour value that combines them.
 */
#include "drawing_state.h"

#include <algorithm>
#include <cmath>

#include "draw_list.h"

namespace lawyer2d {

void DrawingState::SetClearColor(int r, int g, int b) {
    clearR_ = std::clamp(r, 0, 255);
    clearG_ = std::clamp(g, 0, 255);
    clearB_ = std::clamp(b, 0, 255);
}

void DrawingState::SetDrawColor(int r, int g, int b) {
    drawR_ = r;
    drawG_ = g;
    drawB_ = b;
    UpdateColour();
}

void DrawingState::SetDrawAlpha(float alpha) {
    // NaN is caught first because clamp would let it through to lround, which has no defined
    // result for it.
    alpha_ = std::isnan(alpha) ? 0.0f : std::clamp(alpha, 0.0f, 1.0f);
    UpdateColour();
}

int DrawingState::SetBlendMode(int mode) {
    // Callers get back the mode actually stored.
    blendMode_ = KnownBlendMode(mode);
    return blendMode_;
}

void DrawingState::UpdateColour() {
    colour_ = DrawList::PackColour(drawR_, drawG_, drawB_, static_cast<int>(std::lround(alpha_ * 255.0f)));
}

DrawingState::ClearColour DrawingState::Clear() const {
    return {static_cast<float>(clearR_) / 255.0f, static_cast<float>(clearG_) / 255.0f,
            static_cast<float>(clearB_) / 255.0f};
}

} // namespace lawyer2d
