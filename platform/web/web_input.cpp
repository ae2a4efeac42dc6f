#include "web_input.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

namespace lawyer2d {

namespace {

constexpr const char* kCanvas = "#canvas";
const char* const kWindow = EMSCRIPTEN_EVENT_TARGET_WINDOW;

// Typed text waiting to be taken is kept to this many bytes, as on the desktop.
constexpr std::size_t kTextLimit = 4096;

// The standard layout's button of each of the toolkit's (gamepad_names.h);
// its buttons 6 and 7 are the triggers, read as axes.
constexpr int kStandardButton[kPadButtonCount] = {0, 1, 2, 3, 8, 16, 9, 10, 11, 4, 5, 12, 13, 14, 15};
constexpr int kLeftTrigger = 6, kRightTrigger = 7;

EM_JS(int, PageHasFocus, (), { return document.hasFocus() && !document.hidden ? 1 : 0; });

// Keys the page would act on itself (scrolling, going back): the game has
// them. While text is typed, the text field takes Space (and what it does
// with the others scrolls nothing).
bool PageWouldUse(int code, bool typing) {
    return (code >= 32 && code <= 40 && !(typing && code == 32)) || code == 8 || code == 9;
}

EM_BOOL OnKeyDown(int /*type*/, const EmscriptenKeyboardEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    input->KeyPressed(static_cast<int>(event->keyCode), event->repeat != 0);
    return PageWouldUse(static_cast<int>(event->keyCode), input->TextInputOn()) ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnKeyUp(int /*type*/, const EmscriptenKeyboardEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    input->KeyReleased(static_cast<int>(event->keyCode));
    return PageWouldUse(static_cast<int>(event->keyCode), input->TextInputOn()) ? EM_TRUE : EM_FALSE;
}

// While text input is on, a text field of the page's, out of sight, has the
// keyboard: the browser types into it with its key repeat, dead keys, input
// methods and a touch screen's keyboard, and what it types there goes to the
// game (each text as it is typed, a composition once it is done), then the
// field is emptied. Line breaks, pastes and drops type nothing, as on the
// desktop. The keys still reach the game as keys.
EM_JS(void, ShowTextField, (void* input), {
    var field = document.getElementById("text-input");
    if (!field) {
        field = document.createElement("textarea");
        field.id = "text-input";
        field.setAttribute("autocomplete", "off");
        field.setAttribute("autocapitalize", "off");
        field.spellcheck = false;
        field.style.cssText = "position: fixed; left: 0; top: 0; width: 1px; height: 1px; opacity: 0; " +
                              "border: 0; padding: 0; resize: none; pointer-events: none";
        var take = function() {
            var text = field.value;
            field.value = "";
            if (!field.input || !text) return;
            for (var i = 0; i < text.length;) {
                var point = text.codePointAt(i);
                _lawyer2d_web_text_point(field.input, point);
                i += point > 0xffff ? 2 : 1;
            }
            _lawyer2d_web_text_end(field.input);
        };
        field.addEventListener(
            "input", function(event) {
                if (event.isComposing) return;
                if (event.inputType == "insertText" || event.inputType == "insertReplacementText")
                    take();
                else
                    field.value = "";
            });
        field.addEventListener("compositionend", take);
        // A click on the canvas would take the keyboard from it.
        field.addEventListener(
            "blur", function() {
                setTimeout(
                    function() {
                        if (field.input && document.hasFocus()) field.focus({preventScroll : true});
                    },
                    0);
            });
        document.body.appendChild(field);
    }
    field.input = input;
    field.value = "";
    field.focus({preventScroll : true});
});

EM_JS(void, HideTextField, (), {
    var field = document.getElementById("text-input");
    if (!field) return;
    field.input = 0;
    field.remove();
    var canvas = document.getElementById("canvas");
    if (canvas) canvas.focus({preventScroll : true});
});

// Where the canvas lies in the page's view: the pointer is seen over the
// whole page, and the bars beside a scaled frame are outside it.
EM_JS(double, CanvasLeft, (), {
    var canvas = document.getElementById("canvas");
    return canvas ? canvas.getBoundingClientRect().left : 0;
});
EM_JS(double, CanvasTop, (), {
    var canvas = document.getElementById("canvas");
    return canvas ? canvas.getBoundingClientRect().top : 0;
});

EM_JS(int, PointIsOnCanvas, (double x, double y), {
    var canvas = document.getElementById("canvas");
    return canvas && document.elementFromPoint(x, y) == canvas ? 1 : 0;
});

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* event, void* data) {
    auto* input = static_cast<WebInput*>(data);
    const auto clientX = static_cast<double>(event->clientX), clientY = static_cast<double>(event->clientY);
    // A press is the game's on the canvas, or anywhere while the canvas
    // follows the page (the page is the window, the bars are in it).
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && !input->PageIsWindow() && !PointIsOnCanvas(clientX, clientY))
        return EM_FALSE;
    const double x = clientX - CanvasLeft();
    const double y = clientY - CanvasTop();
    if (type == EMSCRIPTEN_EVENT_MOUSEDOWN)
        input->SetButton(event->button, true, x, y);
    else if (type == EMSCRIPTEN_EVENT_MOUSEUP)
        input->SetButton(event->button, false, x, y);
    else
        input->MoveTo(x, y);
    // A press leaves the keyboard with the text field.
    return type == EMSCRIPTEN_EVENT_MOUSEDOWN && input->TextInputOn() ? EM_TRUE : EM_FALSE;
}

EM_BOOL OnWheel(int /*type*/, const EmscriptenWheelEvent* event, void* data) {
    static_cast<WebInput*>(data)->Wheel(event->deltaX, event->deltaY, static_cast<int>(event->deltaMode));
    return EM_TRUE; // the page does not scroll under the game
}

EM_BOOL OnFocus(int type, const EmscriptenFocusEvent* /*event*/, void* data) {
    static_cast<WebInput*>(data)->SetFocus(type == EMSCRIPTEN_EVENT_FOCUS && PageHasFocus());
    return EM_FALSE;
}

EM_BOOL OnVisibility(int /*type*/, const EmscriptenVisibilityChangeEvent* /*event*/, void* data) {
    static_cast<WebInput*>(data)->SetFocus(PageHasFocus() != 0);
    return EM_FALSE;
}

} // namespace

WebInput::~WebInput() {
    if (textInput_) HideTextField();
    if (!listening_) return;
    emscripten_set_keydown_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousedown_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(kWindow, nullptr, EM_TRUE, nullptr);
    emscripten_set_wheel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
    emscripten_set_focus_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_blur_callback(kWindow, nullptr, EM_FALSE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

void WebInput::Listen() {
    if (listening_) return;
    listening_ = true;
    emscripten_set_keydown_callback(kWindow, this, EM_TRUE, OnKeyDown);
    emscripten_set_keyup_callback(kWindow, this, EM_TRUE, OnKeyUp);
    emscripten_set_mousedown_callback(kWindow, this, EM_TRUE, OnMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(kWindow, this, EM_TRUE, OnMouse);
    emscripten_set_mousemove_callback(kWindow, this, EM_TRUE, OnMouse);
    emscripten_set_wheel_callback(kCanvas, this, EM_TRUE, OnWheel);
    // The window's own focus and blur, not the canvas's (seen by a capturing listener).
    emscripten_set_focus_callback(kWindow, this, EM_FALSE, OnFocus);
    emscripten_set_blur_callback(kWindow, this, EM_FALSE, OnFocus);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
    focused_ = PageHasFocus() != 0;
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
    const int x = steps(deltaX), y = -steps(deltaY); // the page counts down as positive
    add(wheel_[0], x);
    add(wheel_[1], y);
    if (x != 0 || y != 0) events_.Push({.kind = TEventKind::kWheelMoved, .x = x, .y = y});
}

void WebInput::KeyPressed(int code, bool repeat) {
    if (code < 1 || code > 255) return;
    // A held key's repeats are no new presses, as on the desktop.
    if (repeat || held_[code]) return;
    if (hits_[code] < INT_MAX) ++hits_[code];
    held_[code] = true;
    events_.Push({TEventKind::kKeyPressed, code, 0, 0, 0});
}

void WebInput::KeyReleased(int code) {
    if (code < 1 || code > 255 || !held_[code]) return;
    held_[code] = false;
    events_.Push({TEventKind::kKeyReleased, code, 0, 0, 0});
}

void WebInput::ReleaseAll() {
    held_.fill(false);
    buttons_.fill(false);
}

void WebInput::MoveTo(double x, double y) {
    const int oldX = x_, oldY = y_;
    x_ = static_cast<int>(std::clamp(std::floor(x * scaleX_), -1e9, 1e9));
    y_ = static_cast<int>(std::clamp(std::floor(y * scaleY_), -1e9, 1e9));
    if (x_ != oldX || y_ != oldY)
        events_.Push({.kind = TEventKind::kMouseMoved, .x = x_, .y = y_, .dx = x_ - oldX, .dy = y_ - oldY});
}

void WebInput::SetButton(int browserButton, bool down, double x, double y) {
    MoveTo(x, y);
    // The browser numbers left 0, middle 1, right 2; the toolkit 1, 2, 3.
    if (browserButton < 0 || browserButton > 2) return;
    // A release outside the canvas of a press that began elsewhere is none of the game's.
    if (!down && !buttons_[browserButton]) return;
    buttons_[browserButton] = down;
    events_.Push({down ? TEventKind::kMousePressed : TEventKind::kMouseReleased, 0, browserButton + 1, x_, y_});
}

void WebInput::SetTextInput(bool on) {
    if (on == textInput_) return;
    textInput_ = on;
    typing_.clear();
    if (on) {
        ShowTextField(this);
    } else {
        HideTextField();
        text_.clear();
    }
}

void WebInput::TypedPoint(std::uint32_t point) {
    // Control characters and what is no character type nothing.
    if (point < 0x20 || point == 0x7f || (point >= 0x80 && point < 0xa0) || (point >= 0xd800 && point < 0xe000) ||
        point > 0x10ffff)
        return;
    if (point < 0x80) {
        typing_ += static_cast<char>(point);
    } else if (point < 0x800) {
        typing_ += static_cast<char>(0xc0 | (point >> 6));
        typing_ += static_cast<char>(0x80 | (point & 0x3f));
    } else if (point < 0x10000) {
        typing_ += static_cast<char>(0xe0 | (point >> 12));
        typing_ += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        typing_ += static_cast<char>(0x80 | (point & 0x3f));
    } else {
        typing_ += static_cast<char>(0xf0 | (point >> 18));
        typing_ += static_cast<char>(0x80 | ((point >> 12) & 0x3f));
        typing_ += static_cast<char>(0x80 | ((point >> 6) & 0x3f));
        typing_ += static_cast<char>(0x80 | (point & 0x3f));
    }
}

void WebInput::TypedEnd() {
    std::string typed = std::exchange(typing_, std::string());
    if (!textInput_ || typed.empty()) return;
    if (text_.size() + typed.size() <= kTextLimit) text_ += typed;
    events_.Push({.kind = TEventKind::kTextTyped, .text = std::move(typed)});
}

void WebInput::SetFocus(bool focused) {
    if (!focused) ReleaseAll();
    if (focused == focused_) return;
    focused_ = focused;
    events_.Push({.kind = TEventKind::kFocusChanged, .hasFocus = focused});
}

SampledGamepads& WebInput::Pads() {
    if (!padsStarted_) {
        padsStarted_ = true;
        SamplePads();
    }
    return pads_;
}

void WebInput::SamplePads() {
    if (!padsStarted_) return;
    std::vector<SampledGamepads::Sample> samples;
    if (emscripten_sample_gamepad_data() == EMSCRIPTEN_RESULT_SUCCESS) {
        const int count = emscripten_get_num_gamepads();
        for (int i = 0; i < count; ++i) {
            EmscriptenGamepadEvent state{};
            if (emscripten_get_gamepad_status(i, &state) != EMSCRIPTEN_RESULT_SUCCESS || !state.connected) continue;
            SampledGamepads::Sample sample;
            sample.index = i;
            sample.id = state.id;
            sample.standard = std::strcmp(state.mapping, "standard") == 0;
            for (int b = 0; b < kPadButtonCount; ++b) {
                const int from = kStandardButton[b];
                sample.buttons[static_cast<std::size_t>(b)] = from < state.numButtons && state.digitalButton[from];
            }
            for (int a = 0; a < 4; ++a)
                sample.axes[static_cast<std::size_t>(a)] = a < state.numAxes ? static_cast<float>(state.axis[a]) : 0.0f;
            const auto trigger = [&state](int from) {
                return from < state.numButtons ? static_cast<float>(state.analogButton[from]) : 0.0f;
            };
            sample.axes[kPadTriggerLeft] = trigger(kLeftTrigger);
            sample.axes[kPadTriggerRight] = trigger(kRightTrigger);
            samples.push_back(std::move(sample));
        }
    }
    pads_.Update(samples, events_);
}

} // namespace lawyer2d

// The text field's side (ShowTextField): a text's code points one at a time,
// then its end.
extern "C" EMSCRIPTEN_KEEPALIVE void lawyer2d_web_text_point(lawyer2d::WebInput* input, std::uint32_t point) {
    input->TypedPoint(point);
}
extern "C" EMSCRIPTEN_KEEPALIVE void lawyer2d_web_text_end(lawyer2d::WebInput* input) { input->TypedEnd(); }
