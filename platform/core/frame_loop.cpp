#include "frame_loop.h"

#include "key_codes.h"
#include "runtime.h"

namespace lawyer2d {

void RunFrameLoop(FrameClock& clock, const FrameLoop& loop) {
    bool quit = false;
    for (long frames = 0; !quit;) {
        const float seconds = clock.Tick();
        if (loop.frame) loop.frame(seconds);
        const bool asked = loop.quitAsked ? loop.quitAsked() : KeyWasHit(kKeyEscape) != 0;
        bool quitting = asked && ConfirmDialog(loop.quitQuestion, 0) == 1;
        // What is presented and cleared is the window's frame.
        if (GetDrawTarget()) SetDrawTarget(nullptr);
        PresentFrame();
        ClearFrame();
        if (QuitRequested()) {
            // Taken: a loop run later in the same program starts afresh.
            ClearQuitRequest();
            quitting = true;
        }
        if (quitting && loop.mayQuit && !loop.mayQuit()) quitting = false;
        if (loop.frameLimit >= 0 && ++frames >= loop.frameLimit) quitting = true;
        quit = quitting;
        if (loop.afterFrame) loop.afterFrame(quit);
    }
}

} // namespace lawyer2d
