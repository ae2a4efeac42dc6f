/*
 * Checks the overlap and collision tests that Lua scripts can call. Small pictures are built pixel
 * by pixel in C++ and set as Lua globals, and one script then compares them at chosen positions,
 * rotations, scales and frames. Overlap looks at the pictures' rectangles, collision at the pixels
 * that show.
 */
#include <gmock/gmock.h>

#include "bindings/lua_names.h"
#include "bindings_fixture.h"
#include "platform/core/runtime.h"

namespace {

// A square picture as the global `name`: all of it shows, or only its
// top-left pixel.
void SetSquare(lua_State* state, const char* name, bool full, int flags) {
    TPixmap pixels;
    pixels.width = pixels.height = 4;
    pixels.hasAlpha = true;
    // Fills 4 x 4 pixels of 4 bytes each, either opaque white or fully transparent. The next line
    // makes the top-left alpha opaque in both cases.
    pixels.rgba.assign(4 * 4 * 4, full ? 255 : 0);
    pixels.Pixel(0, 0)[3] = 255;
    bindings::PushObject(state, LoadPicture(pixels, flags));
    lua_setglobal(state, name);
}

TEST_F(BindingsTest, PicturesOverlapAndCollideAnswerBooleans) {
    lua_State* state = engine->luaState;
    SetSquare(state, "full", true, kPictureCollidable);
    SetSquare(state, "dot", false, kPictureCollidable);
    // Without the collidable flag a picture can still be tested for overlap, but PicturesCollide
    // refuses it.
    SetSquare(state, "plain", true, 0);
    TPixmap sheet; // two 1 x 1 cells, the first shows
    sheet.width = 2;
    sheet.height = 1;
    sheet.hasAlpha = true;
    sheet.rgba = {255, 255, 255, 255, 255, 255, 255, 0};
    bindings::PushObject(state, LoadAnimPicture(sheet, 1, 1, 0, 2, kPictureCollidable));
    lua_setglobal(state, "sheet");
    // A 4-wide square at 0 covers columns 0 to 3, so a neighbour at 3 overlaps and one at 4 does
    // not. Turned by 90 it covers the columns left of 0 instead, and doubled it reaches column 7.
    // With handleX 1, the dot drawn at 4 has its pixel in column 3.
    Run(R"(
        assert(kPictureCollidable == 4)
        assert(PicturesOverlap(full, 0, 0, full, 3, 0) == true)
        assert(PicturesOverlap(full, 0, 0, full, 4, 0) == false)
        -- the dot's picture overlaps, its pixel does not
        assert(PicturesOverlap(full, 2, 2, dot, 0, 0) == true)
        assert(PicturesCollide(full, 2, 2, dot, 0, 0) == false)
        assert(PicturesCollide(full, 0, 0, dot, 0, 0) == true)
        -- rotation and scale after the position, for either picture
        assert(PicturesCollide(full, 0, 0, 90, 1, 1, full, -2, 0) == true)
        assert(PicturesCollide(full, 0, 0, full, -2, 0, 90, 1, 1) == false)
        assert(PicturesCollide(full, 0, 0, 0, 2, 2, full, 7, 7, 0, 1, 1) == true)
        assert(PicturesCollide(full, 0, 0, 0, -1, 1, dot, -1, 0) == true)
        -- the handle point is the picture's own
        dot.handleX = 1
        assert(PicturesCollide(full, 0, 0, dot, 4, 0) == true)
        assert(PicturesOverlap(plain, 0, 0, full, 0, 0) == true)
        -- a sheet's frame after the scale
        assert(PicturesCollide(full, 0, 0, sheet, 0, 0, 0, 1, 1, 0) == true)
        assert(PicturesCollide(full, 0, 0, sheet, 0, 0, 0, 1, 1, 1) == false)
        assert(PicturesCollide(sheet, 0, 0, 0, 1, 1, 1, full, 0, 0) == false)
    )");
    // The sheet has frames 0 and 1, so 2 is the first that does not exist.
    EXPECT_EQ(Failure("PicturesCollide(full, 0, 0, sheet, 0, 0, 0, 1, 1, 2)"), kNoSuchFrame);
    EXPECT_EQ(Failure("PicturesCollide(plain, 0, 0, full, 0, 0)"), "Picture cannot collide");
    EXPECT_THAT(Failure("PicturesCollide(full, 0, 0, 5)"), testing::HasSubstr("number expected"));
    EXPECT_THAT(Failure("PicturesOverlap(nil, 0, 0, full, 0, 0)"), testing::HasSubstr("TImage expected"));
}

} // namespace
