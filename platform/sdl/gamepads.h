#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/gamepad_names.h"

union SDL_Event;
struct _SDL_GameController;

namespace lawyer2d {

// Connected game controllers by pad number (from 1): SDL's GameController
// layer with its mapping database and SDL_GAMECONTROLLERCONFIG, started on
// first use so that a game without pads never scans for them.
class Gamepads {
public:
    Gamepads() = default;
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // Starts SDL's controller layer once; false when it cannot start. The
    // pads already connected are opened, their numbers put in `connected`.
    bool Start(std::vector<int>& connected);
    bool Started() const { return started_; }

    // What happened to a pad, as HandleEvent reports it.
    struct Change {
        enum Kind { kAdded, kRemoved, kPressed, kReleased } kind;
        int pad;
        int button; // for kPressed and kReleased
    };
    // Takes the controller events; the change it made, if any.
    bool HandleEvent(const SDL_Event& event, Change& change);

    int Count() const;
    bool Connected(int pad) const { return Find(pad) != nullptr; }
    std::string Name(int pad) const;
    bool ButtonDown(int pad, int button) const;
    int TakeHits(int pad, int button);
    float Axis(int pad, int axis) const;
    void SetDeadZone(float zone) { deadZone_ = zone; }
    bool Rumble(int pad, float low, float high, int milliseconds);

private:
    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t id = -1; // SDL's instance id
        std::array<int, kPadButtonCount> hits{};
    };
    const Pad* Find(int pad) const;
    Pad* Find(int pad) { return const_cast<Pad*>(std::as_const(*this).Find(pad)); }
    Pad* ById(std::int32_t id);
    int Add(int deviceIndex);

    bool started_ = false;
    float deadZone_ = 0.2f;
    std::vector<Pad> pads_; // pad number - 1; a free slot has no controller
};

} // namespace lawyer2d
