/*
 * Tests two questions about a pair of placed pictures: whether their rectangles overlap, and
 * whether pixels that show meet at a screen pixel's centre. Small pictures are built from text
 * rows and loaded through a recording backend, then tried in hand-worked positions and in random
 * ones checked against a slow pixel-by-pixel reading. The rest covers the opacity mask the pixel
 * test needs, which a picture keeps only when loaded collidable, and the choice of frame on a
 * sheet. Each test creates its backend before loading any picture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "collision/collision.h"
#include "platform/core/opacity_mask.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

namespace {

// A picture from rows of '#' (shows) and '.' (clear), loaded collidable.
TImagePtr Art(const std::vector<std::string>& rows, int flags = kPictureCollidable) {
    TPixmap pixels;
    // The width is taken from the first row, so there must be at least one row and all must be
    // equally long.
    pixels.width = static_cast<int>(rows[0].size());
    pixels.height = static_cast<int>(rows.size());
    pixels.hasAlpha = true;
    // Every pixel starts as opaque white; the loop then clears only the alpha of those not marked
    // '#'.
    pixels.rgba.assign(static_cast<std::size_t>(pixels.width) * pixels.height * 4, 255);
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x)
            if (rows[y][x] != '#') pixels.Pixel(x, y)[3] = 0;
    return LoadPicture(pixels, flags);
}

TImagePtr Solid(int width, int height) { return Art(std::vector<std::string>(height, std::string(width, '#'))); }

// 8 x 8, its middle 4 x 4 clear.
TImagePtr Ring() {
    return Art({"########", "########", "##....##", "##....##", "##....##", "##....##", "########", "########"});
}

// 8 x 8, only its leftmost column shows.
TImagePtr LeftColumn() { return Art(std::vector<std::string>(8, "#.......")); }

// Two pictures, where each is placed, and both answers. Pixels can only collide where the
// rectangles overlap, so no row has collide true with overlap false.
struct PairCase {
    const char* what;
    TImagePtr a;
    Placement placeA;
    TImagePtr b;
    Placement placeB;
    bool overlap; // the rectangles
    bool collide; // the pixels
};

// The handle is the point of the picture, in its own pixels, that lands on (x, y) and stays put
// while the picture is turned and scaled. For an 8 x 8 picture a handle of 4, 4 is the centre.
Placement At(float x, float y, float rotation = 0, float scaleX = 1, float scaleY = 1, float handleX = 0,
             float handleY = 0) {
    return {x, y, rotation, scaleX, scaleY, handleX, handleY};
}

TEST(PicturesCollision, RectanglesAndPixels) {
    // Declared before the pictures, so it is destroyed after them.
    ScopedRecordingBackend backend;
    const TImagePtr solid8 = Solid(8, 8), solid4 = Solid(4, 4), solid2 = Solid(2, 2), ring = Ring();
    // The long thin bar is placed by its centre, handle 20, 1, in the turned rows.
    const TImagePtr column = LeftColumn(), bar = Solid(40, 2);
    // At 7.6 the shared strip runs from 7.6 to 8 and misses the pixel centre at 7.5, so only the
    // rectangles meet. The turned square's tip reaches 5.66: against a square starting at 5 the
    // nearest centre, (5.5, 0.5), lies outside it, but starting at 4 the centre (4.5, 0.5) lies
    // inside. The side-by-side bars are about 14.1 apart across their 2-pixel thickness, so they
    // miss although their upright bounds overlap. The ring's hole spans 2 to 6, which scaled by 2
    // becomes 4 to 12 and by 0.5 becomes 1 to 3.
    const PairCase cases[] = {
        {"edges touching", solid8, At(0, 0), solid8, At(8, 0), false, false},
        {"one column shared", solid8, At(0, 0), solid8, At(7, 0), true, true},
        {"corners touching", solid8, At(0, 0), solid8, At(8, 8), false, false},
        {"one pixel shared at the corner", solid8, At(0, 0), solid8, At(7, 7), true, true},
        {"less than half a pixel shared", solid8, At(0, 0), solid8, At(7.6f, 0), true, false},
        {"above each other", solid8, At(0, 0), solid8, At(0, -8), false, false},
        // Turned 45 degrees about its centre, the square reaches 5.66 to the right.
        {"turned 45: the tip inside a pixel's half", solid8, At(0, 0, 45, 1, 1, 4, 4), solid8, At(5, -4), true, false},
        {"turned 45: the tip over pixel centres", solid8, At(0, 0, 45, 1, 1, 4, 4), solid8, At(4, -4), true, true},
        {"turned 45: clear of it", solid8, At(0, 0, 45, 1, 1, 4, 4), solid8, At(6, -4), false, false},
        {"upright, the same square misses", solid8, At(0, 0, 0, 1, 1, 4, 4), solid8, At(4, -4), false, false},
        // Two thin bars turned 45 degrees: their upright bounds overlap either way.
        {"turned bars side by side", bar, At(0, 0, 45, 1, 1, 20, 1), bar, At(10, -10, 45, 1, 1, 20, 1), false, false},
        {"turned bars crossing", bar, At(0, 0, 45, 1, 1, 20, 1), bar, At(1, -1, 45, 1, 1, 20, 1), true, true},
        {"turned against each other", bar, At(0, 0, 45, 1, 1, 20, 1), bar, At(0, 0, -45, 1, 1, 20, 1), true, true},
        // The column is the picture's left edge: mirrored about its handle at
        // x = 0 it lands just left of 0, the far side from where it is upright.
        {"mirrored: the column lands on it", column, At(0, 0, 0, -1, 1), solid4, At(-4, 0), true, true},
        {"not mirrored: the column is away", column, At(-8, 0), solid4, At(-4, 0), true, false},
        {"mirrored both ways", column, At(0, 0, 0, -1, -1), solid4, At(-4, -4), true, true},
        {"mirrored by a half turn", column, At(0, 0, 180), solid4, At(-4, -4), true, true},
        {"inside the hole", ring, At(0, 0), solid2, At(3, 3), true, false},
        {"over the hole's edge", ring, At(0, 0), solid2, At(1, 3), true, true},
        {"a hole against a hole", ring, At(0, 0), ring, At(4, 4), true, true},
        {"scaled by 2: one column shared", solid4, At(0, 0, 0, 2, 2), solid4, At(7, 0), true, true},
        {"scaled by 2: edges touching", solid4, At(0, 0, 0, 2, 2), solid4, At(8, 0), false, false},
        {"scaled by 2: inside the grown hole", ring, At(0, 0, 0, 2, 2), solid4, At(6, 6), true, false},
        {"scaled by 2: over the grown hole's edge", ring, At(0, 0, 0, 2, 2), solid4, At(3, 6), true, true},
        {"scaled by 0.5: one column shared", solid8, At(0, 0, 0, 0.5f, 0.5f), solid8, At(3, 0), true, true},
        {"scaled by 0.5: edges touching", solid8, At(0, 0, 0, 0.5f, 0.5f), solid8, At(4, 0), false, false},
        {"scaled by 0.5: the hole is 2 x 2", ring, At(0, 0, 0, 0.5f, 0.5f), solid2, At(1, 1), true, false},
        {"scaled to nothing", solid8, At(0, 0, 0, 0, 1), solid8, At(0, 0), false, false},
        {"placed nowhere", solid8, At(std::numeric_limits<float>::quiet_NaN(), 0), solid8, At(0, 0), false, false},
    };
    for (const PairCase& c : cases) {
        // Names the row in any failure below, since the four checks look the same for every row.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PicturesOverlap(*c.a, c.placeA, *c.b, c.placeB), c.overlap);
        EXPECT_EQ(PicturesCollide(*c.a, c.placeA, *c.b, c.placeB), c.collide);
        // Either way round.
        EXPECT_EQ(PicturesOverlap(*c.b, c.placeB, *c.a, c.placeA), c.overlap);
        EXPECT_EQ(PicturesCollide(*c.b, c.placeB, *c.a, c.placeA), c.collide);
    }
}

// The plainest reading of the pixel test: every screen pixel centre near
// both, mapped back into each picture.
bool ShowsAt(const TImage& picture, const Placement& place, double x, double y) {
    // Undoes the placement in reverse: take off the position, turn back, divide by the scale, add
    // the handle. For a picture mirrored at x = 0 with handle 0, the screen point -0.5 gives -0.5
    // / -1 = 0.5, inside column 0. The scale must not be zero.
    const double radians = place.rotation * 3.14159265358979323846 / 180.0;
    const double dx = x - place.x, dy = y - place.y;
    const double turnedX = std::cos(radians) * dx + std::sin(radians) * dy;
    const double turnedY = -std::sin(radians) * dx + std::cos(radians) * dy;
    const double u = turnedX / place.scaleX + place.handleX, v = turnedY / place.scaleY + place.handleY;
    // Tested before the cast, which cuts toward zero: a u of -0.5 would otherwise turn into column
    // 0 and count as inside.
    if (u < 0 || v < 0 || u >= picture.width || v >= picture.height) return false;
    // Reads the mask directly, so the picture must have been loaded collidable.
    return picture.opacity->Opaque(static_cast<int>(u), static_cast<int>(v));
}

TEST(PicturesCollision, AgreesWithEveryPixelTestedInTurn) {
    ScopedRecordingBackend backend;
    const TImagePtr ring = Ring(), column = LeftColumn();
    // A fixed seed makes a failing pair come up again when the same build is rerun.
    std::mt19937 random(25);
    // Scales start at 0.4 to stay clear of zero, which ShowsAt divides by.
    std::uniform_real_distribution<float> position(-12, 12), angle(-180, 180), scale(0.4f, 2.5f);
    std::bernoulli_distribution mirrored(0.25);
    int collisions = 0;
    for (int pair = 0; pair < 400; ++pair) {
        const auto place = [&] {
            // About one placement in four is mirrored, across only. The handle 4, 4 is the centre
            // of both 8 x 8 pictures.
            return At(position(random), position(random), angle(random), scale(random) * (mirrored(random) ? -1 : 1),
                      scale(random), 4, 4);
        };
        const Placement placeA = place(), placeB = place();
        bool expected = false;
        // The range holds every possible placement: centres lie within 12 of the origin, and the
        // farthest corner is 4 x 1.414 x 2.5, about 14.1, from its centre, so nothing reaches past
        // 27. The search ends at the first shared pixel.
        for (int y = -40; y < 40 && !expected; ++y)
            for (int x = -40; x < 40 && !expected; ++x)
                expected = ShowsAt(*ring, placeA, x + 0.5, y + 0.5) && ShowsAt(*column, placeB, x + 0.5, y + 0.5);
        collisions += expected;
        // Stops at the first disagreement and gives the pair's number.
        ASSERT_EQ(PicturesCollide(*ring, placeA, *column, placeB), expected) << "pair " << pair;
    }
    EXPECT_GT(collisions, 20); // both answers were put to the test
}

TEST(PicturesCollision, OnlyCollidablePicturesKeepWhichPixelsShow) {
    ScopedRecordingBackend backend;
    // Passing 0 for the flags replaces Art's collidable default, so the plain picture is loaded
    // without a mask.
    const TImagePtr plain = Art({"##"}, 0), collidable = Art({"#."});
    EXPECT_EQ(plain->opacity, nullptr);
    // Has to stop the test if the mask is absent, as the next lines read through the pointer.
    ASSERT_NE(collidable->opacity, nullptr);
    EXPECT_TRUE(collidable->opacity->Opaque(0, 0));
    EXPECT_FALSE(collidable->opacity->Opaque(1, 0));
    // Rectangles need no mask; pixels do, on either side.
    EXPECT_TRUE(PicturesOverlap(*plain, At(0, 0), *collidable, At(0, 0)));
    for (const auto& [a, b] : {std::pair{plain, collidable}, std::pair{collidable, plain}}) {
        try {
            PicturesCollide(*a, At(0, 0), *b, At(0, 0));
            // Reached only if the call above did not throw, which would otherwise pass unnoticed.
            ADD_FAILURE() << "collided without a mask";
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), "Picture cannot collide");
            // The cause must name the flag to load with, so a caller can see how to put it right.
            EXPECT_NE(error.cause().find("kPictureCollidable"), std::string::npos);
        }
    }
}

TEST(PicturesCollision, MasksAreMadeAfterBlackIsMasked) {
    ScopedRecordingBackend backend;
    TPixmap pixels; // no alpha: black, white, and 70 pixels wide to cross a 64-bit word
    pixels.width = 70;
    pixels.height = 1;
    pixels.rgba.assign(70 * 4, 255);
    // Only the three colour channels of pixels 0 and 66 go to zero; their alpha stays 255. They
    // can therefore become clear only through masking, never through their own alpha.
    for (int channel = 0; channel < 3; ++channel) pixels.Pixel(0, 0)[channel] = pixels.Pixel(66, 0)[channel] = 0;
    // The same pixels are loaded with and without masking, so any difference between the two masks
    // comes from that flag alone.
    const TImagePtr masked = LoadPicture(pixels, kPictureMasked | kPictureCollidable);
    const TImagePtr unmasked = LoadPicture(pixels, kPictureCollidable);
    for (int x : {0, 66}) {
        EXPECT_FALSE(masked->opacity->Opaque(x, 0)) << x;
        EXPECT_TRUE(unmasked->opacity->Opaque(x, 0)) << x;
    }
    // Pixels 63 and 64 lie on either side of the word's edge, and 65 and 67 are the neighbours of
    // the cleared 66, so a bit stored one place off would be caught.
    for (int x : {1, 63, 64, 65, 67, 69}) EXPECT_TRUE(masked->opacity->Opaque(x, 0)) << x;
}

TEST(PicturesCollision, ASheetCollidesByTheFrameDrawn) {
    ScopedRecordingBackend backend;
    TPixmap sheet; // two 2 x 1 cells: the first shows its left pixel, the second its right
    sheet.width = 4;
    sheet.height = 1;
    sheet.hasAlpha = true;
    sheet.rgba.assign(4 * 4, 0);
    // Columns 0 and 1 are the first cell and 2 and 3 the second, so column 3 is the second cell's
    // right pixel.
    sheet.Pixel(0, 0)[3] = sheet.Pixel(3, 0)[3] = 255;
    const TImagePtr cells = LoadAnimPicture(sheet, 2, 1, 0, 2, kPictureCollidable);
    ASSERT_NE(cells, nullptr);
    const TImagePtr dot = Art({"#"});
    // The last argument of PlacedAt is the frame. Frame 0 shows at x = 0 and meets the dot there;
    // frame 1 shows only at x = 1, so it misses the dot at 0 and hits it at 1.
    EXPECT_TRUE(PicturesCollide(*cells, PlacedAt(*cells, 0, 0, 0, 1, 1, 0), *dot, At(0, 0)));
    EXPECT_FALSE(PicturesCollide(*cells, PlacedAt(*cells, 0, 0, 0, 1, 1, 1), *dot, At(0, 0)));
    EXPECT_TRUE(PicturesCollide(*cells, PlacedAt(*cells, 0, 0, 0, 1, 1, 1), *dot, At(1, 0)));
    // Two frames exist, 0 and 1, so these are the nearest wrong numbers on either side. The sheet
    // goes first in one call and second in the other, so both places are checked.
    for (int frame : {-1, 2}) {
        EXPECT_THROW(PicturesOverlap(*cells, PlacedAt(*cells, 0, 0, 0, 1, 1, frame), *dot, At(0, 0)), RuntimeError);
        try {
            PicturesCollide(*dot, At(0, 0), *cells, PlacedAt(*cells, 0, 0, 0, 1, 1, frame));
            ADD_FAILURE() << "frame " << frame;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kNoSuchFrame);
        }
    }
    // A picture that is not a sheet has only frame 0, so asking for frame 1 fails in the same way.
    EXPECT_THROW(PicturesCollide(*dot, At(0, 0, 0, 1, 1, 0, 0), *dot, PlacedAt(*dot, 0, 0, 0, 1, 1, 1)), RuntimeError);
}

} // namespace
