#include <gtest/gtest.h>

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "actors/lawyer_pictures.h"
#include "app/program.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

namespace {

constexpr int kEscape = 27;
const char* kQuestion = "Are you sure you want to quit now?";

// A working folder holding a complete "Lawyer Anims", and the recording backend.
struct ProgramStage {
    ScopedRecordingBackend backend;
    TempFolder folder;
    std::unique_ptr<WorkingFolder> inside;
    std::vector<float> deltas; // deltaTime as each frame is presented
    int frames = 0;

    explicit ProgramStage(const std::vector<std::string>& pictures = LawyerPictureNames(2)) {
        WriteLawyerFolder(folder, pictures);
        inside = std::make_unique<WorkingFolder>(folder.Path());
    }

    // Presents frames, pressing Escape on the frames given (1-based) and answering the dialog in turn.
    void Script(std::set<int> escapeFrames, std::deque<int> answers) {
        backend->dialogAnswers = std::move(answers);
        if (escapeFrames.count(1)) backend->keyHits[kEscape] = 1;
        backend->onPresent = [this, escapeFrames] {
            deltas.push_back(deltaTime);
            ++frames;
            if (escapeFrames.count(frames + 1)) backend->keyHits[kEscape] = 1;
            if (frames > 100) throw std::runtime_error("the frame loop did not end");
        };
    }
};

} // namespace

TEST(Program, StartsUpThenDrawsEachFrameBeforeClearing) {
    ProgramStage stage;
    stage.Script({2}, {1});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(stage.frames, 2);

    // Start-up: window, first clock reading, grey, then the Scene loads its pictures.
    const auto& calls = stage.backend->calls;
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0], (RecordedCall{"OpenGraphics", {640, 512, 0, 60}, "", nullptr}));
    EXPECT_EQ(calls[1].op, "Milliseconds");
    EXPECT_EQ(calls[2], (RecordedCall{"SetClearColor", {155, 155, 155}, "", nullptr}));
    std::size_t i = 3;
    while (i < calls.size() && calls[i].op == "CreatePicture") ++i;
    EXPECT_EQ(i - 3, 8u + 8 * 2);

    // Each frame: two clock readings, the Lawyer's keys, the drawing, Escape, present, clear.
    std::vector<std::string> frame = {"Milliseconds", "Milliseconds"};
    frame.insert(frame.end(), 8, "KeyIsDown");
    frame.insert(frame.end(), {"SetBlendMode", "DrawPicture", "KeyWasHit"});
    std::vector<std::string> expected = frame;
    expected.insert(expected.end(), {"PresentFrame", "ClearFrame"});
    expected.insert(expected.end(), frame.begin(), frame.end());
    expected.insert(expected.end(), {"ConfirmDialog", "PresentFrame", "ClearFrame"});
    std::vector<std::string> ops;
    for (std::size_t j = i; j < calls.size(); ++j) ops.push_back(calls[j].op);
    EXPECT_EQ(ops, expected);
    EXPECT_EQ(stage.backend->CallsTo("KeyWasHit")[0].args, (std::vector<double>{kEscape}));
    const auto dialogs = stage.backend->CallsTo("ConfirmDialog");
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].text, kQuestion);
    EXPECT_EQ(dialogs[0].args, (std::vector<double>{0}));
}

TEST(Program, DeltaTimeIsTheTimeSinceTheLastFramesSecondReading) {
    ProgramStage stage;
    stage.backend->clockReadings = {
        1000, // start-up
        1500,        1501, // frame 1: everything since start-up, loading included
        1501,        1517, // frame 2: the same millisecond
        1534,        2147483640, // frame 3: 17 ms since the second reading, not the first
        -2147483640, 0, // frame 4: 16 ms across the wrap of the 32-bit clock
        100, // frame 5: 100 ms
    };
    stage.Script({5}, {1});
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(stage.deltas, (std::vector<float>{0.5f, 0.0f, 0.017f, 0.016f, 0.1f}));
}

TEST(Program, EscapeEndsTheProgramOnlyWhenConfirmed) {
    ProgramStage stage;
    stage.Script({1, 3, 4}, {0, 5, 1}); // declined, any answer but 1, confirmed
    EXPECT_EQ(RunProgram(), 0);
    EXPECT_EQ(stage.frames, 4);
    EXPECT_EQ(stage.backend->CallsTo("ConfirmDialog").size(), 3u);
    EXPECT_EQ(stage.backend->calls.back().op, "ClearFrame"); // the last frame still completes
}

TEST(Program, LoadFailuresStopItBeforeTheFirstFrame) {
    struct Case {
        std::vector<std::string> pictures;
        bool broken;
        std::string message;
    };
    const Case cases[] = {
        {{}, false, kMissingAnimationError},
        {LawyerPictureNames(2), true, kLoadError},
    };
    for (const Case& c : cases) {
        ProgramStage stage(c.pictures);
        if (c.broken) stage.folder.Write("Lawyer Anims/Face Up.png", std::string("broken"));
        stage.Script({}, {});
        ExpectRuntimeError(c.message, [] { RunProgram(); });
        EXPECT_EQ(stage.frames, 0);
        EXPECT_TRUE(stage.backend->CallsTo("PresentFrame").empty());
    }
}

TEST(Program, AMissingFaceRightStopsItInTheFirstFrame) {
    ProgramStage stage(LawyerPictureNames(2, "Face Right"));
    stage.Script({}, {});
    ExpectRuntimeError(kByNameError, [] { RunProgram(); });
    EXPECT_EQ(stage.frames, 0);
    EXPECT_EQ(stage.backend->CallsTo("Milliseconds").size(), 3u); // inside the first frame
}
