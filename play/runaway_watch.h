#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace lawyer2d {

// The way out of a call into the game that does not return (an endless
// loop), as the script engine's interrupt check. A call may run as long as
// it likes; once it has run kPatience milliseconds or more, the watch looks
// at the window now and then: Escape or the close button stops the script
// (the error screen then shows where it was), and F5 or a saved .lua file
// stops it to run it afresh.
class RunawayWatch {
public:
    static constexpr std::int32_t kPatience = 1000;
    static constexpr std::int32_t kLookEvery = 50; // milliseconds between looks at the window
    // The message of the script's failure when it is stopped.
    static constexpr const char* kStopped = "the script was stopped: it ran for a second or more without returning";

    // `clock` reads milliseconds (a steady clock when empty); `saved` says
    // whether a .lua file of the game changed since it was last asked.
    RunawayWatch(std::function<std::int32_t()> clock, std::function<bool()> saved);

    // Before each call into the game.
    void CallStarts();
    // The engine's interrupt check: "" lets the call run on.
    std::string Check();
    // Whether the watch stopped the last call, and how; asking forgets it.
    enum class Stop { kNone, kStopped, kAfresh };
    Stop TakeStop();

private:
    std::function<std::int32_t()> clock_;
    std::function<bool()> saved_;
    std::int32_t start_ = 0;
    std::int32_t lastLook_ = 0;
    Stop stop_ = Stop::kNone; // asked to stop: said until the next call starts
};

} // namespace lawyer2d
