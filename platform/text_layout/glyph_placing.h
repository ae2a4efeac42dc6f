#pragma once

// Text as each backend draws it: the font's glyphs placed on the draw list
// as pictures of the atlas.

#include <cstdint>
#include <string_view>

#include "platform/atlas/picture_atlas.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_transform.h"
#include "platform/text/font.h"

namespace lawyer2d {

// The text laid out as DrawText draws it, (x, y) the first baseline's left
// end. Upright, the pen starts on the whole pixel nearest (x, y) plus the
// origin, so that every glyph lands on the grid; turned or scaled, the
// glyphs are placed about the point itself. A glyph's picture is made on
// the atlas when it is first drawn, and again when the glyph budget took
// its page; one the atlas cannot take draws nothing and is not tried again.
// Text so far off that its pixel position would not fit an int draws
// nothing.
void PlaceText(PictureAtlas& atlas, DrawList& list, const DrawTransform& transform, std::uint32_t colour,
               const TFont& font, std::string_view text, float x, float y);

} // namespace lawyer2d
