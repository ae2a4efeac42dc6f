#include "frame_loop.h"

#include "key_codes.h"
#include "runtime.h"

namespace lawyer2d {

void RunFrameLoop(FrameClock& clock, const FrameLoop& loop) {
    bool quit = false;
    for (long frames = 0; !quit;) {
        const float seconds = clock.Tick();
        if (loop.frame) loop.frame(seconds);
        if (KeyWasHit(kKeyEscape) != 0 && ConfirmDialog(loop.quitQuestion, 0) == 1) quit = true;
        PresentFrame();
        ClearFrame();
        if (loop.frameLimit >= 0 && ++frames >= loop.frameLimit) quit = true;
        if (QuitRequested()) {
            // Taken: a loop run later in the same program starts afresh.
            ClearQuitRequest();
            quit = true;
        }
        if (loop.afterFrame) loop.afterFrame(quit);
    }
}

} // namespace lawyer2d
