#pragma once

#include <cstdint>

namespace lawyer2d {

// The three-bar colour picker: a rectangle cut into three bars of equal
// (fractional) width, red, green and blue from left to right. In each bar the
// height stands for the channel's level, 255 at the top edge and 0 at the
// bottom edge.

// Draws the bars and a black level marker across each. Leaves the draw colour
// black and the line width 2; blend mode and alpha are the caller's.
// Nothing is clamped: levels above 255 put a marker above the bars, levels
// below 0 below them.
void DrawColorBars(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, float red, float green,
                   float blue);

// The level under the mouse pointer while it is over the function's own bar,
// else current. Columns: left bound excluded, right bound included; rows: both
// bounds included. They do not look at the mouse buttons.
std::int32_t PickRed(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current);
std::int32_t PickGreen(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current);
std::int32_t PickBlue(std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height, std::int32_t current);

} // namespace lawyer2d
