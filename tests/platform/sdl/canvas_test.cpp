#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "support/gl_window.h"

using namespace lawyer2d;

namespace {

using Rgba = std::array<int, 4>;

class Canvas : public ::testing::Test {
protected:
    void SetUp() override {
        TestWindow();
        OpenGraphics(640, 512, 0, 0);
        ClearFrame();
    }
};

// 8 x 6 pixels, each its own colour: (20 + 25x, 30 + 35y, 200).
Rgba Texel(int x, int y) { return {20 + 25 * x, 30 + 35 * y, 200, 255}; }
TImagePtr Pattern() {
    TPixmap pixels;
    pixels.width = 8;
    pixels.height = 6;
    pixels.hasAlpha = true;
    pixels.rgba.resize(8 * 6 * 4);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x) {
            const Rgba t = Texel(x, y);
            for (int c = 0; c < 4; ++c) pixels.Pixel(x, y)[c] = static_cast<std::uint8_t>(t[c]);
        }
    return LoadPicture(pixels, 0);
}

// A nearest-filtered canvas the size of the pattern, the pattern drawn into it.
TImagePtr PatternCanvas() {
    TImagePtr canvas = CreateCanvas(8, 6, 0);
    EXPECT_TRUE(canvas) << LastLoadFailure();
    TImagePtr pattern = Pattern();
    SetDrawTarget(canvas);
    DrawPicture(*pattern, 0, 0, 0);
    SetDrawTarget(nullptr);
    return canvas;
}

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int c = 0; c < 3; ++c)
        if (std::abs(a[c] - b[c]) > tolerance) return false;
    return true;
}

// What is drawn into a canvas lies in it as in a picture: drawn upright,
// turned a quarter, scaled and as a part, the canvas shows exactly the
// texels drawn into it, its top row on top.
TEST_F(Canvas, APictureDrawnIntoItShowsItsTexelsUprightTurnedScaledAndAsAPart) {
    TImagePtr canvas = PatternCanvas();
    ASSERT_TRUE(canvas);
    struct Case {
        const char* name;
        float degrees, scale;
        bool part; // the part 3 x 4 from (2, 1)
    };
    const Case cases[] = {
        {"upright", 0, 1, false},   {"a quarter turn", 90, 1, false}, {"twice the size", 0, 2, false},
        {"mirrored", 0, -1, false}, {"a part", 0, 1, true},           {"a part, a quarter turn", 90, 1, true},
    };
    for (const Case& c : cases) {
        ClearFrame();
        SetRotation(c.degrees);
        SetScale(c.scale, c.scale < 0 ? 1.0f : c.scale);
        const int x = 100, y = 100;
        const int left = c.part ? 2 : 0, top = c.part ? 1 : 0, w = c.part ? 3 : 8, h = c.part ? 4 : 6;
        if (c.part)
            DrawPictureRect(*canvas, x, y, left, top, w, h);
        else
            DrawPicture(*canvas, x, y, 0);
        const int s = static_cast<int>(std::abs(c.scale));
        // Where the drawn pixel (i, j) lands, as the window pixel its top-left is.
        auto at = [&](int i, int j) -> std::array<int, 2> {
            if (c.degrees == 90) return {x - 1 - j, y + i};
            if (c.scale < 0) return {x - 1 - i, y + j};
            return {x + i * s, y + j * s};
        };
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                const auto [px, py] = at(i, j);
                for (int k = 0; k < s * s; ++k)
                    EXPECT_EQ(PixelAt(px + k % s, py + k / s), Texel(left + i, top + j))
                        << c.name << ": pixel " << i << ", " << j;
            }
        // Nothing beyond its corners.
        const auto [ax, ay] = at(-1, -1);
        const auto [bx, by] = at(w, h);
        EXPECT_EQ(PixelAt(ax, ay)[2], 0) << c.name;
        EXPECT_EQ(PixelAt(bx + s - 1, by + s - 1)[2], 0) << c.name;
    }
}

// Each blend mode drawn into a canvas, which is then drawn, shows what the
// same drawing directly into the window shows: over a background drawn into
// the canvas too, and into a canvas left transparent under it, whose
// colours are kept multiplied by their alpha, the canvas drawn tinted and
// faded as well.
TEST_F(Canvas, BlendModesIntoItShowAsTheyDoInTheWindow) {
    struct Case {
        const char* name;
        int mode;
        float alpha;
        bool background; // drawn into the canvas, else only into the window under it
        float canvasAlpha = 1.0f; // the canvas drawn faded and tinted (transparent ones only)
    };
    const Case cases[] = {
        {"mask", kBlendMask, 1.0f, true},
        {"solid", kBlendSolid, 1.0f, true},
        {"alpha", kBlendAlpha, 0.5f, true},
        {"additive", kBlendAdditive, 0.5f, true},
        {"multiply", kBlendMultiply, 1.0f, true},
        {"alpha, transparent", kBlendAlpha, 0.5f, false},
        {"additive, transparent", kBlendAdditive, 0.5f, false},
        {"alpha, transparent, faded", kBlendAlpha, 0.25f, false},
        {"alpha, transparent, the canvas faded and tinted", kBlendAlpha, 1.0f, false, 0.5f},
        {"alpha, transparent, both faded and the canvas tinted", kBlendAlpha, 0.5f, false, 0.5f},
    };
    TImagePtr pattern = Pattern();
    const bool tinted = true;
    for (const Case& c : cases) {
        ClearFrame();
        const bool throughCanvasAlpha = c.canvasAlpha != 1.0f;
        auto background = [](float x, float y) {
            SetBlendMode(kBlendSolid);
            SetDrawAlpha(1.0f);
            SetDrawColor(40, 80, 160);
            DrawRectangle(x, y, 8, 6);
        };
        // The pattern as the case draws it, faded (and tinted) by `fade` on top.
        auto draw = [&](float x, float y, float fade, bool tint) {
            if (tint)
                SetDrawColor(250, 160, 90);
            else
                SetDrawColor(255, 255, 255);
            SetBlendMode(c.mode);
            SetDrawAlpha(c.alpha * fade);
            DrawPicture(*pattern, x, y, 0);
        };
        background(100, 100);
        draw(100, 100, c.canvasAlpha, throughCanvasAlpha && tinted);
        TImagePtr canvas = CreateCanvas(8, 6, 0);
        ASSERT_TRUE(canvas) << LastLoadFailure();
        SetDrawTarget(canvas);
        if (c.background) background(0, 0);
        draw(0, 0, 1.0f, false);
        SetDrawTarget(nullptr);
        if (!c.background) background(200, 100);
        if (throughCanvasAlpha)
            SetDrawColor(250, 160, 90);
        else
            SetDrawColor(255, 255, 255);
        SetBlendMode(kBlendAlpha);
        SetDrawAlpha(c.canvasAlpha);
        DrawPicture(*canvas, 200, 100, 0);
        for (int j = 0; j < 6; ++j)
            for (int i = 0; i < 8; ++i)
                EXPECT_PRED3(Near, PixelAt(200 + i, 100 + j), PixelAt(100 + i, 100 + j), 2)
                    << c.name << ": pixel " << i << ", " << j;
    }
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1.0f);
}

// Clearing with a canvas as the target makes the canvas transparent and
// leaves the window as it was; the viewport and origin work in its pixels.
TEST_F(Canvas, ClearingMakesItTransparentAndTheViewportAndOriginAreInItsPixels) {
    TImagePtr canvas = CreateCanvas(20, 20, 0);
    ASSERT_TRUE(canvas);
    SetDrawColor(0, 255, 0);
    DrawRectangle(300, 300, 40, 40); // in the window
    SetDrawTarget(canvas);
    DrawRectangle(0, 0, 20, 20);
    ClearFrame();
    SetDrawColor(255, 0, 0);
    SetViewport(5, 5, 10, 10);
    SetOrigin(2, 0);
    DrawRectangle(0, 0, 20, 4); // clipped to x 5..14, y 5..14: nothing
    DrawRectangle(0, 6, 4, 2); // x 2..5, y 6..7: the column x 5
    DrawRectangle(10, 12, 20, 20); // x 12..14, y 12..14
    SetDrawTarget(nullptr);
    SetViewport(0, 0, 640, 512);
    SetOrigin(0, 0);
    EXPECT_EQ(PixelAt(310, 310), (Rgba{0, 255, 0, 255})); // the window kept its pixels
    SetBlendMode(kBlendAlpha);
    DrawPicture(*canvas, 300, 300, 0);
    auto red = [](int x, int y) { return (x == 5 && (y == 6 || y == 7)) || (x >= 12 && x < 15 && y >= 12 && y < 15); };
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(PixelAt(300 + x, 300 + y), (red(x, y) ? Rgba{255, 0, 0, 255} : Rgba{0, 255, 0, 255}))
                << x << ", " << y;
}

// A grab holds the window's pixels as drawn this frame; drawn again it
// shows them; where it reaches past the window it is transparent.
TEST_F(Canvas, AGrabHoldsTheWindowsPixelsAndIsTransparentOutsideIt) {
    TImagePtr pattern = Pattern();
    DrawPicture(*pattern, 100, 100, 0);
    DrawPicture(*pattern, 636, 508, 0); // its 4 x 4 top-left lies in the window
    SetDrawColor(0, 0, 0);
    DrawRectangle(102, 102, 1, 1); // black stays black in a grab
    SetDrawColor(255, 255, 255);
    TImagePtr grab = GrabPicture(100, 100, 8, 6, 0);
    TImagePtr corner = GrabPicture(636, 508, 8, 6, 0);
    ASSERT_TRUE(grab) << LastLoadFailure();
    ASSERT_TRUE(corner) << LastLoadFailure();
    EXPECT_EQ(corner->width, 8);
    EXPECT_EQ(corner->height, 6);
    SetClearColor(0, 0, 90);
    ClearFrame();
    SetBlendMode(kBlendAlpha);
    DrawPicture(*grab, 300, 300, 0);
    DrawPicture(*corner, 400, 300, 0);
    for (int j = 0; j < 6; ++j)
        for (int i = 0; i < 8; ++i) {
            const Rgba expected = i == 2 && j == 2 ? Rgba{0, 0, 0, 255} : Texel(i, j);
            EXPECT_EQ(PixelAt(300 + i, 300 + j), expected) << i << ", " << j;
            const Rgba inCorner = i < 4 && j < 4 ? Texel(i, j) : Rgba{0, 0, 90, 255};
            EXPECT_EQ(PixelAt(400 + i, 300 + j), inCorner) << "corner " << i << ", " << j;
        }
    // Wholly outside, it is all transparent.
    TImagePtr outside = GrabPicture(-20, 0, 10, 10, 0);
    ASSERT_TRUE(outside);
    DrawPicture(*outside, 500, 300, 0);
    EXPECT_EQ(PixelAt(505, 305), (Rgba{0, 0, 90, 255}));
}

} // namespace
