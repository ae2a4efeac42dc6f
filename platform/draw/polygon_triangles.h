#pragma once

// Filled polygons as triangles, by ear clipping: a simple polygon of n
// corners (convex or concave, either way round) becomes n - 2 triangles
// covering it exactly. Input that is not simple (crossing or repeated
// edges, corners on one line) is cut as far as ear clipping gets and the
// rest left out; it always ends, in at most n^2 ear tests of n corners each.

#include <array>
#include <cstddef>
#include <span>
#include <vector>

namespace lawyer2d {

// Corners by index into the polygon's points.
using PolygonTriangle = std::array<std::size_t, 3>;

// xy holds the corners as x, y pairs, in order around the polygon (an odd
// last number is left out). Corners with a NaN or infinite coordinate give
// no triangles at all.
std::vector<PolygonTriangle> TriangulatePolygon(std::span<const float> xy);

} // namespace lawyer2d
