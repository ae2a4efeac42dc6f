/*
 * Starts the hello-text program as a child process and judges it from outside. One test waits for
 * its window, grabs it repeatedly until white ink appears on the grey, and compares the ink's
 * bounding box with one computed from the font's metrics. The other starts it without display
 * variables and checks its exit status and error text. Both send the child's stderr to a file in a
 * temporary folder, which the tests read back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/text/text_layout.h"
#include "support/environment.h"
#include "support/spawn.h"
#include "support/temp_folder.h"
#include "support/x_windows.h"

// Last: it brings in Xlib, whose macros clash with names above.
#include "support/held_keys.h"

using namespace lawyer2d;
using namespace std::chrono_literals;

namespace {

struct Box {
    // The inverted start makes the first Add replace all four edges.
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1; // inclusive
    void Add(int x0, int y0, int x1, int y1) {
        left = std::min(left, x0);
        top = std::min(top, y0);
        right = std::max(right, x1);
        bottom = std::max(bottom, y1);
    }
    // Comparing one axis is enough because Add widens both together.
    bool Empty() const { return right < left; }
};

// The box the metrics give the greeting's ink, as the example places it.
Box GreetingBox() {
    const TFontPtr font = LoadFont("", 24);
    const std::string greeting = "Hello, Lawyer";
    // Adding 0.5 before floor rounds to the nearest pixel, halves upward: a width of 151 gives
    // 244.5, so 245.
    const int originX = static_cast<int>(std::floor((640.0f - TextWidth(*font, greeting)) / 2.0f + 0.5f));
    const int originY = 256;
    Box box;
    LayOutText(
        *font, greeting,
        [&](TFont::Glyph& g, int penX, int penY) {
            // A glyph without ink, such as a space, must not stretch the box.
            if (g.width <= 0) return;
            // `top` counts upward from the baseline while y grows downward, hence the subtraction:
            // a top of 18 at penY 0 gives y 238.
            const int x = originX + penX + g.left, y = originY + penY - g.top;
            box.Add(x, y, x + g.width - 1, y + g.height - 1);
        },
        [](int) {});
    return box;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

TEST(HelloText, ShowsItsGreetingWhereTheFontsMetricsPutIt) {
    // Escape ends the example: one left held by an earlier program would end it at once.
    ASSERT_TRUE(ReleaseHeldKeys());
    TempFolder folder;
    const std::string errors = folder / "stderr.txt";
    const pid_t pid = SpawnWithErrorsTo({HELLO_TEXT_EXECUTABLE}, EnvironmentWith({}, {}), errors);
    ASSERT_NE(pid, 0);
    // A failed ASSERT returns from the test at once, so the destructor is what stops and reaps the
    // child on every path.
    struct Ender {
        pid_t pid;
        bool ended = false;
        // True once the example has ended by itself; `how` then says how.
        bool Ended(std::string& how) {
            int status = 0;
            // With WNOHANG, waitpid returns 0 while the child runs, so `status` is read only after
            // it was reaped.
            if (!ended && waitpid(pid, &status, WNOHANG) == pid) {
                ended = true;
                how = WIFEXITED(status) ? "hello-text ended with status " + std::to_string(WEXITSTATUS(status))
                                        : "hello-text ended on signal " + std::to_string(WTERMSIG(status));
            }
            return ended;
        }
        ~Ender() {
            // Once reaped, the pid may belong to another process and must not be signalled.
            if (ended) return;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    } ender{pid};

    const std::string window = WaitForWindow("hello-text", 60000ms);
    ASSERT_FALSE(window.empty());
    // The white greeting is the only thing brighter than the grey window.
    const std::string shot = folder / "shot.png";
    Box bright;
    TPixmap pixels;
    std::string last = "no grab";
    // `continue` still runs the sleep and these checks, so a failed or early grab is retried until
    // ink shows, the child ends or 60 seconds pass.
    for (const auto until = std::chrono::steady_clock::now() + 60s;
         bright.Empty() && !ender.Ended(last) && std::chrono::steady_clock::now() < until;
         std::this_thread::sleep_for(50ms)) {
        const std::string grabErrors = folder / "screen-grab.txt";
        const std::string grab =
            std::string(SCREEN_GRAB) + " '" + shot + "' " + window + " > /dev/null 2> '" + grabErrors + "'";
        if (std::system(grab.c_str()) != 0) {
            last = "screen-grab failed: " + ReadText(grabErrors);
            continue;
        }
        pixels = LoadPixels(shot);
        last = "a grab of " + std::to_string(pixels.width) + " x " + std::to_string(pixels.height);
        // Without the background check, a window that is still all white would count as ink from
        // edge to edge.
        if (pixels.width != 640 || pixels.height != 512 || pixels.Pixel(0, 0)[0] != 155) continue;
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x) {
                const std::uint8_t* p = pixels.Pixel(x, y);
                // The grey of 155 stays below the threshold, and so do faint glyph edges, which is
                // why the comparison below allows a pixel.
                if (p[0] > 200 && p[1] > 200 && p[2] > 200) bright.Add(x, y, x, y);
            }
    }
    ASSERT_FALSE(bright.Empty()) << last << "; hello-text said: " << ReadText(errors);
    const Box expected = GreetingBox();
    // Inside the glyphs' boxes, and reaching to within a pixel of each edge
    // (an edge row or column may hold only faint coverage).
    EXPECT_GE(bright.left, expected.left);
    // With an expected left of 245, both 245 and 246 pass.
    EXPECT_LE(bright.left, expected.left + 1);
    EXPECT_LE(bright.right, expected.right);
    EXPECT_GE(bright.right, expected.right - 1);
    EXPECT_GE(bright.top, expected.top);
    EXPECT_LE(bright.top, expected.top + 1);
    EXPECT_LE(bright.bottom, expected.bottom);
    EXPECT_GE(bright.bottom, expected.bottom - 1);
}

TEST(HelloText, WithoutADisplayItEndsWithTheMessageAndItsCause) {
    TempFolder folder;
    const std::string errors = folder / "stderr.txt";
    const pid_t pid = SpawnWithErrorsTo({HELLO_TEXT_EXECUTABLE},
                                        EnvironmentWith({"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}, {}), errors);
    ASSERT_NE(pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status));
    // An exit status keeps only its low eight bits, so an exit code of -1 reads as 255 here.
    EXPECT_EQ(WEXITSTATUS(status), 255);
    // The whole text is compared, so one extra line on stderr fails the test.
    EXPECT_EQ(ReadText(errors), "Unable to set graphics mode\nno X display (DISPLAY is not set)\n");
}
