#pragma once

// Which part of a ball, as the eye sees it, lies beyond a cutting plane: the
// hair on a head, bounded by its hairline.

#include <vector>

#include "painter.h"
#include "space.h"

namespace art {

// The visible part of the cap {p : (p - centre) . axis >= offset * radius} of
// the ball, as rings of pixels to fill with the even-odd rule. `axis` is a
// world unit vector, `offset` between -1 and 1. No rings: none of the cap shows.
std::vector<Polygon> VisibleCap(const View& view, Vec3 centre, double radius, Vec3 axis, double offset);

} // namespace art
