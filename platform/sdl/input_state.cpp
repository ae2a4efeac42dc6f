/*
 * Turns SDL's event queue into two views of input: counters and flags that are read by polling
 * (key hits, keys held, wheel steps, typed text, size change) and an ordered queue of input
 * events. PumpEvents drains SDL and passes each event to HandleEvent, which updates both views;
 * events it has no case for go to the gamepads. Keys are tracked by the scancode that pressed
 * them, so that a release is matched to its own press.
 */
#include "input_state.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "key_map.h"

namespace lawyer2d {

namespace {

// Adds without overflowing.
int Saturated(int sum, int step) {
    // The sum is made in 64 bits and then clamped: INT_MAX plus 1 stays INT_MAX.
    const long long total = static_cast<long long>(sum) + step;
    return static_cast<int>(std::clamp<long long>(total, INT_MIN, INT_MAX));
}

// Typed text waiting to be taken is kept to this many bytes; more is dropped
// (a game that never asks for it must not grow without bound).
constexpr std::size_t kTextLimit = 4096;

} // namespace

// One slot per scancode; 0 means that it holds no key down.
InputState::InputState() : heldScancodes_(SDL_NUM_SCANCODES, 0) {}

void InputState::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event)) HandleEvent(event);
}

void InputState::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
    case SDL_KEYDOWN: {
        const int key = VirtualKey(event.key.keysym.sym);
        const int scancode = event.key.keysym.scancode;
        // Auto-repeat is dropped, so holding a key counts as one hit.
        if (key == 0 || event.key.repeat) break;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            if (heldScancodes_[scancode]) break; // already down
            heldScancodes_[scancode] = static_cast<std::uint8_t>(key);
        }
        if (hits_[key] < INT_MAX) ++hits_[key];
        // A count, not a flag, because several physical keys can share one virtual key: with both
        // Shift keys down it is 2, and letting go of one leaves the key held.
        ++held_[key];
        events_.Push({TEventKind::kKeyPressed, key, 0, 0, 0});
        break;
    }
    case SDL_KEYUP: {
        const int scancode = event.key.keysym.scancode;
        // Release the key that this scancode pressed, even if the layout changed since.
        int key = 0;
        if (scancode >= 0 && scancode < SDL_NUM_SCANCODES) {
            key = heldScancodes_[scancode];
            heldScancodes_[scancode] = 0;
        } else {
            key = VirtualKey(event.key.keysym.sym);
        }
        // A release without a counted press, such as one arriving after focus loss cleared the
        // state, finds 0 here and is ignored.
        if (key != 0 && held_[key] > 0) {
            --held_[key];
            events_.Push({TEventKind::kKeyReleased, key, 0, 0, 0});
        }
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        events_.Push({event.type == SDL_MOUSEBUTTONDOWN ? TEventKind::kMousePressed : TEventKind::kMouseReleased, 0,
                      event.button.button, event.button.x, event.button.y});
        break;
    case SDL_MOUSEMOTION:
        events_.Push({.kind = TEventKind::kMouseMoved,
                      .x = event.motion.x,
                      .y = event.motion.y,
                      .dx = event.motion.xrel,
                      .dy = event.motion.yrel});
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_CLOSE) {
            // The window's close button asks the same question as Escape.
            if (hits_[27] < INT_MAX) ++hits_[27];
            events_.Push({TEventKind::kCloseRequested, 0, 0, 0, 0});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // Releases made while another window has the focus may not arrive here, so held keys
            // are forgotten now. Hits not yet taken stay, and no release events are pushed.
            held_.fill(0);
            std::fill(heldScancodes_.begin(), heldScancodes_.end(), 0);
            events_.Push({.kind = TEventKind::kFocusChanged, .hasFocus = false});
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            events_.Push({.kind = TEventKind::kFocusChanged, .hasFocus = true});
        } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            sizeChanged_ = true;
            events_.Push({.kind = TEventKind::kResized, .x = event.window.data1, .y = event.window.data2});
        }
        break;
    case SDL_MOUSEWHEEL: {
        // "Natural" scrolling reports flipped steps: the wheel's own turn counts.
        const int sign = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        wheel_[0] = Saturated(wheel_[0], sign * event.wheel.x);
        wheel_[1] = Saturated(wheel_[1], sign * event.wheel.y);
        if (event.wheel.x != 0 || event.wheel.y != 0)
            events_.Push({.kind = TEventKind::kWheelMoved, .x = sign * event.wheel.x, .y = sign * event.wheel.y});
        break;
    }
    case SDL_TEXTINPUT:
        // The length is tested before appending, so each event's text is kept whole or not at all,
        // and the last one taken may carry the length past the limit. The queue gets its event
        // either way.
        if (text_.size() < kTextLimit) text_ += event.text.text;
        events_.Push({.kind = TEventKind::kTextTyped, .text = event.text.text});
        break;
    default: {
        // SDL_QUIT alone is ignored: signals end the program themselves.
        Gamepads::Change change{};
        if (pads_.HandleEvent(event, change)) PushPadEvent(change);
        break;
    }
    }
}

void InputState::PushPadEvent(const Gamepads::Change& change) {
    // Indexed by change.kind, so the order here must match the values of Gamepads::Change's kinds.
    static constexpr TEventKind kinds[] = {TEventKind::kGamepadAdded, TEventKind::kGamepadRemoved,
                                           TEventKind::kGamepadPressed, TEventKind::kGamepadReleased};
    events_.Push({.kind = kinds[change.kind], .button = std::max(change.button, 0), .pad = change.pad});
}

bool InputState::StartPads() {
    if (pads_.Started()) return true;
    std::vector<int> connected;
    // A failed start pushes no events.
    if (!pads_.Start(connected)) return false;
    for (int pad : connected) PushPadEvent({Gamepads::Change::kAdded, pad, 0});
    return true;
}

bool InputState::ButtonDown(int button) {
    static constexpr Uint32 masks[] = {SDL_BUTTON_LMASK, SDL_BUTTON_MMASK, SDL_BUTTON_RMASK};
    // The button must be 1 to 3, as it indexes the table unchecked. SDL answers with the state as
    // of the events it last pumped.
    return (SDL_GetMouseState(nullptr, nullptr) & masks[button - 1]) != 0;
}

} // namespace lawyer2d
