// A machine where no sound device opens: the game runs silent, every call
// works, and one line on standard error says why.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/audio/sound.h"
#include "platform/audio/sound_fixtures.h"
#include "platform/core/runtime.h"
#include "support/temp_folder.h"

using namespace lawyer2d;
using testing::HasSubstr;

TEST(NoSoundDevice, TheGameRunsSilentWithOneLineSayingWhy) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    TempFolder folder;
    const TSoundPtr sound = LoadSound(WriteSound(folder / "tone.wav", PositiveTone(480), SF_FORMAT_WAV));
    ASSERT_TRUE(sound);

    testing::internal::CaptureStderr();
    EXPECT_FALSE(SoundAvailable());
    TVoice voice = PlaySound(*sound, 0.5f, 0.25f, 1.5f);
    voice.SetPan(-1.0f);
    SetMasterVolume(0.5f);
    const TMusicPtr music = LoadMusic(folder / "tone.wav");
    ASSERT_TRUE(music);
    music->Play();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_THAT(said, HasSubstr("No sound device could be opened ("));
    EXPECT_THAT(said, HasSubstr("the game runs silent\n"));
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_THAT(SoundUnavailableBecause(), HasSubstr("no-such-driver"));

    // Time passes as with a device: the voice and the music end.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while ((voice.IsPlaying() || music->IsPlaying()) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    CloseSound();
}
