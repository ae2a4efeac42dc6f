#include "color_bars.h"

#include "platform/core/numeric.h"
#include "platform/core/runtime.h"

namespace lawyer2d {

namespace {

// The row that stands for a level: 255 on the top edge, 0 on the bottom edge.
std::int32_t MarkerRow(std::int32_t y, std::int32_t height, float level) {
    return TruncateToInt32(y + ((255.0 - level) / 255.0) * height);
}

// bar: 0 red, 1 green, 2 blue. Bounds are worked out in double and 64-bit
// integers, so that x + third and y + height cannot overflow.
std::int32_t Pick(int bar, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::int32_t current) {
    const double third = width / 3.0;
    const std::int32_t mx = MousePosX();
    const std::int32_t my = MousePosY();

    const double left = x + third * bar;
    const double right = x + third * (bar + 1);
    if (!(left < mx && mx <= right)) return current;

    const std::int64_t top = y;
    const std::int64_t bottom = top + height;
    if (!(top <= my && my <= bottom)) return current;

    // With height 0 only the top row passes: that is the top edge's level.
    if (height == 0) return 255;
    const std::int64_t down = static_cast<std::int64_t>(my) - top;
    return TruncateToInt32(255.0 - (static_cast<double>(down) / (height * 1.0)) * 255.0);
}

} // namespace

void DrawColorBars(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float red, float green,
                   float blue) {
    const double third = width / 3.0;
    const double left = x;
    const double top = y;

    SetDrawColor(255, 0, 0);
    DrawRectangle(left, top, third, height);
    SetDrawColor(0, 255, 0);
    DrawRectangle(left + third, top, third, height);
    SetDrawColor(0, 0, 255);
    DrawRectangle(left + third * 2.0, top, third, height);

    const double redRow = MarkerRow(y, height, red);
    const double greenRow = MarkerRow(y, height, green);
    const double blueRow = MarkerRow(y, height, blue);

    SetDrawColor(0, 0, 0);
    SetLineWidth(2.0f);
    // The red marker reaches one pixel into the green bar; the green and blue
    // markers stop one pixel short of their bar's right edge.
    DrawLineSegment(left, redRow, left + third, redRow, 1);
    DrawLineSegment(left + third, greenRow, left + third * 2.0 - 1.0, greenRow, 1);
    DrawLineSegment(left + third * 2.0, blueRow, left + third * 3.0 - 1.0, blueRow, 1);
}

std::int32_t PickRed(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current) {
    return Pick(0, x, y, width, height, current);
}

std::int32_t PickGreen(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current) {
    return Pick(1, x, y, width, height, current);
}

std::int32_t PickBlue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current) {
    return Pick(2, x, y, width, height, current);
}

} // namespace lawyer2d
