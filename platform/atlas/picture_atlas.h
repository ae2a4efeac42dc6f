#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "atlas_textures.h"
#include "platform/core/picture.h"
#include "texture_uploader.h"

namespace lawyer2d {

// Where a backend's pictures live: atlas pages per filtering (a page dies
// with its last picture), tiles for a picture too large for a page, the
// white page that is always there for untextured shapes, and the
// pictures made before there was a GPU context. It owns the link that its
// stores share with it. It knows no GL: the backend's TextureUploader makes
// and fills its textures.
class PictureAtlas {
public:
    // What a picture's store resolved to: the one texture it is drawn from,
    // or its tiles. deferred is set (and holds the texture coordinates) for a
    // picture made before the context. plain: drawn from texture with the
    // picture's own texture coordinates (neither deferred nor tiled).
    struct Resolved {
        const TextureStore* store = nullptr;
        AtlasTexture* texture = nullptr;
        const TiledPicture* tiled = nullptr;
        const DeferredPicture* deferred = nullptr;
        bool plain = false;
    };

    explicit PictureAtlas(TextureUploader* uploader);
    PictureAtlas(const PictureAtlas&) = delete;
    PictureAtlas& operator=(const PictureAtlas&) = delete;

    // Once the GPU context exists: the largest texture it takes, which also
    // bounds the page size.
    void SetTextureLimit(int maxTextureSize);
    int MaxTextureSize() const { return maxTextureSize_; }

    // Makes the white page unless it is there; false when that fails.
    bool MakeWhitePage();
    AtlasTexture* WhitePage() const { return whitePage_.get(); }

    // A canvas: a transparent texture of its own, width x height, with the
    // framebuffer that draws into it, which is left bound (the caller binds
    // the window's again); null when the context cannot make one. Needs the
    // context and framebuffer objects.
    std::shared_ptr<AtlasTexture> NewCanvas(int width, int height, bool filtered);

    // Puts the pixels on a page, or in tiles when they do not fit one; null
    // when the context cannot take them. Needs the context.
    TImagePtr Upload(const TPixmap& pixels, int flags);
    // The same for pixels it takes: a tiled picture's rows are given back to
    // the system band by band as their tiles are made, so that its pixels
    // and its textures are never both whole. The pixels are gone afterwards.
    TImagePtr Upload(TPixmap&& pixels, int flags);
    // A picture that keeps its pixels until it is first drawn.
    TImagePtr Defer(TPixmap&& pixels, int flags);

    // A glyph's picture: on a picture page with room, else on a glyph page,
    // which takes glyphs only (or in tiles). Glyph pages stay within a byte budget:
    // past it, the least recently drawn ones not drawn this frame go, and
    // their glyphs' pictures are emptied (texture gone, size kept) to be
    // made again when next drawn. Null when the context cannot take them.
    TImagePtr UploadGlyph(const TPixmap& pixels);
    // Tells the budget that a glyph picture is drawn in this frame.
    void GlyphDrawn(const TImage& picture);
    // After a frame's draw list is drawn: its pages may go from now on.
    void EndFrame() { ++frame_; }
    // The bytes of the glyph pages (and glyph tiles) now held, and their budget.
    std::size_t GlyphBytes() const;
    void SetGlyphBudget(std::size_t bytes) { glyphBudget_ = bytes; }
    static constexpr std::size_t kGlyphBudget = std::size_t{64} << 20;

    // For tests: pictures made from now on that do not fit side x side
    // texels with their border go into tiles of that side; 0 (the start)
    // means the page size.
    void SetTileSide(int side) { tileSide_ = side; }

    // The texture (or the tiles) behind a picture's store, uploading a
    // deferred picture on first use; null for a store this backend did not make or a deferred
    // picture that cannot be uploaded. The last store resolved is remembered,
    // so drawing the same pictures again costs one comparison.
    const Resolved* Resolve(TextureStore* store) {
        if (store == cached_.store || Lookup(store)) return &cached_;
        return nullptr;
    }
    // What the last Resolve found (empty when that went since).
    const Resolved& LastResolved() const { return cached_; }

    // Called as stores and textures go, so that nothing remembered outlives them.
    void ForgetStore(const AtlasStore* store) {
        if (cached_.store == store) cached_ = {};
    }
    // A texture goes: forgotten, then given back to the uploader.
    void ReleaseTexture(AtlasTexture* texture) {
        if (cached_.texture == texture) cached_ = {};
        uploader_->ReleaseTexture(*texture);
    }

    // Names the atlas to fonts, whose glyph pictures live on it (see
    // TFont::AdoptPictureOwner); null once closed.
    std::shared_ptr<const void> Owner() const { return link_; }

    // Before the context goes: drops the pages and cuts the link, so that
    // pictures still held leave the GPU alone.
    void Close();

private:
    bool Lookup(TextureStore* store);
    // rowsDone(row), when set, is told after each band of tiles that rows
    // above `row` will not be read again.
    TImagePtr Place(const TPixmap& pixels, int flags, const std::function<void(int)>& rowsDone);
    // The pixels, with their border, at (px, py) on a page, where room was found.
    TImagePtr PutOnPage(const TPixmap& pixels, std::shared_ptr<AtlasTexture> page, int px, int py);
    TImagePtr PlaceInTiles(const TPixmap& pixels, bool filtered, const std::function<void(int)>& rowsDone);
    // The side of a tile, border included: at most the page size.
    int TileSide() const { return tileSide_ > 2 ? std::min(tileSide_, pageSize_) : pageSize_; }
    // Whether width x height pixels with their border fit a page: within
    // the tile side, and below the reserved corner's row of a new page.
    bool FitsOnPage(int width, int height) const {
        return width + 2 <= TileSide() && height + 2 <= TileSide() &&
               height + 2 <= pageSize_ - AtlasTexture::kReservedHeight;
    }
    std::shared_ptr<AtlasTexture> NewTexture(int width, int height, bool filtered, bool atlas);
    // The side of a new page for a block of width x height among `pages`.
    // The first page of a filtering is smaller than the rest: making a page
    // clears all its memory, about 15 ms for a full page on a software
    // renderer, and the first one is made before the first frame.
    int NewPageSide(const std::vector<std::weak_ptr<AtlasTexture>>& pages, int width, int height) const;

    static constexpr int kFirstPageSide = 1024;

    TextureUploader* uploader_; // non-owning: the backend's
    std::shared_ptr<AtlasLink> link_;
    int maxTextureSize_ = 0;
    int pageSize_ = 2048;
    int tileSide_ = 0;
    Resolved cached_;

    // Pages with room, per filtering.
    std::vector<std::weak_ptr<AtlasTexture>> filteredPages_;
    std::vector<std::weak_ptr<AtlasTexture>> nearestPages_;
    std::shared_ptr<AtlasTexture> whitePage_;

    // A glyph page, or the tiles of one glyph too large for a page.
    struct GlyphStore {
        std::shared_ptr<AtlasStore> store;
        std::size_t bytes = 0;
        std::uint64_t lastDrawn = 0;
        std::vector<std::weak_ptr<TImage>> pictures;
    };
    // Drops the least recently drawn glyph stores not drawn this frame until
    // `adding` more bytes fit the budget, or nothing more may go.
    void MakeGlyphRoom(std::size_t adding);
    std::vector<GlyphStore> glyphStores_;
    std::size_t glyphBudget_ = kGlyphBudget;
    std::uint64_t frame_ = 1;
    // The glyph store GlyphDrawn found last (at that index), until the stores change.
    const TextureStore* lastGlyphStore_ = nullptr;
    std::size_t lastGlyphIndex_ = 0;
};

} // namespace lawyer2d
