#include "audio_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <string>

namespace lawyer2d {

namespace {

// ALSA's library writes a dozen lines of its own to standard error when it
// finds no sound card, before SDL says why in one. SDL loads it at run
// time; loading the same library first and giving it a handler that keeps
// quiet leaves the one line the toolkit prints.
extern "C" void IgnoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    static const bool done = [] {
        using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
        void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!alsa) return true;
        if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaMessage);
        return true; // the library stays loaded, as SDL keeps it
    }();
    (void)done;
}

void Pull(void* user, Uint8* stream, int bytes) {
    static_cast<AudioSource*>(user)->RenderAudio(reinterpret_cast<float*>(stream),
                                                 bytes / static_cast<int>(sizeof(float) * kAudioChannels));
}

std::uint32_t OpenDevice(AudioSource& source, std::string& why) {
    SDL_AudioSpec wanted{};
    wanted.freq = kAudioRate;
    wanted.format = AUDIO_F32SYS;
    wanted.channels = kAudioChannels;
    wanted.samples = kAudioBufferFrames;
    wanted.callback = Pull;
    wanted.userdata = &source;
    SDL_AudioSpec got{};
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0);
    if (device == 0) why = SDL_GetError();
    return device;
}

} // namespace

AudioOpening AudioDevice::Open(AudioSource& source) {
    Close();
    std::string why;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        why = SDL_GetError();
    else
        device_ = OpenDevice(source, why);
    if (device_ != 0) {
        SDL_PauseAudioDevice(device_, 0);
        return {true, {}};
    }
    // No device: SDL's dummy driver keeps the device's time without one.
    AudioOpening opening{false, "No sound device could be opened (" + why + "); the game runs silent"};
    SDL_AudioQuit();
    if (SDL_AudioInit("dummy") == 0) {
        std::string ignored;
        device_ = OpenDevice(source, ignored);
        if (device_ != 0) SDL_PauseAudioDevice(device_, 0);
    }
    opening.pulls = device_ != 0;
    return opening;
}

void AudioDevice::Close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
}

} // namespace lawyer2d
