// lawyer-sounds: the examples' sounds, the same bytes on every run, each a
// sound the toolkit loads, and a music loop that joins end to start.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/audio/sound.h"
#include "platform/core/runtime.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// Runs the tool through the shell, with the folder in single quotes so that spaces in it survive.
// A tool ended by a signal has no exit code and gives -1, so a crash cannot pass for success.
int RunSounds(const std::string& folder) {
    const std::string command = std::string("'") + LAWYER_SOUNDS + "' '" + folder + "'";
    const int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A file that cannot be opened gives an empty string, so two missing files would compare equal;
// the test therefore asserts that the first is not empty before it compares them.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(LawyerSounds, WritesTheSameSoundsEveryRun) {
    TempFolder first, second;
    ASSERT_EQ(RunSounds(first / "sounds"), 0);
    ASSERT_EQ(RunSounds(second / "sounds"), 0);
    struct Expected {
        const char* file;
        int channels;
        double seconds;
    };
    for (const Expected& e :
         {Expected{"Step 1.wav", 1, 0.14}, Expected{"Step 2.wav", 1, 0.14}, Expected{"Jump.wav", 1, 0.3},
          Expected{"Coin.wav", 1, 0.45}, Expected{"Question.wav", 1, 0.6}, Expected{"Music Loop.flac", 2, 8.0}}) {
        SCOPED_TRACE(e.file);
        const std::string path = first / "sounds/" + e.file;
        const std::string bytes = Bytes(path);
        ASSERT_FALSE(bytes.empty());
        EXPECT_EQ(bytes, Bytes(second / "sounds/" + e.file));
        const TSoundPtr sound = LoadSound(path);
        ASSERT_TRUE(sound) << LastLoadFailure();
        EXPECT_EQ(sound->Channels(), e.channels);
        // This allows only floating-point rounding, so a single frame too many or too few fails.
        EXPECT_DOUBLE_EQ(sound->Length(), e.seconds);
        float peak = 0;
        // The largest swing either way over all channels together: above 0.3 the sound is not near
        // silence, below 0.75 it stays well short of full scale at 1.0.
        for (const float s : sound->Data()->samples) peak = std::max(peak, std::abs(s));
        EXPECT_GT(peak, 0.3f);
        EXPECT_LT(peak, 0.75f);
    }
    // The loop starts and ends quiet, so that it joins without a click.
    const TSoundPtr music = LoadSound(first / "sounds/Music Loop.flac");
    const std::vector<float>& samples = music->Data()->samples;
    EXPECT_LT(std::abs(samples.front()), 0.01f);
    EXPECT_LT(std::abs(samples.back()), 0.01f);
}
