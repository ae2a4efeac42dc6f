// The sound calls on the recording backend, which renders the mixer on
// demand: voices and music reach the device's buffers as played, and with
// no device every call works and nothing is heard.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "sound_fixtures.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// Frames [from, from + count) of a sound as the mixer plays a two-channel
// sound in the middle: as they are.
std::vector<float> Frames(const TestSound& sound, int from, int count) {
    // A frame is two samples, hence the doubling. The sound must have two channels and at least
    // from + count frames, since the range is not checked.
    const std::vector<float> all = sound.AsFloats();
    return {all.begin() + from * 2, all.begin() + (from + count) * 2};
}

std::vector<float> Joined(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The first buffer that is not silent: after a seek, the blocks decoded
// before it go first.
std::vector<float> FirstHeard(RecordingBackend& backend) {
    // The deadline turns a sound that never arrives into a failed comparison instead of a hang:
    // the last, silent buffer is returned. The buffer found is consumed, so playback stands 256
    // frames further on afterwards.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (;;) {
        std::vector<float> buffer = backend.RenderAudio(256);
        if (std::any_of(buffer.begin(), buffer.end(), [](float s) { return s != 0.0f; }) ||
            std::chrono::steady_clock::now() > until)
            return buffer;
        // Gives decoding time to catch up between two tries.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

class SoundTest : public testing::Test {
protected:
    // The body of a destructor runs before the members go, so the sound is closed while the
    // backend still exists. The backend then goes before the folder, being declared after it.
    ~SoundTest() override { CloseSound(); }
    TempFolder folder_;
    ScopedRecordingBackend backend_;
};

} // namespace

TEST_F(SoundTest, VoicesPlayTheirSoundsFromTheNextBuffer) {
    // The 600 frames are used up in three buffers of 256: two full ones, then the last 88.
    const TestSound tone = ToneSound(600, 2);
    const TSoundPtr sound = LoadSound(WriteSound(folder_ / "tone.wav", tone, SF_FORMAT_WAV));
    ASSERT_TRUE(sound) << LastLoadFailure();
    EXPECT_TRUE(SoundAvailable());
    EXPECT_EQ(SoundUnavailableBecause(), "");

    TVoice voice = PlaySound(*sound);
    EXPECT_TRUE(voice.IsPlaying());
    EXPECT_DOUBLE_EQ(voice.Length(), 600.0 / 48000);
    // A stereo sound in the middle has gain 1 on both sides, so the samples must match exactly.
    EXPECT_EQ(backend_->RenderAudio(256), Frames(tone, 0, 256));
    EXPECT_DOUBLE_EQ(voice.Position(), 256.0 / 48000);

    SetMasterVolume(0.5f);
    EXPECT_EQ(MasterVolume(), 0.5f);
    std::vector<float> half = Frames(tone, 256, 256);
    // Halving a float of this size is exact, so equality still holds at half volume.
    for (float& s : half) s *= 0.5f;
    EXPECT_EQ(backend_->RenderAudio(256), half);
    // The master volume applies to whatever is played next, so it is put back before the following
    // buffers are compared.
    SetMasterVolume(1.0f);

    // Of the last buffer 600 - 512 = 88 frames are sound, and the other 168, two samples each, are
    // silence.
    EXPECT_EQ(backend_->RenderAudio(256), Joined(Frames(tone, 512, 88), std::vector<float>(2 * 168, 0.0f)));
    EXPECT_FALSE(voice.IsPlaying()) << "ended within the buffer";

    TVoice looping = PlaySound(*sound, 1.0f, 0.0f, 1.0f, true);
    backend_->RenderAudio(1000);
    EXPECT_TRUE(looping.IsPlaying());
    // 1000 frames of a 600-frame loop leave the position at 400: it counts within the sound, not
    // the time since the start.
    EXPECT_DOUBLE_EQ(looping.Position(), 400.0 / 48000);
    looping.Stop();
    EXPECT_EQ(backend_->RenderAudio(4), std::vector<float>(8, 0.0f));
}

TEST_F(SoundTest, MusicPlaysSeeksPausesAndStops) {
    const TestSound tune = ToneSound(48000, 2);
    const TMusicPtr music = LoadMusic(WriteSound(folder_ / "tune.flac", tune, SF_FORMAT_FLAC));
    ASSERT_TRUE(music) << LastLoadFailure();
    EXPECT_DOUBLE_EQ(music->Length(), 1.0);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_EQ(backend_->RenderAudio(256), std::vector<float>(512, 0.0f)) << "silent until played";

    music->Play();
    EXPECT_TRUE(music->IsPlaying());
    // This is the very next buffer, compared without the wait used after the seek, so the start of
    // the tune has to be ready by then.
    EXPECT_EQ(backend_->RenderAudio(256), Frames(tune, 0, 256));
    EXPECT_DOUBLE_EQ(music->Position(), 256.0 / 48000);

    music->Seek(0.5);
    // The position names the target at once, although buffers rendered before the new part is
    // decoded may still be silent.
    EXPECT_DOUBLE_EQ(music->Position(), 0.5) << "where it will play from";
    // Half a second is frame 24000. The first buffer heard must begin exactly there, with no
    // silence in front and no frame lost.
    EXPECT_EQ(FirstHeard(*backend_), Frames(tune, 24000, 256));

    music->Pause();
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(music->IsPaused());
    EXPECT_EQ(backend_->RenderAudio(256), std::vector<float>(512, 0.0f));
    // Only the buffer FirstHeard returned counts; the silent one rendered during the pause has not
    // moved the position.
    EXPECT_DOUBLE_EQ(music->Position(), (24000.0 + 256) / 48000);
    music->Resume();
    music->SetVolume(0.5f);
    // Starting at frame 24256 shows that pausing neither skipped nor repeated anything.
    std::vector<float> half = Frames(tune, 24256, 256);
    for (float& s : half) s *= 0.5f;
    EXPECT_EQ(backend_->RenderAudio(256), half);

    music->Stop();
    EXPECT_FALSE(music->IsPlaying());
    // Unlike a pause, a stop goes back to the start.
    EXPECT_DOUBLE_EQ(music->Position(), 0.0);
    EXPECT_EQ(backend_->RenderAudio(256), std::vector<float>(512, 0.0f));

    music->Seek(2.0); // past the end: at the end
    EXPECT_DOUBLE_EQ(music->Position(), 1.0);
}

TEST_F(SoundTest, WithNoDeviceEveryCallWorksSilently) {
    // The sound is closed before the device is taken away, so the calls below look for a device
    // afresh and find none.
    CloseSound();
    backend_->audioDevice = false;
    EXPECT_FALSE(SoundAvailable());
    EXPECT_THAT(SoundUnavailableBecause(), testing::HasSubstr("no sound device"));

    const TestSound tone = ToneSound(100);
    const TSoundPtr sound = LoadSound(WriteSound(folder_ / "tone.wav", tone, SF_FORMAT_WAV));
    ASSERT_TRUE(sound) << "sounds load as ever";
    // Looping, so the sound could not have run out by itself before the checks below.
    TVoice voice = PlaySound(*sound, 0.5f, 0.5f, 2.0f, true);
    voice.SetVolume(1.0f);
    voice.SetPan(0.0f);
    voice.SetPitch(1.0f);
    voice.SetLooping(false);
    voice.Pause();
    voice.Resume();
    voice.Stop();
    EXPECT_FALSE(voice.IsPlaying());
    EXPECT_EQ(voice.Position(), 0.0);
    // The length comes from the sound and not from playback, so it is right even when nothing
    // plays.
    EXPECT_DOUBLE_EQ(voice.Length(), 100.0 / 48000);

    const TMusicPtr music = LoadMusic(folder_ / "tone.wav");
    ASSERT_TRUE(music);
    music->SetLooping(true);
    music->Play();
    music->Seek(0.001);
    music->Pause();
    music->Resume();
    // Checked before the stop: music told to play and resume still does not count as playing when
    // there is no device.
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_DOUBLE_EQ(music->Length(), 100.0 / 48000);
    music->Stop();
    SetMasterVolume(0.25f);
    // None of the calls above may have opened a device on the backend.
    EXPECT_FALSE(backend_->AudioOpen());
}
