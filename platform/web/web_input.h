#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <utility>

#include "platform/core/input_event.h"
#include "platform/core/sampled_gamepads.h"

namespace lawyer2d {

// The page's input, as its events report it: keys by the browser's key
// codes, which are the toolkit's virtual-key numbers (37 Left, 65 A, 112
// F1), presses not yet taken, keys and buttons held, the pointer in the
// frame's pixels, the wheel, typed text, whether the page has the focus,
// and the gamepads (sampled once a frame). Each event also goes into the
// input event queue (input_event.h). Listens from Listen() until it goes.
class WebInput {
public:
    using Hits = std::array<int, 256>;

    WebInput() = default;
    ~WebInput();
    WebInput(const WebInput&) = delete;
    WebInput& operator=(const WebInput&) = delete;

    // Registers the event handlers on the page and the canvas.
    void Listen();

    // The browser's key code of a press or release (others are ignored).
    void KeyPressed(int code, bool repeat);
    void KeyReleased(int code);
    // A release of every key and button: the page lost the focus, and no
    // release will come for what was held.
    void ReleaseAll();

    int TakeHits(int key) { return std::exchange(hits_[key], 0); }
    bool IsDown(int key) const { return held_[key]; }
    const Hits& PendingHits() const { return hits_; }
    void RestoreHits(const Hits& hits) { hits_ = hits; }
    void DropHits() { hits_.fill(0); }

    InputEventQueue& Events() { return events_; }

    // Button 0 (left), 1 (middle), 2 (right) as the browser numbers them, at
    // (x, y) in the canvas's page pixels.
    void SetButton(int browserButton, bool down, double x, double y);
    bool ButtonDown(int button) const { return button >= 1 && button <= 3 && buttons_[button - 1]; }
    void MoveTo(double x, double y);
    int X() const { return x_; }
    int Y() const { return y_; }
    // How many frame pixels a page pixel of the canvas is (the canvas is
    // shown scaled).
    void SetPointerScale(double sx, double sy) {
        scaleX_ = sx;
        scaleY_ = sy;
    }
    // The canvas follows the page: a press anywhere in it is the game's,
    // else only one on the canvas.
    void SetPageIsWindow(bool on) { pageIsWindow_ = on; }
    bool PageIsWindow() const { return pageIsWindow_; }

    // A turn of the wheel in the browser's units (0 pixels, 1 lines, 2
    // pages): steps as the desktop counts them, y up and x right positive.
    void Wheel(double deltaX, double deltaY, int unit);
    // Axis 0 x, 1 y: the steps since the last call, then 0.
    int TakeWheel(int axis) {
        if (axis != 0 && axis != 1) return 0;
        return std::exchange(wheel_[axis], 0);
    }

    // Typed text: taken only while on (it starts off), from a text field
    // of the page's that has the keyboard meanwhile; turning it off
    // forgets what was not taken.
    void SetTextInput(bool on);
    bool TextInputOn() const { return textInput_; }
    // A text the field took: its code points, then its end.
    void TypedPoint(std::uint32_t point);
    void TypedEnd();
    std::string TakeText() { return std::exchange(text_, std::string()); }

    // The page gained or lost the focus (or was hidden).
    void SetFocus(bool focused);
    bool HasFocus() const { return focused_; }

    // Starts sampling the gamepads on first use, so that a game without pads
    // never asks for them; then SamplePads, once a frame, takes the browser's
    // state of them.
    SampledGamepads& Pads();
    void SamplePads();

private:
    bool listening_ = false;
    Hits hits_{};
    std::array<bool, 256> held_{};
    InputEventQueue events_;
    std::array<bool, 3> buttons_{};
    int x_ = 0, y_ = 0;
    double scaleX_ = 1.0, scaleY_ = 1.0;
    bool pageIsWindow_ = false;
    std::array<int, 2> wheel_{};
    bool textInput_ = false;
    std::string typing_; // the text the field is handing over
    std::string text_;
    bool focused_ = false;
    bool padsStarted_ = false;
    SampledGamepads pads_;
};

} // namespace lawyer2d
