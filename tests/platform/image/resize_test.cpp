/*
 * Checks ResizePixels on small pixmaps whose results can be worked out by hand: area averaging
 * when shrinking, smooth blending when enlarging, colour at transparent edges, and the sizes it
 * refuses. Row builds one-line inputs that differ only in red, and Reds flattens a result back
 * into a list, so most expectations compare plain numbers. Refusal shows as an empty pixmap rather
 * than an exception.
 */
#include <gtest/gtest.h>

#include "decode_fixtures.h"
#include "platform/core/runtime.h"

using namespace lawyer2d;

namespace {

// Green and blue stay at 10 and 20 in each pixel, so red alone tells the pixels apart.
TPixmap Row(std::initializer_list<std::uint8_t> reds, bool hasAlpha = false) {
    TPixmap pixels = SolidPixmap(static_cast<int>(reds.size()), 1, 0, 10, 20);
    int x = 0;
    for (std::uint8_t red : reds) pixels.Pixel(x++, 0)[0] = red;
    pixels.hasAlpha = hasAlpha;
    return pixels;
}

std::vector<int> Reds(const TPixmap& pixels) {
    std::vector<int> reds;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) reds.push_back(pixels.Pixel(x, y)[0]);
    return reds;
}

TEST(ResizePixels, ShrinkingAveragesTheAreaEachPixelCovers) {
    // Each new pixel is the mean of the old ones it covers: (0 + 100) / 2 = 50 and (200 + 40) / 2
    // = 120, then 340 / 4 = 85 for all four.
    EXPECT_EQ(Reds(ResizePixels(Row({0, 100, 200, 40}), 2, 1)), (std::vector<int>{50, 120}));
    EXPECT_EQ(Reds(ResizePixels(Row({0, 100, 200, 40}), 1, 1)), (std::vector<int>{85}));
    // Asking for the size the picture already has must return the same bytes, with no rounding
    // drift.
    EXPECT_EQ(ResizePixels(Row({0, 100, 200}), 3, 1).rgba, Row({0, 100, 200}).rgba);

    // A 1-pixel line every 16 pixels, shrunk 16 times: the lines fade in
    // (255 / 16 is about 16), they never fall between samples.
    TPixmap lines = SolidPixmap(256, 256, 0, 0, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; x += 16) lines.Pixel(x, y)[0] = 255;
    const TPixmap small = ResizePixels(lines, 16, 16);
    ASSERT_EQ(small.width, 16);
    // Each result pixel stands for a 16 x 16 block holding one lit column. Picking single samples
    // would give 0 or 255, both outside these bounds.
    for (int red : Reds(small)) {
        EXPECT_GE(red, 8);
        EXPECT_LE(red, 48);
    }
}

TEST(ResizePixels, EnlargingIsSmoothAndStaysWithinItsNeighbours) {
    const std::vector<int> wide = Reds(ResizePixels(Row({0, 100, 200}), 12, 1));
    ASSERT_EQ(wide.size(), 12u);
    EXPECT_EQ(wide.front(), 0);
    EXPECT_EQ(wide.back(), 200);
    for (std::size_t x = 1; x < wide.size(); ++x) {
        EXPECT_GE(wide[x], wide[x - 1]) << x;
        EXPECT_LE(wide[x] - wide[x - 1], 40) << x; // no step: every 4 new pixels climb 100 in between
    }
    // Growing one axis while shrinking the other.
    const TPixmap mixed = ResizePixels(SolidPixmap(4, 2, 30, 60, 90), 2, 8);
    ASSERT_EQ(mixed.width, 2);
    ASSERT_EQ(mixed.height, 8);
    // A single-colour source must stay that colour whichever way each axis is scaled, so green is
    // still 60 in each row.
    for (int y = 0; y < 8; ++y) EXPECT_EQ(mixed.Pixel(1, y)[1], 60);
}

TEST(ResizePixels, KeepsAlphaAndLetsNoHiddenColourBleed) {
    // Opaque red beside transparent green-blue, both ways of resizing.
    TPixmap edge = SolidPixmap(8, 8, 255, 10, 20);
    edge.hasAlpha = true;
    for (int y = 0; y < 8; ++y)
        for (int x = 4; x < 8; ++x) {
            std::uint8_t* p = edge.Pixel(x, y);
            p[0] = 0;
            p[1] = 255;
            p[2] = 255;
            p[3] = 0;
        }
    // Sizes 3 and 2 shrink the 8 x 8 source, 13 and 32 enlarge it, so both ways of resizing meet
    // the transparent edge.
    for (int size : {3, 2, 13, 32}) {
        const TPixmap resized = ResizePixels(edge, size, size);
        ASSERT_EQ(resized.width, size);
        EXPECT_TRUE(resized.hasAlpha);
        bool sawEdge = false;
        for (int x = 0; x < size; ++x) {
            const std::uint8_t* p = resized.Pixel(x, size / 2);
            // A fully transparent pixel shows no colour, so its channels are left unchecked.
            if (p[3] == 0) continue;
            sawEdge = sawEdge || p[3] < 255;
            // Colours have to be weighted by alpha. A plain average across the edge would pull red
            // below 255 and green above 10, showing as a fringe.
            EXPECT_EQ(p[0], 255) << size << " at " << x;
            EXPECT_EQ(p[1], 10) << size << " at " << x;
            EXPECT_EQ(p[2], 20) << size << " at " << x;
        }
        EXPECT_EQ(resized.Pixel(0, 0)[3], 255);
        EXPECT_EQ(resized.Pixel(size - 1, 0)[3], 0);
        // At size 2 each new pixel covers four source columns that are all opaque or all
        // transparent, so no partial alpha can arise. At size 3 the middle pixel straddles column
        // 4 and must be soft.
        if (size != 2) {
            EXPECT_TRUE(sawEdge) << size; // the edge is soft, not cut
        }
    }
    EXPECT_FALSE(ResizePixels(Row({1, 2}), 3, 3).hasAlpha);
}

TEST(ResizePixels, SizesOutOfRangeOrAnEmptySourceGiveEmpty) {
    const TPixmap source = PatternPixmap(3, 2);
    struct Case {
        int width, height;
        bool empty;
    };
    // A side may reach 16384 but not 16385. The area is bounded too: 8001 x 8000 is refused
    // although both sides are in range.
    const Case cases[] = {
        {1, 1, false}, {16384, 1, false}, {1, 16384, false}, {0, 5, true},       {5, 0, true},
        {-3, 5, true}, {16385, 1, true},  {1, 16385, true},  {8001, 8000, true}, {16384, 16384, true},
    };
    for (const Case& c : cases) {
        const TPixmap resized = ResizePixels(source, c.width, c.height);
        EXPECT_EQ(resized.Empty(), c.empty) << c.width << " x " << c.height;
        if (!c.empty) {
            EXPECT_EQ(resized.width, c.width);
            EXPECT_EQ(resized.rgba.size(), static_cast<std::size_t>(c.width) * c.height * 4);
        }
    }
    EXPECT_TRUE(ResizePixels(TPixmap{}, 4, 4).Empty());
    TPixmap inconsistent = PatternPixmap(3, 2);
    // Five bytes cannot hold 3 x 2 pixels of four bytes each, so the buffer contradicts the stated
    // size and must be rejected.
    inconsistent.rgba.resize(5);
    EXPECT_TRUE(ResizePixels(inconsistent, 4, 4).Empty());
}

} // namespace
