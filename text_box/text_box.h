#pragma once

#include <string>

#include "platform/text/text.h"

namespace lawyer2d {

// How each line of a box sits between its left and right edges.
constexpr int kAlignLeft = 0;
constexpr int kAlignCenter = 1;
constexpr int kAlignRight = 2;

constexpr const char* kNoSuchAlignment = "Asked to align text in a way the toolkit does not know!";

// Draws text wrapped to `width` pixels (WrapText) and aligned in that
// width, with (x, y) the left end of the box's first baseline, as DrawText
// has it; each line lies LineHeight below the last. The box turns and
// scales as one under the drawing transform, about (x, y). An alignment
// other than the three raises kNoSuchAlignment.
void DrawTextBox(const TFont& font, const std::string& text, float x, float y, float width, int align);

} // namespace lawyer2d
