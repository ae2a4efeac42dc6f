#pragma once

#include "collision/placement.h"
#include "platform/core/picture.h"

namespace lawyer2d {

// Whether the rectangles of two pictures, each placed as given (turned and
// scaled about its handle point), share any area. Rectangles that only touch
// at an edge do not overlap. A picture scaled to nothing overlaps nothing.
bool PicturesOverlap(const TImage& a, const Placement& placeA, const TImage& b, const Placement& placeB);

// Whether the two pictures, placed as given, have a pixel that shows (alpha
// above zero) on the same screen pixel: tested at the centre of each screen
// pixel, the point that drawing samples. Both pictures must have been loaded
// with kPictureCollidable; otherwise throws RuntimeError "Picture cannot
// collide". Works on the CPU from the masks kept at load.
bool PicturesCollide(const TImage& a, const Placement& placeA, const TImage& b, const Placement& placeB);

} // namespace lawyer2d
