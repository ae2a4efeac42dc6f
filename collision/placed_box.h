#pragma once

#include <array>

#include "collision/placement.h"

namespace lawyer2d {

struct Point {
    double x = 0.0;
    double y = 0.0;
};

// A width x height picture as placed on the screen: the affine map from its
// own pixels to the screen and back. A picture scaled to nothing (or placed
// at a position that is not a number) covers nothing: valid is false.
struct PlacedBox {
    int width = 0;
    int height = 0;
    bool valid = false;
    // screen = origin + u * axisU + v * axisV, for (u, v) in the picture's pixels
    Point origin, axisU, axisV;
    // (u, v) = inverse applied to the screen point less origin
    double uFromX = 0.0, uFromY = 0.0, vFromX = 0.0, vFromY = 0.0;

    PlacedBox(int pictureWidth, int pictureHeight, const Placement& placement);

    std::array<Point, 4> Corners() const;
    // The picture's pixel coordinates of a screen point.
    Point Local(double x, double y) const;
};

// Whether the two boxes share any area; boxes that only touch do not.
bool BoxesOverlap(const PlacedBox& a, const PlacedBox& b);

} // namespace lawyer2d
