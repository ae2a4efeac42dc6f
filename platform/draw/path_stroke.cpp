#include "path_stroke.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>

namespace lawyer2d {

namespace {

struct Vector {
    double x, y;
};

struct Segment {
    Vector d; // the unit direction along it
    Vector n; // the unit normal, d turned a quarter
    double length;
};

// How a corner moves the ends of the segments beside it.
struct Corner {
    bool straight = true; // straight on (or an open path's end): nothing moves
    double inner = 1.0; // the side of the normal the path turns to
    bool crossed = false; // the inner side's ends moved to where they cross
    bool mitred = false;
    Vector m{}; // the miter's direction, its length 1 / cos(turn / 2)
};

StrokePoint At(Vector p, Vector v, double by, bool clear) { return {p.x + v.x * by, p.y + v.y * by, clear}; }

} // namespace

std::vector<StrokeQuad> StrokePath(std::span<const float> xy, bool closed, double width, bool smooth) {
    std::vector<Vector> points;
    points.reserve(xy.size() / 2);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const Vector p{xy[i], xy[i + 1]};
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
        if (points.empty() || p.x != points.back().x || p.y != points.back().y) points.push_back(p);
    }
    if (closed && points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y)
        points.pop_back();
    const std::size_t n = points.size();
    if (n < 2 || !(width > 0.0) || !std::isfinite(width)) return {};

    const std::size_t segmentCount = closed ? n : n - 1;
    std::vector<Segment> segments(segmentCount);
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const Vector a = points[i], b = points[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const Vector d{(b.x - a.x) / length, (b.y - a.y) / length};
        segments[i] = {d, {-d.y, d.x}, length};
    }
    // Across the stroke from its middle: where the solid part ends and,
    // smoothed, where the fade does.
    const double half = width / 2.0, core = smooth ? std::max(half - 0.5, 0.0) : half,
                 reach = smooth ? half + 0.5 : half;

    // Corner i joins the segment before point i to the one after it.
    std::vector<Corner> corners(n);
    for (std::size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Segment &a = segments[(i + segmentCount - 1) % segmentCount], &b = segments[i % segmentCount];
        const double cross = a.d.x * b.d.y - a.d.y * b.d.x, dot = a.d.x * b.d.x + a.d.y * b.d.y;
        Corner& c = corners[i];
        if (std::fabs(cross) < 1e-12 && dot > 0.0) continue;
        c.straight = false;
        // Turning towards the normal's side, the two sides cross there (the
        // inner side) and open on the other (the outer side), which the join fills.
        c.inner = cross > 0.0 ? 1.0 : -1.0;
        const double bend = 1.0 + dot; // 2 cos^2(turn / 2)
        if (bend > 0.0) c.m = {(a.n.x + b.n.x) / bend, (a.n.y + b.n.y) / bend};
        // The inner sides cross this far along each segment from the corner;
        // the ends move there where it lies within half of each segment.
        const double along = bend > 0.0 ? reach * std::fabs(cross) / bend : std::numeric_limits<double>::infinity();
        c.crossed = along <= a.length / 2.0 && along <= b.length / 2.0;
        c.mitred = bend * kMiterLimit * kMiterLimit >= 2.0; // |m| = sqrt(2 / bend) within the limit
    }

    // Where a segment's side at `offset` across it starts (or ends) at point i.
    auto end = [&](std::size_t i, const Segment& s, double offset, bool clear) {
        const Corner& c = corners[i];
        if (!c.straight && c.crossed && offset * c.inner > 0.0) return At(points[i], c.m, offset, clear);
        return At(points[i], s.n, offset, clear);
    };
    // The bands across the stroke, each side from the middle out.
    struct Band {
        double from, to;
        bool fades;
    };
    std::vector<Band> bands;
    for (const double side : {1.0, -1.0}) {
        if (core > 0.0) bands.push_back({0.0, side * core, false});
        if (reach > core) bands.push_back({side * core, side * reach, true});
    }
    std::vector<StrokeQuad> quads;
    quads.reserve((segmentCount + n) * bands.size() * 2);
    for (std::size_t i = 0; i < segmentCount; ++i) {
        const Segment& s = segments[i];
        const std::size_t j = (i + 1) % n;
        for (const Band& b : bands)
            quads.push_back({end(i, s, b.from, false), end(j, s, b.from, false), end(j, s, b.to, b.fades),
                             end(i, s, b.to, b.fades)});
    }
    // The joins, on each corner's outer side: a bevel from one segment's
    // side to the next's, or the miter through its tip.
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& c = corners[i];
        if (c.straight) continue;
        const Segment &a = segments[(i + segmentCount - 1) % segmentCount], &b = segments[i % segmentCount];
        const Vector p = points[i];
        for (const Band& band : bands) {
            if (band.to * c.inner > 0.0) continue;
            const StrokePoint a0 = At(p, a.n, band.from, false), a1 = At(p, a.n, band.to, band.fades);
            const StrokePoint b0 = At(p, b.n, band.from, false), b1 = At(p, b.n, band.to, band.fades);
            if (c.mitred) {
                const StrokePoint t0 = At(p, c.m, band.from, false), t1 = At(p, c.m, band.to, band.fades);
                quads.push_back({a0, a1, t1, t0});
                quads.push_back({t0, t1, b1, b0});
            } else {
                quads.push_back({a0, a1, b1, b0});
            }
        }
    }
    return quads;
}

} // namespace lawyer2d
