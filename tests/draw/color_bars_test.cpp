// The colour picker against the recording backend: picking bounds and levels,
// and the calls that draw the bars.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "draw/color_bars.h"
#include "platform/recording/recording_backend.h"
#include "recorded_call.h"

using namespace lawyer2d;

namespace {

// A value outside 0..255, so a result of -1234 can only be the current value handed back unchanged
// and is never mistaken for a picked level.
constexpr std::int32_t kCurrent = -1234;
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

struct Picker {
    std::int32_t x, y, width, height;
};

// One pointer position against one picker. A field holds a level where that channel's bar is hit
// and kCurrent where the call must hand back the value it was given.
struct PickCase {
    Picker picker;
    int mx, my;
    std::int32_t red, green, blue; // expected results
};

// Puts every case through all three pick functions, so a hit on one bar also proves that the other
// two channels keep their value. One backend serves the whole table, and only its pointer position
// changes between cases.
void CheckPicks(const std::vector<PickCase>& cases) {
    ScopedRecordingBackend backend;
    for (const PickCase& c : cases) {
        backend->mouseX = c.mx;
        backend->mouseY = c.my;
        const Picker& p = c.picker;
        const std::string where = "picker (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ", " +
                                  std::to_string(p.width) + ", " + std::to_string(p.height) + ") pointer (" +
                                  std::to_string(c.mx) + ", " + std::to_string(c.my) + ")";
        EXPECT_EQ(PickRed(p.x, p.y, p.width, p.height, kCurrent), c.red) << where;
        EXPECT_EQ(PickGreen(p.x, p.y, p.width, p.height, kCurrent), c.green) << where;
        EXPECT_EQ(PickBlue(p.x, p.y, p.width, p.height, kCurrent), c.blue) << where;
    }
}

constexpr std::int32_t C = kCurrent;

} // namespace

// Each bar spans left < pointer <= right. With x 10 and width 90 a third is 30, so red takes 11 to
// 40, green 41 to 70 and blue 71 to 100. With width 100 the bounds fall at 43.33 and 76.67, so the
// last whole columns are 43 and 76: the thirds must not be rounded before the comparison.
TEST(ColorBarPicking, ColumnsExcludeTheLeftBoundAndIncludeTheRight) {
    const Picker w90{10, 20, 90, 100};
    const Picker w100{10, 20, 100, 100};
    // Halfway down, 255 - 50 / 100 * 255 = 127.5, which is truncated to 127.
    const int row = 20 + 50; // level 127
    CheckPicks({
        {w90, 10, row, C, C, C}, // the left edge
        {w90, 11, row, 127, C, C}, // x + 1
        {w90, 40, row, 127, C, C}, // x + 30
        {w90, 41, row, C, 127, C}, // x + 31
        {w90, 70, row, C, 127, C}, // x + 60
        {w90, 71, row, C, C, 127}, // x + 61
        {w90, 100, row, C, C, 127}, // x + width: beyond the drawn bar, still picked
        {w90, 101, row, C, C, C},
        {w100, 10, row, C, C, C},
        {w100, 43, row, 127, C, C}, // x + 33 (third is 33.33...)
        {w100, 44, row, C, 127, C}, // x + 34
        {w100, 76, row, C, 127, C}, // x + 66
        {w100, 77, row, C, C, 127}, // x + 67
        {w100, 110, row, C, C, 127}, // x + 100
        {w100, 111, row, C, C, C},
    });
}

// Unlike the left column bound, the top row counts as inside. A height of 100 therefore has 101
// rows that pick, from 255 at row 20 down to 0 at row 120.
TEST(ColorBarPicking, RowsIncludeBothBoundsAndMapToLevels) {
    const Picker p{10, 20, 90, 100};
    // One column well inside each bar, so only the row decides these cases.
    const int red = 25, green = 55, blue = 85;
    CheckPicks({
        {p, red, 20, 255, C, C}, // top row
        {p, green, 21, C, 252, C}, // 252.45 truncated
        {p, blue, 70, C, C, 127}, // 127.5 truncated
        {p, red, 120, 0, C, C}, // bottom row
        {p, red, 121, C, C, C},
        {p, green, 19, C, C, C},
    });
}

// The column test excludes its left bound, so width 0 asks for 10 < pointer <= 10 and nothing
// fits. The row test includes both bounds, so height 0 still admits row 20. There the offset and
// the height are both 0, and the result must be 255 although a plain 0 / 0 would give NaN.
TEST(ColorBarPicking, DegenerateSizes) {
    CheckPicks({
        // Height 0: only the top row passes, at the top edge's level.
        {{10, 20, 90, 0}, 25, 20, 255, C, C},
        {{10, 20, 90, 0}, 85, 20, C, C, 255},
        {{10, 20, 90, 0}, 25, 21, C, C, C},
        {{10, 20, 90, 0}, 25, 19, C, C, C},
        // Width 0 or less, or a negative height: nothing passes.
        {{10, 20, 0, 100}, 10, 50, C, C, C},
        {{10, 20, 0, 100}, 11, 50, C, C, C},
        {{10, 20, -90, 100}, 5, 50, C, C, C},
        {{10, 20, -90, 100}, -50, 50, C, C, C},
        {{10, 20, 90, -100}, 25, 20, C, C, C},
        {{10, 20, 90, -100}, 25, 0, C, C, C},
    });
}

TEST(ColorBarPicking, PointerOutsideTheWindowTakesTheSameTests) {
    CheckPicks({
        {{-100, -50, 90, 100}, -95, -50, 255, C, C}, // picker reaches off the top-left
        {{-100, -50, 90, 100}, -5, -50, C, C, C},
        {{4950, 3000, 90, 100}, 5030, 3100, C, C, 0}, // beyond any window size
        {{10, 20, 90, 100}, -5, -5, C, C, C},
        {{10, 20, 90, 100}, 100000, 70, C, C, C},
    });
}

// 2147483600 + 100 lies 53 above the 32-bit maximum, so a bound added up in 32 bits would overflow
// and reject these pointers. Single precision would not do either, since it cannot tell kMin from
// kMin + 1, and that one step separates the excluded left edge from the first red column.
TEST(ColorBarPicking, BoundsNearTheIntegerLimitsDoNotOverflow) {
    CheckPicks({
        {{10, 2147483600, 90, 100}, 25, kMax, 135, C, C}, // 255 - 47 / 100 * 255 = 135.15
        {{2147483600, 20, 90, 100}, kMax, 20, C, 255, C}, // column x + 47
        {{kMin, kMin, 90, 100}, kMin, kMin, C, C, C},
        {{kMin, kMin, 90, 100}, kMin + 1, kMin, 255, C, C},
        {{kMax, kMax, kMax, kMax}, kMax, kMax, C, C, C},
        {{0, 0, kMax, kMax}, kMax, kMax, C, C, 0},
    });
}

// Compares the whole list of operations, so an extra query, a repeated read or a swapped order
// fails too.
TEST(ColorBarPicking, ReadsThePointerButNotTheButtons) {
    ScopedRecordingBackend backend;
    PickGreen(10, 20, 90, 100, 0);
    EXPECT_EQ(backend->Ops(), (std::vector<std::string>{"MousePosX", "MousePosY"}));
}

namespace {

// The runtime takes floats: expect what reaches it.
double F(double value) { return static_cast<float>(value); }

// Builds the exact call sequence, with the bars first and the black markers after them, so that
// the markers lie on top. The red marker runs to x + third, while the green and blue ones stop one
// short of their right edge: for x 10 and width 90 they span 10 to 40, 40 to 69 and 70 to 99.
std::vector<RecordedCall> BarCalls(double x, double y, double width, double height, double redRow, double greenRow,
                                   double blueRow) {
    // Kept in double and narrowed by F only after each sum. Rounding the third to float first
    // could change the last bits of a coordinate, and the comparison is exact.
    const double third = width / 3.0;
    return {
        Call("SetDrawColor", {255, 0, 0}),
        Call("DrawRectangle", {F(x), F(y), F(third), F(height)}),
        Call("SetDrawColor", {0, 255, 0}),
        Call("DrawRectangle", {F(x + third), F(y), F(third), F(height)}),
        Call("SetDrawColor", {0, 0, 255}),
        Call("DrawRectangle", {F(x + third * 2.0), F(y), F(third), F(height)}),
        Call("SetDrawColor", {0, 0, 0}),
        Call("SetLineWidth", {2}),
        Call("DrawLineSegment", {F(x), F(redRow), F(x + third), F(redRow), 1}),
        Call("DrawLineSegment", {F(x + third), F(greenRow), F(x + third * 2.0 - 1.0), F(greenRow), 1}),
        Call("DrawLineSegment", {F(x + third * 2.0), F(blueRow), F(x + third * 3.0 - 1.0), F(blueRow), 1}),
    };
}

} // namespace

TEST(ColorBarDrawing, DrawsBarsThenMarkers) {
    struct Case {
        const char* name;
        std::int32_t x, y, width, height;
        float red, green, blue;
        double redRow, greenRow, blueRow;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {"the worked example", 10, 20, 90, 100, 255, 0, 100, 20, 120, 80},
        {"fractional thirds", 10, 20, 100, 100, 255, 0, 100, 20, 120, 80},
        {"levels outside 0..255 are not clamped", 10, 20, 90, 100, 510, -255, 256, -80, 220, 19},
        {"rows truncate toward zero", 0, -50, 90, 100, 200, 199.9f, 255, -28, -28, -50},
        {"NaN and huge levels saturate", 10, 20, 90, 100, nan, 1e30f, -1e30f, 0, kMin, kMax},
        {"huge level with height 0", 10, 20, 90, 0, INFINITY, 0, 255, 0, 20, 20},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        DrawColorBars(c.x, c.y, c.width, c.height, c.red, c.green, c.blue);
        EXPECT_EQ(backend->calls, BarCalls(c.x, c.y, c.width, c.height, c.redRow, c.greenRow, c.blueRow)) << c.name;
    }
}
