/*
 * Checks how text is split into lines for a given width and where those lines land when drawn. The
 * wrapping tests measure their limits with the same font they wrap with, so they expect breaks
 * between words rather than at fixed pixel counts. The drawing tests put a recording backend in
 * place first, draw a box, and read back the text and position of each DrawText call in order.
 * Those positions are compared with ones worked out from measured widths and the line height.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"
#include "platform/text/text.h"
#include "text_box/text_box.h"
#include "text_box/text_wrap.h"

using namespace lawyer2d;
using testing::ElementsAreArray;

namespace {

// Loaded on the first call and kept until the program ends, so the measured widths and the drawn
// boxes share one font object.
const TFont& Sans() {
    static const TFontPtr font = LoadFont("", 20);
    return *font;
}
float Width(const std::string& text) { return TextWidth(Sans(), text); }

TEST(WrapText, BreaksAtTheLastSpaceThatFits) {
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // Limits come from Width, so they follow the font's own measures: exactly the width of "one
    // two" still takes both words, and one less sends "two" to the next line.
    const Case cases[] = {
        {"one two three", Width("one two"), {"one two", "three"}},
        {"one two three", Width("one two") - 1, {"one", "two", "three"}},
        {"one two three", 1e6f, {"one two three"}},
        {"one   two", Width("one"), {"one", "two"}}, // the spaces at a break go
        {"one   two", Width("one   two"), {"one   two"}}, // and stay inside a line
        {"  one two", Width("  one"), {"  one", "two"}}, // an indent stays
        {"one\ntwo three\n", Width("two three"), {"one", "two three", ""}},
        {"", 100, {""}},
        {"   ", 0, {"   "}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9", 0, {"\xc3\xa9", "\xc3\xa9", "\xc3\xa9"}}, // never inside a code point
        {"ab", std::numeric_limits<float>::quiet_NaN(), {"a", "b"}},
    };
    for (const Case& c : cases) EXPECT_THAT(WrapText(Sans(), c.text, c.width), ElementsAreArray(c.lines)) << c.text;
}

TEST(WrapText, AWordTooWideAloneBreaksWhereItMust) {
    const std::string word = "Pneumonoultramicroscopic";
    const float width = Width("Pneumo");
    // The word starts a line of its own; its last piece goes on with the text.
    const std::vector<std::string> lines = WrapText(Sans(), "a " + word + " b", width);
    // "a", at least two full pieces of the word, and the tail with " b".
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "a");
    // Takes off the two characters of " b", leaving the word's last piece.
    const std::string tail = lines.back().substr(0, lines.back().size() - 2);
    EXPECT_EQ(lines.back().substr(tail.size()), " b");
    std::string joined;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string piece = i + 1 < lines.size() ? lines[i] : tail;
        EXPECT_LE(Width(lines[i]), width) << lines[i];
        // As much as fits: one more letter would not.
        if (i + 1 < lines.size()) {
            // The next letter is the first of the following line; for the last full piece that is
            // the line holding the tail.
            EXPECT_GT(Width(piece + lines[i + 1][0]), width) << piece;
        }
        joined += piece;
    }
    EXPECT_EQ(joined, word);
}

struct Line {
    std::string text;
    double x, y;
    // Compares the coordinates exactly; the turned box, whose places carry rounding, is checked
    // with EXPECT_NEAR instead.
    bool operator==(const Line&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Line& l) {
        return out << '"' << l.text << "\" at " << l.x << ", " << l.y;
    }
};

std::vector<Line> DrawnLines(const RecordingBackend& backend) {
    std::vector<Line> lines;
    for (const RecordedCall& call : backend.calls)
        if (call.op == "DrawText") lines.push_back({call.text, call.args[0], call.args[1]});
    return lines;
}

TEST(DrawTextBox, EachLineSitsInTheBoxAsItsAlignmentSays) {
    const std::string text = "one two three";
    // The odd 9 to spare puts a centred "one two" 4.5 in, which std::round takes to 5, so a
    // missing rounding would show.
    const float width = Width("one two") + 9;
    const double lineHeight = LineHeight(Sans());
    const double spare[] = {width - Width("one two"), width - Width("three")};
    struct Case {
        int align;
        double offsets[2];
    };
    const Case cases[] = {
        {kAlignLeft, {0, 0}},
        {kAlignCenter, {std::round(spare[0] / 2), std::round(spare[1] / 2)}},
        {kAlignRight, {spare[0], spare[1]}},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        OpenGraphics(640, 480, 0, 60);
        DrawTextBox(Sans(), text, 100, 50, width, c.align);
        EXPECT_THAT(DrawnLines(*backend), testing::ElementsAre(Line{"one two", 100 + c.offsets[0], 50},
                                                               Line{"three", 100 + c.offsets[1], 50 + lineHeight}))
            << c.align;
    }
}

TEST(DrawTextBox, TheBoxTurnsAndScalesAsOne) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 480, 0, 60);
    SetRotation(90);
    SetScale(2, 3);
    const float width = Width("one two");
    DrawTextBox(Sans(), "one two three", 100, 50, width, kAlignRight);
    // Line 2's place in the box, (spare, lineHeight), scaled to (2 spare, 3
    // lineHeight) and turned a quarter clockwise: (-3 lineHeight, 2 spare).
    const double spare = width - Width("three"), lineHeight = LineHeight(Sans());
    const std::vector<Line> lines = DrawnLines(*backend);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(lines[0].x, 100, 1e-4);
    EXPECT_NEAR(lines[0].y, 50, 1e-4);
    EXPECT_NEAR(lines[1].x, 100 - 3 * lineHeight, 1e-4);
    EXPECT_NEAR(lines[1].y, 50 + 2 * spare, 1e-4);
}

TEST(DrawTextBox, AnAlignmentItDoesNotKnowIsRefused) {
    ScopedRecordingBackend backend;
    try {
        DrawTextBox(Sans(), "text", 0, 0, 100, 3);
        // Reached only when nothing was thrown; an exception of another type also fails the test.
        FAIL() << "drawn";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), kNoSuchAlignment);
    }
    // The refusal must come before the first line is drawn, not after part of the text.
    EXPECT_TRUE(DrawnLines(*backend).empty());
}

} // namespace
