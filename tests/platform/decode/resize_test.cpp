/*
 * Pins down ResizePixels with exact results on tiny pictures whose numbers can be worked out by
 * hand. The tests cover bilinear sampling, the weighting of colour by alpha, and the sizes that
 * are accepted. Row builds sources one pixel high that differ in red only, and Reds flattens that
 * channel row by row for comparison.
 */
#include <gtest/gtest.h>

#include "decode_fixtures.h"
#include "platform/runtime.h"

using namespace lawyer2d;

namespace {

// Green stays 10 and blue 20, so a test can tell when colour from a changed neighbour gets in.
// hasAlpha sets only the flag; alpha bytes are changed by the test itself.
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

TEST(ResizePixels, BilinearAtPixelCentresClampedAtTheEdges) {
    // 2 x 2 to 4 x 4: centres at -0.25, 0.25, 0.75, 1.25 source pixels.
    TPixmap square = SolidPixmap(2, 2, 0, 0, 0);
    square.Pixel(1, 0)[0] = 200;
    square.Pixel(0, 1)[0] = 100;
    square.Pixel(1, 1)[0] = 40;
    // Output pixel x samples the source at (x + 0.5) * 2 / 4 - 0.5. For pixel (1, 1) that is 0.25
    // both ways: the top row gives 50, the bottom 0.75 * 100 + 0.25 * 40 = 85, and 0.75 * 50 +
    // 0.25 * 85 = 58.75 rounds to 59.
    const TPixmap big = ResizePixels(square, 4, 4);
    ASSERT_EQ(big.width, 4);
    ASSERT_EQ(big.height, 4);
    EXPECT_EQ(Reds(big), (std::vector<int>{0, 50, 150, 200,      // row 0: the top row
                                           25, 59, 126, 160,     // 0.75 top + 0.25 bottom
                                           75, 76, 79, 80,       // 0.25 top + 0.75 bottom
                                           100, 85, 55, 40}));   // the bottom row
    EXPECT_EQ(big.Pixel(2, 2)[1], 0);
    EXPECT_EQ(big.Pixel(2, 2)[3], 255);

    // 3 x 1 to 2 x 1 and to 6 x 1.
    EXPECT_EQ(Reds(ResizePixels(Row({0, 100, 200}), 2, 1)), (std::vector<int>{25, 175}));
    // Pixel 1 of 6 samples at 1.5 * 3 / 6 - 0.5 = 0.25 and gives 25, while pixel 0 falls at -0.25
    // and is clamped to the first value. In the shrink above, pixel 1 samples at 1.75, hence 175.
    EXPECT_EQ(Reds(ResizePixels(Row({0, 100, 200}), 6, 1)), (std::vector<int>{0, 25, 75, 125, 175, 200}));
    // Resizing to the same size must change no byte in any channel.
    EXPECT_EQ(ResizePixels(Row({0, 100, 200}), 3, 1).rgba, Row({0, 100, 200}).rgba);
}

TEST(ResizePixels, KeepsAlphaAndLetsNoHiddenColourBleed) {
    TPixmap edge = Row({255, 0}, true);
    edge.Pixel(1, 0)[3] = 0; // the second pixel is invisible, and green-blue
    edge.Pixel(1, 0)[1] = 255;
    const TPixmap wide = ResizePixels(edge, 4, 1);
    EXPECT_TRUE(wide.hasAlpha);
    // Alpha itself is blended plainly: 0.75 * 255 = 191.25 gives 191 and 0.25 * 255 = 63.75 gives
    // 64. Colour is weighted by alpha, so the invisible pixel counts for nothing and red stays 255
    // and green 10 across the fade.
    const int alphas[] = {255, 191, 64, 0};
    for (int x = 0; x < 3; ++x) {
        EXPECT_EQ(wide.Pixel(x, 0)[0], 255) << x;
        EXPECT_EQ(wide.Pixel(x, 0)[1], 10) << x;
        EXPECT_EQ(wide.Pixel(x, 0)[3], alphas[x]) << x;
    }
    // The last pixel is fully transparent, so only its alpha is checked and not its colour.
    EXPECT_EQ(wide.Pixel(3, 0)[3], 0);
    EXPECT_FALSE(ResizePixels(Row({1, 2}), 3, 3).hasAlpha);
}

TEST(ResizePixels, SizesOutOfRangeOrAnEmptySourceGiveEmpty) {
    const TPixmap source = PatternPixmap(3, 2);
    struct Case {
        int width, height;
        bool empty;
    };
    // A side may be 1 to 16384, with a limit on the area as well: 8001 by 8000 is refused although
    // both sides are in range.
    const Case cases[] = {
        {1, 1, false},   {16384, 1, false}, {1, 16384, false}, {0, 5, true},       {5, 0, true},
        {-3, 5, true},   {16385, 1, true},  {1, 16385, true},  {8001, 8000, true}, {16384, 16384, true},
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
    // A 3 by 2 picture needs 24 bytes. With only 5 the size and the data disagree, and sampling by
    // the size would read beyond the data.
    inconsistent.rgba.resize(5);
    EXPECT_TRUE(ResizePixels(inconsistent, 4, 4).Empty());
}

} // namespace
