/*
 * Places quads and shapes on a draw list under one turn, scale and origin. Offsets are turned and
 * scaled about the point (x, y) they are given from, and the origin is then added unscaled.
 * Rectangles go through PlaceQuad, which keeps them upright where it can; ovals, polygons and
 * strokes are cut into four-cornered pieces whose corners go through Place. The shapes read
 * texture coordinates from the list's current texture, so that must be chosen before they are
 * called.
 */
#include "draw_transform.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "path_stroke.h"
#include "polygon_triangles.h"

namespace lawyer2d {

// TurnOf comes here from 2^24 degrees up, and goes round only once more: 16777216 leaves a
// remainder of 136, which its polynomials take directly.
DrawTransform::Turn DrawTransform::LargeTurnOf(float degrees) {
    // Must come before the call below: a NaN fails TurnOf's size test too, so the two functions
    // would call each other without end.
    if (!std::isfinite(degrees))
        return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
    // Whole, so the remainder is exact; and below 360, so it is a float again.
    return TurnOf(static_cast<float>(std::fmod(static_cast<double>(degrees), 360.0)));
}

void DrawTransform::SetViewport(int x, int y, int width, int height) {
    // A negative size becomes an empty viewport that is still on, so it does not count as having
    // none.
    viewport_ = DrawClip{x, y, std::max(width, 0), std::max(height, 0), true};
}

DrawClip DrawTransform::Clip(int frameWidth, int frameHeight) const {
    const DrawClip& v = viewport_;
    // Added in 64 bits, as x + width may pass the largest int. In an 800 wide frame, x = -10 with
    // width 810 reaches 800 and still covers it.
    const bool whole = v.x <= 0 && v.y <= 0 && static_cast<std::int64_t>(v.x) + v.width >= frameWidth &&
                       static_cast<std::int64_t>(v.y) + v.height >= frameHeight;
    return whole || !v.on ? DrawClip{} : v;
}

void DrawTransform::PlaceQuad(DrawList& list, std::uint32_t colour, float x, float y, float left, float top,
                              float right, float bottom, float u0, float v0, float u1, float v1) const {
    // With no turn or scale the matrix is left out and only the origin is added.
    if (!Turned()) {
        const float ax = x + originX_, ay = y + originY_;
        list.AddQuad(ax + left, ay + top, ax + right, ay + bottom, u0, v0, u1, v1, colour);
        return;
    }
    PlaceQuad(list, colour, x, y, TurnAndScale(), left, top, right, bottom, u0, v0, u1, v1);
}

void DrawTransform::PlaceQuad(DrawList& list, std::uint32_t colour, float x, float y, const Matrix& m, float left,
                              float top, float right, float bottom, float u0, float v0, float u1, float v1) const {
    const float ax = x + originX_, ay = y + originY_;
    // Zero is met exactly at half turns as well, where xx and yy are negative: a side at 10 lands
    // at ax - 10.
    if (m.xy == 0.0f && m.yx == 0.0f) {
        // Upright: still a quad the list can trim (mirrored when a scale is negative).
        list.AddQuad(ax + left * m.xx, ay + top * m.yy, ax + right * m.xx, ay + bottom * m.yy, u0, v0, u1, v1, colour);
        return;
    }
    // Each side's share of the corners, worked out once.
    const float leftX = ax + left * m.xx, rightX = ax + right * m.xx, topX = top * m.xy, bottomX = bottom * m.xy;
    const float leftY = ay + left * m.yx, rightY = ay + right * m.yx, topY = top * m.yy, bottomY = bottom * m.yy;
    // Corners run round the quad from the top left. At a quarter turn xy is -1 and yx is 1, so
    // (10, 0) lands at (ax, ay + 10): clockwise, as y points down.
    const DrawVertex corners[4] = {{leftX + topX, leftY + topY, u0, v0},
                                   {rightX + topX, rightY + topY, u1, v0},
                                   {rightX + bottomX, rightY + bottomY, u1, v1},
                                   {leftX + bottomX, leftY + bottomY, u0, v1}};
    list.AddFreeQuad(corners, colour);
}

void DrawTransform::PlacePart(DrawList& list, std::uint32_t colour, float x, float y, float left, float top,
                              const PicturePiece& piece, float px0, float py0, float px1, float py1) const {
    const float x0 = std::max(px0, piece.x0), y0 = std::max(py0, piece.y0);
    const float x1 = std::min(px1, piece.x1), y1 = std::min(py1, piece.y1);
    // Negated so that a NaN in the part's bounds returns too. Past this line the piece has a width
    // and height above zero, so the divisions in along are never by zero.
    if (!(x0 < x1 && y0 < y1)) return;
    // The texture coordinate of picture pixel p along the piece's span [a, b], shown by [ua, ub].
    auto along = [](float p, float a, float b, float ua, float ub) { return ua + (ub - ua) * (p - a) / (b - a); };
    // For a piece spanning 0 to 256 with u from 0 to 0.5, a part from 64 to 128 gets u from 0.125
    // to 0.25.
    PlaceQuad(list, colour, x, y, left + x0, top + y0, left + x1, top + y1,
              along(x0, piece.x0, piece.x1, piece.u0, piece.u1), along(y0, piece.y0, piece.y1, piece.v0, piece.v1),
              along(x1, piece.x0, piece.x1, piece.u0, piece.u1), along(y1, piece.y0, piece.y1, piece.v0, piece.v1));
}

namespace {

// Enough sides that none strays more than a twentieth of a pixel from an
// oval whose longer radius on the screen is r; 0 for none to draw.
int OvalSides(double r) {
    if (!(r > 0.0) || !std::isfinite(r)) return 0;
    // A side spanning the angle a strays about r * a * a / 8 from the curve; setting that to 0.05
    // gives a = sqrt(0.4 / r). A radius of 100 needs 100 sides. The limits keep tiny ovals round
    // and bound the quads for huge ones.
    return std::clamp(static_cast<int>(std::ceil(2.0 * std::numbers::pi / std::sqrt(0.4 / r))), 8, 2048);
}

} // namespace

void DrawTransform::AddOval(DrawList& list, std::uint32_t colour, float x, float y, float width, float height) const {
    const double rx = std::fabs(width) / 2.0, ry = std::fabs(height) / 2.0;
    // Measured after scaling, so an enlarged oval gets more sides.
    const int sides = OvalSides(std::max(rx * std::fabs(scaleX_), ry * std::fabs(scaleY_)));
    if (sides == 0) return;
    const float u = list.Texture()->whiteU, v = list.Texture()->whiteV;
    // Keeps the sign of the size, so a negative width puts the oval left of x. The turn is about
    // (x, y), not about this centre.
    const float cx = width / 2.0f, cy = height / 2.0f;
    const DrawVertex centre = Place(x, y, cx, cy, u, v);
    auto rim = [&](int i) {
        const double a = 2.0 * std::numbers::pi * i / sides;
        return Place(x, y, static_cast<float>(cx + rx * std::cos(a)), static_cast<float>(cy + ry * std::sin(a)), u, v);
    };
    // A fan of triangles, each a quad whose last two corners are one.
    DrawVertex previous = rim(0);
    // Runs to sides inclusive: the last step returns to the first rim point and closes the fan.
    for (int i = 1; i <= sides; ++i) {
        const DrawVertex next = rim(i);
        const DrawVertex corners[4] = {centre, previous, next, next};
        list.AddFreeQuad(corners, colour);
        previous = next;
    }
}

void DrawTransform::AddOvalOutline(DrawList& list, std::uint32_t colour, float lineWidth, float x, float y, float width,
                                   float height) const {
    const double rx = std::fabs(width) / 2.0, ry = std::fabs(height) / 2.0;
    const double t = std::isnan(lineWidth) ? 1.0 : std::max(static_cast<double>(lineWidth), 1.0);
    // From here on the inner oval would have a radius of zero or less. A 20 by 10 oval is filled
    // at width 5, while width 2 leaves inner radii of 8 and 3.
    if (t >= std::min(rx, ry)) {
        AddOval(list, colour, x, y, width, height);
        return;
    }
    const int sides = OvalSides(std::max(rx * std::fabs(scaleX_), ry * std::fabs(scaleY_)));
    if (sides == 0) return;
    const float u = list.Texture()->whiteU, v = list.Texture()->whiteV;
    const double cx = width / 2.0, cy = height / 2.0;
    auto rim = [&](int i, double inset) {
        // The angle does not depend on the inset, so outer and inner points pair up along one
        // spoke.
        const double a = 2.0 * std::numbers::pi * i / sides;
        return Place(x, y, static_cast<float>(cx + (rx - inset) * std::cos(a)),
                     static_cast<float>(cy + (ry - inset) * std::sin(a)), u, v);
    };
    // A ring of quads, each between two spokes.
    DrawVertex outer = rim(0, 0.0), inner = rim(0, t);
    for (int i = 1; i <= sides; ++i) {
        const DrawVertex nextOuter = rim(i, 0.0), nextInner = rim(i, t);
        const DrawVertex corners[4] = {outer, nextOuter, nextInner, inner};
        list.AddFreeQuad(corners, colour);
        outer = nextOuter;
        inner = nextInner;
    }
}

void DrawTransform::AddRectangleOutline(DrawList& list, std::uint32_t colour, float lineWidth, float x, float y,
                                        float width, float height) const {
    const float u = list.Texture()->whiteU, v = list.Texture()->whiteV;
    // A negative size reaches left of or above (x, y), as a filled rectangle's does.
    const float l = std::min(width, 0.0f), r = std::max(width, 0.0f), top = std::min(height, 0.0f),
                b = std::max(height, 0.0f);
    const float t =
        std::min({std::isnan(lineWidth) ? 1.0f : std::max(lineWidth, 1.0f), (r - l) / 2.0f, (b - top) / 2.0f});
    if (!(t > 0.0f)) return;
    // Top and bottom across the whole width, the sides between them.
    PlaceQuad(list, colour, x, y, l, top, r, top + t, u, v, u, v);
    PlaceQuad(list, colour, x, y, l, b - t, r, b, u, v, u, v);
    // Starts and ends t inside, as the corners are already covered; a translucent colour would
    // show darker where two bands overlapped.
    PlaceQuad(list, colour, x, y, l, top + t, l + t, b - t, u, v, u, v);
    PlaceQuad(list, colour, x, y, r - t, top + t, r, b - t, u, v, u, v);
}

void DrawTransform::AddPolygon(DrawList& list, std::uint32_t colour, float x, float y,
                               std::span<const float> xy) const {
    const float u = list.Texture()->whiteU, v = list.Texture()->whiteV;
    auto corner = [&](std::size_t i) { return Place(x, y, xy[2 * i], xy[2 * i + 1], u, v); };
    // Each triangle a quad whose last two corners are one, as the oval's.
    for (const PolygonTriangle& t : TriangulatePolygon(xy)) {
        const DrawVertex c = corner(t[2]);
        const DrawVertex corners[4] = {corner(t[0]), corner(t[1]), c, c};
        list.AddFreeQuad(corners, colour);
    }
}

void DrawTransform::AddStroke(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth, float x, float y,
                              std::span<const float> xy, bool closed) const {
    const DrawTexture& texture = *list.Texture();
    // Solid corners sample the white texel, or the ramp's opaque end where it fades.
    const float solid = smooth ? texture.rampOpaqueU : texture.whiteU, v = texture.whiteV;
    // The width is in units before the transform; Place then scales it along with the points.
    const double width = std::isnan(lineWidth) ? 1.0 : std::max(static_cast<double>(lineWidth), 1.0);
    for (const StrokeQuad& q : StrokePath(xy, closed, width, smooth)) {
        DrawVertex corners[4];
        for (int k = 0; k < 4; ++k)
            corners[k] = Place(x, y, static_cast<float>(q[k].x), static_cast<float>(q[k].y),
                               q[k].clear ? texture.rampClearU : solid, v);
        list.AddFreeQuad(corners, colour);
    }
}

void DrawTransform::AddPolygonOutline(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth, float x,
                                      float y, std::span<const float> xy) const {
    AddStroke(list, colour, lineWidth, smooth, x, y, xy, true);
}

void DrawTransform::AddPolyline(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth,
                                std::span<const float> xy) const {
    // Fewer than two points make no line, and the reads of xy[0] and xy[1] below need this check.
    if (xy.size() < 4) return;
    // Offsets from the first point, which the line turns about.
    const float x = xy[0], y = xy[1];
    std::vector<float> offsets(xy.begin(), xy.end());
    // Points (10, 20) and (30, 20) become (0, 0) and (20, 0); AddStroke adds the first point back
    // when placing.
    for (std::size_t i = 0; i + 1 < offsets.size(); i += 2) {
        offsets[i] -= x;
        offsets[i + 1] -= y;
    }
    AddStroke(list, colour, lineWidth, smooth, x, y, offsets, false);
}

void DrawTransform::AddLine(DrawList& list, std::uint32_t colour, float x1, float y1, float x2, float y2,
                            bool withLastPixel, float width, bool smooth) const {
    if (!Turned()) {
        list.AddLine(x1 + originX_, y1 + originY_, x2 + originX_, y2 + originY_, withLastPixel, width, smooth, colour);
        return;
    }
    // The quads the line has upright, each corner then placed about the first end point.
    DrawVertex quads[12];
    // The origin is left out here because Place adds it. The array has room for three quads of
    // four corners.
    const int count = DrawList::LineQuads(x1, y1, x2, y2, withLastPixel, width, smooth, *list.Texture(), quads);
    for (int i = 0; i < count; ++i) {
        DrawVertex corners[4];
        for (int k = 0; k < 4; ++k) {
            const DrawVertex& c = quads[4 * i + k];
            corners[k] = Place(x1, y1, c.x - x1, c.y - y1, c.u, c.v);
        }
        list.AddFreeQuad(corners, colour);
    }
}

void DrawTransform::AddPoint(DrawList& list, std::uint32_t colour, float x, float y) const {
    // Floor, not a cast, so that -0.5 falls in pixel -1 rather than 0. It follows the origin,
    // whose fraction can move the point into the next pixel.
    const float px = std::floor(x + originX_), py = std::floor(y + originY_);
    list.AddSolidQuad(px, py, px + 1.0f, py + 1.0f, colour);
}

} // namespace lawyer2d
