#pragma once

// The drawing transform (rotation, scale, origin, viewport) and the shapes
// drawn under it, as quads on a draw list. A backend keeps one and places
// what it draws through it, so that every executor of the list draws the
// same pixels.

#include <cstdint>
#include <span>

#include "platform/draw/draw_list.h"

namespace lawyer2d {

class DrawTransform {
public:
    // Degrees clockwise (y down); exact at the quarter turns, so that a
    // picture turned by them stays on the pixel grid.
    void SetRotation(float degrees);
    void SetScale(float sx, float sy);
    void SetOrigin(float x, float y);
    void SetViewport(int x, int y, int width, int height);
    // Back to none, as a new window draws in.
    void Reset() { *this = DrawTransform{}; }

    bool Turned() const { return turned_; } // rotated or scaled
    bool Transformed() const { return transformed_; } // turned, or moved by the origin
    float OriginX() const { return originX_; }
    float OriginY() const { return originY_; }

    // The clip the viewport makes in a frame of this size (off when it
    // holds the whole frame, or none was set).
    DrawClip Clip(int frameWidth, int frameHeight) const;

    // The quad from (left, top) to (right, bottom) about the point (x, y),
    // turned and scaled about that point after the origin moves it.
    void PlaceQuad(DrawList& list, std::uint32_t colour, float x, float y, float left, float top, float right,
                   float bottom, float u0, float v0, float u1, float v1) const;

    // Shapes; each needs list.UseWhite(.., false) to have held.
    void AddOval(DrawList& list, std::uint32_t colour, float x, float y, float width, float height) const;
    void AddRectangleOutline(DrawList& list, std::uint32_t colour, float lineWidth, float x, float y, float width,
                             float height) const;
    // The polygon with corners at (x, y) plus each x, y pair of `xy`.
    void AddPolygon(DrawList& list, std::uint32_t colour, float x, float y, std::span<const float> xy) const;
    // The pixel (x, y) lies on, moved by the origin only.
    void AddPoint(DrawList& list, std::uint32_t colour, float x, float y) const;

private:
    DrawVertex Place(float x, float y, float lx, float ly, float u, float v) const;
    void Update();

    float rotation_ = 0.0f, cos_ = 1.0f, sin_ = 0.0f;
    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    float originX_ = 0.0f, originY_ = 0.0f;
    DrawClip viewport_;
    bool turned_ = false, transformed_ = false;
};

} // namespace lawyer2d
