#include "path_stroke.h"

#include <cmath>
#include <cstddef>
#include <limits>

namespace lawyer2d {

namespace {

struct Segment {
    StrokePoint d; // the unit direction along it
    StrokePoint n; // the unit normal, d turned a quarter
    double length;
};

// Where a segment's quad starts or ends: its corner on the normal's side and on the other.
struct Ends {
    StrokePoint plus, minus;
};

StrokePoint Offset(StrokePoint p, StrokePoint v, double by) { return {p.x + v.x * by, p.y + v.y * by}; }

} // namespace

std::vector<StrokeQuad> StrokePath(std::span<const float> xy, bool closed, double width) {
    std::vector<StrokePoint> points;
    points.reserve(xy.size() / 2);
    for (std::size_t i = 0; i + 1 < xy.size(); i += 2) {
        const StrokePoint p{xy[i], xy[i + 1]};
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
        const StrokePoint a = points[i], b = points[(i + 1) % n];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const StrokePoint d{(b.x - a.x) / length, (b.y - a.y) / length};
        segments[i] = {d, {-d.y, d.x}, length};
    }

    const double half = width / 2.0;
    std::vector<StrokeQuad> quads;
    quads.reserve(segmentCount * 3);
    // Each segment's start and end, where the joins put them.
    std::vector<Ends> starts(segmentCount), ends(segmentCount);
    for (std::size_t i = 0; i < segmentCount; ++i) {
        starts[i] = {Offset(points[i], segments[i].n, half), Offset(points[i], segments[i].n, -half)};
        const StrokePoint b = points[(i + 1) % n];
        ends[i] = {Offset(b, segments[i].n, half), Offset(b, segments[i].n, -half)};
    }
    // The corners: at point i the segment before it meets the one after.
    const std::size_t firstCorner = closed ? 0 : 1, cornerEnd = closed ? n : n - 1;
    for (std::size_t i = firstCorner; i < cornerEnd; ++i) {
        const std::size_t in = (i + segmentCount - 1) % segmentCount, out = i % segmentCount;
        const Segment &a = segments[in], &b = segments[out];
        const StrokePoint p = points[i];
        const double cross = a.d.x * b.d.y - a.d.y * b.d.x, dot = a.d.x * b.d.x + a.d.y * b.d.y;
        if (std::fabs(cross) < 1e-12 && dot > 0.0) continue; // straight on: the quads meet
        // The turn is towards the normal's side where the path turns that
        // way: there the two sides cross (the inner side), the other opens
        // (the outer side), which the join fills.
        const double inner = cross > 0.0 ? 1.0 : -1.0;
        const StrokePoint outerIn = Offset(p, a.n, -inner * half), outerOut = Offset(p, b.n, -inner * half);
        // The miter direction, as long as the miter is in half widths: 1 / cos(turn / 2).
        const double bend = 1.0 + dot; // 2 cos^2(turn / 2)
        const StrokePoint m{(a.n.x + b.n.x) / bend, (a.n.y + b.n.y) / bend};
        // The inner sides cross this far along each segment from the corner:
        // move both ends there, where it lies within half of each segment.
        const double reach = bend > 0.0 ? half * std::fabs(cross) / bend : std::numeric_limits<double>::infinity();
        StrokePoint centre = p;
        if (reach <= a.length / 2.0 && reach <= b.length / 2.0) {
            centre = Offset(p, m, inner * half);
            (inner > 0.0 ? ends[in].plus : ends[in].minus) = centre;
            (inner > 0.0 ? starts[out].plus : starts[out].minus) = centre;
        }
        if (bend * kMiterLimit * kMiterLimit >= 2.0) { // |m| = sqrt(2 / bend) within the limit
            quads.push_back({centre, outerIn, Offset(p, m, -inner * half), outerOut});
        } else {
            quads.push_back({centre, outerIn, outerOut, outerOut});
        }
    }
    for (std::size_t i = 0; i < segmentCount; ++i)
        quads.push_back({starts[i].plus, ends[i].plus, ends[i].minus, starts[i].minus});
    return quads;
}

} // namespace lawyer2d
