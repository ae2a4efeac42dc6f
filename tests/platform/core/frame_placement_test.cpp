#include "platform/core/frame_placement.h"

#include <gtest/gtest.h>

namespace {

using namespace lawyer2d;

TEST(FramePlacement, EachModePlacesTheFrameCentred) {
    struct Case {
        ScaleMode mode;
        int frameW, frameH, drawableW, drawableH;
        FramePlacement expected;
    };
    const Case cases[] = {
        {ScaleMode::Fit, 320, 240, 320, 240, {0, 0, 320, 240}}, // the window's own size: as before
        {ScaleMode::Fit, 320, 240, 640, 480, {0, 0, 640, 480}},
        {ScaleMode::Fit, 320, 240, 1000, 600, {100, 0, 800, 600}}, // bars left and right
        {ScaleMode::Fit, 640, 480, 1280, 1024, {0, 32, 1280, 960}}, // bars above and below
        {ScaleMode::Fit, 320, 240, 160, 240, {0, 60, 160, 120}}, // smaller than the frame
        {ScaleMode::Whole, 320, 240, 1000, 600, {180, 60, 640, 480}},
        {ScaleMode::Whole, 320, 240, 959, 959, {159, 239, 640, 480}}, // 2.99 times across: whole multiples only
        {ScaleMode::Whole, 320, 240, 960, 720, {0, 0, 960, 720}},
        {ScaleMode::Whole, 320, 240, 300, 300, {0, 37, 300, 225}}, // no multiple fits: as Fit
        {ScaleMode::Unscaled, 320, 240, 1000, 600, {0, 0, 1000, 600}},
        {ScaleMode::Fit, 320, 240, 0, 0, {0, 0, 0, 0}}, // a window of no size
    };
    for (const Case& c : cases) {
        const FramePlacement got = PlaceFrame(c.mode, c.frameW, c.frameH, c.drawableW, c.drawableH);
        EXPECT_EQ(got, c.expected) << ScaleModeName(c.mode) << " " << c.frameW << "x" << c.frameH << " in "
                                   << c.drawableW << "x" << c.drawableH << ": " << got.x << "," << got.y << " "
                                   << got.width << "x" << got.height;
    }
}

TEST(FramePlacement, PointerMapsIntoTheFrame) {
    struct Case {
        int position, windowSize, drawableSize, placedStart, placedSize, frameSize, expected;
    };
    const Case cases[] = {
        {37, 640, 640, 0, 640, 640, 37}, // unscaled: the window pixel itself
        {0, 640, 640, 0, 640, 640, 0},
        {639, 640, 640, 0, 640, 640, 639},
        {401, 640, 640, 0, 640, 320, 200}, // twice the size
        {125, 1000, 1000, 100, 800, 320, 10}, // after a bar of 100 at 2.5 times
        {99, 1000, 1000, 100, 800, 320, -1}, // over the bar: outside the frame
        {900, 1000, 1000, 100, 800, 320, 320},
        {50, 640, 1280, 0, 1280, 1280, 101}, // HiDPI: window coordinates are half the pixels
    };
    for (const Case& c : cases)
        EXPECT_EQ(FrameCoordinate(c.position, c.windowSize, c.drawableSize, c.placedStart, c.placedSize, c.frameSize),
                  c.expected)
            << c.position << " in " << c.windowSize;
}

TEST(FramePlacement, ScaleModeNamesBothWays) {
    for (ScaleMode mode : {ScaleMode::Fit, ScaleMode::Whole, ScaleMode::Unscaled}) {
        ScaleMode back = ScaleMode::Fit;
        EXPECT_TRUE(ScaleModeFromName(ScaleModeName(mode), back));
        EXPECT_EQ(back, mode);
    }
    ScaleMode kept = ScaleMode::Whole;
    EXPECT_FALSE(ScaleModeFromName("stretch", kept));
    EXPECT_EQ(kept, ScaleMode::Whole);
}

} // namespace
