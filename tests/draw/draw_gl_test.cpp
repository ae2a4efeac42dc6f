// The drawing toolkit against the real backend in one window: OpenGL's line
// smoothing after Apply and Set, and the colour bars read back pixel by pixel.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>
#include <string>
#include <vector>

#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/core/runtime.h"
#include "support/gl_window.h"

using namespace lawyer2d;

TEST(DrawGl, ApplyAndSetSwitchLineSmoothing) {
    TestWindow();
    struct Step {
        const char* name;
        std::function<void()> run;
        bool smoothAfter;
    };
    const Step steps[] = {
        {"Apply blend 3 smooth 1", [] { DrawStyle::Apply(1, 2, 3, 3, 1.0f, 1); }, true},
        {"Apply blend 3 smooth 2", [] { DrawStyle::Apply(1, 2, 3, 3, 1.0f, 2); }, false},
        {"Apply blend 2 smooth 1 leaves it off", [] { DrawStyle::Apply(1, 2, 3, 2, 1.0f, 1); }, false},
        {"Set blend 4 smooth 1", [] { DrawStyle::Create(1, 2, 3, 4, 1.0f, 1)->Set(); }, true},
        {"Set blend 2 smooth 0 leaves it on", [] { DrawStyle::Create(1, 2, 3, 2, 1.0f, 0)->Set(); }, true},
        {"Set blend 4 smooth 0", [] { DrawStyle::Create(1, 2, 3, 4, 1.0f, 0)->Set(); }, false},
    };
    for (const Step& step : steps) {
        step.run();
        EXPECT_EQ(glIsEnabled(GL_LINE_SMOOTH) == GL_TRUE, step.smoothAfter) << step.name;
    }
}

TEST(DrawGl, ColorBarsCoverTheirColumnsRowsAndMarkers) {
    SdlBackend& window = TestWindow();
    SetClearColor(50, 50, 50);
    ClearFrame();
    DrawStyle::Apply(255, 255, 255, 2, 1.0f, 0); // solid, no smoothing
    DrawColorBars(10, 20, 90, 100, 255, 0, 100);

    // Expected map of the area around the picker: '.' background, 'R', 'G',
    // 'B' the bars, 'K' a marker pixel, '?' a pixel left open (the row above
    // a marker, which a line of width 2 also covers).
    const int width = 110, height = 130;
    auto expected = [](int x, int y) {
        struct Marker {
            int row, from, to;
        };
        const Marker markers[] = {{20, 10, 40}, {120, 40, 69}, {80, 70, 99}};
        for (const Marker& m : markers) {
            if (x >= m.from && x <= m.to && y == m.row) return 'K';
            if (x >= m.from && x <= m.to && y == m.row - 1) return '?';
        }
        if (y < 20 || y > 119) return '.';
        if (x >= 10 && x <= 39) return 'R';
        if (x >= 40 && x <= 69) return 'G';
        if (x >= 70 && x <= 99) return 'B';
        return '.';
    };
    auto seen = [](const std::uint8_t* p) {
        if (p[0] == 255 && p[1] == 0 && p[2] == 0) return 'R';
        if (p[0] == 0 && p[1] == 255 && p[2] == 0) return 'G';
        if (p[0] == 0 && p[1] == 0 && p[2] == 255) return 'B';
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) return 'K';
        if (p[0] == 50 && p[1] == 50 && p[2] == 50) return '.';
        return 'x';
    };

    const std::vector<std::uint8_t> pixels = window.ReadPixels(0, 0, width, height);
    ASSERT_EQ(pixels.size(), std::size_t(width) * height * 4);
    std::vector<std::string> wrong;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const char want = expected(x, y);
            const char got = seen(&pixels[(std::size_t(y) * width + x) * 4]);
            if (want != '?' && want != got)
                wrong.push_back("(" + std::to_string(x) + ", " + std::to_string(y) + ") " + want + " expected, " + got +
                                " seen");
        }
    EXPECT_TRUE(wrong.empty()) << wrong.size() << " pixels differ, first: " << wrong.front();
}
