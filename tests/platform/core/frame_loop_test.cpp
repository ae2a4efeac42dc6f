/*
 * Tests the frame clock and the loop that drives a program's frames, with clock readings, dialog
 * answers and key hits scripted in a recording backend. Start takes one clock reading and each
 * Tick two: the first gives the time passed, the second is the base for the next frame.
 * RunFrameLoop ticks, calls frame, looks for a reason to end, presents, clears, and then tells
 * afterFrame whether that was the last frame. A reason to end therefore takes effect only once the
 * current frame has been shown.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/frame_loop.h"
#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

namespace {

constexpr int kEscape = 27;

} // namespace

TEST(FrameClock, SecondsAreWholeMillisecondsSinceTheLastFramesSecondReading) {
    struct Case {
        const char* what;
        std::int32_t start, now;
        float seconds;
    };
    // In the last row 48 ms pass up to the wrap at 2147483648 and 52 after it, 100 ms in all,
    // although the second reading is negative. A plain signed 32-bit subtraction would overflow
    // there.
    const Case cases[] = {
        {"a 60 hertz frame", 1000, 1016, 0.016f},
        {"the same millisecond", 5, 5, 0.0f},
        {"across the wrap of the 32-bit clock", 2147483600, -2147483596, 0.1f},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        backend->clockReadings = {c.start, c.now, 7};
        FrameClock clock;
        clock.Start();
        EXPECT_EQ(clock.Tick(), c.seconds) << c.what;
        // Tick returns the seconds and also leaves them in the global deltaTime.
        EXPECT_EQ(deltaTime, c.seconds) << c.what;
        // The next frame counts from the second reading of this one.
        backend->clockReadings = {7 + 250};
        EXPECT_EQ(clock.Tick(), 0.25f) << c.what;
    }
}

TEST(FrameLoop, EachFrameTicksDrawsAsksPresentsClearsThenRunsTheAfterStep) {
    ScopedRecordingBackend backend;
    // Start reads 0. The first Tick reads 10 and 10 for 0.01 seconds, the second 30 and 30 for
    // 0.02. The pair of 60s would serve a third frame, which must not come.
    backend->clockReadings = {0, 10, 10, 30, 30, 60, 60};
    backend->dialogAnswers = {0, 1}; // declined on the first Escape, confirmed on the second
    backend->keyHits[kEscape] = 1;
    int presented = 0;
    // Escape is hit again while the first frame is presented, so the second frame asks too and
    // gets the confirming answer.
    backend->onPresent = [&] {
        if (++presented == 1) backend->keyHits[kEscape] = 1;
    };
    std::vector<float> seconds;
    std::vector<bool> lasts;
    FrameLoop loop;
    loop.frame = [&](float s) {
        seconds.push_back(s);
        DrawRectangle(0, 0, 1, 1);
    };
    loop.afterFrame = [&](bool last) { lasts.push_back(last); };
    loop.quitQuestion = "Leave?";
    FrameClock clock;
    clock.Start();
    RunFrameLoop(clock, loop);

    EXPECT_EQ(seconds, (std::vector<float>{0.01f, 0.02f}));
    EXPECT_EQ(lasts, (std::vector<bool>{false, true}));
    // The question comes after the drawing and before the present, and a yes does not cut the
    // frame short. The single Milliseconds put in front below is the reading taken by Start.
    const std::vector<std::string> frame = {"Milliseconds",  "Milliseconds", "DrawRectangle", "KeyWasHit",
                                            "ConfirmDialog", "PresentFrame", "ClearFrame"};
    std::vector<std::string> expected = {"Milliseconds"};
    for (int i = 0; i < 2; ++i) expected.insert(expected.end(), frame.begin(), frame.end());
    EXPECT_EQ(backend->Ops(), expected);
    for (const RecordedCall& dialog : backend->CallsTo("ConfirmDialog")) {
        EXPECT_EQ(dialog.text, "Leave?");
        EXPECT_EQ(dialog.args, (std::vector<double>{0}));
    }
}

TEST(FrameLoop, QuitEndsItAfterTheFrameAndIsTaken) {
    ScopedRecordingBackend backend;
    FrameLoop loop;
    int frames = 0;
    std::vector<bool> lasts;
    // Quit only leaves a request: the second frame runs to its end and is presented before the
    // loop stops.
    loop.frame = [&](float) {
        if (++frames == 2) Quit();
    };
    loop.afterFrame = [&](bool last) { lasts.push_back(last); };
    FrameClock clock;
    clock.Start();
    RunFrameLoop(clock, loop);
    EXPECT_EQ(frames, 2);
    EXPECT_EQ(lasts, (std::vector<bool>{false, true}));
    EXPECT_EQ(backend->CallsTo("PresentFrame").size(), 2u);
    // The loop uses up the request as it ends, so a later loop is not stopped by an old one.
    EXPECT_FALSE(QuitRequested());
}

TEST(FrameLoop, AFrameLimitEndsItWithoutEscape) {
    for (long limit : {1L, 3L}) {
        ScopedRecordingBackend backend;
        FrameLoop loop;
        long frames = 0;
        loop.frame = [&](float) { ++frames; };
        loop.frameLimit = limit;
        FrameClock clock;
        clock.Start();
        RunFrameLoop(clock, loop);
        EXPECT_EQ(frames, limit);
        EXPECT_EQ(backend->CallsTo("PresentFrame").size(), static_cast<std::size_t>(limit));
        EXPECT_TRUE(backend->CallsTo("ConfirmDialog").empty());
    }
}

// A program may decide itself what asks the question, and decline to end.
TEST(FrameLoop, QuitAskedAndMayQuitReplaceEscapeAndCanDecline) {
    ScopedRecordingBackend backend;
    backend->keyHits[kEscape] = 1; // not looked at: quitAsked decides
    backend->dialogAnswers = {1, 1};
    int frames = 0;
    int asked = 0;
    FrameLoop loop;
    loop.frame = [&](float) { ++frames; };
    // Frame 2 asks and mayQuit declines, so the loop goes on; frame 4 asks again and the second
    // mayQuit call agrees.
    loop.quitAsked = [&] { return frames == 2 || frames == 4; };
    loop.mayQuit = [&] { return ++asked == 2; }; // declines the first time
    FrameClock clock;
    clock.Start();
    RunFrameLoop(clock, loop);
    EXPECT_EQ(frames, 4);
    EXPECT_EQ(asked, 2);
    // Two dialogs, both answered yes, show that a confirmed question does not end the loop while
    // mayQuit declines.
    EXPECT_EQ(backend->CallsTo("ConfirmDialog").size(), 2u);
    EXPECT_TRUE(backend->CallsTo("KeyWasHit").empty());
}

TEST(FrameLoop, ACanvasLeftAsTheDrawTargetIsLetGoBeforeTheFrameIsPresented) {
    ScopedRecordingBackend backend;
    OpenGraphics(64, 48, 0, 0);
    TImagePtr canvas = CreateCanvas(8, 8, 0);
    ASSERT_TRUE(canvas);
    // The calls made during setup are dropped, so the counts below belong to the clock and the
    // loop alone.
    backend->ClearCalls();
    FrameLoop loop;
    loop.frame = [&](float) { SetDrawTarget(canvas); };
    loop.frameLimit = 1;
    FrameClock clock;
    clock.Start();
    RunFrameLoop(clock, loop);
    EXPECT_EQ(GetDrawTarget(), nullptr);
    const std::vector<RecordedCall> targets = backend->CallsTo("SetDrawTarget");
    // The first call is the frame's own choice of the canvas, the second the loop's return to the
    // window.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[1].image, nullptr);
    const std::vector<std::string> ops = backend->Ops();
    const auto present = std::find(ops.begin(), ops.end(), "PresentFrame");
    ASSERT_NE(present, ops.end());
    // Stepping back one entry is valid because the clock readings are logged ahead of the present.
    EXPECT_EQ(*(present - 1), "SetDrawTarget");
}
