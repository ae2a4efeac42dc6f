/*
 * Drives a real window from outside and checks that the frame, the mouse and the full-screen state
 * follow. A test opens the game through OpenGame or OpenGraphics, takes the X id of the current GL
 * window, and lets xdotool resize that window or move the pointer. Changes reach the program as
 * events, so frames are presented until the sizes agree, and only then are pixels and mouse
 * positions compared. Window options belong to the process, not to a test, so each test sets them
 * before it opens its window.
 */
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/input_devices.h"
#include "platform/core/window.h"
#include "support/gl_window.h"
#include "support/x_windows.h"

// Last: it brings in Xlib, whose macros clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>

namespace {

using namespace std::chrono_literals;
using Rgba = std::array<int, 4>;

constexpr Rgba kBlue = {0, 0, 255, 255};
constexpr Rgba kRed = {255, 0, 0, 255};

// Gives the id in decimal, as xdotool and xwininfo are passed it, or an empty string when no GL
// window is current or SDL is not running on X11.
std::string XWindowId() {
    SDL_SysWMinfo info;
    // SDL reads the version from the struct to learn which layout the caller was built with, so it
    // must be filled in before SDL_GetWindowWMInfo.
    SDL_VERSION(&info.version);
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

// Returns what std::system returns, 0 when the command succeeded. Both output streams are dropped
// to keep the test log readable.
int Shell(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

// The X window's size as the server has it (not as SDL believes it).
std::pair<int, int> ServerSize(const std::string& id) {
    // Each line is tried against both patterns, and one that does not match leaves the numbers
    // alone. If the pipe or xwininfo fails, the result stays 0 x 0, which no caller waits for.
    FILE* pipe = popen(("xwininfo -id " + id + " 2>/dev/null").c_str(), "r");
    int width = 0, height = 0;
    char line[512];
    while (pipe && std::fgets(line, sizeof line, pipe)) {
        std::sscanf(line, " Width: %d", &width);
        std::sscanf(line, " Height: %d", &height);
    }
    if (pipe) pclose(pipe);
    return {width, height};
}

// Presents frames until the condition holds (the window's changes arrive as
// events); the limit only ends a test that fails, however busy the machine.
bool PresentUntil(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        // Presenting comes before the test of the condition, so even a condition that already
        // holds is judged after a fresh frame.
        PresentFrame();
        if (condition()) {
            PresentFrame(); // the frame after the change is placed for it
            return true;
        }
        std::this_thread::sleep_for(5ms);
    }
    return false;
}

// Waits in two stages: --sync makes xdotool wait for the resize, then frames are presented until
// the program's own drawable size agrees. False means that either stage failed.
bool ResizeTo(const std::string& id, int width, int height) {
    if (Shell("xdotool windowsize --sync " + id + " " + std::to_string(width) + " " + std::to_string(height)) != 0)
        return false;
    return PresentUntil([=] { return DrawableWidth() == width && DrawableHeight() == height; });
}

Rgba WindowPixel(int x, int y) {
    const std::vector<std::uint8_t> p = TestBackend().ReadWindowPixels(x, y, 1, 1);
    // A short read gives -1 in each channel, which equals no real colour, so the caller's
    // comparison fails instead of reading past the vector.
    if (p.size() < 4) return {-1, -1, -1, -1};
    return {p[0], p[1], p[2], p[3]};
}

// Moves the pointer to a window pixel and waits until SDL has seen it there.
std::pair<int, int> MouseAt(const std::string& id, int x, int y) {
    // The exit status is not looked at: the loop below decides, by SDL's own view of the pointer,
    // whether the move arrived.
    Shell("xdotool mousemove --sync --window " + id + " " + std::to_string(x) + " " + std::to_string(y));
    const auto until = std::chrono::steady_clock::now() + 30s;
    // Starting at -1 matches no position the tests ask for, so events are pumped at least once.
    int seenX = -1, seenY = -1;
    while (std::chrono::steady_clock::now() < until && (seenX != x || seenY != y)) {
        SDL_PumpEvents();
        SDL_GetMouseState(&seenX, &seenY);
        std::this_thread::sleep_for(5ms);
    }
    // The wait compares window pixels, but the result is the game's mouse position in frame
    // pixels. After a timeout it is returned all the same, and the caller's comparison has to
    // catch it.
    return {MousePosX(), MousePosY()};
}

// A game window of 320 x 240, blue where nothing is drawn.
std::string OpenGame(const WindowOptions& options) {
    SetWindowOptions(options);
    TestBackend();
    OpenGraphics(320, 240, 0, 0);
    const std::string id = XWindowId();
    // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which a function
    // returning a string cannot do.
    EXPECT_TRUE(PresentUntil([] { return DrawableWidth() == 320 && DrawableHeight() == 240; }));
    SetClearColor(0, 0, 255);
    return id;
}

// Stops a test before its body when it is not on the test X server: googletest skips the body
// after a fatal failure in SetUp. That matters because the tests resize windows and move the
// pointer.
class Window : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer; }
};

TEST_F(Window, ResizedFixedWindowScalesTheGameAndTheMouseAlike) {
    // A window that was not asked to be resizable, resized from outside.
    const std::string id = OpenGame({});
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(ResizeTo(id, 640, 480));
    EXPECT_EQ(GraphicsWidth(), 320);
    EXPECT_EQ(GraphicsHeight(), 240);
    ClearFrame();
    SetDrawColor(255, 0, 0);
    DrawRectangle(0, 0, 160, 120); // the top-left quarter of the game
    // At 640 x 480 a frame pixel is 2 x 2 window pixels, so the 160 x 120 rectangle ends at window
    // pixel (320, 240). The probes stand a little to either side of that corner.
    EXPECT_EQ(WindowPixel(10, 10), kRed);
    EXPECT_EQ(WindowPixel(318, 238), kRed);
    EXPECT_EQ(WindowPixel(322, 242), kBlue);
    EXPECT_EQ(WindowPixel(600, 450), kBlue);
    // Odd window pixels show the rounding: 401 / 2 = 200.5 gives 200, and 301 / 2 = 150.5 gives
    // 150.
    EXPECT_EQ(MouseAt(id, 401, 301), std::make_pair(200, 150));
    EXPECT_EQ(MouseAt(id, 0, 0), std::make_pair(0, 0));
}

TEST_F(Window, EachScaleModeKeepsTheFrameAndMapsTheMouse) {
    struct Case {
        ScaleMode mode;
        int frameW, frameH; // the frame the game then draws in
        int left, top, scale; // where frame pixel (0, 0) lands, and how large a pixel is
    };
    // For 320 x 240 in 1000 x 600 the ratios are 3.125 and 2.5. Fit takes the smaller, 2.5, so the
    // picture is 800 wide with bars of 100. Whole takes 2, so 640 x 480 is centred at (180, 60).
    // Unscaled lets the frame grow to the window.
    const Case cases[] = {
        {ScaleMode::Fit, 320, 240, 100, 0, 0}, // 2.5 times, bars left and right
        {ScaleMode::Whole, 320, 240, 180, 60, 2},
        {ScaleMode::Unscaled, 1000, 600, 0, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(ScaleModeName(c.mode));
        const std::string id = OpenGame({true, c.mode, 0, 0});
        ASSERT_TRUE(ResizeTo(id, 1000, 600));
        EXPECT_EQ(GraphicsWidth(), c.frameW);
        EXPECT_EQ(GraphicsHeight(), c.frameH);
        ClearFrame();
        SetDrawColor(255, 0, 0);
        DrawRectangle(0, 0, static_cast<float>(c.frameW), static_cast<float>(c.frameH));
        if (c.mode == ScaleMode::Fit) {
            EXPECT_EQ(WindowPixel(99, 300), kBlue) << "the bar is the clear colour";
            EXPECT_EQ(WindowPixel(100, 300), kRed);
            // The last pixel of the picture: 100 + 800 - 1 = 899 across, and 240 * 2.5 = 600 rows
            // fill the height.
            EXPECT_EQ(WindowPixel(899, 599), kRed);
            EXPECT_EQ(WindowPixel(900, 300), kBlue);
            // The bar is taken off before scaling: (126 - 100) / 2.5 = 10.4 gives 10, and 51 / 2.5
            // = 20.4 gives 20. Over the bar, (50 - 100) / 2.5 = -20 is not clamped to the frame.
            EXPECT_EQ(MouseAt(id, 126, 51), std::make_pair(10, 20));
            EXPECT_EQ(MouseAt(id, 50, 300).first, -20) << "over the bar: outside the frame";
        } else if (c.mode == ScaleMode::Whole) {
            EXPECT_EQ(WindowPixel(179, 59), kBlue);
            EXPECT_EQ(WindowPixel(180, 60), kRed);
            EXPECT_EQ(WindowPixel(819, 539), kRed);
            EXPECT_EQ(WindowPixel(820, 540), kBlue);
            // (201 - 180) / 2 = 10.5 gives 10, and (101 - 60) / 2 = 20.5 gives 20.
            EXPECT_EQ(MouseAt(id, 201, 101), std::make_pair(10, 20));
        } else {
            EXPECT_EQ(WindowPixel(0, 0), kRed);
            EXPECT_EQ(WindowPixel(999, 599), kRed);
            EXPECT_EQ(MouseAt(id, 777, 555), std::make_pair(777, 555));
        }
    }
}

TEST_F(Window, WholeMultiplesAreSharp) {
    const std::string id = OpenGame({true, ScaleMode::Whole, 0, 0});
    ASSERT_TRUE(ResizeTo(id, 960, 720));
    // A filtered picture of single pixels: white, black, white.
    TPixmap pixels;
    pixels.width = 3;
    pixels.height = 1;
    pixels.rgba = {255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255};
    const TImagePtr picture = LoadPicture(pixels);
    ASSERT_TRUE(picture);
    ClearFrame();
    SetDrawColor(255, 255, 255);
    DrawPicture(*picture, 10, 10, 0);
    // The window is exactly three times the frame, without bars, so frame pixel (10, 10) starts at
    // window pixel (30, 30) and the 3 x 1 picture covers 9 x 3 window pixels.
    const std::vector<std::uint8_t> p = TestBackend().ReadWindowPixels(30, 30, 9, 3);
    ASSERT_EQ(p.size(), 9u * 3 * 4);
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 9; ++column) {
            const int expected = column / 3 == 1 ? 0 : 255; // each frame pixel a block of 3 x 3
            // The red byte is enough, since the picture is black or white. Any blending at an edge
            // would give a value between 0 and 255.
            EXPECT_EQ(p[(row * 9 + column) * 4], expected) << column << ", " << row;
        }
    }
}

// With the frame scaled, a canvas still draws into the frame (into the
// offscreen frame of whole multiples too) and a grab reads frame pixels.
TEST_F(Window, ACanvasAndAGrabWorkInTheScaledFrame) {
    struct Case {
        ScaleMode mode;
        double left, top, scale; // where frame pixel (0, 0) lands, and how large a pixel is
    };
    const Case cases[] = {{ScaleMode::Fit, 100, 0, 2.5}, {ScaleMode::Whole, 180, 60, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(ScaleModeName(c.mode));
        const std::string id = OpenGame({true, c.mode, 0, 0});
        ASSERT_TRUE(ResizeTo(id, 1000, 600));
        const TImagePtr canvas = CreateCanvas(20, 10, 0);
        ASSERT_TRUE(canvas) << LastLoadFailure();
        ClearFrame();
        SetDrawTarget(canvas);
        SetDrawColor(255, 0, 0);
        DrawRectangle(0, 0, 20, 10);
        // Drawing must go back to the frame here, or the canvas would be the target when it is
        // itself drawn.
        SetDrawTarget(nullptr);
        SetDrawColor(255, 255, 255);
        DrawPicture(*canvas, 10, 20, 0);
        const TImagePtr grab = GrabPicture(0, 0, 60, 60, 0);
        ASSERT_TRUE(grab) << LastLoadFailure();
        DrawPicture(*grab, 100, 100, 0);
        // Turns a frame position into the window pixel showing it. In Fit, (20, 25) becomes 100 +
        // 50 = 150 and 62.5, cut to 62.
        auto at = [&](int x, int y) {
            return WindowPixel(static_cast<int>(c.left + x * c.scale), static_cast<int>(c.top + y * c.scale));
        };
        EXPECT_EQ(at(20, 25), kRed) << "the canvas";
        EXPECT_EQ(at(8, 25), kBlue) << "left of the canvas";
        // The canvas covers frame x 10 to 29 and y 20 to 29. The grab, taken from (0, 0) and drawn
        // at (100, 100), repeats it 100 further on each axis.
        EXPECT_EQ(at(120, 125), kRed) << "the canvas in the grab";
        EXPECT_EQ(at(105, 105), kBlue) << "the clear colour in the grab";
    }
}

TEST_F(Window, MinimumSizeHoldsForTheWindow) {
    OpenGame({true, ScaleMode::Fit, 200, 150});
    int minW = 0, minH = 0;
    // The limit is read from SDL as well as from the game's options, so a value that is stored but
    // not passed on to the window is noticed.
    SDL_GetWindowMinimumSize(SDL_GL_GetCurrentWindow(), &minW, &minH);
    EXPECT_EQ(minW, 200);
    EXPECT_EQ(minH, 150);
    EXPECT_EQ(CurrentWindowOptions(), (WindowOptions{true, ScaleMode::Fit, 200, 150}));
    EXPECT_NE(SDL_GetWindowFlags(SDL_GL_GetCurrentWindow()) & SDL_WINDOW_RESIZABLE, 0u);
}

TEST_F(Window, ThePointerHidesAndComesBack) {
    SetWindowOptions({});
    TestBackend();
    OpenGraphics(320, 240, 0, 0);
    EXPECT_TRUE(IsMouseVisible());
    SetMouseVisible(false);
    EXPECT_FALSE(IsMouseVisible());
    SetMouseVisible(true);
    EXPECT_TRUE(IsMouseVisible());
}

TEST_F(Window, FullScreenCoversTheDisplayAndComesBack) {
    SetWindowOptions({});
    TestBackend();
    // The game asks for full screen at 640 x 480 on Xvfb's 1280 x 1024.
    OpenGraphics(640, 480, 32, 0);
    const std::string id = XWindowId();
    ASSERT_FALSE(id.empty());
    EXPECT_EQ(DesktopWidth(), 1280);
    EXPECT_EQ(DesktopHeight(), 1024);
    // Both views must agree: the program's drawable size and the size the X server reports.
    const auto covers = [&id] {
        return DrawableWidth() == 1280 && DrawableHeight() == 1024 && ServerSize(id) == std::make_pair(1280, 1024);
    };
    ASSERT_TRUE(PresentUntil(covers));
    EXPECT_TRUE(IsFullScreen());
    SetClearColor(0, 0, 255);
    ClearFrame();
    SetDrawColor(255, 0, 0);
    DrawRectangle(0, 0, 640, 480);
    // Width allows a scale of 2 and height about 2.13, so 2 is used. The picture is 960 high,
    // which leaves bars of (1024 - 960) / 2 = 32 rows and puts it on rows 32 to 991.
    EXPECT_EQ(WindowPixel(640, 31), kBlue) << "bars above and below";
    EXPECT_EQ(WindowPixel(640, 32), kRed);
    EXPECT_EQ(WindowPixel(0, 32), kRed);
    EXPECT_EQ(WindowPixel(1279, 991), kRed);
    EXPECT_EQ(WindowPixel(640, 992), kBlue);
    EXPECT_EQ(MouseAt(id, 641, 33), std::make_pair(320, 0));

    SetFullScreen(false);
    ASSERT_TRUE(PresentUntil([&id] { return ServerSize(id) == std::make_pair(640, 480) && DrawableWidth() == 640; }));
    EXPECT_FALSE(IsFullScreen());
    EXPECT_EQ(GraphicsWidth(), 640);

    // A second round trip shows that leaving full screen left nothing behind that stops it from
    // being entered and left again.
    SetFullScreen(true);
    ASSERT_TRUE(PresentUntil(covers));
    EXPECT_TRUE(IsFullScreen());
    SetFullScreen(false);
    ASSERT_TRUE(PresentUntil([&id] { return ServerSize(id) == std::make_pair(640, 480); }));
}

} // namespace
