#pragma once

#include <cstddef>
#include <deque>
#include <string>

namespace lawyer2d {

// What happened, in the order it happened. New kinds go at the end.
enum class TEventKind : int {
    kKeyPressed = 1, // `key`; a held key's repeats are not events
    kKeyReleased, // `key`
    kMousePressed, // `button`, at `x`, `y`
    kMouseReleased, // `button`, at `x`, `y`
    kCloseRequested, // the window's close button
    kWheelMoved, // steps `x` (right positive) and `y` (away from the player positive)
    kTextTyped, // `text`, UTF-8, while text input is on (input_devices.h)
    kGamepadPressed, // `button` (gamepad_names.h) of gamepad `pad`
    kGamepadReleased, // `button` of gamepad `pad`
    kGamepadAdded, // gamepad `pad` connected
    kGamepadRemoved, // gamepad `pad` disconnected
    kFocusChanged, // `hasFocus`: the window gained or lost the keyboard focus
    kResized, // the window is now `x` by `y` in window coordinates (window.h)
    kMouseMoved, // the pointer is at `x`, `y`, moved by `dx`, `dy` since the last
};

// One input event, as PollEvent (runtime.h) hands it out. Each kind uses the
// fields its comment names; the others stay 0.
//
// The input event queue sits beside the polled state, not in front of it: a
// backend that takes an event from the system both updates what KeyWasHit,
// KeyIsDown and MouseDown answer and appends the event to its queue. So a
// program can poll and take events at once, and neither takes the other's
// presses: KeyWasHit(kKeyEscape) taking a press leaves its kKeyPressed event
// queued, and PollEvent taking the event leaves the press to KeyWasHit.
//
// To add a kind of event (the wheel, typed text, a gamepad, focus, a
// resize): add it to TEventKind with a comment naming the fields it uses
// (adding fields here when none fits), push it where each backend handles
// the system's event (platform/sdl/input_state.cpp; the recording backend's
// `events` are pushed by the tests), and hand it on where the game runner
// calls the game's callbacks (play/game_runner.cpp).
struct TInputEvent {
    TEventKind kind = TEventKind::kKeyPressed;
    int key = 0; // virtual key code (key_codes.h)
    int button = 0; // 1 left, 2 middle, 3 right, more for extra buttons
    int x = 0; // window pixels
    int y = 0;
    int pad = 0; // gamepad number, from 1
    int dx = 0; // a move, in the same pixels as x and y
    int dy = 0;
    bool hasFocus = false;
    std::string text = {};

    bool operator==(const TInputEvent&) const = default;
};

// The queue a backend keeps: first in, first out, holding the newest
// kLimit events. A program that never takes its events loses the oldest, so
// the queue cannot grow without end.
class InputEventQueue {
public:
    static constexpr std::size_t kLimit = 1024;

    void Push(const TInputEvent& event) {
        if (events_.size() >= kLimit) events_.pop_front();
        events_.push_back(event);
    }
    // The oldest event into `out`; false when there is none.
    bool Take(TInputEvent& out) {
        if (events_.empty()) return false;
        out = events_.front();
        events_.pop_front();
        return true;
    }
    std::size_t Size() const { return events_.size(); }
    // Forgets the events after the first `count`: what a modal dialog let through.
    void KeepFirst(std::size_t count) {
        if (events_.size() > count) events_.resize(count);
    }
    void Clear() { events_.clear(); }

private:
    std::deque<TInputEvent> events_;
};

} // namespace lawyer2d
