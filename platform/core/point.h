#pragma once

namespace lawyer2d {

// A point in drawing units, as a polygon's corners are given.
struct TPoint {
    float x = 0.0f, y = 0.0f;
};

} // namespace lawyer2d
