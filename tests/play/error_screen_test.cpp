// The error screen's layout on the recording backend: any text wraps at any
// window width, and a huge message costs only what the screen shows.
#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "play/error_screen.h"

using namespace lawyer2d;

namespace {

constexpr float kMargin = 16.0f; // the screen's margin on either side

// The lines a Draw of `failure` at width x height shows, the help line left
// off; their font is the screen's.
std::vector<RecordedCall> ShownLines(RecordingBackend& backend, ErrorScreen& screen, const ScriptFailure& failure,
                                     int width, int height) {
    backend.calls.clear();
    screen.Draw(failure, width, height);
    std::vector<RecordedCall> lines = backend.CallsTo("DrawText");
    if (!lines.empty()) lines.pop_back();
    return lines;
}

std::string WithoutSpaces(const std::string& text) {
    std::string kept;
    for (char c : text)
        if (c != ' ' && c != '\n') kept += c;
    return kept;
}

bool StartsInsideACharacter(const std::string& text) {
    return !text.empty() && (static_cast<unsigned char>(text[0]) & 0xC0) == 0x80;
}

TEST(ErrorScreen, WrapsAnyTextAtAnyWidth) {
    ScopedRecordingBackend backend;
    ErrorScreen screen;
    // A word wider than the window, short words, and a long word of two-byte
    // characters, so a cut can only land between characters.
    ScriptFailure wide{"main.lua:1: " + std::string(300, 'x') + " then short words, and \xC3\xA9t\xC3\xA9 ",
                       "stack traceback:\n\t[C]: in function 'error'"};
    for (int i = 0; i < 60; ++i) wide.message += "\xC3\xA9";
    const std::string expected = WithoutSpaces("The game's script failed." + wide.Text());
    for (int width : {1, 2, 5, 20, 33, 40, 60, 80, 90, 100, 150, 320, 640, 1920}) {
        const std::vector<RecordedCall> lines = ShownLines(*backend, screen, wide, width, 100000);
        ASSERT_FALSE(lines.empty()) << width;
        std::string shown;
        for (const RecordedCall& line : lines) {
            shown += line.text;
            EXPECT_FALSE(StartsInsideACharacter(WithoutSpaces(line.text))) << width << ": " << line.text;
            const float room = static_cast<float>(width) - 2 * kMargin;
            const bool oneCharacter = WithoutSpaces(line.text).size() <= 2;
            if (!oneCharacter) {
                EXPECT_LE(TextWidth(*line.font, line.text), room) << width << ": " << line.text;
            }
        }
        EXPECT_EQ(WithoutSpaces(shown), expected) << width; // every character, in order
    }
}

TEST(ErrorScreen, AHugeMessageLaysOutOnlyWhatTheScreenShows) {
    ScopedRecordingBackend backend;
    ErrorScreen screen;
    std::string words;
    for (int i = 0; i < 120000; ++i) words += "abcdefgh ";
    const std::string cases[] = {words, std::string(1 << 20, 'x'), std::string(1 << 20, '\n')};
    for (const std::string& message : cases) {
        const ScriptFailure failure{message, ""};
        const std::vector<RecordedCall> lines = ShownLines(*backend, screen, failure, 320, 240);
        ASSERT_FALSE(lines.empty());
        EXPECT_LE(lines.size(), 240 / LineHeight(*lines[0].font));
    }
}

TEST(ErrorScreen, DrawsUprightAndWholeWhateverTheGameLeft) {
    ScopedRecordingBackend backend;
    OpenGraphics(320, 240, 0, 60);
    SetRotation(30.0f);
    SetScale(-2.0f, 0.5f);
    SetOrigin(-100.0f, 40.0f);
    SetViewport(10, 10, 20, 20);
    ErrorScreen screen;
    screen.Draw(ScriptFailure{"main.lua:1: boom", ""}, 320, 240);
    EXPECT_EQ(GetRotation(), 0.0f);
    EXPECT_EQ(GetScaleX(), 1.0f);
    EXPECT_EQ(GetScaleY(), 1.0f);
    EXPECT_EQ(GetOriginX(), 0.0f);
    EXPECT_EQ(GetOriginY(), 0.0f);
    EXPECT_EQ(std::vector<int>({GetViewportX(), GetViewportY(), GetViewportWidth(), GetViewportHeight()}),
              std::vector<int>({0, 0, 320, 240}));
    // ...before its backdrop is drawn.
    const std::vector<RecordedCall>& calls = backend->calls;
    const auto backdrop =
        std::find_if(calls.begin(), calls.end(), [](const RecordedCall& c) { return c.op == "DrawRectangle"; });
    EXPECT_NE(std::find(calls.begin(), backdrop, (RecordedCall{"SetRotation", {0.0}, "", nullptr})), backdrop);
}

} // namespace
