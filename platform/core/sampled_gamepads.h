#pragma once

#include <array>
#include <string>
#include <vector>

#include "gamepad_names.h"
#include "input_event.h"

namespace lawyer2d {

// Gamepads known from samples of their state, taken once a frame, as the
// browser's Gamepad API gives them (the web backend's), by pad number (from
// 1): a pad of the standard layout takes the lowest free number when it
// appears, and keeps it until it goes. Presses are the samples' changes, so
// one shorter than a frame is not seen. Pads of another layout are left
// out, as the desktop leaves out controllers it has no mapping for.
class SampledGamepads {
public:
    // One pad as sampled: where the system lists it (navigator.getGamepads()),
    // what it calls it, and its state.
    struct Sample {
        int index = -1;
        std::string id;
        bool standard = false; // in the standard layout (the browser's mapping "standard")
        std::array<bool, kPadButtonCount> buttons{}; // in the toolkit's order
        std::array<float, kPadAxisCount> axes{}; // sticks -1..1 (y down positive), triggers 0..1
    };

    // Takes a frame's samples of every connected pad: pads added and
    // removed, buttons pressed and released, as events into `events`.
    void Update(const std::vector<Sample>& samples, InputEventQueue& events);

    int Count() const;
    bool Connected(int pad) const { return Find(pad) != nullptr; }
    std::string Name(int pad) const;
    // The sample's index of the pad, -1 when it is not connected.
    int BrowserIndex(int pad) const;
    bool ButtonDown(int pad, int button) const;
    int TakeHits(int pad, int button);
    float Axis(int pad, int axis) const;
    void SetDeadZone(float zone) { deadZone_ = zone; }

private:
    struct Pad {
        bool connected = false;
        Sample last;
        std::array<int, kPadButtonCount> hits{};
    };
    const Pad* Find(int pad) const;

    float deadZone_ = 0.2f;
    std::vector<Pad> pads_; // pad number - 1; a free slot is not connected
};

} // namespace lawyer2d
