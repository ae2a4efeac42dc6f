#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/input_devices.h"
#include "support/gl_window.h"
#include "support/temp_folder.h"
#include "support/x_windows.h"

// Last: it brings in Xlib, whose macros clash with names above.
#include <SDL.h>
#include <SDL_syswm.h>

#include "support/held_keys.h"

namespace {

using namespace std::chrono_literals;

// The test window; set on the main thread (the GL context is current there only).
SDL_Window* window = nullptr;

SDL_Window* Window() { return window; }

std::string XWindowId() {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(Window(), &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return std::to_string(static_cast<unsigned long>(info.info.x11.window));
}

int Shell(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

// Polls (the queries handle pending events) until the condition holds; the
// limit is only there to end a test that fails, however busy the machine.
bool WaitFor(const std::function<bool()>& condition) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
        if (condition()) return true;
        std::this_thread::sleep_for(5ms);
    }
    return condition();
}

// Waits for a file to exist, looking without opening anything (the dialog may fork meanwhile).
bool WaitForFile(const std::string& path, std::chrono::milliseconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!std::filesystem::exists(path)) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

void PushKey(SDL_Keycode key, bool down, bool repeat = false) {
    SDL_Event event{};
    event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    event.key.windowID = SDL_GetWindowID(Window());
    event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    event.key.repeat = repeat ? 1 : 0;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&event);
}

void PushWindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.windowID = SDL_GetWindowID(Window());
    event.window.event = which;
    SDL_PushEvent(&event);
}

class Input : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!OnTestXServer()) return;
        // Before the window takes the focus: a key left held would reach it.
        ASSERT_TRUE(ReleaseHeldKeys());
        TestWindow();
        window = SDL_GL_GetCurrentWindow();
        const std::string id = XWindowId();
        ASSERT_FALSE(id.empty());
        // No window manager under Xvfb: give the window the focus and the pointer ourselves.
        Shell("xdotool windowfocus --sync " + id);
        Shell("xdotool mousemove --sync --window " + id + " 5 5");
    }
    void SetUp() override {
        ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer;
        // A dialog that closed leaves the focus nowhere.
        SDL_PumpEvents();
        if (SDL_GetKeyboardFocus() != Window()) Shell("xdotool windowfocus --sync " + XWindowId());
        ASSERT_TRUE(WaitFor([] {
            SDL_PumpEvents();
            return SDL_GetKeyboardFocus() == Window();
        }));
        for (int key = 1; key <= 255; ++key) KeyWasHit(key);
        DropPendingInput();
    }
};

// The events waiting now, in order.
std::vector<TInputEvent> TakeEvents() {
    std::vector<TInputEvent> events;
    for (TInputEvent event; PollEvent(event);) events.push_back(event);
    return events;
}

TInputEvent KeyEvent(TEventKind kind, int key) { return {kind, key, 0, 0, 0}; }

TEST_F(Input, HeldKeyCountsOnePressAndIsDownWhileHeld) {
    ASSERT_EQ(Shell("xdotool keydown Left"), 0);
    EXPECT_TRUE(WaitFor([] { return KeyIsDown(37) == 1; }));
    std::this_thread::sleep_for(700ms); // long enough for the server's auto-repeat to start
    EXPECT_EQ(KeyIsDown(37), 1);
    ASSERT_EQ(Shell("xdotool keyup Left"), 0);
    EXPECT_TRUE(WaitFor([] { return KeyIsDown(37) == 0; }));
    EXPECT_EQ(KeyWasHit(37), 1);
    EXPECT_EQ(KeyWasHit(37), 0) << "then forgotten";

    ASSERT_EQ(Shell("xdotool key a a"), 0);
    int hits = 0;
    EXPECT_TRUE(WaitFor([&hits] {
        hits += KeyWasHit(65);
        return hits >= 2;
    }));
    EXPECT_TRUE(WaitFor([] { return KeyIsDown(65) == 0; }));
    EXPECT_EQ(hits + KeyWasHit(65), 2);
}

TEST_F(Input, AutoRepeatIsNotAPress) {
    PushKey(SDLK_SPACE, true);
    PushKey(SDLK_SPACE, true, true);
    PushKey(SDLK_SPACE, true, true);
    EXPECT_EQ(KeyIsDown(32), 1);
    PushKey(SDLK_SPACE, false);
    EXPECT_EQ(KeyIsDown(32), 0);
    EXPECT_EQ(KeyWasHit(32), 1);
}

TEST_F(Input, VirtualKeyNumbers) {
    const std::pair<SDL_Keycode, int> keys[] = {
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},   {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_LSHIFT, 16},
        {SDLK_RCTRL, 17},    {SDLK_LALT, 18}, {SDLK_ESCAPE, 27}, {SDLK_SPACE, 32},    {SDLK_PAGEUP, 33},
        {SDLK_PAGEDOWN, 34}, {SDLK_END, 35},  {SDLK_HOME, 36},   {SDLK_LEFT, 37},     {SDLK_UP, 38},
        {SDLK_RIGHT, 39},    {SDLK_DOWN, 40}, {SDLK_INSERT, 45}, {SDLK_DELETE, 46},   {SDLK_0, 48},
        {SDLK_9, 57},        {SDLK_a, 65},    {SDLK_z, 90},      {SDLK_F1, 112},      {SDLK_F12, 123},
    };
    for (auto [sdlKey, number] : keys) {
        PushKey(sdlKey, true);
        EXPECT_EQ(KeyIsDown(number), 1) << number;
        PushKey(sdlKey, false);
        EXPECT_EQ(KeyIsDown(number), 0) << number;
        EXPECT_EQ(KeyWasHit(number), 1) << number;
    }
}

TEST_F(Input, EitherShiftKeyHoldsShift) {
    PushKey(SDLK_LSHIFT, true);
    PushKey(SDLK_RSHIFT, true);
    PushKey(SDLK_LSHIFT, false);
    EXPECT_EQ(KeyIsDown(16), 1);
    PushKey(SDLK_RSHIFT, false);
    EXPECT_EQ(KeyIsDown(16), 0);
    EXPECT_EQ(KeyWasHit(16), 2);
}

TEST_F(Input, CodesOutsideOneTo255GiveZero) {
    PushKey(SDLK_ESCAPE, true);
    for (int key : {0, 256, -1, 27 + 256, INT_MIN, INT_MAX}) {
        EXPECT_EQ(KeyWasHit(key), 0) << key;
        EXPECT_EQ(KeyIsDown(key), 0) << key;
    }
    PushKey(SDLK_ESCAPE, false);
    EXPECT_EQ(KeyWasHit(27), 1);
}

// Polling and events each see every press, whichever takes it first.
TEST_F(Input, EventsAndPollingDoNotTakeEachOthersPresses) {
    PushKey(SDLK_LEFT, true);
    PushKey(SDLK_LEFT, true, true); // a repeat is no event
    PushKey(SDLK_LEFT, false);
    EXPECT_EQ(KeyWasHit(37), 1);
    EXPECT_EQ(TakeEvents(), (std::vector<TInputEvent>{KeyEvent(TEventKind::kKeyPressed, 37),
                                                      KeyEvent(TEventKind::kKeyReleased, 37)}));
    PushKey(SDLK_a, true);
    PushKey(SDLK_a, false);
    EXPECT_EQ(TakeEvents(), (std::vector<TInputEvent>{KeyEvent(TEventKind::kKeyPressed, 65),
                                                      KeyEvent(TEventKind::kKeyReleased, 65)}));
    EXPECT_EQ(KeyWasHit(65), 1);

    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(TakeEvents(), (std::vector<TInputEvent>{{TEventKind::kCloseRequested, 0, 0, 0, 0}}));
    EXPECT_EQ(KeyWasHit(27), 1);

    // Dropped input is gone from both.
    PushKey(SDLK_SPACE, true);
    PushKey(SDLK_SPACE, false);
    DropPendingInput();
    EXPECT_EQ(KeyWasHit(32), 0);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Input, MouseButtonEventsSayWhere) {
    const std::string id = XWindowId();
    ASSERT_EQ(Shell("xdotool mousemove --sync --window " + id + " 100 50"), 0);
    ASSERT_TRUE(WaitFor([] { return MousePosX() == 100 && MousePosY() == 50; }));
    DropPendingInput();
    ASSERT_EQ(Shell("xdotool click 3"), 0);
    std::vector<TInputEvent> events;
    EXPECT_TRUE(WaitFor([&events] {
        for (TInputEvent event; PollEvent(event);)
            if (event.kind == TEventKind::kMousePressed || event.kind == TEventKind::kMouseReleased)
                events.push_back(event);
        return events.size() >= 2;
    }));
    EXPECT_EQ(events, (std::vector<TInputEvent>{{TEventKind::kMousePressed, 0, 3, 100, 50},
                                                {TEventKind::kMouseReleased, 0, 3, 100, 50}}));
}

TEST_F(Input, PointerMovesSayWhereToAndByHowMuch) {
    const std::string id = XWindowId();
    // Somewhere else than the last test left it: --sync waits for a move.
    ASSERT_EQ(Shell("xdotool mousemove --sync --window " + id + " 70 60"), 0);
    ASSERT_TRUE(WaitFor([] { return MousePosX() == 70 && MousePosY() == 60; }));
    DropPendingInput();
    ASSERT_EQ(Shell("xdotool mousemove --sync --window " + id + " 130 40"), 0);
    // However the server splits the move, the steps add up to it and the last is where it ends.
    TInputEvent last;
    int dx = 0, dy = 0;
    EXPECT_TRUE(WaitFor([&] {
        for (TInputEvent event; PollEvent(event);)
            if (event.kind == TEventKind::kMouseMoved) {
                dx += event.dx;
                dy += event.dy;
                last = event;
            }
        return last.x == 130 && last.y == 40;
    })) << last.x
        << "," << last.y;
    EXPECT_EQ(dx, 60);
    EXPECT_EQ(dy, -20);
}

TEST_F(Input, CloseRequestCountsAsEscapeButQuitAloneDoesNot) {
    PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
    EXPECT_EQ(KeyWasHit(27), 1);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_EQ(KeyWasHit(27), 0);
}

TEST_F(Input, MousePositionAndButtons) {
    const std::string id = XWindowId();
    ASSERT_EQ(Shell("xdotool mousemove --sync --window " + id + " 100 50"), 0);
    EXPECT_TRUE(WaitFor([] { return MousePosX() == 100 && MousePosY() == 50; })) << MousePosX() << "," << MousePosY();

    for (int button : {1, 2, 3}) {
        ASSERT_EQ(Shell("xdotool mousedown " + std::to_string(button)), 0);
        EXPECT_TRUE(WaitFor([&] { return MouseDown(button) == 1; })) << button;
        for (int other : {1, 2, 3})
            if (other != button) {
                EXPECT_EQ(MouseDown(other), 0) << button << " " << other;
            }
        ASSERT_EQ(Shell("xdotool mouseup " + std::to_string(button)), 0);
        EXPECT_TRUE(WaitFor([&] { return MouseDown(button) == 0; })) << button;
    }
    for (int button : {0, 4, -1}) EXPECT_EQ(MouseDown(button), 0) << button;
}

TEST_F(Input, DialogAnswersOneForOkAndZeroForCancel) {
    struct Case {
        const char* key;
        int answer;
        std::string question;
    };
    const std::string question = "Are you sure you want to quit now?";
    // A line of 6,000 characters is fitted to the dialog, and the game goes on.
    const Case cases[] = {{"Return", 1, question}, {"Escape", 0, question}, {"Return", 1, std::string(6000, 'x')}};
    for (const auto& [key, answer, asked] : cases) {
        // A hit from before the dialog stays; the key that answers it must not leak.
        PushKey(SDLK_SPACE, true);
        PushKey(SDLK_SPACE, false);
        // Return or Escape pressed while the dialog is open (pushed once its
        // window is there, and before the answerer may answer) must not leak.
        // The dialog may fork this process, so the thread is started and
        // asleep before it opens: a thread caught starting up could hold a
        // lock that the forked copy then waits for.
        TempFolder handover;
        DialogAnswerer answerer(key, 60s, handover.Path().string());
        std::latch asleep(1);
        std::thread presser([&asleep, &handover, key = std::string(key)] {
            asleep.count_down();
            if (!WaitForFile(handover / "seen", 60s)) return;
            PushKey(key == "Return" ? SDLK_RETURN : SDLK_ESCAPE, true);
            PushKey(key == "Return" ? SDLK_RETURN : SDLK_ESCAPE, false);
            std::ofstream(handover / "go").put('\n');
        });
        asleep.wait();
        const int result = ConfirmDialog(asked, 0);
        presser.join();
        EXPECT_TRUE(answerer.Wait()) << key;
        EXPECT_EQ(result, answer) << key;
        EXPECT_EQ(KeyWasHit(13), 0) << key;
        EXPECT_EQ(KeyWasHit(27), 0) << key;
        EXPECT_EQ(KeyWasHit(32), 1) << key;
        EXPECT_EQ(TakeEvents(), (std::vector<TInputEvent>{KeyEvent(TEventKind::kKeyPressed, 32),
                                                          KeyEvent(TEventKind::kKeyReleased, 32)}))
            << key;
    }
}

TEST_F(Input, WheelStepsSinceTheLastCallOnBothAxes) {
    MouseWheelX();
    MouseWheelY();
    // Buttons 4 and 5 turn the wheel up and down, 6 and 7 tilt it left and right.
    ASSERT_EQ(Shell("xdotool click --repeat 3 4"), 0);
    int up = 0;
    EXPECT_TRUE(WaitFor([&up] {
        up += MouseWheelY();
        return up >= 3;
    }));
    EXPECT_EQ(up, 3);
    ASSERT_EQ(Shell("xdotool click 5 click 7 click 7"), 0);
    int down = 0, right = 0;
    EXPECT_TRUE(WaitFor([&] {
        down += MouseWheelY();
        right += MouseWheelX();
        return down <= -1 && right >= 2;
    }));
    EXPECT_EQ(down, -1);
    EXPECT_EQ(right, 2);
    EXPECT_EQ(MouseWheelY(), 0) << "then forgotten";
}

TEST_F(Input, TypedTextIsTakenOnlyWhileTextInputIsOn) {
    StopTextInput();
    ASSERT_EQ(Shell("xdotool type --delay 20 ignored"), 0);
    EXPECT_TRUE(WaitFor([] { return KeyWasHit(68) > 0; })); // the last key has arrived
    EXPECT_EQ(TypedText(), "");

    StartTextInput();
    ASSERT_EQ(Shell("xdotool type --delay 20 'Ab 1'"), 0);
    std::string text;
    // Taken before the map changes: the keys are read with the map of the moment.
    EXPECT_TRUE(WaitFor([&text] {
        text += TypedText();
        return text.size() >= 4;
    }));
    EXPECT_EQ(text, "Ab 1");
    // "é" through a keyboard map that has it on a key of its own (the French
    // one's 2), as a player's system would give it; the map is put back after.
    struct KeyboardMap {
        KeyboardMap() { ok = Shell("setxkbmap fr") == 0; }
        ~KeyboardMap() { Shell("setxkbmap us"); }
        bool ok = false;
    } french;
    ASSERT_TRUE(french.ok);
    ASSERT_EQ(Shell("xdotool key eacute"), 0);
    EXPECT_TRUE(WaitFor([&text] {
        text += TypedText();
        return text.size() >= 6;
    }));
    EXPECT_EQ(text, "Ab 1\xc3\xa9");
    EXPECT_EQ(TypedText(), "") << "then forgotten";
    StopTextInput();
}

TEST_F(Input, WheelTextFocusAndSizeArriveAsEvents) {
    DropPendingInput();
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.windowID = SDL_GetWindowID(Window());
    wheel.wheel.x = -1;
    wheel.wheel.y = 2;
    SDL_PushEvent(&wheel);
    SDL_Event flipped = wheel;
    flipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    SDL_PushEvent(&flipped);
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    text.text.windowID = SDL_GetWindowID(Window());
    std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xc3\xa9");
    SDL_PushEvent(&text);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    const std::vector<TInputEvent> expected = {
        {.kind = TEventKind::kWheelMoved, .x = -1, .y = 2},
        {.kind = TEventKind::kWheelMoved, .x = 1, .y = -2}, // the wheel's own turn
        {.kind = TEventKind::kTextTyped, .text = "\xc3\xa9"},
        {.kind = TEventKind::kFocusChanged, .hasFocus = false},
        {.kind = TEventKind::kFocusChanged, .hasFocus = true},
    };
    std::vector<TInputEvent> got;
    for (TInputEvent event; PollEvent(event);) got.push_back(event);
    EXPECT_EQ(got, expected);
    EXPECT_EQ(MouseWheelX(), 0) << "the two cancel out";
    EXPECT_EQ(MouseWheelY(), 0);
    EXPECT_EQ(TypedText(), "\xc3\xa9") << "polling sees the same text";
}

} // namespace

namespace {

// Without a window manager (the tests' bare Xvfb) the dialog must place
// itself over the game's window and take the keys: the answerer here types
// Return into whatever has the focus, as a player would, once the focus is
// the dialog's, and writes down where the dialog stood.
TEST_F(Input, TheDialogOpensCentredOnTheWindowWithTheFocus) {
    TempFolder handover;
    const std::string where = handover / "where";
    const std::string script =
        "end=$(( $(date +%s) + 60 )); seen=; "
        "while [ $(date +%s) -le $end ]; do "
        "  id=$(xwininfo -root -tree 2>/dev/null | awk '/\"Confirm\":/ { print $1; exit }'); "
        "  if [ -n \"$id\" ]; then seen=1; "
        "    if [ \"$(xdotool getwindowfocus 2>/dev/null)\" = \"$(( id ))\" ]; then "
        "      xwininfo -id \"$id\" | awk '/Absolute upper-left X/ {x=$4} /Absolute upper-left Y/ {y=$4} "
        "/Width/ {w=$2} /Height/ {h=$2} END {print x, y, w, h}' > '" +
        where +
        "'; xdotool key Return; fi; "
        "  elif [ -n \"$seen\" ]; then exit 0; fi; "
        "  sleep 0.2; "
        "done; "
        "xdotool windowfocus \"$id\" key Escape; exit 1";
    const char* argv[] = {"/bin/sh", "-c", script.c_str(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const int answer = ConfirmDialog("Are you sure you want to quit now?", 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the dialog never had the focus";
    EXPECT_EQ(answer, 1) << "Return answers OK";
    std::ifstream in(where);
    int x = 0, y = 0, width = 0, height = 0;
    ASSERT_TRUE(in >> x >> y >> width >> height);
    int gameX = 0, gameY = 0, gameWidth = 0, gameHeight = 0;
    SDL_GetWindowPosition(Window(), &gameX, &gameY);
    SDL_GetWindowSize(Window(), &gameWidth, &gameHeight);
    EXPECT_NEAR(x + width / 2, gameX + gameWidth / 2, 1) << x << "," << y << " " << width << "x" << height;
    EXPECT_NEAR(y + height / 2, gameY + gameHeight / 2, 1);
    // The game's window has the keys again.
    EXPECT_TRUE(WaitFor([] {
        SDL_PumpEvents();
        return SDL_GetKeyboardFocus() == Window();
    }));
}

} // namespace
