#pragma once

#include <span>
#include <vector>

namespace lawyer2d {

// A point in drawing units, as a polygon's corners are given.
struct TPoint {
    float x = 0.0f, y = 0.0f;
};

// The points as one list of coordinates, x then y of each in turn, as the
// shapes under the drawing transform take them.
inline std::vector<float> PointsXY(std::span<const TPoint> points) {
    std::vector<float> xy;
    xy.reserve(points.size() * 2);
    for (const TPoint& p : points) {
        xy.push_back(p.x);
        xy.push_back(p.y);
    }
    return xy;
}

} // namespace lawyer2d
