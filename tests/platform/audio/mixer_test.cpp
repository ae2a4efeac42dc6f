// The mixer against exact samples: volume, the pan law, pitch, looping,
// overlapping voices, clipping, and stop, pause and ends within a buffer.

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "platform/audio/mixer.h"

using namespace lawyer2d;

namespace {

// The samples are interleaved, so with two channels the vector must hold left and right in turn.
// The result is shared and const, which lets a test start several voices from one sound.
std::shared_ptr<const SoundData> Sound(std::vector<float> samples, int channels = 1) {
    auto sound = std::make_shared<SoundData>();
    sound->channels = channels;
    sound->samples = std::move(samples);
    return sound;
}

std::vector<float> Render(Mixer& mixer, int frames) {
    // Every sample starts at 99, a value no correct output holds, so a frame the mixer leaves
    // unwritten fails the comparison. Silence has to be written as zeros.
    std::vector<float> out(static_cast<std::size_t>(frames) * 2, 99.0f);
    mixer.RenderAudio(out.data(), frames);
    return out;
}

// The left channel of rendered frames.
std::vector<float> Left(const std::vector<float>& frames) {
    std::vector<float> left;
    // Output frames are left, right, left, right, so every second sample is the left one. Tests
    // that use this pan a mono sound hard left, where its gain is 1 and the output can be compared
    // with the source samples directly.
    for (std::size_t i = 0; i < frames.size(); i += 2) left.push_back(frames[i]);
    return left;
}

constexpr float kHalfPower = 0.70710677f; // cos(pi / 4) in float

void ExpectNear(const std::vector<float>& got, const std::vector<float>& want) {
    // The size check must stop the function, since the loop indexes both vectors by the length of
    // the first. The loop then allows a few units of float rounding, which the pan and
    // interpolation arithmetic needs.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_FLOAT_EQ(got[i], want[i]) << "sample " << i;
}

} // namespace

TEST(Mixer, VolumeAndPanFollowThePanLaw) {
    struct Case {
        const char* what;
        int channels;
        float volume, pan;
        std::vector<float> want; // two frames, stereo
    };
    const std::vector<float> mono{0.5f, -0.25f};
    const std::vector<float> stereo{0.5f, -0.25f, 0.75f, 1.0f};
    // A mono sound is spread over both sides by a power law: in the middle 0.5 becomes about 0.354
    // on each. A stereo sound only loses level on the side the pan moves away from: at pan 0.5 the
    // left gain is 0.5, so 0.5 and 0.75 become 0.25 and 0.375 while the right stays as it was.
    const std::vector<Case> cases{
        {"mono, middle: -3 dB a side",
         1,
         1.0f,
         0.0f,
         {0.5f * kHalfPower, 0.5f * kHalfPower, -0.25f * kHalfPower, -0.25f * kHalfPower}},
        {"mono, hard left", 1, 1.0f, -1.0f, {0.5f, 0.0f, -0.25f, 0.0f}},
        {"mono, hard right at half volume", 1, 0.5f, 1.0f, {0.0f, 0.25f, 0.0f, -0.125f}},
        {"stereo, middle: both at full gain", 2, 1.0f, 0.0f, {0.5f, -0.25f, 0.75f, 1.0f}},
        {"stereo, half right: left fades", 2, 1.0f, 0.5f, {0.25f, -0.25f, 0.375f, 1.0f}},
        {"stereo, hard left at half volume", 2, 0.5f, -1.0f, {0.25f, 0.0f, 0.375f, 0.0f}},
        {"volume above 1 counts as 1", 2, 4.0f, 0.0f, {0.5f, -0.25f, 0.75f, 1.0f}},
        {"pan beyond the edge counts as the edge", 1, 1.0f, -7.0f, {0.5f, 0.0f, -0.25f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        // The settings are volume, pan, pitch and looping, in that order; the other tests fill
        // them by position too.
        mixer.Play(Sound(c.channels == 1 ? mono : stereo, c.channels), {c.volume, c.pan, 1.0f, false});
        // One frame more than the sound has, so that its end is rendered as well.
        const std::vector<float> got = Render(mixer, 3);
        std::vector<float> want = c.want;
        want.insert(want.end(), {0.0f, 0.0f}); // the sound has ended
        ExpectNear(got, want);
    }
}

TEST(Mixer, PitchInterpolatesBetweenFramesAndLoopsWrap) {
    struct Case {
        const char* what;
        std::vector<float> sound;
        float pitch;
        bool looping;
        std::vector<float> want; // left channel (panned hard left)
    };
    // The read position moves on by the pitch each output frame, and a position between two frames
    // blends them. With {0, 0.4} at 0.75 the positions are 0, 0.75 and 1.5: the second gives 0.3,
    // and the third lies halfway from 0.4 to what follows. That is silence for a sound played
    // once, giving 0.2, and the first frame, also 0 here, when looping. The next position, 2.25,
    // is past the end or wraps to 0.25, giving 0.1.
    const std::vector<Case> cases{
        {"an octave down",
         {0.0f, 1.0f, 0.5f, 0.0f},
         0.5f,
         false,
         {0.0f, 0.5f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.0f, 0.0f}},
        {"an octave up", {0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 2.0f, false, {0.0f, 0.2f, 0.4f, 0.0f, 0.0f}},
        {"past the last frame towards silence", {0.0f, 0.4f}, 0.75f, false, {0.0f, 0.3f, 0.2f, 0.0f}},
        {"looping at pitch 1", {0.1f, 0.2f, 0.3f}, 1.0f, true, {0.1f, 0.2f, 0.3f, 0.1f, 0.2f, 0.3f, 0.1f}},
        {"looping: the last frame leads to the first", {0.0f, 0.4f}, 0.75f, true, {0.0f, 0.3f, 0.2f, 0.1f, 0.4f}},
        {"looping faster than the sound", {0.0f, 0.2f, 0.4f, 0.6f}, 1.5f, true, {0.0f, 0.3f, 0.6f, 0.1f, 0.4f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mixer mixer;
        mixer.Play(Sound(c.sound), {1.0f, -1.0f, c.pitch, c.looping});
        // The expected list sets how many frames are rendered, so trailing zeros in a row are what
        // checks that the sound stays ended.
        ExpectNear(Left(Render(mixer, static_cast<int>(c.want.size()))), c.want);
    }
}

TEST(Mixer, OverlappingVoicesAddAndTheSumIsClipped) {
    Mixer mixer;
    const auto sound = Sound({0.25f, 0.75f, -0.75f});
    mixer.Play(sound, {1.0f, -1.0f, 1.0f, false});
    mixer.Play(sound, {1.0f, -1.0f, 1.0f, false});
    mixer.Play(Sound({0.125f}), {1.0f, 1.0f, 1.0f, false});
    // The two left voices add to 0.5, 1.5 and -1.5, and the last two are clipped to 1 and -1. The
    // third voice is heard on the right in the first frame only. All samples are exact binary
    // fractions, so plain equality will do.
    EXPECT_EQ(Render(mixer, 4), (std::vector<float>{0.5f, 0.125f, 1.0f, 0.0f, -1.0f, 0.0f, 0.0f, 0.0f}));

    mixer.SetMasterVolume(0.5f);
    mixer.Play(sound, {1.0f, -1.0f, 1.0f, false});
    mixer.Play(sound, {1.0f, -1.0f, 1.0f, false});
    // The sum 1.5 is halved to 0.75 and never reaches the limit. Clipping first would have given
    // 0.5.
    EXPECT_EQ(Left(Render(mixer, 3)), (std::vector<float>{0.25f, 0.75f, -0.75f})) << "master volume before clipping";
}

TEST(Mixer, CommandsTakeEffectAtTheNextBufferAndEndsFallWithinOne) {
    Mixer mixer;
    // Six frames are shared out over the steps below: two before the pause, three after it, and
    // one left over for the stop.
    const VoiceId voice = mixer.Play(Sound({0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f}), {1.0f, -1.0f, 1.0f, false});
    EXPECT_TRUE(mixer.IsPlaying(voice)) << "playing from the call on";
    EXPECT_EQ(Left(Render(mixer, 2)), (std::vector<float>{0.1f, 0.2f})) << "starts with the next buffer's first frame";
    // The position is in seconds of the sound, counted in frames at the mixer's rate.
    EXPECT_DOUBLE_EQ(mixer.Position(voice), 2.0 / kAudioRate);

    mixer.Pause(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.IsPaused(voice));
    EXPECT_EQ(Left(Render(mixer, 2)), (std::vector<float>{0.0f, 0.0f})) << "paused: silent, keeping its place";
    mixer.Resume(voice);
    EXPECT_EQ(Left(Render(mixer, 3)), (std::vector<float>{0.3f, 0.4f, 0.5f}));

    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    // The frame 0.6 was still to come, so silence here shows the stop itself and not the natural
    // end.
    EXPECT_EQ(Left(Render(mixer, 2)), (std::vector<float>{0.0f, 0.0f})) << "stopped before its last frame";

    const VoiceId shorter = mixer.Play(Sound({0.5f, 0.5f}), {1.0f, -1.0f, 1.0f, false});
    // Set before the voice has had a buffer, the volume holds from its very first frame: 0.5 * 0.5
    // is 0.25.
    mixer.SetVolume(shorter, 0.5f);
    EXPECT_EQ(Left(Render(mixer, 4)), (std::vector<float>{0.25f, 0.25f, 0.0f, 0.0f})) << "ends within the buffer";
    EXPECT_FALSE(mixer.IsPlaying(shorter));
    mixer.Stop(shorter); // an ended voice ignores what it is told
    mixer.SetPitch(shorter, 2.0f);
}

TEST(Mixer, ChangesToAPlayingVoiceApplyFromTheNextBuffer) {
    Mixer mixer;
    // All frames are equal, so the output shows the pan alone, whatever the position.
    const VoiceId voice = mixer.Play(Sound({0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f}), {1.0f, -1.0f, 1.0f, false});
    EXPECT_EQ(Render(mixer, 1), (std::vector<float>{0.5f, 0.0f}));
    mixer.SetPan(voice, 1.0f);
    EXPECT_EQ(Render(mixer, 1), (std::vector<float>{0.0f, 0.5f}));
    mixer.SetLooping(voice, true);
    mixer.SetPitch(voice, 2.0f);
    Render(mixer, 4); // 2 + 8 frames of 7: looped round
    EXPECT_TRUE(mixer.IsPlaying(voice));
    // The voice stands at frame 10 - 7 = 3. Four more output frames at pitch 2 would take it to
    // 11, past the seventh frame, so without looping it ends.
    mixer.SetLooping(voice, false);
    Render(mixer, 4);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}

TEST(Mixer, EveryVoiceInUseGivesAVoiceThatPlaysNothingUntilOneEnds) {
    Mixer mixer;
    // One frame long, so a single rendered frame ends every voice at once.
    const auto sound = Sound({0.0f});
    for (int i = 0; i < Mixer::kMaxVoices; ++i) ASSERT_TRUE(mixer.Play(sound, {}).Valid());
    // With all slots taken the new sound is refused and no playing voice is cut off. The id
    // returned is not valid, but can be passed to the other calls, which do nothing with it.
    const VoiceId none = mixer.Play(sound, {});
    EXPECT_FALSE(none.Valid());
    EXPECT_FALSE(mixer.IsPlaying(none));
    mixer.Stop(none);
    Render(mixer, 1);
    EXPECT_TRUE(mixer.Play(sound, {}).Valid()) << "ended voices give their slots back";
    // Slots are free again here, so the refusal is due to the null sound.
    EXPECT_FALSE(mixer.Play(nullptr, {}).Valid());
}

TEST(Mixer, CallsNeverHangWhenNothingRendersAnyMore) {
    Mixer mixer;
    // Looping keeps the voice alive however long the test runs, and setting the pan it already has
    // makes the result the same whichever commands are dropped.
    const VoiceId voice = mixer.Play(Sound({0.5f, 0.5f}), {1.0f, -1.0f, 1.0f, true});
    // Far more commands than the queue holds, with no buffer rendered: the
    // first call that finds it full waits a while, the rest drop theirs.
    for (int i = 0; i < 10000; ++i) mixer.SetPan(voice, -1.0f);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_EQ(Render(mixer, 1), (std::vector<float>{0.5f, 0.0f})) << "what the queue held still applies";
    // The buffer just rendered has emptied the queue, so this command gets through.
    mixer.Stop(voice);
    Render(mixer, 1);
    EXPECT_FALSE(mixer.IsPlaying(voice));
}
