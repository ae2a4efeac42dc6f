#pragma once

// The stores behind pictures: atlas pages, pictures too large for a page in
// tiles, and pictures made before any window (and so any GPU context)
// existed. No GL here: the atlas makes and fills the textures through its
// backend's TextureUploader. Internal to the backends; their tests include
// it to look at textures.

#include <memory>
#include <vector>

#include "platform/core/picture.h"
#include "platform/draw/draw_list.h"
#include "platform/draw/draw_transform.h"

namespace lawyer2d {

class PictureAtlas;

// What textures share with the atlas that made them. The atlas owns it and
// drops it before the GPU context goes, so a texture that outlives the
// backend (or its context) finds the link expired and leaves the GPU alone.
struct AtlasLink {
    PictureAtlas* atlas = nullptr; // non-owning
};

// Base of every store an atlas hands out; tells the atlas when it goes so
// that no cached pointer outlives it.
class AtlasStore : public TextureStore {
public:
    explicit AtlasStore(std::weak_ptr<AtlasLink> link) : link_(std::move(link)) {}
    ~AtlasStore() override;
    AtlasStore(const AtlasStore&) = delete;
    AtlasStore& operator=(const AtlasStore&) = delete;

    const std::weak_ptr<AtlasLink>& Link() const { return link_; }

protected:
    std::weak_ptr<AtlasLink> link_;
};

// One texture: either an atlas page shared by many pictures (a shelf
// packer, with a reserved corner holding a white block and a soft edge ramp
// for untextured shapes) or one tile of a picture too large for a page. The
// texture is deleted when the last picture on it goes, if the context
// still exists.
class AtlasTexture : public AtlasStore, public DrawTexture {
public:
    AtlasTexture(std::weak_ptr<AtlasLink> link, unsigned int name, int w, int h, bool isFiltered, bool isAtlas);
    ~AtlasTexture() override;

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
class TiledPicture : public AtlasStore {
public:
    explicit TiledPicture(std::weak_ptr<AtlasLink> link) : AtlasStore(std::move(link)) {}

    // The part of the picture it shows (x0, y0)-(x1, y1), in picture pixels
    // from its top-left, and where that lies on its texture (u0, v0)-(u1, v1).
    struct Tile : PicturePiece {
        std::shared_ptr<AtlasTexture> texture;
    };
    std::vector<Tile> tiles;
};

// A picture made before a window was open: it keeps its pixels and is
// uploaded the first time it is drawn.
class DeferredPicture : public AtlasStore {
public:
    DeferredPicture(std::weak_ptr<AtlasLink> link, TPixmap heldPixels, int pictureFlags)
        : AtlasStore(std::move(link)), pixels(std::move(heldPixels)), flags(pictureFlags) {}

    TPixmap pixels; // emptied once uploaded
    int flags;
    bool failed = false; // could not be uploaded; draws nothing
    std::shared_ptr<AtlasStore> uploaded; // once uploaded: its page or its tiles
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f; // where it lies on its page
};

} // namespace lawyer2d
