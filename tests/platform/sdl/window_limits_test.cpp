// Sizes and titles X would refuse are checked before they reach it, and an
// X error the server sends anyway does not end the program.
#include <gmock/gmock.h>

#include <string>

#include "platform/core/runtime_error.h"
#include "support/gl_window.h"

// Last: it brings in Xlib, whose macros clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>

using namespace lawyer2d;
using testing::HasSubstr;

namespace {

const char* const kOpenError = "Unable to set graphics mode";

// The cause OpenGraphics(width, height, ...) fails with; "" when it opens.
std::string Refusal(int width, int height) {
    try {
        OpenGraphics(width, height, 0, 0);
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), kOpenError);
        return error.cause();
    }
    return {};
}

TEST(WindowLimits, AbsurdSizesAreRefusedWithTheCauseBeforeAndAfterTheWindowOpens) {
    TestBackend();
    // Refused before SDL loads anything for a window.
    EXPECT_THAT(Refusal(20000, 100), HasSubstr("a window of 20000 x 100 pixels is larger than 16384 on a side"));
    TestWindow();
    const int sizes[][2] = {{100000, 100000}, {16385, 10}, {10, 16385}, {2147483647, 1}};
    for (const auto& size : sizes)
        EXPECT_THAT(Refusal(size[0], size[1]), HasSubstr("larger than 16384 on a side")) << size[0] << "x" << size[1];
    // The window is still there, as it was.
    EXPECT_EQ(Refusal(320, 200), "");
    SetClearColor(10, 20, 30);
    ClearFrame();
    EXPECT_EQ(PixelAt(5, 5), (std::array<int, 4>{10, 20, 30, 255}));
    OpenGraphics(640, 512, 0, 0);
}

TEST(WindowLimits, AHugeTitleIsShortenedAtACharacter) {
    TestWindow();
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    SetWindowTitle(std::string(20'000'000, 'T'));
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), std::string(4096, 'T'));
    std::string accents;
    for (int i = 0; i < 3000; ++i) accents += "\xC3\xA9";
    SetWindowTitle(accents);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), accents.substr(0, 4096));
    SetWindowTitle("x" + accents);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "x" + accents.substr(0, 4094));
    PresentFrame();
}

TEST(WindowLimits, AnXErrorDoesNotEndTheProgram) {
    TestWindow();
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    ASSERT_TRUE(SDL_GetWindowWMInfo(SDL_GL_GetCurrentWindow(), &info));
    ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
    Display* display = info.info.x11.display;
    // A window id no client made: the server answers BadWindow.
    XMapWindow(display, 0x7ffffff0);
    XSync(display, False);
    PresentFrame();
    SetClearColor(1, 2, 3);
    ClearFrame();
    EXPECT_EQ(PixelAt(5, 5), (std::array<int, 4>{1, 2, 3, 255}));
}

} // namespace
