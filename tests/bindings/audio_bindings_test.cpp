// Sound from Lua: the same names as in C++, on the recording backend, which
// renders what the script plays.

#include <gmock/gmock.h>

#include "bindings_fixture.h"
#include "platform/audio/sound.h"
#include "platform/audio/sound_fixtures.h"
#include "platform/audio/sound_pile.h"
#include "support/temp_folder.h"

namespace {

// Puts two sounds and one text file in a temporary folder and gives scripts its path as the global
// `folder`. The base class supplies the engine and the backend.
class AudioBindingsTest : public BindingsTest {
protected:
    void SetUp() override {
        // Comes first because the base creates the engine whose Lua state is used below.
        BindingsTest::SetUp();
        WriteSound(folder / "step.wav", step, SF_FORMAT_WAV);
        WriteSound(folder / "tune.flac", tune, SF_FORMAT_FLAC);
        folder.Write("notes.txt", "not a sound");
        lua_pushstring(engine->luaState, folder.Path().c_str());
        // Takes the pushed path off the stack again, which keeps it empty as the base TearDown
        // demands.
        lua_setglobal(engine->luaState, "folder");
    }
    void TearDown() override {
        // The base goes first, as it still needs the engine to check the stack. Dropping the
        // engine then lets go of what the scripts held before the sound is closed.
        BindingsTest::TearDown();
        engine.reset();
        CloseSound();
    }

    TempFolder folder;
    // At 48000 frames a second, 300 frames last 0.00625 s and the 4800 of tune last 0.1 s.
    const TestSound step = PositiveTone(300, 2);
    const TestSound tune = PositiveTone(4800, 2);
};

// Cuts out count frames starting at from. A frame is two interleaved floats, so Frames(step, 256,
// 44) copies elements 512 to 599. The range must lie within the sound.
std::vector<float> Frames(const TestSound& sound, int from, int count) {
    const std::vector<float> all = sound.AsFloats();
    return {all.begin() + from * 2, all.begin() + (from + count) * 2};
}

} // namespace

TEST_F(AudioBindingsTest, ScriptsPlaySoundsAndSteerTheirVoices) {
    Run(R"(
        assert(SoundAvailable())
        step = assert(LoadSound(folder .. "/step.wav"))
        assert(math.abs(step:Length() - 300 / 48000) < 1e-12)
        voice = PlaySound(step)
        assert(voice:IsPlaying() and not voice:IsPaused())
        assert(voice:Length() == step:Length())
        local sound, why = LoadSound(folder .. "/notes.txt")
        assert(sound == nil and why:find("notes.txt: not a sound file", 1, true), why)
    )");
    EXPECT_EQ(backend->RenderAudio(256), Frames(step, 0, 256));
    Run(R"(
        assert(voice:Position() == 256 / 48000)
        voice:Pause()
        assert(voice:IsPaused() and not voice:IsPlaying())
        voice:Resume()
        voice:SetVolume(0.5)
        voice:SetPan(0)
        voice:SetPitch(1)
        voice:SetLooping(false)
        SetMasterVolume(0.5)
        assert(MasterVolume() == 0.5)
    )");
    // After 256 of its 300 frames the voice has 44 left. Voice volume 0.5 times master volume 0.5
    // scales them by 0.25, and silence fills the rest of the 512 floats.
    std::vector<float> quarter = Frames(step, 256, 44);
    for (float& s : quarter) s *= 0.25f;
    quarter.resize(512, 0.0f);
    EXPECT_EQ(backend->RenderAudio(256), quarter);
    Run(R"(
        assert(not voice:IsPlaying())
        voice:Stop()
        other = step:Play(1, -1, 2, true)
        other:Stop()
    )");
}

TEST_F(AudioBindingsTest, ScriptsStreamMusic) {
    Run(R"(
        music = assert(LoadMusic(folder .. "/tune.flac"))
        assert(math.abs(music:Length() - 0.1) < 1e-12)
        assert(not music:IsPlaying())
        music:SetLooping(true)
        assert(music:Looping())
        music:SetVolume(1)
        assert(music:Volume() == 1)
        music:Play()
        assert(music:IsPlaying())
        local none, why = LoadMusic(folder .. "/missing.ogg")
        assert(none == nil and why:find("missing.ogg: ", 1, true), why)
    )");
    // Rendering moves the music on by 256 frames, the position the next script expects.
    EXPECT_EQ(backend->RenderAudio(256), Frames(tune, 0, 256));
    Run(R"(
        assert(music:Position() == 256 / 48000)
        music:Pause()
        assert(music:IsPaused())
        music:Resume()
        music:Seek(0)
        music:Stop()
        assert(not music:IsPlaying() and music:Position() == 0)
    )");
}

TEST_F(AudioBindingsTest, APileOfSoundsFromAFolder) {
    // The text file is skipped by the folder load, so count is 2, but adding it by name further
    // down raises an error.
    Run(R"(
        pile = LoadSoundFolder(folder)
        assert(pile.count == 2, pile.count)
        assert(pile:IndexOf("step") == 0 and pile:IndexOf("tune") == 1 and pile:IndexOf("notes") == -1)
        assert(pile:GetByName("tune"):Length() == 0.1)
        assert(pile:GetByIndex(0):Length() == 300 / 48000)
        local more = SoundPile.Create()
        more:AddFromFile("again", folder .. "/step.wav")
        assert(more.count == 1)
    )");
    // `pile` was left global, so these later scripts still reach it. With two sounds, index 2 is
    // the first one out of range.
    EXPECT_THAT(Failure("pile:GetByName('nothing')"), testing::HasSubstr(kNoSoundByName));
    EXPECT_THAT(Failure("pile:GetByIndex(2)"), testing::HasSubstr(kNoSoundByIndex));
    EXPECT_THAT(Failure("SoundPile.Create():AddFromFile('x', folder .. '/notes.txt')"),
                testing::HasSubstr(kSoundLoadError));
}
