#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "support/picture_files.h"
#include "support/window_fixture.h"

using namespace lawyer2d;

namespace {

using Transform = WindowFixture;

// A picture whose texels all differ, opaque.
TPixmap Pattern(int side) {
    TPixmap pixels = SolidPixmap(side, side, 0, 0, 0);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(40 + x * 25);
            p[1] = static_cast<std::uint8_t>(40 + y * 25);
            p[2] = static_cast<std::uint8_t>(200 - x * 10 - y * 5);
        }
    return pixels;
}

// The bounds of every pixel that is not black in a region.
struct Bounds {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1; // right and bottom inclusive
};
Bounds LitBounds(int x0, int y0, int width, int height) {
    const std::vector<std::uint8_t> p = TestWindow().ReadPixels(x0, y0, width, height);
    Bounds b;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* px = &p[(static_cast<std::size_t>(y) * width + x) * 4];
            if ((px[0] | px[1] | px[2]) == 0) continue;
            b.left = std::min(b.left, x0 + x);
            b.right = std::max(b.right, x0 + x);
            b.top = std::min(b.top, y0 + y);
            b.bottom = std::max(b.bottom, y0 + y);
        }
    return b;
}

// Each window pixel is compared with the texel its centre falls on when the
// picture is turned and scaled on the CPU (nearest filtering); pixels whose
// centre lies within a twentieth of a texel of a texel's edge, where the
// rasteriser's rounding decides, are left out.
TEST_F(Transform, TurnedScaledAndMirroredPicturesMatchTheSameTransformOnTheCpu) {
    struct Case {
        float degrees, sx, sy;
    };
    const Case cases[] = {{0, 2, 2},    {90, 1, 1}, {30, 1.5f, 1.5f}, {180, -1, 1},
                          {-45, 1, -2}, {0, -1, 1}, {270, 3, 1},      {123.4f, 0.75f, 2.5f}};
    constexpr int kSide = 8;
    const TPixmap pixels = Pattern(kSide);
    TImagePtr picture = LoadPicture(pixels, 0);
    ASSERT_TRUE(picture);
    CentreHandle(*picture);
    const float ax = 100.0f, ay = 90.0f;
    for (const Case& c : cases) {
        ClearFrame();
        SetRotation(c.degrees);
        SetScale(c.sx, c.sy);
        DrawPicture(*picture, ax, ay, 0);
        const int x0 = 50, y0 = 40, size = 100;
        const std::vector<std::uint8_t> got = TestWindow().ReadPixels(x0, y0, size, size);
        const double r = c.degrees * std::numbers::pi / 180.0, cr = std::cos(r), sr = std::sin(r);
        int compared = 0, wrong = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const double dx = x0 + x + 0.5 - ax, dy = y0 + y + 0.5 - ay;
                // Undo the clockwise turn, then the scale.
                const double lx = (dx * cr + dy * sr) / c.sx + kSide / 2.0,
                             ly = (-dx * sr + dy * cr) / c.sy + kSide / 2.0;
                const double fx = lx - std::floor(lx), fy = ly - std::floor(ly);
                if (fx < 0.05 || fx > 0.95 || fy < 0.05 || fy > 0.95) continue;
                const bool inside = lx > 0 && lx < kSide && ly > 0 && ly < kSide;
                const std::uint8_t* g = &got[(static_cast<std::size_t>(y) * size + x) * 4];
                const std::uint8_t black[3] = {0, 0, 0};
                const std::uint8_t* want =
                    inside ? pixels.Pixel(static_cast<int>(std::floor(lx)), static_cast<int>(std::floor(ly))) : black;
                ++compared;
                if (g[0] != want[0] || g[1] != want[1] || g[2] != want[2]) ++wrong;
            }
        EXPECT_GT(compared, size * size / 2) << c.degrees;
        EXPECT_EQ(wrong, 0) << "turned " << c.degrees << ", scaled " << c.sx << " x " << c.sy;
    }
}

// A picture drawn with a turn and scale of its own shows exactly the pixels
// of the same turn and scale set with SetRotation and SetScale; after a set
// one, those of the two together. Each is drawn once just after another
// picture and once again, for both ways a backend places it.
TEST_F(Transform, APicturesOwnTurnAndScaleDrawWhatTheSameSetOnesDraw) {
    struct Turn {
        float degrees, sx, sy;
    };
    struct Case {
        const char* name;
        Turn set, own, same; // `same`: set alone, the same as `set` and then `own`
        float originX;
    };
    const Case cases[] = {
        {"turned and scaled", {0, 1, 1}, {30, 1.5f, 1.5f}, {30, 1.5f, 1.5f}, 0},
        {"mirrored and stretched", {0, 1, 1}, {-45, -1, 2}, {-45, -1, 2}, 0},
        {"upright, unevenly scaled", {0, 1, 1}, {0, 2, 0.5f}, {0, 2, 0.5f}, 0},
        {"moved by the origin", {0, 1, 1}, {123.4f, 0.75f, 2.5f}, {123.4f, 0.75f, 2.5f}, 7.5f},
        {"after a quarter turn set", {90, 1, 1}, {30, 1.5f, 0.75f}, {120, 1.5f, 0.75f}, 0},
        {"after a mirror set", {0, -1, 1}, {30, 2, 1}, {-30, -2, 1}, 0},
        {"after a half turn and twice the size set", {180, 2, 2}, {45, 1, 0.5f}, {225, 2, 1}, 0},
    };
    TImagePtr picture = LoadPicture(Pattern(8), kPictureFiltered), other = LoadPicture(Pattern(2), 0);
    ASSERT_TRUE(picture && other);
    CentreHandle(*picture);
    const int width = 400, height = 200;
    // The frame after `draw` at two points, each after the other picture.
    auto drawn = [&](const Turn& set, float originX, const auto& draw) {
        ClearFrame();
        SetRotation(set.degrees);
        SetScale(set.sx, set.sy);
        SetOrigin(originX, 0);
        DrawPicture(*other, -50, -50, 0);
        draw(100.25f, 90.5f);
        draw(300.75f, 100.25f);
        SetRotation(0);
        SetScale(1, 1);
        SetOrigin(0, 0);
        return TestWindow().ReadPixels(0, 0, width, height);
    };
    for (const Case& c : cases) {
        const std::vector<std::uint8_t> own = drawn(c.set, c.originX, [&](float x, float y) {
            DrawPicture(*picture, x, y, 0, c.own.degrees, c.own.sx, c.own.sy);
        });
        const std::vector<std::uint8_t> same =
            drawn(c.same, c.originX, [&](float x, float y) { DrawPicture(*picture, x, y, 0); });
        EXPECT_GT(std::count_if(same.begin(), same.end(), [](std::uint8_t v) { return v != 0 && v != 255; }), 100)
            << c.name;
        EXPECT_TRUE(own == same) << c.name;
    }
}

TEST_F(Transform, RectanglesTurnAboutTheirCorner) {
    SetRotation(90);
    SetScale(2, 1);
    DrawRectangle(100, 100, 10, 5); // about (100, 100): 5 wide going left, 20 tall going down
    const Bounds b = LitBounds(50, 50, 100, 100);
    EXPECT_EQ(b.left, 95);
    EXPECT_EQ(b.right, 99);
    EXPECT_EQ(b.top, 100);
    EXPECT_EQ(b.bottom, 119);
}

// A line turns and scales about its first end point, as a rectangle does
// about its corner: upright, (x, y)-(x + 9, y) with its last pixel lights
// the ten pixels from (x, y) rightwards, and each case says where they go.
TEST_F(Transform, LinesTurnAndScaleAboutTheirFirstEndPoint) {
    struct Case {
        const char* name;
        float degrees, sx, sy, ox, oy;
        bool smooth;
        Bounds want;
        int slack; // pixels a smoothed edge may reach past
    };
    const Case cases[] = {
        {"moved by the origin", 0, 1, 1, 30, 40, false, {130, 140, 139, 140}, 0},
        {"a quarter turn, twice as long", 90, 2, 1, 0, 0, false, {99, 100, 99, 119}, 0},
        {"a half turn", 180, 1, 1, 0, 0, false, {90, 99, 99, 99}, 0},
        {"three times as thick", 0, 1, 3, 0, 0, false, {100, 100, 109, 102}, 0},
        {"smoothed, a quarter turn", 90, 1, 1, 0, 0, true, {99, 100, 99, 109}, 1},
    };
    for (const Case& c : cases) {
        ClearFrame();
        SetLineSmooth(c.smooth);
        SetRotation(c.degrees);
        SetScale(c.sx, c.sy);
        SetOrigin(c.ox, c.oy);
        DrawLineSegment(100, 100, 109, 100, 1);
        const Bounds b = LitBounds(0, 0, 300, 300);
        EXPECT_NEAR(b.left, c.want.left, c.slack) << c.name;
        EXPECT_NEAR(b.top, c.want.top, c.slack) << c.name;
        EXPECT_NEAR(b.right, c.want.right, c.slack) << c.name;
        EXPECT_NEAR(b.bottom, c.want.bottom, c.slack) << c.name;
    }
}

TEST_F(Transform, TheOriginMovesEverythingDrawn) {
    TImagePtr picture = LoadPicture(SolidPixmap(4, 4, 0, 200, 0), 0);
    SetOrigin(-20.0f, 30.0f);
    DrawRectangle(100, 10, 5, 5);
    DrawPicture(*picture, 200, 10, 0);
    const Bounds r = LitBounds(60, 20, 60, 40), p = LitBounds(160, 20, 60, 40);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.top, 40);
    EXPECT_EQ(r.right, 84);
    EXPECT_EQ(p.left, 180);
    EXPECT_EQ(p.top, 40);
    EXPECT_EQ(p.right, 183);
}

TEST_F(Transform, TheViewportClipsWhatIsDrawnAndNotTheClear) {
    SetViewport(10, 20, 30, 40);
    SetDrawColor(255, 0, 0);
    DrawRectangle(0, 0, 640, 512);
    SetDrawColor(255, 255, 255);
    TImagePtr picture = LoadPicture(SolidPixmap(100, 100, 0, 0, 255), 0);
    DrawPicture(*picture, 20, 0, 0);
    const Bounds b = LitBounds(0, 0, 100, 100);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 20);
    EXPECT_EQ(b.right, 39);
    EXPECT_EQ(b.bottom, 59);
    EXPECT_EQ(PixelAt(15, 30)[0], 255); // the rectangle, left of the picture
    EXPECT_EQ(PixelAt(25, 30)[2], 255); // the picture over it
    SetDrawColor(255, 0, 0);
    SetClearColor(0, 0, 50);
    ClearFrame();
    EXPECT_EQ(PixelAt(0, 0)[2], 50);
    EXPECT_EQ(PixelAt(300, 300)[2], 50);
    // The whole window again: nothing clipped.
    SetViewport(0, 0, 640, 512);
    SetClearColor(0, 0, 0);
    ClearFrame();
    DrawRectangle(0, 0, 640, 512);
    EXPECT_EQ(PixelAt(600, 500)[0], 255);
}

TEST_F(Transform, TextTurnsAboutThePointItIsDrawnAt) {
    const TFontPtr font = LoadFont("", 24);
    ASSERT_TRUE(font);
    DrawText(*font, "Wide text", 100, 100);
    const Bounds upright = LitBounds(0, 0, 640, 512);
    ClearFrame();
    SetRotation(90);
    DrawText(*font, "Wide text", 300, 100);
    const Bounds turned = LitBounds(0, 0, 640, 512);
    ASSERT_GT(upright.right - upright.left, upright.bottom - upright.top);
    // A quarter turn clockwise about the point: what lay (dx, dy) from it lies (-dy, dx) from it.
    EXPECT_NEAR(turned.left, 300 - (upright.bottom - 100), 2);
    EXPECT_NEAR(turned.right, 300 - (upright.top - 100), 2);
    EXPECT_NEAR(turned.top, 100 + (upright.left - 100), 2);
    EXPECT_NEAR(turned.bottom, 100 + (upright.right - 100), 2);
}

TEST_F(Transform, OpenGraphicsResetsTheTransform) {
    SetRotation(45);
    SetScale(3, 3);
    SetOrigin(100, 100);
    SetViewport(0, 0, 1, 1);
    OpenGraphics(640, 512, 0, 0);
    DrawRectangle(10, 10, 4, 4);
    const Bounds b = LitBounds(0, 0, 100, 100);
    EXPECT_EQ(b.left, 10);
    EXPECT_EQ(b.top, 10);
    EXPECT_EQ(b.right, 13);
    EXPECT_EQ(b.bottom, 13);
}

} // namespace
