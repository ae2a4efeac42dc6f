#include "play/game_runner.h"

#include <unistd.h>

#include <cstdio>
#include <optional>

#include "platform/core/frame_loop.h"
#include "platform/core/key_codes.h"
#include "platform/core/runtime.h"
#include "play/error_screen.h"
#include "play/folder_watch.h"
#include "play/game_script.h"

namespace lawyer2d {
namespace {

void ReportToStandardError(const ScriptFailure& failure) {
    std::fprintf(stderr, "%s\n", failure.Text().c_str());
    std::fflush(stderr);
}

} // namespace

int RunGame(const std::string& folder, const RunnerOptions& options) {
    if (!folder.empty() && chdir(folder.c_str()) != 0) {
        std::fprintf(stderr, "play: cannot enter the game folder %s\n", folder.c_str());
        return 1;
    }
    const auto report = options.report ? options.report : ReportToStandardError;

    GameScript script;
    std::optional<WindowRequest> request;
    bool running = script.Start() && script.Window(request);
    const WindowRequest window = request.value_or(WindowRequest{});
    if (!window.title.empty()) SetWindowTitle(window.title);
    OpenGraphics(window.width, window.height, window.fullScreen ? 32 : 0, window.hertz);
    FrameClock clock;
    clock.Start();
    if (running) running = script.Call("load");
    if (!running) report(script.Failure());

    FolderWatch watch(options.watch ? "." : "");
    ErrorScreen errorScreen;
    FrameLoop loop;
    loop.frame = [&](float seconds) {
        if (running) {
            running = script.Call("update", {static_cast<double>(seconds)}) && script.Call("draw");
            if (!running) report(script.Failure());
        }
        if (!running) errorScreen.Draw(script.Failure(), window.width, window.height);
    };
    loop.afterFrame = [&](bool last) {
        // Asked after the frame's wait in PresentFrame, so that a change saved
        // meanwhile shows in the very next frame. Both are asked every frame.
        const bool changed = options.watch && watch.Changed();
        const bool reload = (options.watch && KeyWasHit(kKeyF5) != 0) || changed;
        if (reload && !last) {
            // A fresh Lua state; the window and the clock stay.
            std::optional<WindowRequest> ignored;
            running = script.Start() && script.Window(ignored) && script.Call("load");
            if (!running) report(script.Failure());
        }
    };
    RunFrameLoop(clock, loop);
    return 0;
}

} // namespace lawyer2d
