#pragma once

// The drawing transform (rotation, scale, origin, viewport) and the shapes
// drawn under it, as quads on a draw list. A backend keeps one and places
// what it draws through it, so that every executor of the list draws the
// same pixels.

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>

#include "platform/draw/draw_list.h"

namespace lawyer2d {

// A piece of a picture on one texture: the rectangle of the picture it
// shows, in picture pixels from the picture's top-left, and where that lies
// on the texture. A picture on one texture is one piece; one in tiles, a
// piece a tile.
struct PicturePiece {
    float x0, y0, x1, y1;
    float u0, v0, u1, v1;
};

namespace turn_detail {
// A polynomial's coefficient of x^power for x in radians, as the one for x in degrees.
constexpr float PerDegree(double coefficient, int power) {
    for (int i = 0; i < power; ++i) coefficient *= std::numbers::pi / 180.0;
    return static_cast<float>(coefficient);
}
} // namespace turn_detail

class DrawTransform {
public:
    // A turn and a scale as one matrix: x' = xx x + xy y, y' = yx x + yy y.
    struct Matrix {
        float xx, xy, yx, yy;
    };

    // Degrees clockwise (y down); exact at the quarter turns, so that a
    // picture turned by them stays on the pixel grid. Inline, as the other
    // setters: a game may turn every picture it draws by an angle of its own.
    void SetRotation(float degrees) {
        rotated_ = degrees != 0.0f;
        const Turn turn = TurnOf(degrees);
        cos_ = turn.cos;
        sin_ = turn.sin;
    }
    void SetScale(float sx, float sy) {
        scaleX_ = sx;
        scaleY_ = sy;
        scaled_ = sx != 1.0f || sy != 1.0f;
    }
    void SetOrigin(float x, float y) {
        originX_ = x;
        originY_ = y;
        moved_ = x != 0.0f || y != 0.0f;
    }
    void SetViewport(int x, int y, int width, int height);
    // Back to none, as a new window draws in.
    void Reset() { *this = DrawTransform{}; }

    bool Turned() const { return rotated_ || scaled_; }
    bool Transformed() const { return rotated_ || scaled_ || moved_; } // turned, or moved by the origin
    float OriginX() const { return originX_; }
    float OriginY() const { return originY_; }
    // The matrix that places a picture drawn with a turn (degrees clockwise)
    // and a scale of its own: this transform's turn and scale, then the
    // picture's, as a transform stack composes them. Without a turn or scale
    // here it is exactly the one SetRotation and SetScale would make.
    Matrix Then(float degrees, float sx, float sy) const {
        const Turn turn = TurnOf(degrees);
        const Matrix own{sx * turn.cos, -sy * turn.sin, sx * turn.sin, sy * turn.cos};
        if (!Turned()) return own;
        const Matrix m = TurnAndScale();
        return {m.xx * own.xx + m.xy * own.yx, m.xx * own.xy + m.xy * own.yy, m.yx * own.xx + m.yy * own.yx,
                m.yx * own.xy + m.yy * own.yy};
    }

    // The clip the viewport makes in a frame of this size (off when it
    // holds the whole frame, or none was set).
    DrawClip Clip(int frameWidth, int frameHeight) const;

    // The quad from (left, top) to (right, bottom) about the point (x, y),
    // turned and scaled about that point after the origin moves it.
    void PlaceQuad(DrawList& list, std::uint32_t colour, float x, float y, float left, float top, float right,
                   float bottom, float u0, float v0, float u1, float v1) const;
    // The same quad turned and scaled by `m` (Then's) in place of this transform's own.
    void PlaceQuad(DrawList& list, std::uint32_t colour, float x, float y, const Matrix& m, float left, float top,
                   float right, float bottom, float u0, float v0, float u1, float v1) const;

    // What of the part (px0, py0)-(px1, py1) of a picture (in its pixels)
    // the piece shows, as a quad that PlaceQuad places about (x, y), the
    // part's top-left at (left + px0, top + py0); nothing when the piece
    // shows none of it.
    void PlacePart(DrawList& list, std::uint32_t colour, float x, float y, float left, float top,
                   const PicturePiece& piece, float px0, float py0, float px1, float py1) const;

    // Shapes; each needs list.UseWhite(.., false) to have held.
    void AddOval(DrawList& list, std::uint32_t colour, float x, float y, float width, float height) const;
    // The ring between the oval and the one lineWidth smaller on each side
    // (the whole oval where the line is as wide as its shorter radius).
    void AddOvalOutline(DrawList& list, std::uint32_t colour, float lineWidth, float x, float y, float width,
                        float height) const;
    void AddRectangleOutline(DrawList& list, std::uint32_t colour, float lineWidth, float x, float y, float width,
                             float height) const;
    // The polygon with corners at (x, y) plus each x, y pair of `xy`.
    void AddPolygon(DrawList& list, std::uint32_t colour, float x, float y, std::span<const float> xy) const;
    // That polygon's closed outline, lineWidth wide centred on its edges,
    // mitred or bevelled at its corners, its sides faded where smooth
    // (path_stroke.h); the width is turned and scaled with it. Needs
    // list.UseWhite(.., smooth).
    void AddPolygonOutline(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth, float x, float y,
                           std::span<const float> xy) const;
    // The open line through the x, y pairs of `xy`, joined as the outline
    // and cut square at its end points, turned and scaled about the first.
    void AddPolyline(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth,
                     std::span<const float> xy) const;
    // The line segment from (x1, y1) to (x2, y2) as DrawList::AddLine draws
    // it, turned and scaled about its first end point (the width with it)
    // after the origin moves it. Needs list.UseWhite(.., smooth).
    void AddLine(DrawList& list, std::uint32_t colour, float x1, float y1, float x2, float y2, bool withLastPixel,
                 float width, bool smooth) const;
    // The pixel (x, y) lies on, moved by the origin only.
    void AddPoint(DrawList& list, std::uint32_t colour, float x, float y) const;

private:
    // The quads of a stroke whose points are offsets from (x, y), placed about it.
    void AddStroke(DrawList& list, std::uint32_t colour, float lineWidth, bool smooth, float x, float y,
                   std::span<const float> xy, bool closed) const;
    Matrix TurnAndScale() const { return {scaleX_ * cos_, -scaleY_ * sin_, scaleX_ * sin_, scaleY_ * cos_}; }

    struct Turn {
        float cos, sin;
    };
    // The cosine and sine of a turn of `degrees`.
    static Turn TurnOf(float degrees) {
        if (!(std::fabs(degrees) < kLargeDegrees)) [[unlikely]]
            return LargeTurnOf(degrees);
        // The nearest whole number of quarter turns comes off exactly (the
        // two are within a factor of two of each other, or the turns are
        // none), leaving at most an eighth of a turn either way. Adding and
        // taking away 1.5 x 2^23 rounds to the nearest whole number (of
        // quarters below 2^22, as these are) in two steps, where a
        // conversion to int and back takes longer.
        constexpr float kRounder = 12582912.0f;
        const float quarters = degrees * (1.0f / 90.0f) + kRounder - kRounder;
        const int turns = static_cast<int>(quarters) & 3;
        const float x = degrees - quarters * 90.0f, x2 = x * x, x4 = x2 * x2;
        // Sine and cosine of the rest by minimax polynomials (those of
        // Cephes' sinf and cosf) in degrees, to within a float's rounding
        // at an eighth of a turn; evaluated in two halves at once (Estrin's
        // way), as a game may turn every picture by an angle of its own
        // and the wait for these is most of what turning one costs.
        const float sine = kSine[0] * x + (x * x2) * ((kSine[1] + x2 * kSine[2]) + x4 * kSine[3]);
        const float cosine = (1.0f + x2 * kCosine[0]) + x4 * ((kCosine[1] + x2 * kCosine[2]) + x4 * kCosine[3]);
        // Each quarter turn takes (cos, sin) to (-sin, cos): the rest's
        // turned by the whole quarter turns' exact cosine and sine.
        const float c = kQuarterCos[turns], s = kQuarterSin[turns];
        return {c * cosine - s * sine, s * cosine + c * sine};
    }
    // The polynomials' coefficients for x in degrees, and the cosine and sine of 0 to 3 quarter turns.
    static constexpr float kSine[4] = {turn_detail::PerDegree(1.0, 1), turn_detail::PerDegree(-1.6666654611e-1, 3),
                                       turn_detail::PerDegree(8.3321608736e-3, 5),
                                       turn_detail::PerDegree(-1.9515295891e-4, 7)};
    static constexpr float kCosine[4] = {
        turn_detail::PerDegree(-0.5, 2), turn_detail::PerDegree(4.166664568298827e-2, 4),
        turn_detail::PerDegree(-1.388731625493765e-3, 6), turn_detail::PerDegree(2.443315711809948e-5, 8)};
    static constexpr float kQuarterCos[4] = {1.0f, 0.0f, -1.0f, 0.0f}, kQuarterSin[4] = {0.0f, 1.0f, 0.0f, -1.0f};

    // The point (lx, ly) about (x, y), turned and scaled, then moved by the origin.
    DrawVertex Place(float x, float y, float lx, float ly, float u, float v) const {
        const Matrix m = TurnAndScale();
        return DrawVertex{x + originX_ + lx * m.xx + ly * m.xy, y + originY_ + lx * m.yx + ly * m.yy, u, v};
    }
    // Angles from here on (2^24 degrees, where every float is a whole
    // number) are brought below 360 first; NaN and the infinities turn to NaN.
    static constexpr float kLargeDegrees = 16777216.0f;
    static Turn LargeTurnOf(float degrees);

    float cos_ = 1.0f, sin_ = 0.0f;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float originX_ = 0.0f, originY_ = 0.0f;
    DrawClip viewport_;
    // Each setter's own part of Turned and Transformed, so that none works out another's.
    bool rotated_ = false, scaled_ = false, moved_ = false;
};

} // namespace lawyer2d
