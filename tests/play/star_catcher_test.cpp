// examples/star_catcher played on the recording backend: the pad steers and
// catches, three misses end the round, and a typed name goes into the table.
#include <gmock/gmock.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "platform/core/gamepad_names.h"
#include "platform/core/window.h"
#include "runner_stage.h"

using namespace lawyer2d;

namespace {

// Whether the game drew a text that ends with `end`.
bool Drew(Stage& stage, const std::string& end) {
    const auto calls = stage.backend->CallsTo("DrawText");
    return std::any_of(calls.begin(), calls.end(), [&](const RecordedCall& call) {
        return call.text.size() >= end.size() && call.text.compare(call.text.size() - end.size(), end.size(), end) == 0;
    });
}

TEST(StarCatcher, PlayedWithAPadTakesATypedNameForTheTable) {
    Stage stage;
    std::filesystem::copy(STAR_CATCHER_FOLDER, stage.folder.Path(), std::filesystem::copy_options::recursive);
    stage.backend->clockStep = 20; // and the same stars every time: the game seeds its sky with the clock
    // The first star falls into the basket; then the pad steers hard left,
    // where the next stars mostly miss it.
    stage.backend->pads[1] = {"Virtual pad", {}, {}, {}};
    bool typed = false, again = false;
    for (int frame = 1; frame < 900; ++frame) {
        stage.atFrame[frame] = [&] {
            auto& events = stage.backend->events;
            if (Drew(stage, "Stars 1  Missed 0")) stage.backend->pads[1].axes[kPadLeftX] = -1.0f;
            if (!typed && Drew(stage, "Your name:")) {
                typed = true;
                events.push_back({.kind = TEventKind::kTextTyped, .text = "Zo"});
                events.push_back({.kind = TEventKind::kTextTyped, .text = "\xc3\xa9x"});
                stage.Press(kKeyBackspace); // takes the x
                events.push_back({.kind = TEventKind::kGamepadPressed, .button = kPadA, .pad = 1});
            } else if (typed && !again && Drew(stage, " Zo\xc3\xa9")) {
                again = true;
            }
        };
    }
    EXPECT_EQ(stage.Run(900), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_EQ(CurrentWindowOptions(), (WindowOptions{true, ScaleMode::Whole, 160, 120}));
    EXPECT_TRUE(typed) << "the round ended with a score";
    EXPECT_TRUE(again) << "the name is in the table";
    EXPECT_EQ(stage.backend->CallsTo("StartTextInput").size(), 1u);
    EXPECT_EQ(stage.backend->CallsTo("StopTextInput").size(), 1u);
}

} // namespace
