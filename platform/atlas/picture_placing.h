#pragma once

// Pictures the atlas resolved, placed on the draw list as each backend
// draws them: on their one texture, or a quad a tile.

#include <cstdint>

#include "picture_atlas.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_transform.h"

namespace lawyer2d {

// The picture as DrawPicture draws it at (x, y), its top-left (dx, dy)
// further on than its handle puts it, before the transform turns it.
void PlacePicture(DrawList& list, const DrawTransform& transform, std::uint32_t colour,
                  const PictureAtlas::Resolved& found, const TImage& image, float x, float y, float dx, float dy);

// The picture as DrawTurnedPicture draws it at (x, y): turned and scaled by
// `turn` (DrawTransform::Then's) in place of the transform's own.
void PlacePicture(DrawList& list, const DrawTransform& transform, const DrawTransform::Matrix& turn,
                  std::uint32_t colour, const PictureAtlas::Resolved& found, const TImage& image, float x, float y);

// Its part of sw x sh pixels at (sx, sy), which lies inside it, as
// DrawPictureRect draws it at (x, y).
void PlacePicturePart(DrawList& list, const DrawTransform& transform, std::uint32_t colour,
                      const PictureAtlas::Resolved& found, const TImage& image, float x, float y, int sx, int sy,
                      int sw, int sh);

} // namespace lawyer2d
