#pragma once

#include <array>

namespace lawyer2d {

// The page's keyboard and mouse, as its events report them: keys by the
// browser's key codes, which are the toolkit's virtual-key numbers (37 Left,
// 65 A, 112 F1), presses not yet taken, keys and buttons held, and the
// pointer in canvas pixels. Listens from Listen() until it goes.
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

    int TakeHits(int key) {
        const int hits = hits_[key];
        hits_[key] = 0;
        return hits;
    }
    bool IsDown(int key) const { return held_[key]; }
    const Hits& PendingHits() const { return hits_; }
    void RestoreHits(const Hits& hits) { hits_ = hits; }

    // Button 0 (left), 1 (middle), 2 (right) as the browser numbers them.
    void SetButton(int browserButton, bool down);
    bool ButtonDown(int button) const { return button >= 1 && button <= 3 && buttons_[button - 1]; }
    void MoveTo(int x, int y) {
        x_ = x;
        y_ = y;
    }
    int X() const { return x_; }
    int Y() const { return y_; }

    // A turn of the wheel in the browser's units (0 pixels, 1 lines, 2
    // pages): steps as the desktop counts them, y up and x right positive.
    void Wheel(double deltaX, double deltaY, int unit);
    // Axis 0 x, 1 y: the steps since the last call, then 0.
    int TakeWheel(int axis) {
        if (axis != 0 && axis != 1) return 0;
        const int steps = wheel_[axis];
        wheel_[axis] = 0;
        return steps;
    }

private:
    bool listening_ = false;
    Hits hits_{};
    std::array<bool, 256> held_{};
    std::array<bool, 3> buttons_{};
    int x_ = 0, y_ = 0;
    std::array<int, 2> wheel_{};
};

} // namespace lawyer2d
