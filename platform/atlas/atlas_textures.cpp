#include "atlas_textures.h"

#include "picture_atlas.h"

namespace lawyer2d {

AtlasStore::~AtlasStore() {
    if (auto link = link_.lock(); link && link->atlas) link->atlas->ForgetStore(this);
}

AtlasTexture::AtlasTexture(std::weak_ptr<AtlasLink> link, unsigned int name, int w, int h, bool isFiltered,
                           bool isAtlas)
    : AtlasStore(std::move(link)), DrawTexture(name, w, h, isFiltered, isAtlas) {
    if (atlas) {
        // The reserved corner is the first shelf; small pictures may still
        // use the rest of its row.
        shelves_.push_back({0, kReservedHeight, kReservedWidth});
        nextShelfY_ = kReservedHeight;
    }
}

AtlasTexture::~AtlasTexture() {
    if (auto link = link_.lock(); link && link->atlas) link->atlas->ReleaseTexture(this);
}

bool AtlasTexture::Allocate(int w, int h, int& x, int& y) {
    if (!atlas || w > width || h > height) return false;
    // The lowest shelf that fits without wasting more than a third of its height.
    Shelf* best = nullptr;
    for (Shelf& shelf : shelves_) {
        if (shelf.height >= h && shelf.x + w <= width && h * 3 >= shelf.height * 2 - 2 &&
            (!best || shelf.height < best->height))
            best = &shelf;
    }
    if (!best) {
        if (nextShelfY_ + h > height) {
            // No new shelf fits: take any shelf with room, however wasteful.
            for (Shelf& shelf : shelves_)
                if (shelf.height >= h && shelf.x + w <= width && (!best || shelf.height < best->height)) best = &shelf;
            if (!best) return false;
        } else {
            shelves_.push_back({nextShelfY_, h, 0});
            nextShelfY_ += h;
            best = &shelves_.back();
        }
    }
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

} // namespace lawyer2d
