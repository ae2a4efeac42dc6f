#include "program.h"

#include "actors/delta_time.h"
#include "platform/core/runtime.h"
#include "scene.h"

namespace lawyer2d {

namespace {

// Milliseconds between two clock readings, across a wrap of the 32-bit clock.
std::int32_t Elapsed(std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

} // namespace

int RunProgram() {
    OpenGraphics(ScreenWidth, ScreenHeight, 0, 60);
    std::int32_t lastTime = Milliseconds();
    // Opening the window resets the clear colour to black.
    SetClearColor(155, 155, 155);
    const ScenePtr scene = Scene::Create();

    bool quit = false;
    while (!quit) {
        const std::int32_t now = Milliseconds();
        deltaTime = static_cast<float>(static_cast<double>(Elapsed(lastTime, now)) / 1000.0);
        lastTime = Milliseconds();
        scene->Update();
        scene->Draw(0, 0);
        if (KeyWasHit(kKeyEscape) != 0 && ConfirmDialog("Are you sure you want to quit now?", 0) == 1) quit = true;
        PresentFrame();
        ClearFrame();
    }
    return 0;
}

} // namespace lawyer2d
