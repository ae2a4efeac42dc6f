// The Lua demo and the C++ demo, run on the recording backend with the same
// clock readings and keys, make the same runtime calls, frame for frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <vector>

#include "app/program.h"
#include "lawyer_pictures.h"
#include "platform/recording/recording_backend.h"
#include "play/game_runner.h"

using namespace lawyer2d;

namespace {

constexpr int kUp = 38, kRight = 39, kDown = 40, kLeft = 37, kEscape = 27;

// What each frame holds: the keys down and whether Escape is hit.
struct Step {
    std::set<int> keys;
    bool escape = false;
};

std::vector<Step> Sequence() {
    const std::set<int> directions[] = {{kUp},          {kUp, kRight}, {kRight},     {kDown, kRight}, {kDown},
                                        {kDown, kLeft}, {kLeft},       {kUp, kLeft}, {kUp, kDown},    {kLeft, kRight}};
    std::vector<Step> steps;
    for (const auto& keys : directions) {
        for (int i = 0; i < 4; ++i) steps.push_back({keys});
        steps.push_back({}); // standing, facing where it ran
    }
    steps.push_back({{}, true}); // declined
    steps.push_back({{kRight}});
    steps.push_back({{kRight}, true}); // confirmed
    return steps;
}

// A recorded call with the picture told by the order in which it was made.
struct Call {
    std::string op;
    std::vector<double> args;
    std::string text;
    int picture;
    bool operator==(const Call&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Call& call) {
    out << call.op << "(";
    for (double arg : call.args) out << arg << " ";
    return out << call.text << ") picture " << call.picture;
}

// Runs one program on a fresh recording backend through the sequence; its calls.
template <typename Program>
std::vector<Call> Record(Program program) {
    ScopedRecordingBackend backend;
    const std::vector<Step> steps = Sequence();
    std::size_t frame = 0;
    backend->clockNow = 1000;
    backend->clockStep = 7;
    backend->dialogAnswers = {0, 1};
    auto prepare = [&] {
        const Step& step = steps[std::min(frame, steps.size() - 1)];
        backend->keysDown = step.keys;
        if (step.escape) backend->keyHits[kEscape] = 1;
        backend->clockStep = 5 + static_cast<int>(frame % 4); // 10 to 16 ms a frame
    };
    prepare();
    backend->onPresent = [&] {
        ++frame;
        if (frame > steps.size() + 5) throw std::runtime_error("the frame loop did not end");
        prepare();
    };
    program();
    std::map<const TImage*, int> pictures;
    std::vector<Call> calls;
    for (const RecordedCall& call : backend->calls) {
        if (call.op == "CreatePicture") pictures.emplace(call.image, static_cast<int>(pictures.size()));
        const auto found = call.image ? pictures.find(call.image) : pictures.end();
        calls.push_back({call.op, call.args, call.text, found == pictures.end() ? -1 : found->second});
    }
    return calls;
}

TEST(SameCalls, TheLuaDemoMakesTheCppDemosRuntimeCalls) {
    TempFolder folder;
    WriteLawyerFolder(folder, LawyerPictureNames(3));
    std::filesystem::copy_file(LAWYER_SCRIPT, folder / "main.lua");

    std::vector<Call> cpp;
    {
        WorkingFolder inside(folder.Path());
        cpp = Record([] { EXPECT_EQ(RunProgram(), 0); });
    }
    std::vector<Call> lua;
    {
        WorkingFolder back(std::filesystem::current_path()); // RunGame enters the game's folder
        RunnerOptions options;
        options.watch = false;
        options.report = [](const ScriptFailure& failure) { ADD_FAILURE() << failure.Text(); };
        lua = Record([&] { EXPECT_EQ(RunGame(folder.Path().string(), options), 0); });
    }

    // All eight directions were run and drawn, standing too, and both answers given.
    std::set<std::vector<double>> moves;
    int dialogs = 0;
    for (const Call& call : cpp) {
        if (call.op == "DrawPicture") moves.insert(call.args);
        if (call.op == "ConfirmDialog") ++dialogs;
    }
    EXPECT_GT(moves.size(), 40u);
    EXPECT_EQ(dialogs, 2);

    ASSERT_EQ(lua.size(), cpp.size());
    for (std::size_t i = 0; i < cpp.size(); ++i) ASSERT_EQ(lua[i], cpp[i]) << "call " << i;
}

} // namespace
