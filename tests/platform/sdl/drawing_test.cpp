#include <SDL.h>
#include <SDL_opengl.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <functional>
#include <string>

#include "platform/atlas/atlas_textures.h"
#include "platform/image/picture_loading.h"
#include "support/picture_files.h"
#include "support/window_fixture.h"

using namespace lawyer2d;

namespace {

// A picture whose neighbouring texels all differ in every channel, so that
// a texel sampled from the wrong place shows.
TPixmap Pattern(int width, int height) {
    TPixmap pixels = SolidPixmap(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>(x * 47 + y * 5);
            p[1] = static_cast<std::uint8_t>(y * 71 + x * 3);
            p[2] = static_cast<std::uint8_t>(x * y * 13 + 50);
        }
    return pixels;
}

// The tiled pictures' size: in tiles of 16 texels (14 of the picture's
// pixels and a border), 22 x 3 tiles, the last ones narrower and lower; a
// band of 14 rows spans whole pages of memory, so the rows given back after
// each band are really gone.
constexpr int kTiledWidth = 300, kTiledHeight = 30, kTestTileSide = 16;

// Pictures loaded before any window was open; the environment makes them.
TImagePtr earlyPicture;
TImagePtr earlyLarge; // tiled when it is first drawn, under a small tile side

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        TestBackend();
        earlyPicture = LoadPicture(SolidPixmap(4, 4, 0, 200, 0), kPictureFiltered);
        earlyLarge = LoadPicture(Pattern(kTiledWidth, kTiledHeight), kPictureFiltered);
        TestWindow();
    }
    void TearDown() override {
        earlyPicture.reset();
        earlyLarge.reset();
    }
};
[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

using Drawing = WindowFixture;

std::string Expected(int x0, int y0, int width, int height, const std::function<bool(int, int)>& lit) {
    std::string out;
    for (int y = y0; y < y0 + height; ++y) {
        for (int x = x0; x < x0 + width; ++x) out += lit(x, y) ? '#' : '.';
        out += '\n';
    }
    return out;
}

void ExpectColour(std::array<int, 4> got, std::array<int, 3> want, int tolerance = 0) {
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tolerance) << "channel " << c;
}

// One row of pixels of the given alphas, all of one colour.
TPixmap Row(std::initializer_list<int> alphas, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    TPixmap pixels = SolidPixmap(static_cast<int>(alphas.size()), 1, r, g, b);
    int x = 0;
    for (int a : alphas) pixels.Pixel(x++, 0)[3] = static_cast<std::uint8_t>(a);
    return pixels;
}

TEST_F(Drawing, WindowIsExactly640By512WithoutDepthOrStencil) {
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 512);
    EXPECT_EQ(SDL_GetWindowFlags(window) & (SDL_WINDOW_RESIZABLE | SDL_WINDOW_FULLSCREEN), 0u);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 640);
    EXPECT_EQ(viewport[3], 512);
    GLint depthBits = -1, stencilBits = -1;
    glGetIntegerv(GL_DEPTH_BITS, &depthBits);
    glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
    EXPECT_EQ(depthBits, 0);
    EXPECT_EQ(stencilBits, 0);
    GLint mask = 0;
    glGetIntegerv(GL_CONTEXT_PROFILE_MASK, &mask);
    EXPECT_FALSE(mask & GL_CONTEXT_CORE_PROFILE_BIT);
}

TEST_F(Drawing, InterruptAndTerminateSignalsKeepTheirDefaultAction) {
    for (int signal : {SIGINT, SIGTERM}) {
        struct sigaction action {};
        ASSERT_EQ(sigaction(signal, nullptr, &action), 0);
        EXPECT_EQ(action.sa_handler, SIG_DFL) << "signal " << signal;
    }
}

TEST_F(Drawing, ClearFrameFillsTheBackBufferWithTheClearColour) {
    DrawRectangle(0, 0, 640, 512);
    SetClearColor(10, 20, 30);
    ClearFrame();
    for (auto [x, y] : {std::pair{0, 0}, {639, 0}, {0, 511}, {639, 511}, {320, 256}})
        EXPECT_EQ(PixelAt(x, y), (std::array<int, 4>{10, 20, 30, 255})) << x << "," << y;
}

TEST_F(Drawing, OpenGraphicsResetsTheStateAndClearsToBlack) {
    SetDrawColor(10, 10, 10);
    SetDrawAlpha(0.2f);
    SetBlendMode(3);
    SetClearColor(50, 60, 70);
    SetLineWidth(6);
    SetLineSmooth(true);
    ClearFrame();
    DrawRectangle(0, 0, 100, 100);

    OpenGraphics(640, 512, 0, 0);
    EXPECT_EQ(PixelAt(5, 5), (std::array<int, 4>{0, 0, 0, 255})) << "back buffer cleared";
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));

    // Width 1, white, full alpha, mask mode.
    DrawLineSegment(10, 20, 40, 20, 1);
    EXPECT_EQ(Coverage(0, 15, 50, 10),
              Expected(0, 15, 50, 10, [](int x, int y) { return y == 20 && x >= 10 && x <= 40; }));
    ExpectColour(PixelAt(20, 20), {255, 255, 255});
    TImagePtr picture = LoadPicture(Row({100, 200}, 255, 255, 255), 0);
    DrawPicture(*picture, 60, 60, 0);
    ExpectColour(PixelAt(60, 60), {0, 0, 0});
    ExpectColour(PixelAt(61, 60), {255, 255, 255});

    SetClearColor(9, 9, 9);
    OpenGraphics(640, 512, 0, 0);
    ClearFrame();
    ExpectColour(PixelAt(5, 5), {0, 0, 0});
}

TEST_F(Drawing, BlendModes) {
    struct Case {
        int mode;
        std::array<int, 3> expected; // colour (200, 50, 0) at alpha 0.5 over (100, 100, 100)
    };
    const Case cases[] = {
        {1, {200, 50, 0}}, // mask: alpha 0.5 is drawn, and overwrites
        {2, {200, 50, 0}}, // solid
        {3, {150, 75, 50}}, // alpha blend
        {4, {200, 125, 100}}, // additive
        {5, {78, 20, 0}}, // multiply
        {0, {200, 50, 0}}, // others act as solid
        {6, {200, 50, 0}},    {-1, {200, 50, 0}},
    };
    for (const Case& c : cases) {
        OpenGraphics(640, 512, 0, 0);
        SetClearColor(100, 100, 100);
        ClearFrame();
        SetBlendMode(c.mode);
        SetDrawColor(200, 50, 0);
        SetDrawAlpha(0.5f);
        DrawRectangle(0, 0, 4, 4);
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ExpectColour(PixelAt(1, 1), c.expected, 2);
    }
}

// The whole window after a drawing in the given blend mode, with or without
// the backend getting ready to draw while a rectangle is queued.
std::vector<std::uint8_t> DrawnWith(int mode, bool prepare) {
    OpenGraphics(640, 512, 0, 0);
    SetClearColor(100, 100, 100);
    ClearFrame();
    SetBlendMode(mode);
    SetDrawColor(200, 50, 0);
    SetDrawAlpha(0.5f);
    DrawRectangle(0, 0, 4, 4);
    if (prepare) PrepareDrawing();
    DrawRectangle(2, 2, 4, 4);
    return TestWindow().ReadPixels(0, 0, 640, 512);
}

TEST_F(Drawing, PreparingToDrawChangesNoPixel) {
    for (int mode : {1, 2, 3, 4, 5}) {
        SCOPED_TRACE("mode " + std::to_string(mode));
        EXPECT_TRUE(DrawnWith(mode, true) == DrawnWith(mode, false));
    }
}

TEST_F(Drawing, MaskModeSkipsAlphaBelowOneHalf) {
    SetClearColor(0, 0, 255);
    ClearFrame();
    TImagePtr picture = LoadPicture(Row({0, 127, 128, 255}, 255, 0, 0), 0);
    DrawPicture(*picture, 10, 10, 0);
    ExpectColour(PixelAt(10, 10), {0, 0, 255});
    ExpectColour(PixelAt(11, 10), {0, 0, 255});
    ExpectColour(PixelAt(12, 10), {255, 0, 0});
    ExpectColour(PixelAt(13, 10), {255, 0, 0});

    // The draw alpha counts too: 0.49 of full alpha is skipped.
    SetDrawAlpha(0.49f);
    DrawPicture(*picture, 10, 20, 0);
    ExpectColour(PixelAt(13, 20), {0, 0, 255});
}

TEST_F(Drawing, DrawColourTintsAndDrawAlphaMultiplies) {
    TImagePtr picture = LoadPicture(SolidPixmap(1, 1, 200, 100, 50), 0);
    TImagePtr halfClear = LoadPicture(SolidPixmap(1, 1, 200, 200, 200, 128), 0);
    SetBlendMode(2);
    SetDrawColor(128, 255, 0);
    DrawPicture(*picture, 5, 5, 0);
    ExpectColour(PixelAt(5, 5), {100, 100, 0}, 1);

    SetBlendMode(3);
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(0.5f);
    DrawPicture(*picture, 6, 5, 0);
    ExpectColour(PixelAt(6, 5), {100, 50, 25}, 2);
    DrawPicture(*halfClear, 7, 5, 0);
    ExpectColour(PixelAt(7, 5), {50, 50, 50}, 2);
}

TEST_F(Drawing, RectangleCoversThePixelsWhoseCentresLieInside) {
    struct Case {
        float x, y, w, h;
        int x0, y0, x1, y1; // inclusive; x0 > x1 for nothing
    };
    const Case cases[] = {
        {2, 3, 5, 2, 2, 3, 6, 4},
        {2.25f, 3.75f, 2.5f, 2.5f, 2, 4, 4, 5},
        {2.6f, 2.6f, 0.3f, 0.3f, 1, 0, 0, 0}, // holds no pixel centre
        {-3, -3, 4.2f, 4.2f, 0, 0, 0, 0}, // clipped at the window's corner
    };
    for (const Case& c : cases) {
        ClearFrame();
        DrawRectangle(c.x, c.y, c.w, c.h);
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y) + " " + std::to_string(c.w) + "x" +
                     std::to_string(c.h));
        EXPECT_EQ(Coverage(0, 0, 12, 10), Expected(0, 0, 12, 10, [&](int x, int y) {
                      return x >= c.x0 && x <= c.x1 && y >= c.y0 && y <= c.y1;
                  }));
    }
}

TEST_F(Drawing, LineSegmentCoverage) {
    struct Case {
        const char* name;
        float x1, y1, x2, y2;
        int lastPixel;
        float width;
        std::function<bool(int, int)> lit;
    };
    const Case cases[] = {
        {"horizontal with last pixel", 10, 20, 40, 20, 1, 1,
         [](int x, int y) { return y == 20 && x >= 10 && x <= 40; }},
        {"horizontal without last pixel", 10, 20, 40, 20, 0, 1,
         [](int x, int y) { return y == 20 && x >= 10 && x <= 39; }},
        {"width 2 covers the row and the one above", 10, 20, 40, 20, 1, 2,
         [](int x, int y) { return (y == 19 || y == 20) && x >= 10 && x <= 40; }},
        {"width 3 is centred", 10, 20, 40, 20, 1, 3,
         [](int x, int y) { return y >= 19 && y <= 21 && x >= 10 && x <= 40; }},
        {"fractional y rounds to the nearest row", 10, 20.3f, 40, 20.3f, 1, 1,
         [](int x, int y) { return y == 20 && x >= 10 && x <= 40; }},
        {"fractional y past the half", 10, 20.7f, 40, 20.7f, 1, 1,
         [](int x, int y) { return y == 21 && x >= 10 && x <= 40; }},
        {"width below 1 counts as 1", 10, 20, 40, 20, 1, 0.25f,
         [](int x, int y) { return y == 20 && x >= 10 && x <= 40; }},
        {"vertical", 5, 4, 5, 9, 1, 1, [](int x, int y) { return x == 5 && y >= 4 && y <= 9; }},
        {"upwards without last pixel", 5, 9, 5, 4, 0, 1, [](int x, int y) { return x == 5 && y >= 5 && y <= 9; }},
        {"diagonal", 10, 10, 14, 14, 1, 1, [](int x, int y) { return x == y && x >= 10 && x <= 14; }},
        {"a point with its last pixel", 7, 7, 7, 7, 1, 1, [](int x, int y) { return x == 7 && y == 7; }},
        {"a point without it", 7, 7, 7, 7, 0, 1, [](int, int) { return false; }},
    };
    for (const Case& c : cases) {
        ClearFrame();
        SetLineWidth(c.width);
        DrawLineSegment(c.x1, c.y1, c.x2, c.y2, c.lastPixel);
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Coverage(0, 0, 48, 26), Expected(0, 0, 48, 26, c.lit));
    }
}

TEST_F(Drawing, ColourBarMarkerLiesOnItsRow) {
    SetBlendMode(2);
    SetDrawColor(255, 0, 0);
    SetLineWidth(2);
    DrawLineSegment(10, 20, 40, 20, 1);
    for (int x = 10; x <= 40; ++x) ExpectColour(PixelAt(x, 20), {255, 0, 0});
    ExpectColour(PixelAt(9, 20), {0, 0, 0});
    ExpectColour(PixelAt(41, 20), {0, 0, 0});
}

TEST_F(Drawing, LineSmoothingIsSwitchedAndSoftensEdges) {
    SetLineSmooth(true);
    EXPECT_TRUE(glIsEnabled(GL_LINE_SMOOTH));
    SetBlendMode(3);
    DrawLineSegment(10, 20.5f, 40, 20.5f, 1);
    // The line lies between two rows: both get part of it.
    for (int y : {20, 21}) {
        EXPECT_GT(PixelAt(25, y)[0], 60) << y;
        EXPECT_LT(PixelAt(25, y)[0], 200) << y;
    }
    SetLineSmooth(false);
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    DrawLineSegment(10, 30.5f, 40, 30.5f, 1);
    EXPECT_EQ(PixelAt(25, 30)[0] + PixelAt(25, 31)[0], 255);
}

TEST_F(Drawing, PictureHandleLandsOnTheDrawingPosition) {
    TPixmap pixels = SolidPixmap(4, 4, 0, 255, 0);
    pixels.Pixel(0, 0)[0] = 255;
    pixels.Pixel(0, 0)[1] = 0;
    TImagePtr picture = LoadPicture(pixels, 0);
    ASSERT_TRUE(picture);
    picture->handleX = 1;
    picture->handleY = 2;
    DrawPicture(*picture, 20, 20, 0);
    ExpectColour(PixelAt(19, 18), {255, 0, 0});
    EXPECT_EQ(Coverage(14, 14, 12, 12),
              Expected(14, 14, 12, 12, [](int x, int y) { return x >= 19 && x <= 22 && y >= 18 && y <= 21; }));

    ClearFrame();
    CentreHandle(*picture);
    DrawPicture(*picture, 30, 30, 0);
    ExpectColour(PixelAt(28, 28), {255, 0, 0});
    EXPECT_EQ(Coverage(24, 24, 12, 12),
              Expected(24, 24, 12, 12, [](int x, int y) { return x >= 28 && x <= 31 && y >= 28 && y <= 31; }));
}

TEST_F(Drawing, NeighboursOnAnAtlasPageDoNotBleed) {
    TImagePtr red = LoadPicture(SolidPixmap(8, 8, 255, 0, 0), kPictureFiltered);
    TImagePtr blue = LoadPicture(SolidPixmap(8, 8, 0, 0, 255), kPictureFiltered);
    ASSERT_TRUE(red && blue);
    ASSERT_EQ(red->texture, blue->texture) << "one page";
    EXPECT_EQ(red->v0, blue->v0) << "side by side";
    EXPECT_LT(red->u1, blue->u0);

    // Off whole pixels, filtering reaches one texel past every edge.
    SetBlendMode(2);
    for (float offset : {0.25f, 0.75f}) {
        ClearFrame();
        DrawPicture(*red, 10 + offset, 10 + offset, 0);
        DrawPicture(*blue, 30 + offset, 10 + offset, 0);
        const std::vector<std::uint8_t> p = TestWindow().ReadPixels(0, 0, 50, 30);
        int redPixels = 0, bluePixels = 0;
        for (std::size_t i = 0; i < p.size(); i += 4) {
            if ((p[i] | p[i + 1] | p[i + 2]) == 0) continue;
            const bool pureRed = p[i] == 255 && p[i + 1] == 0 && p[i + 2] == 0;
            const bool pureBlue = p[i] == 0 && p[i + 1] == 0 && p[i + 2] == 255;
            EXPECT_TRUE(pureRed || pureBlue) << "pixel " << i / 4 % 50 << "," << i / 4 / 50 << " offset " << offset;
            redPixels += pureRed;
            bluePixels += pureBlue;
        }
        EXPECT_EQ(redPixels, 64);
        EXPECT_EQ(bluePixels, 64);
    }
}

// The window pixels a width x height picture drawn at (x, y) can reach,
// with a pixel to spare, kept inside the 640 x 512 window.
struct Reach {
    int x, y, width, height;
};
Reach ReachOf(float x, float y, int width, int height) {
    const int x0 = std::max(static_cast<int>(std::floor(x)) - 1, 0);
    const int y0 = std::max(static_cast<int>(std::floor(y)) - 1, 0);
    const int x1 = std::min(static_cast<int>(std::floor(x)) + width + 2, 640);
    const int y1 = std::min(static_cast<int>(std::floor(y)) + height + 2, 512);
    return {x0, y0, x1 - x0, y1 - y0};
}

// Sub-pixel offsets to draw at. Half a pixel off, nearest sampling falls
// exactly between two texels, and which one wins is the rasteriser's
// rounding wherever the picture lies: that one is for bilinear only.
constexpr float kOffsets[] = {0.0f, 0.25f, 0.3f, 0.5f, 0.75f};
bool OffsetSampledExactly(float fraction, int flags) { return fraction != 0.5f || flags != 0; }

// A picture whose every texel differs, so that a texture coordinate off by a
// texel shows.
TPixmap Gradient(int side) {
    TPixmap pixels = SolidPixmap(side, side, 0, 0, 128);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            pixels.Pixel(x, y)[0] = static_cast<std::uint8_t>(x * 255 / (side - 1));
            pixels.Pixel(x, y)[1] = static_cast<std::uint8_t>(y * 255 / (side - 1));
        }
    return pixels;
}

TEST_F(Drawing, PictureAcrossTheWindowsEdgeDrawsThePixelsItDrawsInside) {
    // Where the picture hangs over an edge, and a whole-pixel shift that puts
    // it inside the window: the part that shows must be the same pixels.
    struct Case {
        const char* edge;
        float x, y;
        int shiftX, shiftY;
    };
    const Case cases[] = {
        {"left", -8, 100, 200, 0},
        {"right", 632, 100, -200, 0},
        {"top", 100, -8, 0, 200},
        {"bottom", 100, 504, 0, -200},
        {"top-left corner", -8, -8, 200, 200},
        {"bottom-right corner", 629, 501, -200, -200},
    };
    constexpr int kSide = 16;
    SetBlendMode(2);
    for (const int flags : {0, static_cast<int>(kPictureFiltered)}) {
        TImagePtr picture = LoadPicture(Gradient(kSide), flags);
        ASSERT_TRUE(picture);
        for (const Case& c : cases)
            for (const float fraction : kOffsets) {
                if (!OffsetSampledExactly(fraction, flags)) continue;
                SCOPED_TRACE(std::string(c.edge) + (flags ? " bilinear" : " nearest") + " +" +
                             std::to_string(fraction));
                const float x = c.x + fraction, y = c.y + fraction;
                const Reach r = ReachOf(x, y, kSide, kSide);
                ClearFrame();
                DrawPicture(*picture, x, y, 0);
                const std::vector<std::uint8_t> across = TestWindow().ReadPixels(r.x, r.y, r.width, r.height);
                ClearFrame();
                DrawPicture(*picture, x + static_cast<float>(c.shiftX), y + static_cast<float>(c.shiftY), 0);
                const std::vector<std::uint8_t> inside =
                    TestWindow().ReadPixels(r.x + c.shiftX, r.y + c.shiftY, r.width, r.height);
                EXPECT_EQ(across, inside);
                EXPECT_GT(
                    std::count_if(across.begin(), across.end(), [](std::uint8_t b) { return b != 0 && b != 255; }), 0)
                    << "some of the picture shows";
            }
    }
}

TEST_F(Drawing, PictureWhollyOutsideTheWindowDrawsNothingAndKeepsTheBatch) {
    TImagePtr picture = LoadPicture(SolidPixmap(8, 8, 255, 255, 255), 0);
    SetBlendMode(2);
    for (const auto& [x, y] : {std::pair{-8.0f, 10.0f},
                               {640.0f, 10.0f},
                               {10.0f, -8.0f},
                               {10.0f, 512.0f},
                               {-1e30f, 10.0f},
                               {std::nanf(""), 10.0f}})
        DrawPicture(*picture, x, y, 0);
    DrawPicture(*picture, 4, 4, 0);
    DrawRectangle(700, 20, -100, 4); // a rectangle given right to left, reaching into the window
    EXPECT_EQ(Coverage(0, 0, 640, 30), Expected(0, 0, 640, 30, [](int x, int y) {
                  return (x >= 4 && x < 12 && y >= 4 && y < 12) || (x >= 600 && y >= 20 && y < 24);
              }));
}

TEST_F(Drawing, RunsOfTintsAndFadesDrawTheirOwnColours) {
    // Long runs of one colour, short runs between them, and single changes:
    // each picture shows its own tint and alpha.
    struct Run {
        int count;
        int r, g, b;
        float alpha;
    };
    const Run runs[] = {{40, 128, 255, 0, 1.0f},   {1, 255, 255, 255, 0.5f},  {3, 0, 0, 255, 1.0f},
                        {2, 255, 255, 255, 1.0f},  {40, 255, 255, 255, 0.5f}, {33, 255, 0, 0, 1.0f},
                        {1, 128, 128, 128, 0.25f}, {50, 255, 255, 255, 1.0f}, {1, 0, 0, 255, 1.0f},
                        {40, 255, 255, 255, 1.0f}}; // the colour of the run before the single one
    TImagePtr picture = LoadPicture(SolidPixmap(1, 1, 200, 100, 50), 0);
    SetBlendMode(3);
    int index = 0;
    for (const Run& run : runs) {
        SetDrawColor(run.r, run.g, run.b);
        SetDrawAlpha(run.alpha);
        for (int i = 0; i < run.count; ++i, ++index)
            DrawPicture(*picture, static_cast<float>(index % 100), static_cast<float>(index / 100), 0);
    }
    SetDrawColor(255, 255, 255);
    SetDrawAlpha(1.0f);
    const std::vector<std::uint8_t> p = TestWindow().ReadPixels(0, 0, 100, 3);
    index = 0;
    for (const Run& run : runs)
        for (int i = 0; i < run.count; ++i, ++index) {
            const int alpha = static_cast<int>(std::lround(run.alpha * 255.0f));
            const int want[3] = {200 * run.r / 255 * alpha / 255, 100 * run.g / 255 * alpha / 255,
                                 50 * run.b / 255 * alpha / 255};
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(p[static_cast<std::size_t>(index) * 4 + c], want[c], 2)
                    << "picture " << index << " channel " << c;
        }
}

// Untinted, unfaded pictures are drawn the fastest way on this renderer:
// the texel as it is, without multiplying it by white; a tint modulates.
TEST_F(Drawing, UntintedRunsAreDrawnWithoutModulation) {
    TImagePtr picture = LoadPicture(SolidPixmap(1, 1, 201, 99, 47), 0);
    auto mode = [] {
        GLint m = 0;
        glGetTexEnviv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, &m);
        return m;
    };
    struct Case {
        int r, g, b;
        float alpha;
        GLint mode;
        std::array<int, 3> want;
    };
    const Case cases[] = {{255, 255, 255, 1.0f, GL_REPLACE, {201, 99, 47}},
                          {255, 0, 255, 1.0f, GL_MODULATE, {201, 0, 47}},
                          {255, 255, 255, 1.0f, GL_REPLACE, {201, 99, 47}}};
    SetBlendMode(3);
    int row = 0;
    for (const Case& c : cases) {
        SetDrawColor(c.r, c.g, c.b);
        SetDrawAlpha(c.alpha);
        for (int i = 0; i < 40; ++i) DrawPicture(*picture, static_cast<float>(i), static_cast<float>(row), 0);
        const std::vector<std::uint8_t> p = TestWindow().ReadPixels(0, row, 40, 1);
        EXPECT_EQ(mode(), c.mode) << "row " << row;
        for (int i = 0; i < 40; ++i)
            for (int ch = 0; ch < 3; ++ch) EXPECT_EQ(p[static_cast<std::size_t>(i) * 4 + ch], c.want[ch]) << i;
        ++row;
    }
}

TEST_F(Drawing, AtlasPageGoesWithItsLastPicture) {
    TImagePtr first = LoadPicture(SolidPixmap(2, 2, 1, 2, 3), 0);
    TImagePtr second = LoadPicture(SolidPixmap(2, 2, 1, 2, 3), 0);
    auto* page = dynamic_cast<AtlasTexture*>(first->texture.get());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->atlas);
    ASSERT_EQ(first->texture, second->texture);
    const GLuint id = page->id;
    DrawPicture(*first, 0, 0, 0);
    first.reset();
    EXPECT_TRUE(glIsTexture(id));
    second.reset();
    EXPECT_FALSE(glIsTexture(id));
}

// Pictures made while it lives are split into tiles of the given side.
class TileSide {
public:
    explicit TileSide(int side) { TestWindow().SetTileSide(side); }
    ~TileSide() { TestWindow().SetTileSide(0); }
    TileSide(const TileSide&) = delete;
    TileSide& operator=(const TileSide&) = delete;
};

TEST_F(Drawing, PictureTooLargeForAPageIsSplitIntoTilesThatGoWithIt) {
    TImagePtr small = LoadPicture(SolidPixmap(2, 2, 0, 0, 0), kPictureFiltered);
    TImagePtr wide = LoadPicture(SolidPixmap(2100, 2, 255, 0, 255), kPictureFiltered);
    ASSERT_TRUE(wide);
    EXPECT_NE(wide->texture, small->texture);
    auto* tiled = dynamic_cast<TiledPicture*>(wide->texture.get());
    ASSERT_NE(tiled, nullptr);
    ASSERT_EQ(tiled->tiles.size(), 2u);
    std::vector<GLuint> ids;
    for (const TiledPicture::Tile& tile : tiled->tiles) {
        EXPECT_FALSE(tile.texture->atlas);
        EXPECT_LE(tile.texture->width, 2048);
        ids.push_back(tile.texture->id);
    }
    EXPECT_EQ(tiled->tiles[1].x0, 2046.0f) << "a page's side less its border";

    SetBlendMode(2);
    DrawPicture(*wide, 0, 0, 0);
    DrawRectangle(0, 10, 2, 2); // back on the white texel of a page
    ExpectColour(PixelAt(0, 0), {255, 0, 255});
    ExpectColour(PixelAt(639, 1), {255, 0, 255});
    ExpectColour(PixelAt(1, 11), {255, 255, 255});

    // Dropped while its last tile is still queued: what was queued is drawn
    // first, and every tile's texture goes.
    ClearFrame();
    DrawPicture(*wide, -2000, 0, 0);
    wide.reset();
    for (GLuint id : ids) EXPECT_FALSE(glIsTexture(id));
    ExpectColour(PixelAt(5, 0), {255, 0, 255});
}

TEST_F(Drawing, PictureInTilesDrawsThePixelsOfOnePicture) {
    // The same pixels on an atlas page and in tiles, drawn at whole and
    // sub-pixel positions, inside the window and across its edges: every
    // pixel read back is the same. The picture made before the window is
    // tiled at its first draw, and draws the same too.
    const TPixmap pixels = Pattern(kTiledWidth, kTiledHeight);
    const std::pair<float, float> places[] = {{20, 40}, {-150, 200}, {400, 495}, {-7, -5}, {630, 100}};
    SetBlendMode(2);
    for (const int flags : {0, static_cast<int>(kPictureFiltered)}) {
        const TImagePtr whole = LoadPicture(pixels, flags);
        ASSERT_TRUE(whole);
        ASSERT_NE(dynamic_cast<AtlasTexture*>(whole->texture.get()), nullptr) << "on a page";
        TileSide tileSide(kTestTileSide);
        const TImagePtr tiled = LoadPicture(TPixmap(pixels), flags);
        ASSERT_TRUE(tiled);
        const auto* tiles = dynamic_cast<TiledPicture*>(tiled->texture.get());
        ASSERT_NE(tiles, nullptr);
        EXPECT_EQ(tiles->tiles.size(), 22u * 3u);
        std::vector<const TImage*> drawn = {tiled.get()};
        if (flags) drawn.push_back(earlyLarge.get());
        for (const auto& [px, py] : places)
            for (const float fraction : kOffsets) {
                if (!OffsetSampledExactly(fraction, flags)) continue;
                const float x = px + fraction, y = py + fraction;
                const Reach r = ReachOf(x, y, kTiledWidth, kTiledHeight);
                ClearFrame();
                DrawPicture(*whole, x, y, 0);
                const std::vector<std::uint8_t> want = TestWindow().ReadPixels(r.x, r.y, r.width, r.height);
                for (const TImage* picture : drawn) {
                    SCOPED_TRACE(std::string(flags ? "bilinear" : "nearest") +
                                 (picture == tiled.get() ? "" : ", made early") + " at " + std::to_string(x) + ", " +
                                 std::to_string(y));
                    ClearFrame();
                    DrawPicture(*picture, x, y, 0);
                    EXPECT_TRUE(TestWindow().ReadPixels(r.x, r.y, r.width, r.height) == want);
                }
            }
    }
}

TEST_F(Drawing, PictureTooLargeForTheFirstPageGoesOnAFullOne) {
    TImagePtr small = LoadPicture(SolidPixmap(2, 2, 0, 0, 0), kPictureFiltered);
    TImagePtr wide = LoadPicture(SolidPixmap(1500, 3, 0, 255, 255), kPictureFiltered);
    ASSERT_TRUE(small && wide);
    auto* first = dynamic_cast<AtlasTexture*>(small->texture.get());
    auto* page = dynamic_cast<AtlasTexture*>(wide->texture.get());
    ASSERT_TRUE(first && page);
    EXPECT_TRUE(page->atlas);
    EXPECT_GT(page->width, first->width);
    SetBlendMode(2);
    DrawPicture(*wide, -700, 0, 0);
    DrawRectangle(0, 10, 2, 2); // the white texel of the full page
    for (int x : {0, 320, 639}) ExpectColour(PixelAt(x, 1), {0, 255, 255});
    ExpectColour(PixelAt(1, 11), {255, 255, 255});
}

TEST_F(Drawing, MaxPictureSizeIsTheTextureLimit) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    EXPECT_GT(limit, 0);
    EXPECT_EQ(TestWindow().MaxPictureSize(), limit);
}

TEST_F(Drawing, PictureMadeBeforeTheWindowIsUploadedWhenFirstDrawn) {
    ASSERT_TRUE(earlyPicture);
    EXPECT_EQ(earlyPicture->width, 4);
    SetBlendMode(2);
    DrawPicture(*earlyPicture, 50, 50, 0);
    DrawPicture(*earlyPicture, 60, 50, 0);
    ExpectColour(PixelAt(51, 51), {0, 200, 0});
    ExpectColour(PixelAt(63, 53), {0, 200, 0});
}

TEST_F(Drawing, WithoutAWindowNothingIsDrawnAndNothingBreaks) {
    SdlBackend idle;
    idle.SetLineSmooth(true);
    idle.SetBlendMode(3);
    idle.DrawRectangle(0, 0, 10, 10);
    idle.DrawLineSegment(0, 0, 10, 10, 1);
    idle.ClearFrame();
    idle.PresentFrame();
    EXPECT_EQ(idle.MaxPictureSize(), 0);
    EXPECT_TRUE(idle.ReadPixels(0, 0, 1, 1).empty());
    EXPECT_EQ(idle.KeyWasHit(27), 0);
    EXPECT_EQ(idle.MouseDown(1), 0);
    TImagePtr picture = idle.CreatePicture(SolidPixmap(3, 2, 255, 255, 255), kPictureFiltered);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 3);
    EXPECT_EQ(picture->height, 2);
    idle.DrawPicture(*picture, 0, 0, 0);
    EXPECT_FALSE(idle.CreatePicture(TPixmap{}, 0));

    // The real window is untouched, and will not draw the other backend's picture.
    EXPECT_FALSE(glIsEnabled(GL_LINE_SMOOTH));
    SetBlendMode(2);
    DrawPicture(*picture, 0, 0, 0);
    ExpectColour(PixelAt(1, 1), {0, 0, 0});
}

// The limiter's deadlines are tested on a driven clock; here only what holds
// however busy the machine is. The deadlines start when the window is paced
// and step a period a frame, so N frames never end before N periods have
// passed (a busy machine only makes them later); and a limiter that sleeps
// uses far less of the processor than the time it waits.
TEST_F(Drawing, PresentFrameSleepsAndKeepsToTheRateOnAverage) {
    constexpr int kHertz = 60;
    constexpr int kFrames = 30;
    const auto period = std::chrono::nanoseconds(std::chrono::seconds(1)) / kHertz;
    const auto wallStart = std::chrono::steady_clock::now();
    const std::int32_t clockStart = Milliseconds();
    OpenGraphics(640, 512, 0, kHertz);
    const auto loopStart = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    for (int i = 0; i < kFrames; ++i) {
        ClearFrame();
        PresentFrame();
    }
    const std::clock_t cpuEnd = std::clock();
    const auto wallEnd = std::chrono::steady_clock::now();
    const std::int32_t clockEnd = Milliseconds();

    EXPECT_GE(wallEnd - wallStart, kFrames * period);
    // Two readings cut to whole milliseconds, and SDL's clock may run a hair apart from the steady one.
    EXPECT_GE(clockEnd - clockStart, kFrames * 1000 / kHertz - 2);
    const double cpuMs = 1000.0 * static_cast<double>(cpuEnd - cpuStart) / CLOCKS_PER_SEC;
    const double loopMs = std::chrono::duration<double, std::milli>(wallEnd - loopStart).count();
    EXPECT_LT(cpuMs, loopMs / 2) << "the frame loop must sleep, not spin";
}

} // namespace
