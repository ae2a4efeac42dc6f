// The atlas's packing, borders, tiles and glyph budget, with its textures
// kept in memory by a stand-in for the GPU: what each backend uploads.

#include "platform/atlas/picture_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <vector>

namespace lawyer2d {
namespace {

class MemoryTextures : public TextureUploader {
public:
    struct Texture {
        int width = 0, height = 0;
        bool filtered = false;
        std::vector<std::uint8_t> rgba;
        std::array<std::uint8_t, 4> At(int x, int y) const {
            const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
            return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
        }
    };

    unsigned int MakeTexture(int width, int height, bool filtered) override {
        textures[++last] = {width, height, filtered, std::vector<std::uint8_t>(std::size_t(width) * height * 4)};
        return last;
    }
    bool WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) override {
        Texture& t = textures.at(name);
        if (x < 0 || y < 0 || x + width > t.width || y + height > t.height) return false;
        for (int row = 0; row < height; ++row)
            std::memcpy(&t.rgba[(static_cast<std::size_t>(y + row) * t.width + x) * 4],
                        rgba + static_cast<std::size_t>(row) * width * 4, static_cast<std::size_t>(width) * 4);
        return true;
    }
    unsigned int MakeTarget(unsigned int /*name*/) override { return 0; }
    void ReleaseTexture(const AtlasTexture& texture) override {
        released.insert(texture.id);
        textures.erase(texture.id);
    }

    std::map<unsigned int, Texture> textures;
    std::set<unsigned int> released;
    unsigned int last = 0;
};

// Every pixel a colour of its own.
TPixmap Pattern(int width, int height) {
    TPixmap p;
    p.width = width;
    p.height = height;
    p.hasAlpha = true;
    p.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* px = p.Pixel(x, y);
            px[0] = static_cast<std::uint8_t>(x * 7 + 1);
            px[1] = static_cast<std::uint8_t>(y * 11 + 2);
            px[2] = static_cast<std::uint8_t>(x * y + 3);
            px[3] = static_cast<std::uint8_t>(200 + x % 50);
        }
    return p;
}

std::array<std::uint8_t, 4> PixelOf(const TPixmap& p, int x, int y) {
    const std::uint8_t* px = p.Pixel(std::clamp(x, 0, p.width - 1), std::clamp(y, 0, p.height - 1));
    return {px[0], px[1], px[2], px[3]};
}

// The width x height part of `pixels` at (x, y), with its one-texel border
// (the neighbours, or the picture's edge repeated), found at (tx, ty) of the texture.
void ExpectBlock(const MemoryTextures::Texture& texture, int tx, int ty, const TPixmap& pixels, int x, int y, int width,
                 int height) {
    for (int by = -1; by <= height; ++by)
        for (int bx = -1; bx <= width; ++bx)
            ASSERT_EQ(texture.At(tx + 1 + bx, ty + 1 + by), PixelOf(pixels, x + bx, y + by))
                << "texel " << bx << ", " << by << " of the block at " << x << ", " << y;
}

class Atlas : public ::testing::Test {
protected:
    Atlas() { atlas.SetTextureLimit(4096); }
    ~Atlas() override { atlas.Close(); }

    const MemoryTextures::Texture& TextureOf(const DrawTexture* texture) { return gpu.textures.at(texture->id); }

    MemoryTextures gpu;
    PictureAtlas atlas{&gpu};
};

TEST_F(Atlas, PicturesShareAPageEachWithItsBorderAndThePageGoesWithTheLast) {
    ASSERT_TRUE(atlas.MakeWhitePage());
    const auto& white = TextureOf(atlas.WhitePage());
    EXPECT_EQ(white.width, 1024) << "the first page is the smaller one";
    // The reserved corner: opaque white, then clear white from the ramp's clear end.
    EXPECT_EQ(white.At(4, 3), (std::array<std::uint8_t, 4>{255, 255, 255, 255}));
    EXPECT_EQ(white.At(5, 0), (std::array<std::uint8_t, 4>{255, 255, 255, 0}));

    const TPixmap a = Pattern(3, 2), b = Pattern(5, 4);
    TImagePtr first = atlas.Upload(a, 0), second = atlas.Upload(b, 0);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(first->texture, second->texture) << "one nearest page";
    auto* page = dynamic_cast<AtlasTexture*>(first->texture.get());
    ASSERT_TRUE(page && page->atlas && !page->filtered);
    const auto& texels = TextureOf(page);
    for (const auto& [picture, pixels] : {std::pair{first, a}, std::pair{second, b}}) {
        // Its texture coordinates frame its pixels inside the border.
        const int px = static_cast<int>(picture->u0 * static_cast<float>(page->width)) - 1;
        const int py = static_cast<int>(picture->v0 * static_cast<float>(page->height)) - 1;
        EXPECT_FLOAT_EQ(picture->u1 * static_cast<float>(page->width), static_cast<float>(px + 1 + pixels.width));
        ExpectBlock(texels, px, py, pixels, 0, 0, pixels.width, pixels.height);
    }
    const unsigned int id = page->id;
    first.reset();
    EXPECT_FALSE(gpu.released.count(id));
    second.reset();
    EXPECT_TRUE(gpu.released.count(id));
}

TEST_F(Atlas, PictureTooLargeForATileSideIsCutIntoTilesWithTheirNeighboursAsBorder) {
    atlas.SetTileSide(6); // four of the picture's pixels across and down a tile
    const TPixmap pixels = Pattern(10, 7);
    TImagePtr picture = atlas.Upload(pixels, kPictureFiltered);
    ASSERT_TRUE(picture);
    const auto* tiled = dynamic_cast<const TiledPicture*>(picture->texture.get());
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->tiles.size(), 3u * 2u);
    std::vector<unsigned int> ids;
    for (const TiledPicture::Tile& tile : tiled->tiles) {
        const auto& texels = TextureOf(tile.texture.get());
        const int x = static_cast<int>(tile.x0), y = static_cast<int>(tile.y0);
        const int w = static_cast<int>(tile.x1) - x, h = static_cast<int>(tile.y1) - y;
        EXPECT_EQ(texels.width, w + 2);
        EXPECT_FLOAT_EQ(tile.u0, 1.0f / static_cast<float>(texels.width));
        ExpectBlock(texels, 0, 0, pixels, x, y, w, h);
        ids.push_back(tile.texture->id);
    }
    picture.reset();
    for (unsigned int id : ids) EXPECT_TRUE(gpu.released.count(id)) << "tile texture " << id;
}

TEST_F(Atlas, PictureAsTallAsAPageGoesIntoTilesBesideTheReservedCorner) {
    // A page's side less the border, but taller than what a page has
    // below its reserved corner's row: in tiles, not refused.
    atlas.SetTextureLimit(64);
    for (const bool glyph : {false, true}) {
        SCOPED_TRACE(glyph ? "a glyph" : "a picture");
        const TPixmap pixels = Pattern(10, 62);
        const TImagePtr picture = glyph ? atlas.UploadGlyph(pixels) : atlas.Upload(pixels, 0);
        ASSERT_TRUE(picture);
        const auto* tiled = dynamic_cast<const TiledPicture*>(picture->texture.get());
        ASSERT_NE(tiled, nullptr);
        ASSERT_EQ(tiled->tiles.size(), 1u);
        ExpectBlock(TextureOf(tiled->tiles[0].texture.get()), 0, 0, pixels, 0, 0, 10, 62);
    }
}

TEST_F(Atlas, GlyphPagesStayWithinTheBudgetDroppingTheLeastRecentlyDrawnNotThisFrame) {
    // Pages of 64 x 64, each glyph a page of its own (its 62 x 60 texels
    // below the reserved corner's row).
    atlas.SetTextureLimit(64);
    ASSERT_TRUE(atlas.MakeWhitePage());
    constexpr std::size_t kPage = 64 * 64 * 4;
    atlas.SetGlyphBudget(2 * kPage);
    const TPixmap glyph = Pattern(60, 58);
    auto drawn = [&](const TImagePtr& picture) {
        ASSERT_TRUE(picture);
        atlas.GlyphDrawn(*picture);
    };

    // A picture page with room first, outside the budget: the white page.
    const TImagePtr onWhite = atlas.UploadGlyph(glyph);
    ASSERT_TRUE(onWhite);
    EXPECT_EQ(dynamic_cast<AtlasTexture*>(onWhite->texture.get()), atlas.WhitePage());
    EXPECT_EQ(atlas.GlyphBytes(), 0u);

    const TImagePtr a = atlas.UploadGlyph(glyph);
    drawn(a);
    atlas.EndFrame();
    const TImagePtr b = atlas.UploadGlyph(glyph);
    drawn(b);
    atlas.EndFrame();
    drawn(a);
    const unsigned int pageOfB = static_cast<const AtlasTexture*>(b->texture.get())->id;
    const TImagePtr c = atlas.UploadGlyph(glyph);
    drawn(c);
    EXPECT_FALSE(b->texture) << "b, drawn least recently, went";
    EXPECT_EQ(b->width, 60) << "its size kept, to be made again";
    EXPECT_TRUE(gpu.released.count(pageOfB));
    EXPECT_TRUE(a->texture && c->texture);
    EXPECT_EQ(atlas.GlyphBytes(), 2 * kPage);

    // Everything held is drawn in this frame: the budget gives way.
    const TImagePtr d = atlas.UploadGlyph(glyph);
    drawn(d);
    EXPECT_TRUE(a->texture && c->texture && d->texture);
    EXPECT_EQ(atlas.GlyphBytes(), 3 * kPage);
    atlas.EndFrame();
    const TImagePtr e = atlas.UploadGlyph(glyph);
    drawn(e);
    EXPECT_TRUE(e->texture);
    EXPECT_LE(atlas.GlyphBytes(), 2 * kPage);
}

} // namespace
} // namespace lawyer2d
