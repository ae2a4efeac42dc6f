/*
 * Writes small PNG files to a temporary folder, loads them from Lua as sheets or pictures, and
 * checks that good draws reach the backend while bad frames, cells or parts come back as errors or
 * nil.
 */
#include <gmock/gmock.h>

#include "bindings_fixture.h"
#include "platform/core/runtime.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

TEST_F(BindingsTest, ASheetFromAFileHasItsFramesAndAMissingOneIsTheToolkitsError) {
    TempFolder folder;
    // At 12 x 5 pixels the sheet holds exactly three cells of 4 x 5, so frames 0 to 2 exist and
    // frame 3 is the first one refused.
    const std::string path = folder.Write("sheet.png", EncodeRgbaPng(SolidPixmap(12, 5, 9, 8, 7)));
    lua_pushstring(engine->luaState, path.c_str());
    lua_setglobal(engine->luaState, "path");
    Run(R"(
        local sheet = LoadAnimPicture(path, 4, 5, 0, 3)
        assert(FrameCount(sheet) == 3 and sheet.width == 4 and sheet.height == 5)
        DrawPicture(sheet, 10, 20, 2)
        local ok, message = pcall(DrawPicture, sheet, 10, 20, 3)
        assert(not ok and message == "Asked for a frame that the picture doesnt have!")
        local none, why = LoadAnimPicture(path, 4, 5, 2, 2)
        assert(none == nil and why:find("cells 2 to 3 are not all on a sheet of 3 cells", 1, true))
    )");
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 1u);
    // The script drew frame 2, yet the last number is 0: the frame is not passed on as an
    // argument.
    EXPECT_EQ(draws[0].args, (std::vector<double>{10, 20, 0}));
}

TEST_F(BindingsTest, APartOfAPictureReachesTheBackendAndOneOutsideItIsTheToolkitsError) {
    TempFolder folder;
    const std::string path = folder.Write("tiles.png", EncodeRgbaPng(SolidPixmap(32, 16, 9, 8, 7)));
    lua_pushstring(engine->luaState, path.c_str());
    lua_setglobal(engine->luaState, "path");
    // The refused part starts at 24 and is 16 wide, so it would end at 40 on a picture 32 wide.
    Run(R"(
        local tiles = LoadPicture(path)
        DrawPictureRect(tiles, 10.5, 20, 16, 0, 16, 16)
        local ok, message = pcall(DrawPictureRect, tiles, 0, 0, 24, 0, 16, 16)
        assert(not ok and message == "Asked for a part of a picture outside it!", message)
    )");
    const auto draws = backend->CallsTo("DrawPictureRect");
    // One call only: the refused part never got to the backend.
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{10.5, 20, 16, 0, 16, 16}));
    EXPECT_NE(draws[0].image, nullptr);
}

} // namespace
