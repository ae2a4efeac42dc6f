#pragma once

// The drawing transform (rotation, scale, origin, viewport) and the shapes
// drawn under it, as quads on a draw list. A backend keeps one and places
// what it draws through it, so that every executor of the list draws the
// same pixels.

#include <cstdint>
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

    // What of the part (px0, py0)-(px1, py1) of a picture (in its pixels)
    // the piece shows, as a quad that PlaceQuad places about (x, y), the
    // part's top-left at (left + px0, top + py0); nothing when the piece
    // shows none of it.
    void PlacePart(DrawList& list, std::uint32_t colour, float x, float y, float left, float top,
                   const PicturePiece& piece, float px0, float py0, float px1, float py1) const;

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
