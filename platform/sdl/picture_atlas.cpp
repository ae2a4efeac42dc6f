/*
 * Puts pictures into GL textures: small ones share atlas pages, larger ones get a texture of their
 * own. Upload picks the place and returns an image that shares ownership of its texture, while the
 * page lists hold pages weakly, so a page lasts as long as something else uses it. Defer only
 * keeps the pixels, and Lookup uploads them when the picture is first needed. SetTextureLimit sets
 * the sizes later uploads go by, and uploading needs a current GL context.
 */
#include "picture_atlas.h"

#include <SDL_opengl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace lawyer2d {

namespace {

// The pixels with a one-pixel border that repeats their edge, so that
// filtering at the picture's edge never reads a neighbour on the page.
std::vector<std::uint8_t> WithBorder(const TPixmap& pixels) {
    const int w = pixels.width, h = pixels.height, bw = w + 2;
    std::vector<std::uint8_t> out(static_cast<std::size_t>(bw) * (h + 2) * 4);
    // Rows -1 and h are the border; clamping makes them copies of the first and last rows, and the
    // corners come out as the corner pixels.
    for (int y = -1; y <= h; ++y) {
        const std::uint8_t* src = pixels.Pixel(0, std::clamp(y, 0, h - 1));
        std::uint8_t* dst = out.data() + static_cast<std::size_t>(y + 1) * bw * 4;
        std::memcpy(dst, src, 4);
        std::memcpy(dst + 4, src, static_cast<std::size_t>(w) * 4);
        std::memcpy(dst + static_cast<std::size_t>(w + 1) * 4, src + static_cast<std::size_t>(w - 1) * 4, 4);
    }
    return out;
}

} // namespace

PictureAtlas::PictureAtlas(SdlBackend* backend) : link_(std::make_shared<GlLink>()) { link_->backend = backend; }

void PictureAtlas::SetTextureLimit(int maxTextureSize) {
    maxTextureSize_ = maxTextureSize;
    // Pages stop at 2048 even where GL allows more: a limit of 16384 still gives 2048, a limit of
    // 1024 gives 1024.
    pageSize_ = std::min(2048, maxTextureSize_);
}

int PictureAtlas::NewPageSide(const std::vector<std::weak_ptr<GlTexture>>& pages, int width, int height) const {
    // Expired entries do not count, so once every page of a list has gone the next one starts
    // small again.
    const bool first = std::none_of(pages.begin(), pages.end(), [](const auto& page) { return !page.expired(); });
    const int side = first ? std::min(kFirstPageSide, pageSize_) : pageSize_;
    // A block that does not fit the small first page gets a full-size one. The caller must have
    // checked that it fits pageSize_.
    return width <= side && height <= side ? side : pageSize_;
}

bool PictureAtlas::MakeWhitePage() {
    if (whitePage_) return true;
    const int side = NewPageSide(filteredPages_, 0, 0);
    // Held by a strong pointer, unlike the lists' entries, so this page stays even with no
    // pictures on it. Being in the filtered list, it takes pictures too.
    whitePage_ = NewTexture(side, side, true, true);
    if (!whitePage_) return false;
    filteredPages_.push_back(whitePage_);
    return true;
}

void PictureAtlas::Close() {
    // Dropped while the link still stands, since a texture that finds its link expired leaves GL
    // alone.
    whitePage_.reset();
    filteredPages_.clear();
    nearestPages_.clear();
    // Textures still held by pictures are freed with the context.
    if (link_) link_->backend = nullptr;
    link_.reset();
}

bool PictureAtlas::Lookup(TextureStore* store) {
    auto* gl = dynamic_cast<GlStore*>(store);
    // Each atlas has its own link, so a store made by another backend is turned away here.
    // Whenever Lookup returns false, cached_ keeps its earlier contents.
    if (!gl || gl->Link().lock() != link_) return false;
    if (auto* texture = dynamic_cast<GlTexture*>(gl)) {
        cached_.texture = texture;
        cached_.deferred = nullptr;
    } else if (auto* deferred = dynamic_cast<DeferredPicture*>(gl)) {
        // Tried once only: a failure is remembered, so a picture that cannot be uploaded does not
        // cost an attempt at every draw.
        if (!deferred->texture && !deferred->failed) {
            TImagePtr uploaded = Upload(deferred->pixels, deferred->flags);
            if (uploaded) {
                deferred->texture = std::static_pointer_cast<GlTexture>(uploaded->texture);
                deferred->u0 = uploaded->u0;
                deferred->v0 = uploaded->v0;
                deferred->u1 = uploaded->u1;
                deferred->v1 = uploaded->v1;
            } else {
                deferred->failed = true;
            }
            // The pixels are freed whether or not the upload worked, as neither outcome reads them
            // again.
            deferred->pixels = TPixmap{};
        }
        if (!deferred->texture) return false;
        cached_.texture = deferred->texture.get();
        cached_.deferred = deferred;
    } else {
        return false;
    }
    cached_.store = store;
    return true;
}

std::shared_ptr<GlTexture> PictureAtlas::NewTexture(int width, int height, bool filtered, bool atlas) {
    // Clears errors left by earlier calls, so that the check after glTexImage2D reports this
    // texture's alone.
    while (glGetError() != GL_NO_ERROR) {
    }
    GLuint id = 0;
    glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    const GLint filter = filtered ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &id);
        return nullptr;
    }
    auto texture = std::make_shared<GlTexture>(link_, id, width, height, filtered, atlas);
    if (atlas) {
        // The reserved corner: a white block, then a ramp from opaque to clear white.
        std::uint8_t corner[GlTexture::kReservedHeight][GlTexture::kReservedWidth][4];
        for (auto& row : corner)
            for (int x = 0; x < GlTexture::kReservedWidth; ++x) {
                row[x][0] = row[x][1] = row[x][2] = 255;
                // Texel 4 is opaque and texel 5 clear, so linear filtering between their centres,
                // at 4.5 and 5.5, makes the ramp.
                row[x][3] = x <= 4 ? 255 : 0;
            }
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, GlTexture::kReservedWidth, GlTexture::kReservedHeight, GL_RGBA,
                        GL_UNSIGNED_BYTE, corner);
    }
    return texture;
}

TImagePtr PictureAtlas::Upload(const TPixmap& pixels, int flags) {
    const bool filtered = (flags & kPictureFiltered) != 0;
    const int w = pixels.width, h = pixels.height;
    auto image = std::make_shared<TImage>();
    image->width = w;
    image->height = h;

    auto& pages = filtered ? filteredPages_ : nearestPages_;
    std::shared_ptr<GlTexture> page;
    int px = 0, py = 0;
    // The border counts: with 2048 pages a picture 2046 wide still fits, and one 2047 wide gets
    // its own texture.
    if (w + 2 <= pageSize_ && h + 2 <= pageSize_) {
        std::erase_if(pages, [](const std::weak_ptr<GlTexture>& p) { return p.expired(); });
        for (const auto& weak : pages) {
            auto candidate = weak.lock();
            // The first page with room wins, in the order the pages were made.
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
        const std::vector<std::uint8_t> bordered = WithBorder(pixels);
        glBindTexture(GL_TEXTURE_2D, page->id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, px, py, w + 2, h + 2, GL_RGBA, GL_UNSIGNED_BYTE, bordered.data());
        const float pageW = static_cast<float>(page->width), pageH = static_cast<float>(page->height);
        // The coordinates skip the border: a picture 30 wide whose block starts at px 100 on a
        // 2048 page spans 101/2048 to 131/2048.
        image->u0 = static_cast<float>(px + 1) / pageW;
        image->v0 = static_cast<float>(py + 1) / pageH;
        image->u1 = static_cast<float>(px + 1 + w) / pageW;
        image->v1 = static_cast<float>(py + 1 + h) / pageH;
    } else {
        // A picture beyond GL's limit in either direction gives null.
        if (w > maxTextureSize_ || h > maxTextureSize_) return nullptr;
        page = NewTexture(w, h, filtered, false);
        if (!page) return nullptr;
        glBindTexture(GL_TEXTURE_2D, page->id);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.rgba.data());
        if (glGetError() != GL_NO_ERROR) return nullptr;
    }
    image->texture = std::move(page);
    return image;
}

TImagePtr PictureAtlas::Defer(const TPixmap& pixels, int flags) {
    auto image = std::make_shared<TImage>();
    image->width = pixels.width;
    image->height = pixels.height;
    // Makes no GL call, so it works before a window exists. The record keeps its own copy of the
    // pixels, and Lookup later stores the place on the page there, not in this image.
    image->texture = std::make_shared<DeferredPicture>(link_, pixels, flags);
    return image;
}

} // namespace lawyer2d
