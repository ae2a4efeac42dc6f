#include "collision/placed_box.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lawyer2d {

PlacedBox::PlacedBox(int pictureWidth, int pictureHeight, const Placement& placement)
    : width(pictureWidth), height(pictureHeight) {
    double c = 1.0, s = 0.0;
    // Exact at the quarter turns, as drawing is, so that such a picture's
    // edges stay on the pixel grid.
    const double turns = double(placement.rotation) / 90.0;
    if (turns == std::floor(turns) && std::isfinite(turns)) {
        const int quarter = static_cast<int>(std::fmod(turns, 4.0) + 4.0) % 4;
        const double cosines[4] = {1.0, 0.0, -1.0, 0.0}, sines[4] = {0.0, 1.0, 0.0, -1.0};
        c = cosines[quarter];
        s = sines[quarter];
    } else {
        const double radians = double(placement.rotation) * std::numbers::pi / 180.0;
        c = std::cos(radians);
        s = std::sin(radians);
    }
    // y grows downwards, so this turn is clockwise on the screen.
    axisU = {c * placement.scaleX, s * placement.scaleX};
    axisV = {-s * placement.scaleY, c * placement.scaleY};
    origin = {placement.x - axisU.x * placement.handleX - axisV.x * placement.handleY,
              placement.y - axisU.y * placement.handleX - axisV.y * placement.handleY};
    const double determinant = axisU.x * axisV.y - axisV.x * axisU.y;
    valid = width > 0 && height > 0 && std::isfinite(origin.x) && std::isfinite(origin.y) && determinant != 0.0 &&
            std::isfinite(determinant);
    if (!valid) return;
    uFromX = axisV.y / determinant;
    uFromY = -axisV.x / determinant;
    vFromX = -axisU.y / determinant;
    vFromY = axisU.x / determinant;
}

std::array<Point, 4> PlacedBox::Corners() const {
    const double w = width, h = height;
    return {Point{origin.x, origin.y}, Point{origin.x + axisU.x * w, origin.y + axisU.y * w},
            Point{origin.x + axisU.x * w + axisV.x * h, origin.y + axisU.y * w + axisV.y * h},
            Point{origin.x + axisV.x * h, origin.y + axisV.y * h}};
}

Point PlacedBox::Local(double x, double y) const {
    const double dx = x - origin.x, dy = y - origin.y;
    return {uFromX * dx + uFromY * dy, vFromX * dx + vFromY * dy};
}

namespace {

// Whether the corners of a and b fall apart along the axis: the projections
// of one end where the other's begin, or before.
bool SeparatedAlong(const Point& axis, const std::array<Point, 4>& a, const std::array<Point, 4>& b) {
    const auto project = [&axis](const Point& p) { return p.x * axis.x + p.y * axis.y; };
    double minA = project(a[0]), maxA = minA, minB = project(b[0]), maxB = minB;
    for (int i = 1; i < 4; ++i) {
        minA = std::min(minA, project(a[i]));
        maxA = std::max(maxA, project(a[i]));
        minB = std::min(minB, project(b[i]));
        maxB = std::max(maxB, project(b[i]));
    }
    // A margin far below a pixel, so that boxes meeting at an edge turned by
    // rounding (45 degrees) still only touch.
    const double margin = 1e-9 * (1.0 + std::max({std::abs(minA), std::abs(maxA), std::abs(minB), std::abs(maxB)}));
    return maxA <= minB + margin || maxB <= minA + margin;
}

} // namespace

bool BoxesOverlap(const PlacedBox& a, const PlacedBox& b) {
    if (!a.valid || !b.valid) return false;
    const std::array<Point, 4> cornersA = a.Corners(), cornersB = b.Corners();
    // Separating axes: the normals of the four edge directions.
    for (const Point& edge : {a.axisU, a.axisV, b.axisU, b.axisV})
        if (SeparatedAlong({-edge.y, edge.x}, cornersA, cornersB)) return false;
    return true;
}

} // namespace lawyer2d
