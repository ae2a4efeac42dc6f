/*
 * Checks how a picture drawn with a turn and scale of its own travels from DrawPicture to the
 * backend. The recording backend receives it as a single DrawTurnedPicture call, and a draw that
 * is not allowed is refused before the backend hears of it. Where a backend falls back on the
 * default, the same draw becomes rotation and scale calls around a plain one, combined with what
 * the runtime already holds. The tests install a backend, open the graphics, clear the calls made
 * so far and then compare the recorded ones in order.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"

using namespace lawyer2d;

namespace {

// A backend that draws a turned picture the way every backend may: through
// the default, which makes it the state calls.
class StateCallBackend : public RecordingBackend {
public:
    // Calling Backend's version by name goes past RecordingBackend, which would note one
    // DrawTurnedPicture. The state calls made by the default are virtual calls back into the
    // recorder, so they are what ends up in the list.
    void DrawTurnedPicture(const TImage& image, float x, float y, float degrees, float sx, float sy) override {
        Backend::DrawTurnedPicture(image, x, y, degrees, sx, sy);
    }
};

} // namespace

TEST(TurnedPicture, ReachesTheBackendAsOneCallBesideThePlainOne) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 0);
    TImagePtr picture = LoadPicture(SolidPixmap(4, 4, 255, 255, 255), 0);
    // The 8 by 4 strip is cut into two frames of 4 by 4, so frame 1 is its right half.
    TImagePtr sheet = LoadAnimPicture(SolidPixmap(8, 4, 255, 255, 255), 4, 4, 0, 2, 0);
    ASSERT_TRUE(picture && sheet);
    // Set on the sheet after loading, so frame 1 can have the value at the end only if it was
    // passed on later.
    sheet->handleX = 2;
    // Opening the window and loading pictures may record calls too; clearing them leaves just the
    // three draws to compare.
    backend->ClearCalls();
    DrawPicture(*picture, 1.5f, 2, 0);
    DrawPicture(*picture, 1.5f, 2, 0, 30, 2, -0.5f);
    DrawPicture(*sheet, 3, 4, 1, -90, 1, 1);
    // The turned record has no frame number, so the picture pointer has to show which frame was
    // chosen: the third draw must carry frames[1], not the sheet. All the numbers are exact in
    // binary, so floats and doubles compare equal.
    EXPECT_EQ(backend->calls,
              (std::vector<RecordedCall>{{"DrawPicture", {1.5, 2, 0}, "", picture.get()},
                                         {"DrawTurnedPicture", {1.5, 2, 30, 2, -0.5}, "", picture.get()},
                                         {"DrawTurnedPicture", {3, 4, -90, 1, 1}, "", sheet->frames[1].get()}}));
    // The sheet's handle is the frame's, as for the plain call.
    EXPECT_EQ(sheet->frames[1]->handleX, 2);
}

TEST(TurnedPicture, RefusesWhatThePlainCallRefuses) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 0);
    TImagePtr picture = LoadPicture(SolidPixmap(4, 4, 255, 255, 255), 0);
    TImagePtr canvas = CreateCanvas(8, 8, 0);
    ASSERT_TRUE(picture && canvas);
    // With the canvas as the target, drawing that same canvas would read and write one picture at
    // once, which is the second refusal below.
    SetDrawTarget(canvas);
    backend->ClearCalls();
    struct Case {
        const TImage* picture;
        int frame;
        const char* message;
    };
    // A picture loaded on its own has frame 0 only, so asking for frame 1 must fail.
    const Case cases[] = {{picture.get(), 1, kNoSuchFrame}, {canvas.get(), 0, kCanvasIntoItself}};
    for (const Case& c : cases) {
        try {
            DrawPicture(*c.picture, 0, 0, c.frame, 45, 1, 1);
            // ADD_FAILURE lets the loop go on to the next case, where FAIL would leave the test.
            ADD_FAILURE() << c.message;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
    EXPECT_TRUE(backend->calls.empty());
}

// The default sets the two turns together, draws, and sets back what the runtime holds.
TEST(TurnedPicture, ByDefaultIsTheStateCallsOfBothTurnsTogether) {
    // The test keeps a pointer of its own so that it can read the recorded calls after handing the
    // backend to the runtime.
    auto backend = std::make_shared<StateCallBackend>();
    SetBackend(backend);
    OpenGraphics(640, 512, 0, 0);
    TImagePtr picture = LoadPicture(SolidPixmap(4, 4, 255, 255, 255), 0);
    ASSERT_TRUE(picture);
    struct Case {
        const char* name;
        std::array<float, 3> held, own; // degrees, sx, sy
        std::array<double, 3> drawn;
    };
    // Scales multiply and angles add, but a held mirror reverses the picture's own turn. In the
    // second case 90 + 30 = 120 and the scales are 2 * -1 = -2 and 2 * 3 = 6; in the third 10 - 30
    // = -20.
    const Case cases[] = {
        {"nothing held", {0, 1, 1}, {30, 2, 0.5f}, {30, 2, 0.5}},
        {"a turn and a scale held", {90, 2, 2}, {30, -1, 3}, {120, -2, 6}},
        {"a mirror held turns the other way", {10, -1, 1}, {30, 2, 1}, {-20, -2, 1}},
    };
    for (const Case& c : cases) {
        SetRotation(c.held[0]);
        SetScale(c.held[1], c.held[2]);
        backend->ClearCalls();
        DrawPicture(*picture, 5, 6, 0, c.own[0], c.own[1], c.own[2]);
        const double h0 = c.held[0], h1 = c.held[1], h2 = c.held[2];
        // The order is part of the check: both state calls come before the draw, and the held
        // values go back after it, so the next plain draw is not affected.
        EXPECT_EQ(backend->calls, (std::vector<RecordedCall>{{"SetRotation", {c.drawn[0]}, "", nullptr},
                                                             {"SetScale", {c.drawn[1], c.drawn[2]}, "", nullptr},
                                                             {"DrawPicture", {5, 6, 0}, "", picture.get()},
                                                             {"SetRotation", {h0}, "", nullptr},
                                                             {"SetScale", {h1, h2}, "", nullptr}}))
            << c.name;
        // The runtime's own rotation must not change either; only the backend sees the combined
        // one.
        EXPECT_EQ(GetRotation(), c.held[0]) << c.name;
    }
    // Detaches this backend from the runtime so that it is not still in use when the next test
    // starts.
    SetBackend(nullptr);
}
