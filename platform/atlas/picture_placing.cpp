#include "picture_placing.h"

#include <algorithm>

namespace lawyer2d {

namespace {

// The picture's one piece: where it lies on its texture (on a page, or on
// the page of a picture made before the window).
PicturePiece WholePiece(const PictureAtlas::Resolved& found, const TImage& image) {
    PicturePiece piece{
        0.0f,     0.0f,    static_cast<float>(image.width), static_cast<float>(image.height), image.u0, image.v0,
        image.u1, image.v1};
    if (const DeferredPicture* deferred = found.deferred) {
        piece.u0 = deferred->u0;
        piece.v0 = deferred->v0;
        piece.u1 = deferred->u1;
        piece.v1 = deferred->v1;
    }
    return piece;
}

// Each quad of the picture (one, or one a tile), its top-left (dx, dy)
// further on than its handle puts it, handed to place(left, top, right,
// bottom, u0, v0, u1, v1) about the point it is drawn at.
template <class Place>
void PlaceQuads(DrawList& list, const PictureAtlas::Resolved& found, const TImage& image, float dx, float dy,
                Place place) {
    const float left = dx - image.handleX, top = dy - image.handleY;
    if (const TiledPicture* tiled = found.tiled) {
        // A quad a tile; the list trims those crossing the window's edge.
        for (const TiledPicture::Tile& tile : tiled->tiles) {
            list.UseTexture(tile.texture.get());
            place(left + tile.x0, top + tile.y0, left + tile.x1, top + tile.y1, tile.u0, tile.v0, tile.u1, tile.v1);
        }
        return;
    }
    list.UseTexture(found.texture);
    const PicturePiece p = WholePiece(found, image);
    place(left, top, left + p.x1, top + p.y1, p.u0, p.v0, p.u1, p.v1);
}

} // namespace

void PlacePicture(DrawList& list, const DrawTransform& transform, std::uint32_t colour,
                  const PictureAtlas::Resolved& found, const TImage& image, float x, float y, float dx, float dy) {
    PlaceQuads(list, found, image, dx, dy,
               [&](float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
                   transform.PlaceQuad(list, colour, x, y, l, t, r, b, u0, v0, u1, v1);
               });
}

void PlacePicture(DrawList& list, const DrawTransform& transform, const DrawTransform::Matrix& turn,
                  std::uint32_t colour, const PictureAtlas::Resolved& found, const TImage& image, float x, float y) {
    PlaceQuads(list, found, image, 0.0f, 0.0f,
               [&](float l, float t, float r, float b, float u0, float v0, float u1, float v1) {
                   transform.PlaceQuad(list, colour, x, y, turn, l, t, r, b, u0, v0, u1, v1);
               });
}

void PlacePicturePart(DrawList& list, const DrawTransform& transform, std::uint32_t colour,
                      const PictureAtlas::Resolved& found, const TImage& image, float x, float y, int sx, int sy,
                      int sw, int sh) {
    // The part, in picture pixels, and its top-left about (x, y).
    const float px0 = static_cast<float>(sx), py0 = static_cast<float>(sy);
    const float px1 = px0 + static_cast<float>(sw), py1 = py0 + static_cast<float>(sh);
    const float left = -image.handleX - px0, top = -image.handleY - py0;
    if (const TiledPicture* tiled = found.tiled) {
        // What of each tile the part covers.
        for (const TiledPicture::Tile& tile : tiled->tiles) {
            if (!(std::max(px0, tile.x0) < std::min(px1, tile.x1) && std::max(py0, tile.y0) < std::min(py1, tile.y1)))
                continue;
            list.UseTexture(tile.texture.get());
            transform.PlacePart(list, colour, x, y, left, top, tile, px0, py0, px1, py1);
        }
        return;
    }
    list.UseTexture(found.texture);
    transform.PlacePart(list, colour, x, y, left, top, WholePiece(found, image), px0, py0, px1, py1);
}

} // namespace lawyer2d
