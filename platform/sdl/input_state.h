#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "../core/input_event.h"
#include "gamepads.h"

struct SDL_Window;
union SDL_Event;

namespace lawyer2d {

// Keys by virtual-key number (1 to 255) as the window's events report them:
// presses not yet taken, and keys held down. The mouse is read from SDL as
// it stands. Also what else the events bring: wheel steps and typed text not
// yet taken, gamepads, and whether the window changed size.
class InputState {
public:
    using Hits = std::array<int, 256>;

    InputState();

    // Handles every event waiting in SDL's queue.
    void PumpEvents();
    void HandleEvent(const SDL_Event& event);

    // Presses of the key since it was last asked, and forgets them.
    int TakeHits(int key) {
        const int hits = hits_[key];
        hits_[key] = 0;
        return hits;
    }
    bool IsDown(int key) const { return held_[key] > 0; }

    // The presses not yet taken, to put back what a modal dialog let through.
    const Hits& PendingHits() const { return hits_; }
    void RestoreHits(const Hits& hits) { hits_ = hits; }
    void DropHits() { hits_.fill(0); }

    // The input events (input_event.h), mouse positions in the pixels SDL
    // reports them in.
    InputEventQueue& Events() { return events_; }

    // Button 1 (left), 2 (middle) or 3 (right).
    static bool ButtonDown(int button);

    // Wheel steps on axis 0 (x) or 1 (y) since they were last taken.
    int TakeWheel(int axis) { return std::exchange(wheel_[axis & 1], 0); }
    std::string TakeText() { return std::exchange(text_, std::string()); }
    // True once after the window's size changed.
    bool TakeSizeChanged() { return std::exchange(sizeChanged_, false); }
    Gamepads& Pads() { return pads_; }
    // Starts the pads once, with an added event for each pad already there.
    bool StartPads();

private:
    void PushPadEvent(const Gamepads::Change& change);

    Hits hits_{};
    Hits held_{};
    InputEventQueue events_;
    std::vector<std::uint8_t> heldScancodes_; // scancode -> the virtual key it pressed
    std::array<int, 2> wheel_{};
    std::string text_;
    bool sizeChanged_ = false;
    Gamepads pads_;
};

} // namespace lawyer2d
