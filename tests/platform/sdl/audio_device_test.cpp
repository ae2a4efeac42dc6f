// Sound through SDL's real audio device on its disk driver, which writes
// exactly the samples each buffer held: sounds and music come out sample
// for sample, music plays to its end and loops.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/audio/sound_fixtures.h"
#include "platform/core/runtime.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// Waits for `done` with a limit far beyond what it takes on a busy machine.
bool WaitFor(const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

class DiskAudio : public testing::Test {
protected:
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        // A millisecond a buffer: five times real time, so that music decoding keeps ahead.
        setenv("SDL_DISKAUDIODELAY", "1", 1);
    }
    void TearDown() override { CloseSound(); }

    // Everything the device played, once it is closed.
    std::vector<float> Played() {
        CloseSound();
        std::ifstream in(output_, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(in), {}};
        std::vector<float> samples(bytes.size() / sizeof(float));
        std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
        return samples;
    }

    TempFolder folder_;
    const std::string output_ = folder_ / "played.raw";
};

// The played frames from the first that is not silent, as many as want has.
std::vector<float> FromFirstSound(const std::vector<float>& played, std::size_t size) {
    std::size_t at = 0;
    while (at < played.size() && played[at] == 0.0f && played[at + 1] == 0.0f) at += 2;
    return {played.begin() + static_cast<std::ptrdiff_t>(std::min(at, played.size())),
            played.begin() + static_cast<std::ptrdiff_t>(std::min(at + size, played.size()))};
}

// The played frames with every silent frame left out.
std::vector<float> Heard(const std::vector<float>& played) {
    std::vector<float> heard;
    for (std::size_t i = 0; i + 1 < played.size(); i += 2)
        if (played[i] != 0.0f || played[i + 1] != 0.0f) heard.insert(heard.end(), {played[i], played[i + 1]});
    return heard;
}

} // namespace

TEST_F(DiskAudio, AWavAndAFlacComeOutSampleForSample) {
    ASSERT_TRUE(SoundAvailable()) << SoundUnavailableBecause();
    const TestSound stereo = PositiveTone(3000, 2);
    const TestSound mono = PositiveTone(2000, 1);
    for (const auto& [name, format] : {std::pair{"tone.wav", SF_FORMAT_WAV}, std::pair{"tone.flac", SF_FORMAT_FLAC}}) {
        SCOPED_TRACE(name);
        const TSoundPtr sound = LoadSound(WriteSound(folder_ / name, stereo, format));
        ASSERT_TRUE(sound) << LastLoadFailure();
        const TVoice voice = PlaySound(*sound);
        ASSERT_TRUE(WaitFor([&] { return !voice.IsPlaying(); }));
        const std::vector<float> played = Played();
        const std::vector<float> want = stereo.AsFloats();
        EXPECT_EQ(FromFirstSound(played, want.size()), want);
        EXPECT_EQ(Heard(played), want) << "nothing else was heard";
    }

    // One channel, hard left: the left channel is the sound itself.
    const TSoundPtr sound = LoadSound(WriteSound(folder_ / "mono.wav", mono, SF_FORMAT_WAV));
    ASSERT_TRUE(sound) << LastLoadFailure();
    const TVoice voice = PlaySound(*sound, 1.0f, -1.0f);
    ASSERT_TRUE(WaitFor([&] { return !voice.IsPlaying(); }));
    std::vector<float> want;
    for (const float s : mono.AsFloats()) want.insert(want.end(), {s, 0.0f});
    EXPECT_EQ(FromFirstSound(Played(), want.size()), want);
}

TEST_F(DiskAudio, MusicPlaysToItsEndAndLoops) {
    const TestSound tune = PositiveTone(12000, 2); // a quarter of a second
    const std::string path = WriteSound(folder_ / "tune.flac", tune, SF_FORMAT_FLAC);
    const std::vector<float> want = tune.AsFloats();
    {
        const TMusicPtr music = LoadMusic(path);
        ASSERT_TRUE(music) << LastLoadFailure();
        music->Play();
        ASSERT_TRUE(WaitFor([&] { return !music->IsPlaying(); }));
        EXPECT_DOUBLE_EQ(music->Position(), music->Length());
        EXPECT_EQ(Heard(Played()), want) << "once, whole, with gaps only where decoding fell behind";
    }

    const TMusicPtr music = LoadMusic(path);
    ASSERT_TRUE(music) << LastLoadFailure();
    music->SetLooping(true);
    music->Play();
    int wraps = 0;
    double last = 0.0;
    ASSERT_TRUE(WaitFor([&] {
        const double now = music->Position();
        if (now < last) ++wraps;
        last = now;
        return wraps >= 2;
    }));
    EXPECT_TRUE(music->IsPlaying());
    music->Stop();
    const std::vector<float> heard = Heard(Played());
    ASSERT_GE(heard.size(), 2 * want.size());
    for (std::size_t i = 0; i < heard.size(); ++i)
        ASSERT_EQ(heard[i], want[i % want.size()]) << "sample " << i << " of what was heard";
}
