#include "program.h"

#include "platform/core/frame_loop.h"
#include "platform/core/runtime.h"
#include "scene.h"

namespace lawyer2d {

int RunProgram() {
    OpenGraphics(ScreenWidth, ScreenHeight, 0, 60);
    FrameClock clock;
    clock.Start();
    // Opening the window resets the clear colour to black.
    SetClearColor(155, 155, 155);
    const ScenePtr scene = Scene::Create();

    FrameLoop loop;
    loop.frame = [&scene](float) {
        scene->Update();
        scene->Draw(0, 0);
    };
    RunFrameLoop(clock, loop);
    return 0;
}

} // namespace lawyer2d
