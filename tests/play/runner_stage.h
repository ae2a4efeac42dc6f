#pragma once

// The game runner on the recording backend, a frame at a time.
#include <filesystem>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "lawyer_pictures.h"
#include "platform/core/key_codes.h"
#include "platform/recording/recording_backend.h"
#include "play/game_runner.h"

namespace lawyer2d {

// A game folder, the recording backend, and the failures the runner reported.
// `atFrame[n]` runs before frame n + 1 (after the nth PresentFrame); the run
// ends with a confirmed Escape after `frames` frames.
struct Stage {
    ScopedRecordingBackend backend;
    TempFolder folder;
    std::vector<ScriptFailure> failures;
    std::map<int, std::function<void()>> atFrame;
    int frame = 0;
    std::function<std::int32_t()> runawayClock; // the runner's steady clock when empty

    void Write(const std::string& text) const { folder.Write("main.lua", text); }

    // A key pressed and let go, as a backend sees it: a hit for KeyWasHit
    // and its two events.
    void Press(int key) {
        ++backend->keyHits[key];
        backend->events.push_back({TEventKind::kKeyPressed, key, 0, 0, 0});
        backend->events.push_back({TEventKind::kKeyReleased, key, 0, 0, 0});
    }

    // The titles the game set, in order: the tests' games report with them.
    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const RecordedCall& call : backend->CallsTo("SetWindowTitle")) titles.push_back(call.text);
        return titles;
    }

    int Run(int frames, bool watch = true) {
        backend->dialogAnswers = {1};
        backend->onPresent = [this, frames] {
            ++frame;
            if (frame == frames - 1) Press(kKeyEscape);
            if (frame > frames + 2) throw std::runtime_error("the frame loop did not end");
            if (const auto found = atFrame.find(frame); found != atFrame.end()) found->second();
        };
        WorkingFolder back(std::filesystem::current_path());
        RunnerOptions options;
        options.watch = watch;
        options.runawayClock = runawayClock;
        options.report = [this](const ScriptFailure& failure) { failures.push_back(failure); };
        return RunGame(folder.Path().string(), options);
    }

    // How many times the game drew its marker, a rectangle at (1, 2).
    int Markers() {
        int count = 0;
        for (const RecordedCall& call : backend->CallsTo("DrawRectangle"))
            count += call.args[0] == 1 && call.args[1] == 2;
        return count;
    }
};

} // namespace lawyer2d
