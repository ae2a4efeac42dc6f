// A window, a pile of pictures from a folder, an animation that follows the
// mouse, and Escape to quit after asking. `game --frames N` ends by itself
// after N frames (for checks that run it unattended).
#include <cstdlib>
#include <cstring>

#include "lawyer2d.h"

using namespace lawyer2d;

int main(int argc, char** argv) {
    const long frames = argc == 3 && std::strcmp(argv[1], "--frames") == 0 ? std::atol(argv[2]) : -1;
    try {
        EnterExecutableFolder(); // "pictures" lies beside the executable
        OpenGraphics(640, 480, 0, 60); // a window on the SDL backend, 60 frames a second
        SetClearColor(40, 60, 90);
        const GraphicPilePtr pile = GraphicPile::Create();
        LoadFolder("pictures", *pile);
        const AnimationPtr run = Animation::Create("Run Right", pile, 1, 1.0f / 30.0f);
        run->Play();
        FrameClock clock;
        clock.Start();
        FrameLoop loop; // each frame: the clock, this, Escape, present, clear
        loop.frame = [&run](float) {
            run->Update(); // advances by deltaTime, which the clock has just written
            SetBlendMode(kBlendAlpha);
            run->Draw(MousePosX(), MousePosY());
        };
        loop.quitQuestion = "Quit the game?";
        loop.frameLimit = frames;
        RunFrameLoop(clock, loop);
        return 0;
    } catch (const std::exception& error) {
        return ReportFailure(error); // the message, its cause, and status 255
    }
}
