// The Lua game with sound, run by `play` with SDL's disk audio driver as its
// sound device: its music loop comes out sample for sample at the volume the
// game sets.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/core/runtime.h"
#include "support/environment.h"
#include "support/spawn.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

std::vector<float> ReadFloats(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / sizeof(float));
    std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
    return samples;
}

std::size_t FirstSoundFrame(const std::vector<float>& samples) {
    std::size_t frame = 0;
    while (2 * frame + 1 < samples.size() && samples[2 * frame] == 0.0f && samples[2 * frame + 1] == 0.0f) ++frame;
    return frame;
}

} // namespace

TEST(SoundGame, PlaysItsMusicLoopSampleForSample) {
    TempFolder folder;
    const std::string played = folder / "played.raw";
    const std::vector<std::string> environment =
        EnvironmentWith({"SDL_AUDIODRIVER", "SDL_DISKAUDIOFILE", "SDL_DISKAUDIODELAY"},
                        {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + played,
                         // About a buffer's time a buffer: paced as a device is.
                         "SDL_DISKAUDIODELAY=5"});
    const pid_t pid = SpawnWithErrorsTo({PLAY_EXECUTABLE, SOUND_GAME}, environment, folder / "errors.txt");
    ASSERT_NE(pid, 0);

    // Half a second of music and more, then the game is stopped.
    constexpr std::size_t kFrames = 24000;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    struct stat info {};
    while ((stat(played.c_str(), &info) != 0 || static_cast<std::size_t>(info.st_size) < 4 * kFrames * 8) &&
           std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);

    const TSoundPtr music = LoadSound(std::string(SOUNDS_FOLDER) + "/Music Loop.flac");
    ASSERT_TRUE(music) << LastLoadFailure();
    std::vector<float> want = music->Data()->samples;
    for (float& s : want) s *= 0.5f; // the game's music volume
    const std::vector<float> got = ReadFloats(played);
    const std::size_t wantFrom = FirstSoundFrame(want), gotFrom = FirstSoundFrame(got);
    ASSERT_GE(got.size(), 2 * (gotFrom + kFrames)) << "errors: " << std::ifstream(folder / "errors.txt").rdbuf();
    for (std::size_t i = 0; i < 2 * kFrames; ++i)
        ASSERT_EQ(got[2 * gotFrom + i], want[2 * wantFrom + i]) << "sample " << i << " of the music";
}
