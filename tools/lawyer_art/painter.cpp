/*
 * Builds polygons and paints them through a cairo context as flat, shaded parts. The shape helpers
 * feed one another: a capsule is the hull of two circles, and a circle is an ellipse with equal,
 * perpendicular axes. Painter turns such polygons into cairo paths on the one context it holds, so
 * clips, transforms and line settings are wrapped in save and restore to keep them from leaking
 * into later drawing.
 */
#include "painter.h"

#include <algorithm>
#include <cmath>

namespace art {

Rgb Mix(Rgb colour, Rgb other, double amount) {
    return {colour.r + (other.r - colour.r) * amount, colour.g + (other.g - colour.g) * amount,
            colour.b + (other.b - colour.b) * amount};
}

Polygon Ellipse(Vec2 centre, Vec2 a, Vec2 b, int steps) {
    Polygon shape;
    shape.reserve(static_cast<std::size_t>(steps));
    // The last step stops short of the full turn, because paths close themselves; a repeated first
    // point is not needed.
    for (int i = 0; i < steps; ++i) {
        const double t = 2.0 * kPi * i / steps;
        shape.push_back(centre + a * std::cos(t) + b * std::sin(t));
    }
    return shape;
}

Polygon Circle(Vec2 centre, double radius, int steps) { return Ellipse(centre, {radius, 0.0}, {0.0, radius}, steps); }

// Sorts the points by x, then y, and walks them forward for one side of the hull and backward for
// the other. Fewer than three points come back merely sorted; points all on one line shrink to the
// two ends.
Polygon ConvexHull(std::vector<Vec2> points) {
    std::sort(points.begin(), points.end(), [](Vec2 a, Vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    if (points.size() < 3) return points;
    const auto cross = [](Vec2 o, Vec2 a, Vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    Polygon hull(points.size() * 2);
    std::size_t k = 0;
    // Dropping the middle point on a zero cross product as well removes duplicates and points
    // along a straight edge.
    for (const Vec2& p : points) {
        while (k >= 2 && cross(hull[k - 2], hull[k - 1], p) <= 0.0) --k;
        hull[k++] = p;
    }
    // Keeps the return walk from popping the far end point, which both sides share.
    const std::size_t lower = k + 1;
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0) --k;
        hull[k++] = points[i];
    }
    // The return walk ends on the starting point again. For the corners of a unit square k reaches
    // 5, and 4 points are kept.
    hull.resize(k - 1);
    return hull;
}

// When one circle lies inside the other, the hull is just the larger circle.
Polygon Capsule(Vec2 a, double radiusA, Vec2 b, double radiusB) {
    std::vector<Vec2> points = Circle(a, radiusA, 32);
    const Polygon other = Circle(b, radiusB, 32);
    points.insert(points.end(), other.begin(), other.end());
    return ConvexHull(std::move(points));
}

// A red of 0.80 becomes 0.80 - 0.75 * 0.82 = 0.185, so the outline keeps a trace of the part's own
// hue.
Rgb Painter::Ink(Rgb colour) { return Mix(colour, {0.05, 0.04, 0.07}, 0.82); }

// Leaves the path on the context for the caller to stroke, fill or clip. Each piece is replaced by
// its hull, so a concave outline has to be passed as several convex pieces.
void Painter::AddPath(const std::vector<Polygon>& pieces) {
    cairo_new_path(cr_);
    for (const Polygon& piece : pieces) {
        if (piece.empty()) continue;
        // Every piece runs the same way round, so the non-zero rule fills their union.
        const Polygon hull = ConvexHull(piece);
        cairo_move_to(cr_, hull[0].x, hull[0].y);
        for (std::size_t i = 1; i < hull.size(); ++i) cairo_line_to(cr_, hull[i].x, hull[i].y);
        cairo_close_path(cr_);
    }
}

void Painter::SetColour(Rgb colour, double alpha) { cairo_set_source_rgba(cr_, colour.r, colour.g, colour.b, alpha); }

void Painter::Solid(const std::vector<Polygon>& pieces, Rgb colour, double outline,
                    const std::function<void()>& details) {
    cairo_save(cr_);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    if (outline > 0.0) {
        AddPath(pieces);
        SetColour(Ink(colour));
        // The stroke is centred on the edge and the fill then hides its inner half, along with any
        // lines where pieces overlap. An outline of 1 is thus stroked 2 wide and shows 1.
        cairo_set_line_width(cr_, 2.0 * outline);
        cairo_stroke(cr_);
    }
    // Stroking consumed the path, so it is laid again; the fill preserves it for the extents and
    // the clip below.
    AddPath(pieces);
    SetColour(colour);
    cairo_fill_preserve(cr_);

    double x0, y0, x1, y1;
    cairo_fill_extents(cr_, &x0, &y0, &x1, &y1);
    cairo_clip(cr_);
    if (details) details();
    // The gradient ends below the box by a fifth of its height, so the lower right corner stops a
    // little short of the darkest shade.
    cairo_pattern_t* light = cairo_pattern_create_linear(x0, y0, x1, y1 + (y1 - y0) * 0.2);
    cairo_pattern_add_color_stop_rgba(light, 0.0, 1.0, 1.0, 1.0, 0.22);
    cairo_pattern_add_color_stop_rgba(light, 0.45, 1.0, 1.0, 1.0, 0.0);
    cairo_pattern_add_color_stop_rgba(light, 1.0, 0.0, 0.0, 0.0, 0.34);
    cairo_set_source(cr_, light);
    cairo_paint(cr_);
    cairo_pattern_destroy(light);
    cairo_restore(cr_);
}

// Uses the points as given, without taking their hull, so concave shapes keep their form.
void Painter::Fill(const Polygon& shape, Rgb colour, double alpha) {
    if (shape.size() < 3) return;
    cairo_new_path(cr_);
    cairo_move_to(cr_, shape[0].x, shape[0].y);
    for (std::size_t i = 1; i < shape.size(); ++i) cairo_line_to(cr_, shape[i].x, shape[i].y);
    cairo_close_path(cr_);
    SetColour(colour, alpha);
    cairo_fill(cr_);
}

void Painter::FillRings(const std::vector<Polygon>& rings, Rgb colour, double alpha) {
    cairo_save(cr_);
    cairo_new_path(cr_);
    for (const Polygon& ring : rings) {
        if (ring.size() < 3) continue;
        cairo_move_to(cr_, ring[0].x, ring[0].y);
        for (std::size_t i = 1; i < ring.size(); ++i) cairo_line_to(cr_, ring[i].x, ring[i].y);
        cairo_close_path(cr_);
    }
    // Set between save and restore, since the union in AddPath depends on the default winding
    // rule.
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_EVEN_ODD);
    SetColour(colour, alpha);
    cairo_fill(cr_);
    cairo_restore(cr_);
}

void Painter::Line(const std::vector<Vec2>& points, Rgb colour, double width, bool closed) {
    if (points.size() < 2) return;
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_move_to(cr_, points[0].x, points[0].y);
    for (std::size_t i = 1; i < points.size(); ++i) cairo_line_to(cr_, points[i].x, points[i].y);
    if (closed) cairo_close_path(cr_);
    cairo_set_line_width(cr_, width);
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
    SetColour(colour);
    cairo_stroke(cr_);
    cairo_restore(cr_);
}

void Painter::Shadow(Vec2 centre, double radiusX, double radiusY, double alpha) {
    cairo_save(cr_);
    cairo_translate(cr_, centre.x, centre.y);
    // The gradient and arc are drawn as a unit circle and stretched by this scale. Both radii must
    // be non-zero, or cairo puts the context into an error state.
    cairo_scale(cr_, radiusX, radiusY);
    cairo_pattern_t* soft = cairo_pattern_create_radial(0.0, 0.0, 0.0, 0.0, 0.0, 1.0);
    cairo_pattern_add_color_stop_rgba(soft, 0.0, 0.0, 0.0, 0.0, alpha);
    cairo_pattern_add_color_stop_rgba(soft, 0.6, 0.0, 0.0, 0.0, alpha * 0.8);
    cairo_pattern_add_color_stop_rgba(soft, 1.0, 0.0, 0.0, 0.0, 0.0);
    cairo_set_source(cr_, soft);
    cairo_arc(cr_, 0.0, 0.0, 1.0, 0.0, 2.0 * kPi);
    cairo_fill(cr_);
    cairo_pattern_destroy(soft);
    cairo_restore(cr_);
}

} // namespace art
