/*
 * Checks pixmaps that scripts build and change themselves: creating them, setting and reading
 * single pixels, and mapping a function over them. Most checks are asserts inside the scripts;
 * argument errors are provoked separately and matched by their text. What a pixel's alpha does to
 * masking is observed through collisions, as those tell which pixels show.
 */
#include <gmock/gmock.h>

#include "bindings_fixture.h"

namespace {

TEST_F(BindingsTest, PixelsMadeInLuaAreSetAndReadBack) {
    // New pixels are zero, alpha included, though hasAlpha is false. Setting three values gives
    // alpha 255 and leaves the flag alone; a fourth value turns it on. Fractions are cut and
    // channels held within 0 to 255, so 7.9 is stored as 7, -5 as 0 and 300 as 255. The 10000 x
    // 10000 case keeps within the side limit but asks for 100000000 pixels, which is over the
    // total.
    Run(R"(
        local pixels = assert(CreatePixels(3, 2))
        assert(pixels.width == 3 and pixels.height == 2 and pixels.hasAlpha == false)
        local r, g, b, a = pixels:GetPixel(2, 1)
        assert(r == 0 and g == 0 and b == 0 and a == 0)
        pixels:SetPixel(0, 0, 10, 20, 30)
        assert(pixels.hasAlpha == false)
        r, g, b, a = pixels:GetPixel(0, 0)
        assert(r == 10 and g == 20 and b == 30 and a == 255)
        pixels:SetPixel(2.7, 1, -5, 300, 7.9, 128)
        assert(pixels.hasAlpha == true)
        r, g, b, a = pixels:GetPixel(2, 1)
        assert(r == 0 and g == 255 and b == 7 and a == 128)
        assert(math.type(r) == "integer")
        local picture = assert(LoadPicture(pixels, 0))
        assert(picture.width == 3 and picture.height == 2)
        -- refused as LoadPixels refuses: nil and why
        for _, case in ipairs({
            {0, 5, "0 x 5 has no pixels"},
            {16385, 1, "16385 x 1 is larger than the 16384 pixels a side this toolkit reads"},
            {10000, 10000, "10000 x 10000 is more than the 64000000 pixels this toolkit reads in one picture"},
        }) do
            local none, why = CreatePixels(case[1], case[2])
            assert(none == nil and why == case[3], why)
        end
    )");
    struct Case {
        const char* call;
        const char* message;
    };
    // Columns run 0 to 2 and rows 0 to 1, so 3 and 2 are the first positions past each edge.
    const Case outside[] = {
        {"GetPixel(3, 0)", "pixel (3, 0) is outside the 3 x 2 pixmap"},
        {"GetPixel(0, 2)", "pixel (0, 2) is outside the 3 x 2 pixmap"},
        {"SetPixel(-1, 0, 1, 2, 3)", "pixel (-1, 0) is outside the 3 x 2 pixmap"},
    };
    for (const Case& c : outside)
        EXPECT_THAT(Failure(std::string("CreatePixels(3, 2):") + c.call), testing::EndsWith(c.message)) << c.call;
    // Only alpha may be left out; here blue is missing.
    EXPECT_THAT(Failure("CreatePixels(3, 2):SetPixel(0, 0, 1, 2)"), testing::HasSubstr("number expected"));
    EXPECT_THAT(Failure("TPixmap.GetPixel(nil, 0, 0)"), testing::HasSubstr("TPixmap expected"));
}

TEST_F(BindingsTest, MaskingLeavesPixelsSetWithTheirOwnAlpha) {
    // The dot is one visible pixel used as a probe: placed at 0 or 1 it tells whether that column
    // of the other picture shows. Giving alpha to the white pixel is enough to stop the black one
    // beside it from being masked, since the change applies to the whole pixmap.
    Run(R"(
        local dot = CreatePixels(1, 1)
        dot:SetPixel(0, 0, 255, 255, 255)
        dot = LoadPicture(dot, kPictureCollidable)
        -- opaque black is masked away as in a file without alpha
        local opaque = CreatePixels(2, 1)
        opaque:SetPixel(0, 0, 0, 0, 0)
        opaque:SetPixel(1, 0, 255, 255, 255)
        local picture = LoadPicture(opaque, kPictureMasked + kPictureCollidable)
        assert(PicturesCollide(picture, 0, 0, dot, 0, 0) == false)
        assert(PicturesCollide(picture, 0, 0, dot, 1, 0) == true)
        -- once a pixel has alpha of its own, black stays as set
        opaque:SetPixel(1, 0, 255, 255, 255, 200)
        picture = LoadPicture(opaque, kPictureMasked + kPictureCollidable)
        assert(PicturesCollide(picture, 0, 0, dot, 0, 0) == true)
    )");
}

TEST_F(BindingsTest, MapPixelsSetsEachPixelToWhatTheFunctionGives) {
    // The function is called row by row, x changing fastest, with the old values of each pixel.
    // What it returns is stored with the same limits as in SetPixel, so 400 becomes 255, and a nil
    // alpha becomes 255. Only (1, 1) returns an alpha, 50, and that sets hasAlpha.
    Run(R"(
        local pixels = CreatePixels(2, 2)
        pixels:SetPixel(1, 0, 1, 2, 3)
        local seen = {}
        pixels:MapPixels(function(x, y, r, g, b, a)
            seen[#seen + 1] = string.format("%d,%d:%d,%d,%d,%d", x, y, r, g, b, a)
            return x * 100, y * 100, 400, x == 1 and y == 1 and 50 or nil
        end)
        assert(table.concat(seen, " ") == "0,0:0,0,0,0 1,0:1,2,3,255 0,1:0,0,0,0 1,1:0,0,0,0", table.concat(seen, " "))
        local r, g, b, a = pixels:GetPixel(0, 1)
        assert(r == 0 and g == 100 and b == 255 and a == 255)
        r, g, b, a = pixels:GetPixel(1, 1)
        assert(r == 100 and g == 100 and b == 255 and a == 50)
        assert(pixels.hasAlpha == true)
    )");
    // An error raised inside the function comes out of MapPixels with its message intact.
    EXPECT_THAT(Failure("CreatePixels(1, 1):MapPixels(function() error('stopped') end)"),
                testing::HasSubstr("stopped"));
    EXPECT_THAT(Failure("CreatePixels(1, 1):MapPixels(function() return 'red' end)"),
                testing::HasSubstr("number expected"));
    EXPECT_THAT(Failure("CreatePixels(1, 1):MapPixels(5)"), testing::HasSubstr("function expected"));
}

} // namespace
