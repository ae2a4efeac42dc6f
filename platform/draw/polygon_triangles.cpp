#include "polygon_triangles.h"

#include <cmath>

namespace lawyer2d {

namespace {

struct Corner {
    double x, y;
};

// Twice the signed area of the triangle a-b-c: positive when it turns the
// way the polygon goes round (after orienting), zero when flat.
double Turn(const Corner& a, const Corner& b, const Corner& c) {
    return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Whether p lies inside or on the triangle a-b-c, which turns positively.
bool InTriangle(const Corner& p, const Corner& a, const Corner& b, const Corner& c) {
    return Turn(a, b, p) >= 0.0 && Turn(b, c, p) >= 0.0 && Turn(c, a, p) >= 0.0;
}

bool Same(const Corner& a, const Corner& b) { return a.x == b.x && a.y == b.y; }

} // namespace

std::vector<PolygonTriangle> TriangulatePolygon(std::span<const float> xy) {
    const std::size_t n = xy.size() / 2;
    std::vector<PolygonTriangle> triangles;
    if (n < 3) return triangles;
    std::vector<Corner> corners(n);
    double area = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        corners[i] = {xy[2 * i], xy[2 * i + 1]};
        if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return triangles;
    }
    for (std::size_t i = 0, j = n - 1; i < n; j = i++)
        area += corners[j].x * corners[i].y - corners[i].x * corners[j].y;
    // The corners still to cut, in the order that turns positively.
    std::vector<std::size_t> left(n);
    for (std::size_t i = 0; i < n; ++i) left[i] = area >= 0.0 ? i : n - 1 - i;
    triangles.reserve(n - 2);

    // An ear: a corner that turns positively and whose triangle holds no
    // other corner still left (a corner at the same place as one of the
    // triangle's, as where a polygon touches itself, does not count).
    auto isEar = [&](std::size_t at) {
        const std::size_t count = left.size();
        const Corner& a = corners[left[(at + count - 1) % count]];
        const Corner& b = corners[left[at]];
        const Corner& c = corners[left[(at + 1) % count]];
        if (!(Turn(a, b, c) > 0.0)) return false;
        for (std::size_t k = 0; k < count; ++k) {
            const Corner& p = corners[left[k]];
            if (Same(p, a) || Same(p, b) || Same(p, c)) continue;
            if (InTriangle(p, a, b, c)) return false;
        }
        return true;
    };
    auto isFlat = [&](std::size_t at) {
        const std::size_t count = left.size();
        return Turn(corners[left[(at + count - 1) % count]], corners[left[at]], corners[left[(at + 1) % count]]) == 0.0;
    };

    std::size_t at = 0, tried = 0;
    while (left.size() > 2) {
        const std::size_t count = left.size();
        if (isEar(at)) {
            triangles.push_back({left[(at + count - 1) % count], left[at], left[(at + 1) % count]});
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
            tried = 0;
        } else if (tried >= count) {
            // A whole round without an ear: drop a flat corner (it covers
            // nothing), or stop where ear clipping gets no further.
            bool dropped = false;
            for (std::size_t k = 0; k < count && !dropped; ++k)
                if (isFlat(k)) {
                    left.erase(left.begin() + static_cast<std::ptrdiff_t>(k));
                    dropped = true;
                }
            if (!dropped) break;
            tried = 0;
        } else {
            ++at;
            ++tried;
        }
        if (at >= left.size()) at = 0;
    }
    return triangles;
}

} // namespace lawyer2d
