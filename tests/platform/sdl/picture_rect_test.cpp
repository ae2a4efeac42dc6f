/*
 * Draws parts of generated pictures and reads the window back pixel by pixel to check what landed.
 * Each picture gets its colours from a formula of column and row, so the same formula that fills
 * the pixmap also gives the expected window colour. A pixel that should stay black is tested by
 * its red value alone, which is enough because both formulas give at least 20 of red. The last
 * test covers parts that must be refused and parts with no area.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "support/picture_files.h"
#include "support/window_fixture.h"

using namespace lawyer2d;

namespace {

using PictureRect = WindowFixture;

// 8 x 6 pixels, each its own colour: (20 + 25x, 30 + 35y, 200).
std::array<int, 4> Texel(int x, int y) { return {20 + 25 * x, 30 + 35 * y, 200, 255}; }
TPixmap Tiles() {
    // The loops write only red, green and blue, so alpha stays as SolidPixmap left it.
    TPixmap pixels = SolidPixmap(8, 6, 0, 0, 0);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const std::array<int, 4> t = Texel(x, y);
            std::uint8_t* p = pixels.Pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(t[static_cast<std::size_t>(c)]);
        }
    return pixels;
}

// The part 3 x 4 from (2, 1) shows exactly its texels, and nothing of the
// texels around it, filtered or not, upright, scaled, turned and with a handle.
TEST_F(PictureRect, APartShowsExactlyItsTexelsAndNoneOfItsNeighbours) {
    struct Case {
        const char* name;
        int flags;
        float degrees, scale;
        bool centred;
    };
    const Case cases[] = {
        {"nearest", 0, 0, 1, false},
        {"bilinear", kPictureFiltered, 0, 1, false},
        {"bilinear, centre handle", kPictureFiltered, 0, 1, true},
        {"nearest, twice the size", 0, 0, 2, false},
        {"nearest, a quarter turn", 0, 90, 1, false},
    };
    for (const Case& c : cases) {
        // Without this the ring check would meet an earlier case's pixels: the double-size part
        // covers (100, 100), which lies on the quarter turn's ring.
        ClearFrame();
        SetRotation(c.degrees);
        SetScale(c.scale, c.scale);
        TImagePtr picture = LoadPicture(Tiles(), c.flags);
        ASSERT_TRUE(picture) << LastLoadFailure();
        if (c.centred) CentreHandle(*picture); // (4, 3)
        const int x = 100, y = 100;
        DrawPictureRect(*picture, x, y, 2, 1, 3, 4);
        // The handle belongs to the whole picture, not to the part, so with a centred handle part
        // pixel (0, 0) lands at (96, 97).
        const int s = static_cast<int>(c.scale), hx = c.centred ? 4 : 0, hy = c.centred ? 3 : 0;
        // Where the part's pixel (i, j) lands, as the window pixel its top-left is.
        auto at = [&](int i, int j) -> std::array<int, 2> {
            // A pixel's lower edge becomes its left edge, hence the extra 1: part pixel (0, 0)
            // lands at (99, 100) and (2, 3) at (96, 102).
            if (c.degrees == 90) return {x - 1 - j, y + i}; // turned clockwise about (x, y)
            return {x + (i - hx) * s, y + (j - hy) * s};
        };
        for (int j = 0; j < 4; ++j)
            for (int i = 0; i < 3; ++i) {
                const auto [px, py] = at(i, j);
                // Visits the s x s block that one texel fills; at scale 2, k from 0 to 3 gives the
                // offsets (0, 0), (1, 0), (0, 1) and (1, 1).
                for (int k = 0; k < s * s; ++k)
                    EXPECT_EQ(PixelAt(px + k % s, py + k / s), Texel(2 + i, 1 + j))
                        << c.name << ": part pixel " << i << ", " << j;
            }
        // The ring of window pixels around the part stays black.
        const auto [ax, ay] = at(0, 0);
        const auto [bx, by] = at(2, 3);
        // The turn puts the part's first pixel on the right, so the bounds need min and max. At
        // scale 2 the corners are (100, 100) and (104, 106), and the ring runs from 99 to 106
        // across and 99 to 108 down.
        const int left = std::min(ax, bx) - 1, top = std::min(ay, by) - 1;
        const int right = std::max(ax, bx) + s, bottom = std::max(ay, by) + s;
        for (int px = left; px <= right; ++px)
            for (int py = top; py <= bottom; ++py) {
                const bool onRing = px == left || px == right || py == top || py == bottom;
                if (onRing) {
                    EXPECT_EQ(PixelAt(px, py)[0], 0) << c.name << ": around at " << px << ", " << py;
                }
            }
    }
}

// A picture wider than a page is drawn from tiles of a texture each; a part
// across the seam of two tiles (the first holds 2046 columns) shows both.
TEST_F(PictureRect, APartAcrossTwoTilesOfAWidePictureShowsExactlyItsTexels) {
    // Red repeats every 200 columns to fit a byte, but the eight columns drawn below stay
    // distinct, from 62 to 69.
    auto texel = [](int x, int y) { return std::array<int, 4>{20 + x % 200, 30 + 35 * y, 200, 255}; };
    TPixmap pixels = SolidPixmap(2100, 4, 0, 0, 0);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2100; ++x) {
            const std::array<int, 4> t = texel(x, y);
            std::uint8_t* p = pixels.Pixel(x, y);
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(t[static_cast<std::size_t>(c)]);
        }
    for (int flags : {0, int{kPictureFiltered}}) {
        ClearFrame();
        TImagePtr picture = LoadPicture(pixels, flags);
        ASSERT_TRUE(picture) << LastLoadFailure();
        // Columns 2042 to 2049: the first four come from the first tile, the other four from the
        // second.
        DrawPictureRect(*picture, 100, 100, 2042, 1, 8, 2);
        for (int j = 0; j < 2; ++j)
            for (int i = 0; i < 8; ++i)
                EXPECT_EQ(PixelAt(100 + i, 100 + j), texel(2042 + i, 1 + j)) << flags << ": part pixel " << i;
        // Starts at -1 and ends at 8 so that the corners are checked too.
        for (int i = -1; i <= 8; ++i) {
            EXPECT_EQ(PixelAt(100 + i, 99)[0], 0) << flags;
            EXPECT_EQ(PixelAt(100 + i, 102)[0], 0) << flags;
        }
        EXPECT_EQ(PixelAt(99, 100)[0], 0) << flags;
        EXPECT_EQ(PixelAt(108, 101)[0], 0) << flags;
    }
}

TEST_F(PictureRect, APartOutsideThePictureIsTheToolkitsErrorAndAnEmptyOneDrawsNothing) {
    TImagePtr picture = LoadPicture(Tiles(), 0);
    ASSERT_TRUE(picture);
    struct Case {
        int sx, sy, sw, sh;
        const char* cause;
    };
    // In turn: past the right edge (6 + 3 > 8), a negative start, a negative size, and a start and
    // size whose sum does not fit an int.
    const Case cases[] = {
        {6, 0, 3, 1, "3 x 1 at (6, 0) of a picture of 8 x 6"},
        {0, -1, 1, 1, "1 x 1 at (0, -1) of a picture of 8 x 6"},
        {0, 0, -1, 2, "-1 x 2 at (0, 0) of a picture of 8 x 6"},
        {2147483647, 0, 2147483647, 1, "2147483647 x 1 at (2147483647, 0) of a picture of 8 x 6"},
    };
    for (const Case& c : cases) {
        try {
            DrawPictureRect(*picture, 0, 0, c.sx, c.sy, c.sw, c.sh);
            ADD_FAILURE() << c.cause;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kNoSuchPicturePart);
            // The message is the same fixed text for each case; the numbers asked for are in the
            // cause.
            EXPECT_EQ(error.cause(), c.cause);
        }
    }
    // An empty part may start at (8, 6), just past the last pixel, without an error; the next call
    // has no width but a height of 2.
    DrawPictureRect(*picture, 10, 10, 8, 6, 0, 0);
    DrawPictureRect(*picture, 10, 10, 3, 3, 0, 2);
    for (int px = 8; px < 20; ++px) EXPECT_EQ(PixelAt(px, 10)[0], 0);
}

} // namespace
