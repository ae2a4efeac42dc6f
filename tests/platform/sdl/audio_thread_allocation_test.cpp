// Nothing allocates on the audio thread: every operator new of this program
// is counted, and those on SDL's audio thread must be none while voices
// start, change and end and music plays, seeks, loops and goes.

#include <dirent.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <stdlib.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>
#include <thread>

#include "platform/audio/sound.h"
#include "platform/audio/sound_fixtures.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

constexpr const char* kAudioThreadName = "SDLAudioP"; // SDL's playback thread, "SDLAudioP1" and on

std::atomic<long> audioThreadAllocations{0};

bool OnAudioThread() {
    thread_local int known = 0; // 1 the audio thread, 2 another
    if (known == 0) {
        char name[32] = {};
        pthread_getname_np(pthread_self(), name, sizeof name);
        known = std::string(name).starts_with(kAudioThreadName) ? 1 : 2;
    }
    return known == 1;
}

void* Allocate(std::size_t size) {
    if (OnAudioThread()) audioThreadAllocations.fetch_add(1);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Whether a thread of this process carries the audio thread's name.
bool AudioThreadRuns() {
    DIR* tasks = opendir("/proc/self/task");
    bool found = false;
    while (dirent* entry = readdir(tasks)) {
        std::ifstream comm(std::string("/proc/self/task/") + entry->d_name + "/comm");
        std::string name;
        std::getline(comm, name);
        found = found || name.starts_with(kAudioThreadName);
    }
    closedir(tasks);
    return found;
}

} // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(AudioThread, NeverAllocates) {
    TempFolder folder;
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", (folder / "played.raw").c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
    const TSoundPtr sound = LoadSound(WriteSound(folder / "tone.wav", PositiveTone(700, 1), SF_FORMAT_WAV));
    const std::string tune = WriteSound(folder / "tune.wav", PositiveTone(6000, 2), SF_FORMAT_WAV);
    ASSERT_TRUE(sound);
    ASSERT_TRUE(SoundAvailable()) << SoundUnavailableBecause();
    // SDL's thread names itself once it runs.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!AudioThreadRuns() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(AudioThreadRuns()) << "the audio thread is the one counted";

    TMusicPtr music = LoadMusic(tune);
    music->SetLooping(true);
    music->Play();
    for (int round = 0; round < 200; ++round) {
        TVoice voice = PlaySound(*sound, 0.5f, (round % 5) * 0.5f - 1.0f, 0.5f + (round % 7) * 0.25f, round % 3 == 0);
        voice.SetPan(0.25f);
        if (round % 3 == 0) voice.Stop();
        if (round % 10 == 0) music->Seek(0.05);
        if (round % 25 == 0) {
            music->Pause();
            music = LoadMusic(tune); // the old one goes
            music->Play();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    music.reset();
    CloseSound();
    EXPECT_EQ(audioThreadAllocations.load(), 0);
}
