#pragma once

// The GL side of pictures: atlas pages, pictures too large for a page in
// tiles, and pictures made before any window (and so any GL context) existed.
// Internal to the SDL backend; its tests include it to look at textures.

#include <memory>
#include <vector>

#include "platform/core/picture.h"
#include "platform/draw/draw_list.h"

namespace lawyer2d {

class SdlBackend;

// What textures share with the backend that made them. The backend's picture
// atlas owns it and drops it before the GL context goes, so a texture that
// outlives the backend (or its context) finds the link expired and leaves GL
// alone.
struct GlLink {
    SdlBackend* backend = nullptr; // non-owning
};

// Base of every store this backend hands out; tells the backend when it goes
// so that no cached pointer outlives it.
class GlStore : public TextureStore {
public:
    explicit GlStore(std::weak_ptr<GlLink> link) : link_(std::move(link)) {}
    ~GlStore() override;
    GlStore(const GlStore&) = delete;
    GlStore& operator=(const GlStore&) = delete;

    const std::weak_ptr<GlLink>& Link() const { return link_; }

protected:
    std::weak_ptr<GlLink> link_;
};

// One GL texture: either an atlas page shared by many pictures (a shelf
// packer, with a reserved corner holding a white block and a soft edge ramp
// for untextured shapes) or one tile of a picture too large for a page. The
// GL texture is deleted when the last picture on it goes, if the context
// still exists.
class GlTexture : public GlStore, public DrawTexture {
public:
    GlTexture(std::weak_ptr<GlLink> link, unsigned int name, int w, int h, bool isFiltered, bool isAtlas);
    ~GlTexture() override;

    // Finds room for a width x height block; false when the page is full.
    bool Allocate(int width, int height, int& x, int& y);

private:
    struct Shelf {
        int y, height, x;
    };
    std::vector<Shelf> shelves_;
    int nextShelfY_ = 0;
};

// A picture too large for an atlas page, split over textures of its own:
// tiles in rows, left to right and top to bottom. Like a picture on a page,
// each tile holds a one-texel border around its part of the picture (its
// neighbours' pixels, or the picture's edge repeated at its outer sides), so
// that filtering across a seam reads the texels one texture would.
class TiledPicture : public GlStore {
public:
    explicit TiledPicture(std::weak_ptr<GlLink> link) : GlStore(std::move(link)) {}

    struct Tile {
        std::shared_ptr<GlTexture> texture;
        float x0, y0, x1, y1; // the part of the picture it shows, in picture pixels from its top-left
        float u0, v0, u1, v1; // where that part lies on the texture
    };
    std::vector<Tile> tiles;
};

// A picture made before a window was open: it keeps its pixels and is
// uploaded the first time it is drawn.
class DeferredPicture : public GlStore {
public:
    DeferredPicture(std::weak_ptr<GlLink> link, TPixmap heldPixels, int pictureFlags)
        : GlStore(std::move(link)), pixels(std::move(heldPixels)), flags(pictureFlags) {}

    TPixmap pixels; // emptied once uploaded
    int flags;
    bool failed = false; // could not be uploaded; draws nothing
    std::shared_ptr<GlStore> uploaded; // once uploaded: its page or its tiles
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f; // where it lies on its page
};

} // namespace lawyer2d
