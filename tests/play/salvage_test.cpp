// examples/salvage played on the recording backend with a pad: the ship
// circles, thrusting and firing, breaks rocks, loses its lives to what it
// meets, and Start plays again; the camera follows it all the while.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/gamepad_names.h"
#include "runner_stage.h"
#include "support/environment.h"

using namespace lawyer2d;

namespace {

// The texts the game drew since the calls were last cleared.
std::vector<std::string> Texts(Stage& stage) {
    std::vector<std::string> texts;
    for (const RecordedCall& call : stage.backend->CallsTo("DrawText")) texts.push_back(call.text);
    return texts;
}

TEST(Salvage, PlayedWithAPadBreaksRocksLosesItsLivesAndPlaysAgain) {
    TempFolder data;
    const ScopedVariable dataHome("XDG_DATA_HOME", data.Path().string());
    Stage stage;
    std::filesystem::copy(SALVAGE_FOLDER, stage.folder.Path(), std::filesystem::copy_options::recursive);
    stage.backend->clockStep = 16;
    // Thrust and fire held, the stick a little right: the ship flies in circles.
    stage.backend->pads[1] = {"Virtual pad", {kPadA, kPadX}, {}, {{kPadLeftX, 0.3f}}};
    constexpr int kFrames = 3000;
    int overAt = 0, againAt = 0, best = 0;
    std::set<std::pair<float, float>> origins; // where the camera put the level
    for (int frame = 1; frame < kFrames; ++frame) {
        stage.atFrame[frame] = [&, frame] {
            for (const std::string& text : Texts(stage)) {
                if (text.rfind("Score ", 0) == 0) best = std::max(best, std::stoi(text.substr(6)));
                if (text.rfind("Game over", 0) == 0 && overAt == 0) {
                    overAt = frame;
                    stage.backend->events.push_back(
                        {.kind = TEventKind::kGamepadPressed, .button = kPadStart, .pad = 1});
                }
                if (text == "Find the crystals!" && overAt != 0 && againAt == 0) againAt = frame;
            }
            for (const RecordedCall& call : stage.backend->CallsTo("SetOrigin"))
                origins.insert({call.args[0], call.args[1]});
            stage.backend->ClearCalls(); // each frame's calls on their own
        };
    }
    EXPECT_EQ(stage.Run(kFrames), 0);
    ASSERT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_GT(origins.size(), 100u) << "the camera followed the ship";
    EXPECT_GE(best, 10) << "shots broke rocks";
    EXPECT_GT(overAt, 0) << "rocks and drones took the three lives";
    EXPECT_GT(againAt, overAt) << "Start played again";
}

} // namespace
