/*
 * Keeps open game controllers in slots, where a pad's number is its slot's index plus one. Start
 * opens the pads already plugged in; after that HandleEvent opens and closes them as SDL announces
 * changes, and counts presses for TakeHits. Queries go through Find, so a number with no
 * controller gives zero, false or an empty string. A removed pad's slot is emptied rather than
 * erased, so the other pads keep their numbers.
 */
#include "gamepads.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace lawyer2d {

Gamepads::~Gamepads() {
    for (Pad& pad : pads_)
        if (pad.controller) SDL_GameControllerClose(pad.controller);
}

bool Gamepads::Start(std::vector<int>& connected) {
    if (started_) return true;
    // Has to precede the start below, which also brings up SDL's event system and with it SDL's
    // handlers for SIGINT and SIGTERM.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return false;
    started_ = true;
    // Pads already plugged in are announced by events; open them now, so
    // that the first count after starting includes them.
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (!SDL_IsGameController(i)) continue;
        if (const int pad = Add(i)) connected.push_back(pad);
    }
    return true;
}

// Returns the new pad's number, or 0 when none was opened. The lowest free slot is used first:
// with pads 1 and 3 connected, the next is pad 2. Growing the vector can move the pads, so a Pad
// pointer must not be kept across this call.
int Gamepads::Add(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    if (id < 0 || ById(id)) return 0; // already open (announced after Start opened it)
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (!controller) return 0;
    auto slot = std::find_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return !pad.controller; });
    if (slot == pads_.end()) slot = pads_.insert(pads_.end(), Pad{});
    *slot = Pad{controller, id, {}};
    return static_cast<int>(slot - pads_.begin()) + 1;
}

bool Gamepads::HandleEvent(const SDL_Event& event, Change& change) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED: {
        // In this event `which` is a device index; in the others handled here it is an instance
        // id.
        const int pad = Add(event.cdevice.which);
        if (pad == 0) return false;
        change = {Change::kAdded, pad, -1};
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: {
        Pad* pad = ById(event.cdevice.which);
        if (!pad) return false;
        SDL_GameControllerClose(pad->controller);
        change = {Change::kRemoved, static_cast<int>(pad - pads_.data()) + 1, -1};
        *pad = Pad{};
        return true;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        Pad* pad = ById(event.cbutton.which);
        const int button = event.cbutton.button;
        if (!pad || button < 0 || button >= kPadButtonCount) return false;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        int& hits = pad->hits[static_cast<std::size_t>(button)];
        // Stops at INT_MAX, since one more would overflow.
        if (down && hits < INT_MAX) ++hits;
        change = {down ? Change::kPressed : Change::kReleased, static_cast<int>(pad - pads_.data()) + 1, button};
        return true;
    }
    default: return false;
    }
}

const Gamepads::Pad* Gamepads::Find(int pad) const {
    if (pad < 1 || pad > static_cast<int>(pads_.size())) return nullptr;
    const Pad& found = pads_[static_cast<std::size_t>(pad - 1)];
    return found.controller ? &found : nullptr;
}

Gamepads::Pad* Gamepads::ById(std::int32_t id) {
    for (Pad& pad : pads_)
        if (pad.controller && pad.id == id) return &pad;
    return nullptr;
}

int Gamepads::Count() const {
    return static_cast<int>(std::count_if(pads_.begin(), pads_.end(), [](const Pad& pad) { return pad.controller; }));
}

std::string Gamepads::Name(int pad) const {
    const Pad* found = Find(pad);
    const char* name = found ? SDL_GameControllerName(found->controller) : nullptr;
    return name ? name : "";
}

bool Gamepads::ButtonDown(int pad, int button) const {
    const Pad* found = Find(pad);
    return found && SDL_GameControllerGetButton(found->controller, static_cast<SDL_GameControllerButton>(button)) != 0;
}

// Reading the count clears it, so a press is reported once. The button indexes the array directly
// and must lie in 0 to kPadButtonCount - 1.
int Gamepads::TakeHits(int pad, int button) {
    Pad* found = Find(pad);
    if (!found) return 0;
    return std::exchange(found->hits[static_cast<std::size_t>(button)], 0);
}

float Gamepads::Axis(int pad, int axis) const {
    const Pad* found = Find(pad);
    if (!found) return 0.0f;
    const Sint16 raw = SDL_GameControllerGetAxis(found->controller, static_cast<SDL_GameControllerAxis>(axis));
    // The raw range is -32768 to 32767, so its lowest value falls just below -1 and is clamped.
    const float value = std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
    const float size = std::fabs(value);
    // With a dead zone of 0.2, a value of 0.6 becomes (0.6 - 0.2) / 0.8 = 0.5. Returning here also
    // keeps a dead zone of 1 from dividing by zero, as size is at most 1.
    if (size <= deadZone_) return 0.0f;
    // What lies beyond the dead zone spreads over the whole range.
    return std::copysign(std::min((size - deadZone_) / (1.0f - deadZone_), 1.0f), value);
}

bool Gamepads::Rumble(int pad, float low, float high, int milliseconds) {
    Pad* found = Find(pad);
    if (!found) return false;
    // Maps 0 to 1 onto SDL's 16-bit strength: 0.5 gives 32767.5, rounded to 32768. Values outside
    // that range would not fit the Uint16.
    const auto strength = [](float unit) { return static_cast<Uint16>(std::lround(unit * 65535.0f)); };
    return SDL_GameControllerRumble(found->controller, strength(low), strength(high),
                                    static_cast<Uint32>(milliseconds)) == 0;
}

} // namespace lawyer2d
