/*
 * Cuts one synthetic sheet into frames and checks the result through drawn pixels, thrown errors
 * and load failure texts. The tests build their sheet with SheetPixels, whose cell colours
 * identify a cell from a single pixel. Loading reports a bad cell range by an empty picture and a
 * reason, while drawing reports a bad frame by throwing.
 */
#include <gtest/gtest.h>

#include <string>

#include "support/picture_files.h"
#include "support/window_fixture.h"

using namespace lawyer2d;

namespace {

using Sheet = WindowFixture;

// A sheet of 3 x 2 cells of 4 x 5 pixels, each cell one colour (cell c is
// (10 + 40c, 200 - 30c, 7c)), and two columns beyond the last whole cell.
TPixmap SheetPixels() {
    TPixmap sheet = SolidPixmap(3 * 4 + 2, 2 * 5, 255, 255, 255);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x) {
            // Integer division numbers the cells along each row: pixel (5, 7) gives 7 / 5 * 3 + 5
            // / 4 = 4, so its colour is (170, 80, 28).
            const int c = y / 5 * 3 + x / 4;
            std::uint8_t* p = sheet.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(10 + 40 * c);
            p[1] = static_cast<std::uint8_t>(200 - 30 * c);
            p[2] = static_cast<std::uint8_t>(7 * c);
        }
    return sheet;
}

TEST_F(Sheet, EachFrameIsItsCellReadLeftToRightThenDownWithTheSheetsHandle) {
    TImagePtr picture = LoadAnimPicture(SheetPixels(), 4, 5, 1, 4, 0);
    ASSERT_TRUE(picture) << LastLoadFailure();
    EXPECT_EQ(FrameCount(*picture), 4);
    EXPECT_EQ(picture->width, 4);
    EXPECT_EQ(picture->height, 5);
    CentreHandle(*picture); // (2, 2.5)
    // With the handle at (2, 2.5), y 20.5 puts the top edge on exactly 18, so cells cover whole
    // pixels.
    for (int frame = 0; frame < 4; ++frame) DrawPicture(*picture, 20.0f + 10 * frame, 20.5f, frame);
    for (int frame = 0; frame < 4; ++frame) {
        // Loading began at cell 1, so frames 0 to 3 are cells 1 to 4 and cross from the first row
        // to the second.
        const int c = frame + 1;
        const std::array<int, 4> want = {10 + 40 * c, 200 - 30 * c, 7 * c, 255};
        const int left = 18 + 10 * frame;
        EXPECT_EQ(PixelAt(left, 18), want) << frame;
        EXPECT_EQ(PixelAt(left + 3, 22), want) << frame;
        // Every cell has a red of at least 10, so a red of 0 beside the frame shows that no
        // neighbouring cell leaked in.
        EXPECT_EQ(PixelAt(left - 1, 18)[0], 0) << frame;
        EXPECT_EQ(PixelAt(left + 4, 18)[0], 0) << frame;
    }
}

TEST_F(Sheet, AFrameThePictureLacksIsTheSameFailureEverywhere) {
    TImagePtr sheet = LoadAnimPicture(SheetPixels(), 4, 5, 0, 6, 0);
    TImagePtr plain = LoadPicture(SolidPixmap(2, 2, 1, 2, 3), 0);
    ASSERT_TRUE(sheet && plain);
    struct Case {
        const TImage* picture;
        int frame;
        const char* cause;
    };
    // Valid frames run from 0 to count - 1, so 6 is the first one past the sheet's end.
    const Case cases[] = {{sheet.get(), 6, "frame 6 of a picture of 6 frames"},
                          {sheet.get(), -1, "frame -1 of a picture of 6 frames"},
                          {plain.get(), 1, "frame 1 of a picture of 1 frame"}};
    for (const Case& c : cases) {
        try {
            DrawPicture(*c.picture, 0, 0, c.frame);
            ADD_FAILURE() << c.cause;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kNoSuchFrame);
            EXPECT_EQ(error.cause(), c.cause);
        }
    }
}

TEST_F(Sheet, CellsThatAreNotAllOnTheSheetAreRefusedWithTheReason) {
    struct Case {
        int cellWidth, cellHeight, first, count;
        const char* why;
    };
    // A 14 x 10 sheet holds 14 / 4 = 3 by 10 / 5 = 2 whole cells, numbered 0 to 5. The last cell
    // asked for is first + count - 1: 4 + 3 - 1 = 6 is one too many, and a count of 0 gives -1.
    const Case cases[] = {
        {20, 5, 0, 1, "cells of 20 x 5 do not fit a sheet of 14 x 10"},
        {0, 5, 0, 1, "cells of 0 x 5 do not fit a sheet of 14 x 10"},
        {4, 5, 4, 3, "cells 4 to 6 are not all on a sheet of 6 cells"},
        {4, 5, -1, 2, "cells -1 to 0 are not all on a sheet of 6 cells"},
        {4, 5, 0, 0, "cells 0 to -1 are not all on a sheet of 6 cells"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(LoadAnimPicture(SheetPixels(), c.cellWidth, c.cellHeight, c.first, c.count, 0)) << c.why;
        EXPECT_EQ(LastLoadFailure(), c.why);
    }
}

} // namespace
