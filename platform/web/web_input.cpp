#include "web_input.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <climits>
#include <cmath>

namespace lawyer2d {

namespace {

constexpr const char* kCanvas = "#canvas";

// Keys the page would act on itself (scrolling, going back): the game has them.
bool PageWouldUse(int code) { return (code >= 32 && code <= 40) || code == 8 || code == 9; }

EM_BOOL OnKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* data) {
    static_cast<WebInput*>(data)->KeyPressed(static_cast<int>(event->keyCode), event->repeat != 0);
    return PageWouldUse(static_cast<int>(event->keyCode)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int /*type*/, const EmscriptenKeyboardEvent* event, void* data) {
    static_cast<WebInput*>(data)->KeyReleased(static_cast<int>(event->keyCode));
    return PageWouldUse(static_cast<int>(event->keyCode)) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    input->MoveTo(static_cast<int>(event->targetX), static_cast<int>(event->targetY));
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) input->SetButton(event->button, true);
    if (type == EMSCRIPTEN_EVENT_MOUSEUP) input->SetButton(event->button, false);
    return EM_FALSE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* event, void* data) {
    static_cast<WebInput*>(data)->Wheel(event->deltaX, event->deltaY, static_cast<int>(event->deltaMode));
    return EM_TRUE; // the page does not scroll under the game
}

EM_BOOL OnBlur(int /*type*/, const EmscriptenFocusEvent* /*event*/, void* data) {
    static_cast<WebInput*>(data)->ReleaseAll();
    return EM_FALSE;
}

} // namespace

WebInput::~WebInput() {
    if (!listening_) return;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
}

void WebInput::Listen() {
    if (listening_) return;
    listening_ = true;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKeyUp);
    emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, OnMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kCanvas, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
}

void WebInput::Wheel(double deltaX, double deltaY, int unit) {
    // One notch of a wheel: 100 pixels in chromium and firefox, 3 lines, a page.
    const double notch = unit == 0 ? 100.0 : unit == 1 ? 3.0 : 1.0;
    const auto steps = [notch](double delta) {
        if (!(delta != 0.0) || !std::isfinite(delta)) return 0;
        const double turned = std::max(std::round(std::fabs(delta) / notch), 1.0);
        return static_cast<int>(std::copysign(std::min(turned, 1e6), delta));
    };
    const auto add = [](int& total, int more) {
        const long long sum = static_cast<long long>(total) + more;
        total = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    };
    add(wheel_[0], steps(deltaX));
    add(wheel_[1], -steps(deltaY)); // the page counts down as positive
}

void WebInput::KeyPressed(int code, bool repeat) {
    if (code < 1 || code > 255) return;
    // A held key's repeats are no new presses, as on the desktop.
    if (!repeat) ++hits_[code];
    held_[code] = true;
}

void WebInput::KeyReleased(int code) {
    if (code < 1 || code > 255) return;
    held_[code] = false;
}

void WebInput::ReleaseAll() {
    held_.fill(false);
    buttons_.fill(false);
}

void WebInput::SetButton(int browserButton, bool down) {
    // The browser numbers left 0, middle 1, right 2; the toolkit 1, 2, 3.
    if (browserButton >= 0 && browserButton <= 2) buttons_[browserButton] = down;
}

} // namespace lawyer2d
