// Play sounds: the music loop from "Lawyer Sounds" (beside the executable)
// plays on while Space drops a coin sound at the mouse's place from left to
// right, J a jump an octave up or down at random, and M pauses the music.
// With no sound device it runs silent and says so. Escape ends it.

#include <cstdio>
#include <exception>
#include <random>
#include <string>

#include "platform/audio/sound.h"
#include "platform/core/files.h"
#include "platform/core/key_codes.h"
#include "platform/core/runtime.h"
#include "platform/text/text.h"

using namespace lawyer2d;

namespace {

int Run() {
    const std::string folder = ExecutableFolder() + "/Lawyer Sounds/";
    const TSoundPtr coin = LoadSound(folder + "Coin.wav");
    const TSoundPtr jump = LoadSound(folder + "Jump.wav");
    const TMusicPtr music = LoadMusic(folder + "Music Loop.flac");
    if (!coin || !jump || !music) {
        std::fprintf(stderr, "Cannot load the sounds\n%s\n", LastLoadFailure().c_str());
        return 255;
    }
    OpenGraphics(640, 512, 0, 60);
    SetClearColor(40, 60, 90);
    const TFontPtr font = LoadFont("", 18);
    music->SetLooping(true);
    music->Play();

    std::mt19937 pick(2027);
    while (!KeyWasHit(kKeyEscape)) {
        if (KeyWasHit(kKeySpace)) PlaySound(*coin, 0.8f, MousePosX() / 320.0f - 1.0f);
        if (KeyWasHit(kKeyJ)) PlaySound(*jump, 0.8f, 0.0f, pick() % 2 ? 2.0f : 0.5f);
        if (KeyWasHit(kKeyM)) music->IsPlaying() ? music->Pause() : music->Resume();
        ClearFrame();
        const std::string state = SoundAvailable() ? "music at " + std::to_string(music->Position()).substr(0, 4) + " s"
                                                   : "silent: " + SoundUnavailableBecause();
        DrawText(*font, "Space: a coin where the mouse is. J: a jump. M: music.\n" + state, 16, 40);
        PresentFrame();
    }
    return 0;
}

} // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
