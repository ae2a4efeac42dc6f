/*
 * Turns pixels into textures made by the uploader, and returns images that share ownership of the
 * texture behind them. An upload goes through Place, which writes to a shared page or splits the
 * picture into tiles. The page lists hold weak references, so the images keep a page alive, while
 * the white page and the glyph stores are held strongly until Close or eviction. Drawing comes
 * back through Lookup, which also performs postponed uploads. Glyphs take a path of their own,
 * where a frame counter decides which stores may be dropped. SetTextureLimit has to run before
 * uploads, since page and tile sizes derive from it.
 */
#include "picture_atlas.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lawyer2d {

namespace {

// The width x height block of pixels at (x, y) with a one-texel border
// around it, rows top to bottom: its neighbours' pixels, or the picture's
// edge repeated where the block meets it, so that filtering at the block's
// edge reads what it reads inside the whole picture and never a neighbour on
// the texture.
void CopyWithBorder(const TPixmap& pixels, int x, int y, int width, int height, std::vector<std::uint8_t>& out) {
    const std::size_t rowBytes = static_cast<std::size_t>(width + 2) * 4;
    out.resize(rowBytes * (height + 2));
    // At the picture's edge the clamp repeats the edge pixel: with x = 0, left is 0 rather than
    // -1, and a block ending at the last column takes that column again.
    const int left = std::max(x - 1, 0), right = std::min(x + width, pixels.width - 1);
    for (int row = 0; row < height + 2; ++row) {
        const std::uint8_t* src = pixels.Pixel(0, std::clamp(y - 1 + row, 0, pixels.height - 1));
        std::uint8_t* dst = out.data() + rowBytes * row;
        std::memcpy(dst, src + static_cast<std::size_t>(left) * 4, 4);
        std::memcpy(dst + 4, src + static_cast<std::size_t>(x) * 4, static_cast<std::size_t>(width) * 4);
        std::memcpy(dst + static_cast<std::size_t>(width + 1) * 4, src + static_cast<std::size_t>(right) * 4, 4);
    }
}

// Gives the memory of the pixels' rows above `row`, which will not be read
// again, back to the system: madvise drops the whole pages inside them (they
// would read as zeros), and the buffer is freed as usual later.
void ReleaseRowsAbove(TPixmap& pixels, int row) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(pixels.rgba.data());
    const std::uintptr_t end = begin + static_cast<std::size_t>(row) * pixels.width * 4;
    // The start is rounded up and the end down, so that bytes sharing a page with other data are
    // kept. With 4096-byte pages, a range from 5000 to 20000 drops only 8192 to 16384.
    const std::uintptr_t first = (begin + page - 1) / page * page, last = end / page * page;
    // A range inside one page rounds to last below first, and the unsigned length would then wrap
    // to a huge value.
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
}

} // namespace

PictureAtlas::PictureAtlas(TextureUploader* uploader) : uploader_(uploader), link_(std::make_shared<AtlasLink>()) {
    link_->atlas = this;
}

void PictureAtlas::SetTextureLimit(int maxTextureSize) {
    maxTextureSize_ = maxTextureSize;
    // A limit of 16384 still gives pages of 2048, while a limit of 1024 gives pages of 1024.
    pageSize_ = std::min(2048, maxTextureSize_);
}

int PictureAtlas::NewPageSide(const std::vector<std::weak_ptr<AtlasTexture>>& pages, int width, int height) const {
    // Only living pages count, so once every page of a filtering has expired the next one is small
    // again. A 300 x 300 block then gets a page of 1024, and one 1100 wide gets the full page
    // size.
    const bool first = std::none_of(pages.begin(), pages.end(), [](const auto& page) { return !page.expired(); });
    const int side = first ? std::min(kFirstPageSide, pageSize_) : pageSize_;
    return width <= side && height <= side ? side : pageSize_;
}

bool PictureAtlas::MakeWhitePage() {
    if (whitePage_) return true;
    const int side = NewPageSide(filteredPages_, 0, 0);
    whitePage_ = NewTexture(side, side, true, true);
    if (!whitePage_) return false;
    // Listed among the filtered pages so that pictures and glyphs fill the space beside the
    // reserved corner. The strong reference in whitePage_ keeps the page from expiring when they
    // go.
    filteredPages_.push_back(whitePage_);
    return true;
}

void PictureAtlas::Close() {
    // These references go while the link still works, so textures held by nothing else are given
    // back to the uploader. Cutting the link first would make their destructors skip that.
    whitePage_.reset();
    glyphStores_.clear();
    filteredPages_.clear();
    nearestPages_.clear();
    // Textures still held by pictures are freed with the context.
    if (link_) link_->atlas = nullptr;
    link_.reset();
}

bool PictureAtlas::Lookup(TextureStore* store) {
    auto* gl = dynamic_cast<AtlasStore*>(store);
    // Comparing links turns away a store made by another atlas, whose textures this uploader does
    // not own.
    if (!gl || gl->Link().lock() != link_) return false;
    Resolved found;
    found.store = store;
    if (auto* deferred = dynamic_cast<DeferredPicture*>(gl)) {
        if (!deferred->uploaded && !deferred->failed) {
            // The upload is tried once. Its pixels are moved away, so a failure is recorded in
            // `failed` and later lookups return false without another attempt.
            TImagePtr uploaded = Upload(std::move(deferred->pixels), deferred->flags);
            if (uploaded) {
                deferred->uploaded = std::static_pointer_cast<AtlasStore>(uploaded->texture);
                deferred->u0 = uploaded->u0;
                deferred->v0 = uploaded->v0;
                deferred->u1 = uploaded->u1;
                deferred->v1 = uploaded->v1;
            } else {
                deferred->failed = true;
            }
            deferred->pixels = TPixmap{};
        }
        if (!deferred->uploaded) return false;
        found.deferred = deferred;
        // From here the uploaded page or tiles are examined, but found.store remains the deferred
        // store. That is the pointer Resolve compares, and the one ForgetStore receives when the
        // picture goes.
        gl = deferred->uploaded.get();
    }
    found.texture = dynamic_cast<AtlasTexture*>(gl);
    found.tiled = dynamic_cast<TiledPicture*>(gl);
    if (!found.texture && !found.tiled) return false;
    found.plain = found.texture && !found.deferred;
    cached_ = found;
    return true;
}

std::shared_ptr<AtlasTexture> PictureAtlas::NewTexture(int width, int height, bool filtered, bool atlas) {
    const unsigned int id = uploader_->MakeTexture(width, height, filtered);
    if (id == 0) return nullptr;
    // From here the texture object owns the id, so a caller that gives up and drops the pointer
    // also releases the GPU texture.
    auto texture = std::make_shared<AtlasTexture>(link_, id, width, height, filtered, atlas);
    if (atlas) {
        // The reserved corner: a white block, then a ramp from opaque to clear white.
        std::uint8_t corner[AtlasTexture::kReservedHeight][AtlasTexture::kReservedWidth][4];
        for (auto& row : corner)
            for (int x = 0; x < AtlasTexture::kReservedWidth; ++x) {
                row[x][0] = row[x][1] = row[x][2] = 255;
                // Alpha steps from 255 at texel 4 to 0 at texel 5, and linear filtering between
                // their centres makes the ramp, about half opaque midway. The clear texels stay
                // white so that the blend does not darken.
                row[x][3] = x <= 4 ? 255 : 0;
            }
        uploader_->WriteTexels(id, 0, 0, AtlasTexture::kReservedWidth, AtlasTexture::kReservedHeight, &corner[0][0][0]);
    }
    return texture;
}

std::shared_ptr<AtlasTexture> PictureAtlas::NewCanvas(int width, int height, bool filtered) {
    std::shared_ptr<AtlasTexture> texture = NewTexture(width, height, filtered, false);
    if (!texture) return nullptr;
    texture->framebuffer = uploader_->MakeTarget(texture->id);
    // Returning here drops the only reference, which gives the texture back.
    if (!texture->framebuffer) return nullptr;
    return texture;
}

TImagePtr PictureAtlas::Upload(const TPixmap& pixels, int flags) { return Place(pixels, flags, nullptr); }

TImagePtr PictureAtlas::Upload(TPixmap&& pixels, int flags) {
    TPixmap owned = std::move(pixels); // freed on the way out, whatever happens
    // The callback refers to the local pixmap, which is sound because Place calls it only before
    // returning. A picture that fits a page never triggers it and keeps its pixels until the end.
    return Place(owned, flags, [&owned](int row) { ReleaseRowsAbove(owned, row); });
}

TImagePtr PictureAtlas::Place(const TPixmap& pixels, int flags, const std::function<void(int)>& rowsDone) {
    const bool filtered = (flags & kPictureFiltered) != 0;
    const int w = pixels.width, h = pixels.height;
    if (!FitsOnPage(w, h)) return PlaceInTiles(pixels, filtered, rowsDone);

    // Filtering belongs to the whole texture, so filtered and unfiltered pictures cannot share a
    // page.
    auto& pages = filtered ? filteredPages_ : nearestPages_;
    std::shared_ptr<AtlasTexture> page;
    int px = 0, py = 0;
    std::erase_if(pages, [](const std::weak_ptr<AtlasTexture>& p) { return p.expired(); });
    for (const auto& weak : pages) {
        auto candidate = weak.lock();
        // The first page with room wins, in order of creation. The two extra texels each way are
        // the border.
        if (candidate && candidate->Allocate(w + 2, h + 2, px, py)) {
            page = std::move(candidate);
            break;
        }
    }
    if (!page) {
        const int side = NewPageSide(pages, w + 2, h + 2);
        page = NewTexture(side, side, filtered, true);
        if (!page || !page->Allocate(w + 2, h + 2, px, py)) return nullptr;
        pages.push_back(page);
    }
    return PutOnPage(pixels, std::move(page), px, py);
}

TImagePtr PictureAtlas::PutOnPage(const TPixmap& pixels, std::shared_ptr<AtlasTexture> page, int px, int py) {
    const int w = pixels.width, h = pixels.height;
    std::vector<std::uint8_t> bordered;
    CopyWithBorder(pixels, 0, 0, w, h, bordered);
    uploader_->WriteTexels(page->id, px, py, w + 2, h + 2, bordered.data());
    auto image = std::make_shared<TImage>();
    image->width = w;
    image->height = h;
    const float pageW = static_cast<float>(page->width), pageH = static_cast<float>(page->height);
    // The coordinates leave the border out. A picture 30 wide at px = 64 on a page of 1024
    // occupies texels 64 to 95, and its u runs from 65/1024 to 95/1024.
    image->u0 = static_cast<float>(px + 1) / pageW;
    image->v0 = static_cast<float>(py + 1) / pageH;
    image->u1 = static_cast<float>(px + 1 + w) / pageW;
    image->v1 = static_cast<float>(py + 1 + h) / pageH;
    image->texture = std::move(page);
    return image;
}

TImagePtr PictureAtlas::PlaceInTiles(const TPixmap& pixels, bool filtered, const std::function<void(int)>& rowsDone) {
    const int w = pixels.width, h = pixels.height;
    if (w > maxTextureSize_ || h > maxTextureSize_) return nullptr;
    // With a tile side of 2048, inner is 2046, so a picture 5000 wide is cut into 2046, 2046 and
    // 908 pixels, on textures 2048, 2048 and 910 wide.
    const int inner = TileSide() - 2; // the picture's pixels a tile holds across and down
    auto tiled = std::make_shared<TiledPicture>(link_);
    std::vector<std::uint8_t> block;
    // A band (one row of tiles) at a time, each band's pixels let go once its tiles hold them.
    for (int y = 0; y < h; y += inner) {
        const int bandHeight = std::min(inner, h - y);
        for (int x = 0; x < w; x += inner) {
            const int tileWidth = std::min(inner, w - x);
            auto texture = NewTexture(tileWidth + 2, bandHeight + 2, filtered, false);
            // Giving up midway destroys the tiles made so far, and their textures are released
            // with them.
            if (!texture) return nullptr;
            CopyWithBorder(pixels, x, y, tileWidth, bandHeight, block);
            if (!uploader_->WriteTexels(texture->id, 0, 0, tileWidth + 2, bandHeight + 2, block.data())) return nullptr;
            const float texW = static_cast<float>(texture->width), texH = static_cast<float>(texture->height);
            tiled->tiles.push_back(
                {{static_cast<float>(x), static_cast<float>(y), static_cast<float>(x + tileWidth),
                  static_cast<float>(y + bandHeight), 1.0f / texW, 1.0f / texH,
                  static_cast<float>(tileWidth + 1) / texW, static_cast<float>(bandHeight + 1) / texH},
                 std::move(texture)});
        }
        // The next band reads this band's last row as its border.
        if (rowsDone) rowsDone(y + bandHeight - 1);
    }
    auto image = std::make_shared<TImage>();
    image->width = w;
    image->height = h;
    image->texture = std::move(tiled);
    return image;
}

TImagePtr PictureAtlas::UploadGlyph(const TPixmap& pixels) {
    const int w = pixels.width, h = pixels.height;
    // A picture page with room first, so that text drawn among pictures
    // stays in their batch; those pages are bounded by the pictures.
    if (FitsOnPage(w, h)) {
        std::erase_if(filteredPages_, [](const std::weak_ptr<AtlasTexture>& p) { return p.expired(); });
        for (const auto& weak : filteredPages_) {
            auto page = weak.lock();
            int px = 0, py = 0;
            if (page && page->Allocate(w + 2, h + 2, px, py)) return PutOnPage(pixels, std::move(page), px, py);
        }
    }
    TImagePtr image;
    if (!FitsOnPage(w, h)) {
        // Adds up the textures PlaceInTiles will make, borders included, so that room is made
        // before they are. One tile of 100 x 100 pixels counts 102 * 102 * 4 = 41616 bytes.
        std::size_t bytes = 0;
        const int inner = TileSide() - 2;
        for (int y = 0; y < h; y += inner)
            for (int x = 0; x < w; x += inner)
                bytes += static_cast<std::size_t>(std::min(inner, w - x) + 2) * (std::min(inner, h - y) + 2) * 4;
        MakeGlyphRoom(bytes);
        image = PlaceInTiles(pixels, true, nullptr);
        if (!image) return nullptr;
        glyphStores_.push_back({std::static_pointer_cast<AtlasStore>(image->texture), bytes, frame_, {image}});
        return image;
    }
    for (auto& held : glyphStores_) {
        auto* page = dynamic_cast<AtlasTexture*>(held.store.get());
        int px = 0, py = 0;
        // A store holding tiles gives a null page here and is passed over.
        if (!page || !page->Allocate(w + 2, h + 2, px, py)) continue;
        image = PutOnPage(pixels, std::static_pointer_cast<AtlasTexture>(held.store), px, py);
        held.pictures.push_back(image);
        // Marks the page as used in this frame, so that making room for a later glyph cannot evict
        // it before this one is drawn.
        held.lastDrawn = frame_;
        return image;
    }
    // A glyph page counts whole, however little of it is filled. At 2048 a side it takes 16 MiB,
    // so the default budget holds four.
    const std::size_t pageBytes = static_cast<std::size_t>(pageSize_) * pageSize_ * 4;
    MakeGlyphRoom(pageBytes);
    auto page = NewTexture(pageSize_, pageSize_, true, true);
    int px = 0, py = 0;
    if (!page || !page->Allocate(w + 2, h + 2, px, py)) return nullptr;
    image = PutOnPage(pixels, page, px, py);
    glyphStores_.push_back({page, pageBytes, frame_, {image}});
    return image;
}

void PictureAtlas::GlyphDrawn(const TImage& picture) {
    if (!picture.texture) return;
    // Runs of text mostly hit the same page, so the last match is tried before the search. A glyph
    // placed on a picture page matches no store, and nothing is recorded for it.
    if (picture.texture.get() == lastGlyphStore_) {
        if (lastGlyphIndex_ < glyphStores_.size()) glyphStores_[lastGlyphIndex_].lastDrawn = frame_;
        return;
    }
    for (std::size_t i = 0; i < glyphStores_.size(); ++i)
        if (glyphStores_[i].store.get() == picture.texture.get()) {
            glyphStores_[i].lastDrawn = frame_;
            lastGlyphStore_ = picture.texture.get();
            lastGlyphIndex_ = i;
            return;
        }
}

std::size_t PictureAtlas::GlyphBytes() const {
    std::size_t bytes = 0;
    for (const auto& held : glyphStores_) bytes += held.bytes;
    return bytes;
}

void PictureAtlas::MakeGlyphRoom(std::size_t adding) {
    // Erasing shifts the indices and frees stores, so the remembered pair must not survive this
    // call.
    lastGlyphStore_ = nullptr;
    while (GlyphBytes() + adding > glyphBudget_) {
        auto oldest = glyphStores_.end();
        // With frame_ at 12 and stores last drawn in 9, 12 and 7, the one from 7 goes first, then
        // 9. The one from 12 stays even if the budget is exceeded.
        for (auto it = glyphStores_.begin(); it != glyphStores_.end(); ++it)
            if (it->lastDrawn < frame_ && (oldest == glyphStores_.end() || it->lastDrawn < oldest->lastDrawn))
                oldest = it;
        if (oldest == glyphStores_.end()) return; // all of them are in this frame's draw list
        // The pictures let go of the texture first. Otherwise they would keep it alive after the
        // erase, using memory that GlyphBytes no longer counts.
        for (const auto& weak : oldest->pictures)
            if (auto picture = weak.lock()) picture->texture.reset();
        glyphStores_.erase(oldest);
    }
}

TImagePtr PictureAtlas::Defer(TPixmap&& pixels, int flags) {
    auto image = std::make_shared<TImage>();
    // The size is read before the pixels are moved into the store. Nothing here touches the
    // uploader, and the image's own texture coordinates stay unset because Lookup stores the real
    // ones in the deferred store.
    image->width = pixels.width;
    image->height = pixels.height;
    image->texture = std::make_shared<DeferredPicture>(link_, std::move(pixels), flags);
    return image;
}

} // namespace lawyer2d
