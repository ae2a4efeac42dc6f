#include "play/game_runner.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "platform/core/frame_loop.h"
#include "platform/core/input_devices.h"
#include "platform/core/key_codes.h"
#include "platform/core/key_names.h"
#include "platform/core/runtime.h"
#include "play/error_screen.h"
#include "play/folder_watch.h"
#include "play/game_script.h"
#include "play/runaway_watch.h"

namespace lawyer2d {
namespace {

void ReportToStandardError(const ScriptFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.Text().c_str());
    std::fflush(stderr);
}

// The name of the game's save folder: the game folder's own name.
std::string GameName() {
    std::error_code error;
    const std::string name = std::filesystem::current_path(error).filename().string();
    return error || name.empty() ? "game" : name;
}

// What the frame's input events asked of the runner itself.
struct RunnerKeys {
    bool escape = false; // Escape pressed
    bool close = false; // the window's close button
    bool reload = false; // F5 pressed
    bool fullScreen = false; // Alt+Enter pressed: full screen on or off
};

// Takes every waiting input event, hands each to the game's callback for
// it while the game runs, and notes what the runner answers itself.
bool DispatchEvents(GameScript& script, bool running, RunnerKeys& keys) {
    for (TInputEvent event; PollEvent(event);) {
        if (event.kind == TEventKind::kKeyPressed && event.key == kKeyEscape) keys.escape = true;
        if (event.kind == TEventKind::kKeyPressed && event.key == kKeyF5) keys.reload = true;
        if (event.kind == TEventKind::kCloseRequested) keys.close = true;
        if (event.kind == TEventKind::kKeyPressed && event.key == kKeyEnter && KeyIsDown(kKeyAlt)) {
            keys.fullScreen = true; // the runner's own, as a window's title bar is
            continue;
        }
        if (!running) continue;
        switch (event.kind) {
        case TEventKind::kKeyPressed: running = script.Call("keypressed", {event.key, KeyName(event.key)}); break;
        case TEventKind::kKeyReleased: running = script.Call("keyreleased", {event.key, KeyName(event.key)}); break;
        case TEventKind::kMousePressed: running = script.Call("mousepressed", {event.x, event.y, event.button}); break;
        case TEventKind::kMouseReleased:
            running = script.Call("mousereleased", {event.x, event.y, event.button});
            break;
        case TEventKind::kCloseRequested: break;
        case TEventKind::kWheelMoved: running = script.Call("wheelmoved", {event.x, event.y}); break;
        case TEventKind::kTextTyped: running = script.Call("textinput", {event.text}); break;
        case TEventKind::kGamepadPressed:
            running = script.Call("gamepadpressed", {event.pad, GamepadButtonName(event.button)});
            break;
        case TEventKind::kGamepadReleased:
            running = script.Call("gamepadreleased", {event.pad, GamepadButtonName(event.button)});
            break;
        case TEventKind::kGamepadAdded: running = script.Call("gamepadadded", {event.pad}); break;
        case TEventKind::kGamepadRemoved: running = script.Call("gamepadremoved", {event.pad}); break;
        case TEventKind::kFocusChanged: running = script.Call("focus", {event.hasFocus}); break;
        case TEventKind::kResized: running = script.Call("resize", {event.x, event.y}); break;
        case TEventKind::kMouseMoved:
            running = script.Call("mousemoved", {event.x, event.y, event.dx, event.dy});
            break;
        }
    }
    return running;
}

// Opens the window `window` asks for, or changes the open one where
// `open` differs from it.
void ApplyWindow(const WindowRequest& window, const WindowRequest* open) {
    if (open == nullptr || window.title != open->title) {
        if (!window.title.empty() || open != nullptr) SetWindowTitle(window.title);
    }
    if (open == nullptr || window.options != open->options) SetWindowOptions(window.options);
    if (open == nullptr || window.width != open->width || window.height != open->height ||
        window.hertz != open->hertz || window.fullScreen != open->fullScreen)
        OpenGraphics(window.width, window.height, window.fullScreen ? 32 : 0, window.hertz);
}

} // namespace

int RunGame(const std::string& folder, const RunnerOptions& options) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "play: cannot enter the game folder %s\n", folder.c_str());
        return 1;
    }
    const auto report = options.report ? options.report : ReportToStandardError;

    FolderWatch watch(options.watch ? "." : "");
    RunawayWatch runaway(options.runawayClock, [&] { return options.watch && watch.Changed(); });
    GameScript script(GameName());
    script.Engine().SetInterruptCheck([&runaway] { return runaway.Check(); });
    // After a call into the game: a stop asked from the window drops the keys
    // that asked it; one that asks to run the game afresh is no failure to
    // report, the reload comes after the frame.
    bool reloadNow = false;
    auto askedAfresh = [&] {
        const RunawayWatch::Stop stop = runaway.TakeStop();
        if (stop != RunawayWatch::Stop::kNone) DropPendingInput();
        reloadNow = reloadNow || (stop == RunawayWatch::Stop::kAfresh && options.watch);
        return reloadNow;
    };
    std::optional<WindowRequest> request;
    runaway.CallStarts();
    bool running = script.Start() && script.Window(request);
    WindowRequest window = request.value_or(WindowRequest{});
    ApplyWindow(window, nullptr);
    // Starts the gamepads: those already connected reach the game's
    // gamepadadded with the first frame's events.
    GamepadCount();
    FrameClock clock;
    clock.Start();
    runaway.CallStarts();
    if (running) running = script.Call("load");
    if (!askedAfresh() && !running) report(script.Failure());

    ErrorScreen errorScreen;
    RunnerKeys keys;
    FrameLoop loop;
    loop.frame = [&](float seconds) {
        keys = {};
        const bool wasRunning = running;
        runaway.CallStarts();
        running = DispatchEvents(script, running, keys);
        if (keys.fullScreen) SetFullScreen(!IsFullScreen());
        if (running) running = script.Call("update", {static_cast<double>(seconds)}) && script.Call("draw");
        if (!askedAfresh() && wasRunning && !running) report(script.Failure());
        if (!running && !reloadNow) errorScreen.Draw(script.Failure(), GraphicsWidth(), GraphicsHeight());
    };
    // Escape is the runner's unless the game took it: its event is seen
    // whatever the game polled, and KeyWasHit (as the demo asks it) sees a
    // press that came after the events were taken.
    loop.quitAsked = [&] {
        if (window.escape || !running) return KeyWasHit(kKeyEscape) != 0 || keys.escape || keys.close;
        if (keys.close) Quit();
        return false;
    };
    loop.mayQuit = [&] {
        bool declined = false;
        if (running && !script.Call("quit", {}, &declined)) {
            running = false;
            report(script.Failure());
        }
        return !declined;
    };
    loop.afterFrame = [&](bool last) {
        // Asked after the frame's wait in PresentFrame, so that a change saved
        // meanwhile shows in the very next frame.
        const bool changed = options.watch && watch.Changed();
        if ((changed || (options.watch && keys.reload) || reloadNow) && !last) {
            reloadNow = false;
            // What was pressed at the error screen was not meant for the game.
            if (!running) DropPendingInput();
            // A fresh Lua state; the clock stays, and so does the window
            // where the new window table leaves it as it was. The old game's
            // turn, camera and pushed transforms do not, nor a hidden pointer.
            ResetTransform();
            SetMouseVisible(true);
            std::optional<WindowRequest> changedWindow;
            runaway.CallStarts();
            running = script.Start() && script.Window(changedWindow);
            if (running) {
                const WindowRequest next = changedWindow.value_or(WindowRequest{});
                ApplyWindow(next, &window);
                window = next;
                running = script.Call("load");
            }
            if (!askedAfresh() && !running) report(script.Failure());
        }
    };
    RunFrameLoop(clock, loop);
    return 0;
}

} // namespace lawyer2d
