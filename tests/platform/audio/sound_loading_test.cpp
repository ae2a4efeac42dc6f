// Loading sounds whole: lossless files come back sample for sample at the
// mixer's rate, other rates are resampled to the full length, and every
// file that cannot be played gets a cause a person can act on.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/audio/sound.h"
#include "platform/audio/sound_decoding.h"
#include "platform/core/runtime.h"
#include "sound_fixtures.h"
#include "support/temp_folder.h"

using namespace lawyer2d;
using testing::HasSubstr;

namespace {

// Reads the file unformatted, so bytes that look like white space are kept. A file that cannot be
// opened gives an empty vector.
std::vector<unsigned char> Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(SoundLoading, LosslessFilesComeBackSampleForSample) {
    TempFolder folder;
    const TestSound mono = ToneSound(1000);
    const TestSound stereo = ToneSound(777, 2);
    for (const auto& [name, format, sound] :
         {std::tuple{"mono.wav", SF_FORMAT_WAV, mono}, std::tuple{"stereo.flac", SF_FORMAT_FLAC, stereo},
          std::tuple{"mono.aiff", SF_FORMAT_AIFF, mono}}) {
        SCOPED_TRACE(name);
        // WriteSound returns the path it wrote, so writing and loading fit in one line.
        const TSoundPtr loaded = LoadSound(WriteSound(folder / name, sound, format));
        ASSERT_TRUE(loaded) << LastLoadFailure();
        // A load that succeeds has to leave no message behind, or callers could take an older one
        // for its own.
        EXPECT_EQ(LastLoadFailure(), "");
        EXPECT_EQ(loaded->Channels(), sound.channels);
        // Exact equality holds because a 16-bit sample divided by 32768 fits a float without
        // rounding, and at 48000 Hz nothing is resampled.
        EXPECT_EQ(loaded->Data()->samples, sound.AsFloats());
        // Length counts frames, not samples: the stereo file has 1554 samples but lasts 777 /
        // 48000 seconds.
        EXPECT_DOUBLE_EQ(loaded->Length(), static_cast<double>(sound.samples.size() / sound.channels) / 48000);
    }
}

TEST(SoundLoading, OtherRatesAreResampledToTheFullLength) {
    TempFolder folder;
    // Two rates below the mixer's and one above, so both directions are covered.
    for (const int rate : {44100, 22050, 96000}) {
        SCOPED_TRACE(rate);
        const TestSound sound = ToneSound(rate / 2, 1, rate); // half a second
        const TSoundPtr loaded = LoadSound(WriteSound(folder / "tone.wav", sound, SF_FORMAT_WAV));
        ASSERT_TRUE(loaded) << LastLoadFailure();
        // Half a second is 24000 frames at 48000 Hz whatever the file's rate: 22050 frames at
        // 44100 Hz become 24000. One frame either way is left for rounding.
        EXPECT_NEAR(static_cast<double>(loaded->Data()->Frames()), 24000.0, 1.0);
        // A slow sine keeps its level through the resampler.
        float peak = 0;
        for (const float s : loaded->Data()->samples) peak = std::max(peak, std::abs(s));
        // The level follows from ToneSound: 9000 for the sine, up to 97 * 30 for the ramp and 300
        // on top make 12210, slightly more than the samples reach. Change it together with that
        // function.
        EXPECT_NEAR(peak, 0.0f + 12210.0f / 32768.0f, 0.02f);
    }
}

TEST(SoundLoading, FilesThatCannotBePlayedSayWhy) {
    TempFolder folder;
    const std::string good = WriteSound(folder / "good.wav", ToneSound(4000), SF_FORMAT_WAV);
    const std::vector<unsigned char> wav = Bytes(good);
    // Gives the first bytes of the good file; the size must not exceed the file's, as nothing
    // checks it.
    const auto cut = [&](std::size_t size) { return std::vector<unsigned char>(wav.begin(), wav.begin() + size); };
    std::vector<unsigned char> hugeHeader = wav;
    // The data chunk's size claims 4 GiB.
    const std::size_t data = std::string(wav.begin(), wav.end()).find("data");
    for (std::size_t i = data + 4; i < data + 8; ++i) hugeHeader[i] = 0xff;
    std::vector<unsigned char> damagedHeader = wav;
    // In a plain WAV file the tag starts at byte 20, after 12 bytes of RIFF header and the 8 that
    // open the format chunk.
    damagedHeader[20] = 0x77; // a WAVE format tag no decoder knows
    std::vector<unsigned char> sixChannels = Bytes(WriteSound(folder / "six.wav", ToneSound(10, 6), SF_FORMAT_WAV));
    // Opening a pipe for reading normally blocks until someone writes to it, so a loader that
    // opened it before looking at its kind would hang here.
    mkfifo((folder / "pipe.wav").c_str(), 0600);

    struct Case {
        std::string name;
        std::vector<unsigned char> bytes;
        std::string cause;
    };
    // The names promise sound and the bytes decide. Each cause is only a part of the message, so
    // the wording around it may change.
    const std::vector<Case> cases{
        {"empty.wav", {}, "the file is empty"},
        {"picture.wav",
         {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 0},
         "not a sound file this toolkit reads"},
        {"text.ogg", std::vector<unsigned char>(200, 'x'), "not a sound file this toolkit reads"},
        {"header-only.wav", cut(44), "the sound"},
        {"truncated.wav", cut(2000), "the sound data ends early"},
        {"huge-header.wav", hugeHeader, "the header claims 4294967295 bytes of samples"},
        {"cut-in-header.wav", cut(30), "damaged"},
        {"format.wav", damagedHeader, "damaged"},
        {"six.wav", sixChannels, "6 channels; a sound has one or two"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.Write(c.name, c.bytes);
        EXPECT_FALSE(LoadSound(path));
        EXPECT_THAT(LastLoadFailure(), HasSubstr(path + ": "));
        EXPECT_THAT(LastLoadFailure(), HasSubstr(c.cause));
        // The failure text belongs to the latest load, so each check of it has to follow its own
        // call directly.
        EXPECT_FALSE(LoadMusic(path)) << "music refuses it too";
        EXPECT_THAT(LastLoadFailure(), HasSubstr(c.cause));
    }

    for (const std::string name : {"missing.wav", "pipe.wav", ""}) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(LoadSound(folder / name));
        // A message ending in a colon and a space would be a path with no cause after it.
        EXPECT_THAT(LastLoadFailure(), testing::Not(testing::EndsWith(": ")));
    }
    // Five frames at 768 kHz resample to none at the mixer's rate.
    const std::string tiny = WriteSound(folder / "tiny.wav", ToneSound(5, 1, 768000), SF_FORMAT_WAV);
    // At 48000 Hz the sound would be 5 * 48000 / 768000, about 0.31 of a frame. The message gives
    // the file's own frames and rate, which the user can check.
    EXPECT_FALSE(LoadSound(tiny));
    EXPECT_THAT(LastLoadFailure(), HasSubstr("the sound is too short to play (5 frames at 768000 Hz)"));
    // The comma operator runs the load first and then reads its message, in that order by the
    // language's rules.
    EXPECT_THAT((LoadSound(folder / "pipe.wav"), LastLoadFailure()), HasSubstr("not a regular file"));
    EXPECT_THAT((LoadSound(folder.Path().string()), LastLoadFailure()), HasSubstr("a folder, not a sound file"));
}
