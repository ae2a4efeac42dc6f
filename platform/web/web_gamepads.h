#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/gamepad_names.h"
#include "platform/core/input_event.h"

namespace lawyer2d {

// The page's gamepads as the browser's Gamepad API samples them, once a
// frame, by pad number (from 1): a pad the browser maps to its standard
// layout takes the lowest free number when it appears, and keeps it until
// it goes. Presses are the samples' changes, so one shorter than a frame is
// not seen. Pads of another layout are left out, as the desktop leaves out
// controllers it has no mapping for.
class WebGamepads {
public:
    // One of the browser's pads as sampled: its index in navigator.getGamepads().
    struct Sample {
        int index = -1;
        std::string id;
        bool standard = false; // mapping "standard"
        std::array<bool, kPadButtonCount> buttons{}; // in the toolkit's order
        std::array<float, kPadAxisCount> axes{}; // sticks -1..1 (y down positive), triggers 0..1
    };

    // Takes a frame's samples of every connected pad: pads added and
    // removed, buttons pressed and released, as events into `events`.
    void Update(const std::vector<Sample>& samples, InputEventQueue& events);

    int Count() const;
    bool Connected(int pad) const { return Find(pad) != nullptr; }
    std::string Name(int pad) const;
    // The browser's index of the pad, -1 when it is not connected.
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
