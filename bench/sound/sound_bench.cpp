// Mixing 32 and 256 voices at 48 kHz in stereo, each with its own volume,
// pan and pitch, against SDL_mixer and OpenAL Soft doing the same in the same
// run; and how soon a played sound starts on SDL's disk driver.
//
// CPU is thread CPU time per second of sound mixed, as % of one core. Our
// mixer and OpenAL Soft (loopback) render 256-frame buffers on this thread;
// SDL_mixer mixes only inside SDL's audio callback, so it runs on SDL's disk
// driver writing to /dev/null with no delay, timed from its post-mix hook on
// the audio thread, less what the same device costs with an empty callback.
// SDL_mixer has no pitch: its voices play at their own rate (it does less).
// Rounds are paired: each measures all three, and the ratios are medians.
//
// Goals: 256 voices for at most 0.6x the CPU of the best peer; a sound starts
// within one 256-frame buffer of the call that plays it.

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>
#include <SDL_mixer.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/audio/mixer.h"
#include "platform/sdl/audio_device.h"

using namespace lawyer2d;

namespace {

constexpr int kRate = 48000;
constexpr int kBuffer = 256;
constexpr int kRounds = 7;
constexpr double kSecondsARound = 2.0; // of sound mixed by each side

double ThreadSeconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + now.tv_nsec * 1e-9;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// One second of a sound with some life in it, mono.
std::vector<float> Tone() {
    std::vector<float> samples(kRate);
    for (int i = 0; i < kRate; ++i)
        samples[i] = static_cast<float>(0.2 * std::sin(i * 0.031) + 0.05 * std::sin(i * 0.173));
    return samples;
}

// Each voice's settings, the same for every side.
struct VoicePlan {
    float volume, pan, pitch;
};
std::vector<VoicePlan> Plans(int voices) {
    std::vector<VoicePlan> plans;
    for (int i = 0; i < voices; ++i)
        plans.push_back(
            {0.3f + 0.5f * (i % 7) / 6.0f, -1.0f + 2.0f * (i % 11) / 10.0f, 0.75f + 0.5f * (i % 13) / 12.0f});
    return plans;
}

// ---- ours

class Ours {
public:
    Ours(int voices, const std::vector<float>& tone) {
        auto sound = std::make_shared<SoundData>();
        sound->samples = tone;
        for (const VoicePlan& plan : Plans(voices)) mixer_.Play(sound, {plan.volume, plan.pan, plan.pitch, true});
        Render(kBuffer); // the start commands
    }
    // CPU seconds to mix `seconds` of sound.
    double Mix(double seconds) {
        const double start = ThreadSeconds();
        Render(static_cast<int>(seconds * kRate));
        return ThreadSeconds() - start;
    }

private:
    void Render(int frames) {
        for (int done = 0; done < frames; done += kBuffer) mixer_.RenderAudio(out_.data(), kBuffer);
    }
    Mixer mixer_;
    std::vector<float> out_ = std::vector<float>(kBuffer * 2);
};

// ---- OpenAL Soft, loopback

class OpenAl {
public:
    OpenAl(int voices, const std::vector<float>& tone) {
        auto open =
            reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        if (!open || !render_) return;
        device_ = open(nullptr);
        const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                     ALC_STEREO_SOFT,
                                     ALC_FORMAT_TYPE_SOFT,
                                     ALC_FLOAT_SOFT,
                                     ALC_FREQUENCY,
                                     kRate,
                                     ALC_MONO_SOURCES,
                                     voices,
                                     ALC_STEREO_SOURCES,
                                     0,
                                     ALC_HRTF_SOFT,
                                     ALC_FALSE,
                                     0};
        context_ = device_ ? alcCreateContext(device_, attributes) : nullptr;
        if (!context_) return;
        alcMakeContextCurrent(context_);
        std::vector<short> pcm(tone.size());
        for (std::size_t i = 0; i < tone.size(); ++i) pcm[i] = static_cast<short>(tone[i] * 32767);
        alGenBuffers(1, &buffer_);
        alBufferData(buffer_, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * 2), kRate);
        sources_.resize(voices);
        alGenSources(voices, sources_.data());
        const std::vector<VoicePlan> plans = Plans(voices);
        for (int i = 0; i < voices; ++i) {
            const ALuint source = sources_[i];
            alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer_));
            alSourcei(source, AL_LOOPING, AL_TRUE);
            alSourcef(source, AL_GAIN, plans[i].volume);
            alSourcef(source, AL_PITCH, plans[i].pitch);
            // Panned by direction: x from the pan, on a unit circle in front.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            const float x = plans[i].pan;
            alSource3f(source, AL_POSITION, x, 0.0f, -std::sqrt(std::max(0.0f, 1.0f - x * x)));
            alSourcePlay(source);
        }
        ok_ = alGetError() == AL_NO_ERROR;
    }
    ~OpenAl() {
        if (context_) {
            alDeleteSources(static_cast<ALsizei>(sources_.size()), sources_.data());
            alDeleteBuffers(1, &buffer_);
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }
    bool Ok() const { return ok_; }
    double Mix(double seconds) {
        const double start = ThreadSeconds();
        for (int done = 0; done < seconds * kRate; done += kBuffer) render_(device_, out_.data(), kBuffer);
        return ThreadSeconds() - start;
    }

private:
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    ALuint buffer_ = 0;
    std::vector<ALuint> sources_;
    std::vector<float> out_ = std::vector<float>(kBuffer * 2);
    bool ok_ = false;
};

// ---- SDL_mixer, inside SDL's callback on the disk driver

// What the audio thread reports from its post-mix hook.
struct CallbackClock {
    std::atomic<long> frames{0};
    std::atomic<double> cpu{0.0};
};
CallbackClock callbackClock;

void CountMixed(void*, Uint8*, int bytes) {
    callbackClock.cpu.store(ThreadSeconds());
    callbackClock.frames.fetch_add(bytes / 8);
}

void EmptyCallback(void*, Uint8* stream, int bytes) {
    SDL_memset(stream, 0, bytes);
    CountMixed(nullptr, stream, bytes);
}

// CPU seconds per second of sound on the audio thread, over `seconds` of sound.
double CallbackCost(double seconds) {
    const long startFrames = callbackClock.frames.load();
    while (callbackClock.frames.load() == startFrames) std::this_thread::yield();
    const long from = callbackClock.frames.load();
    const double cpuFrom = callbackClock.cpu.load();
    while (callbackClock.frames.load() - from < seconds * kRate)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const long to = callbackClock.frames.load();
    const double cpuTo = callbackClock.cpu.load();
    return (cpuTo - cpuFrom) / (static_cast<double>(to - from) / kRate);
}

class SdlMixer {
public:
    SdlMixer(int voices, const std::vector<float>& tone) {
        if (Mix_OpenAudioDevice(kRate, AUDIO_F32SYS, 2, kBuffer, nullptr, 0) != 0) return;
        Mix_AllocateChannels(voices);
        // The chunk in the device's own format: stereo floats.
        stereo_.resize(tone.size() * 2);
        for (std::size_t i = 0; i < tone.size(); ++i) stereo_[2 * i] = stereo_[2 * i + 1] = tone[i];
        chunk_ = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(stereo_.data()), static_cast<Uint32>(stereo_.size() * 4));
        const std::vector<VoicePlan> plans = Plans(voices);
        for (int i = 0; i < voices; ++i) {
            Mix_PlayChannel(i, chunk_, -1);
            Mix_Volume(i, static_cast<int>(plans[i].volume * MIX_MAX_VOLUME));
            const double angle = (plans[i].pan + 1.0) * M_PI / 4;
            Mix_SetPanning(i, static_cast<Uint8>(255 * std::cos(angle)), static_cast<Uint8>(255 * std::sin(angle)));
        }
        Mix_SetPostMix(CountMixed, nullptr);
        ok_ = true;
    }
    ~SdlMixer() {
        if (!ok_) return;
        Mix_SetPostMix(nullptr, nullptr);
        Mix_HaltChannel(-1);
        Mix_FreeChunk(chunk_);
        Mix_CloseAudio();
    }
    bool Ok() const { return ok_; }

private:
    std::vector<float> stereo_;
    Mix_Chunk* chunk_ = nullptr;
    bool ok_ = false;
};

// The disk device with a callback that only clears: what SDL's side costs.
double EmptyDeviceCost(double seconds) {
    SDL_AudioSpec want{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBuffer;
    want.callback = EmptyCallback;
    const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (device == 0) return 0.0;
    SDL_PauseAudioDevice(device, 0);
    const double cost = CallbackCost(seconds);
    SDL_CloseAudioDevice(device);
    return cost;
}

void CompareMixing(int voices, const std::vector<float>& tone, bool& goalMet) {
    std::vector<double> ours, openal, sdlmixer, ratioBest;
    bool alOk = true, mixOk = true;
    for (int round = 0; round < kRounds; ++round) {
        const double ourCost = Ours(voices, tone).Mix(kSecondsARound) / kSecondsARound;
        OpenAl al(voices, tone);
        alOk = alOk && al.Ok();
        const double alCost = al.Ok() ? al.Mix(kSecondsARound) / kSecondsARound : 0.0;
        double mixCost = 0.0;
        {
            SdlMixer mix(voices, tone);
            mixOk = mixOk && mix.Ok();
            if (mix.Ok()) mixCost = CallbackCost(kSecondsARound);
        }
        mixCost = std::max(0.0, mixCost - EmptyDeviceCost(kSecondsARound / 4));
        ours.push_back(ourCost * 100);
        openal.push_back(alCost * 100);
        sdlmixer.push_back(mixCost * 100);
        double best = 1e9;
        if (al.Ok()) best = std::min(best, alCost);
        if (mixOk) best = std::min(best, mixCost);
        ratioBest.push_back(ourCost / best);
    }
    std::printf("%3d voices, %% of one core: ours %.2f, OpenAL Soft %s, SDL_mixer %s (unpitched)\n", voices,
                Median(ours), alOk ? std::to_string(Median(openal)).substr(0, 4).c_str() : "refused",
                mixOk ? std::to_string(Median(sdlmixer)).substr(0, 4).c_str() : "refused");
    const double ratio = Median(ratioBest);
    std::printf("%3d voices: ours / best peer %.2fx (median of %d paired rounds)\n", voices, ratio, kRounds);
    if (voices == 256) {
        const bool met = ratio <= 0.6;
        std::printf("goal: 256 voices at most 0.6x the best peer: %s\n", met ? "met" : "NOT met");
        goalMet = goalMet && met;
    }
}

// ---- start latency on the disk driver, through the toolkit's own device

// The mixer as the device pulls it, counting the frames it has finished.
class CountingSource : public AudioSource {
public:
    Mixer mixer;
    std::atomic<long> rendered{0};
    std::vector<std::atomic<long long>> pulledAt = std::vector<std::atomic<long long>>(4096); // ns, by buffer
    void RenderAudio(float* frames, int count) override {
        const long buffer = rendered.load(std::memory_order_relaxed) / kBuffer;
        pulledAt[static_cast<std::size_t>(buffer) % pulledAt.size()].store(Now());
        mixer.RenderAudio(frames, count);
        rendered.fetch_add(count, std::memory_order_release);
    }
    static long long Now() {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }
};

// The frames from each call to PlaySound to its sound's first sample, on the
// disk driver paced as a device is (SDL_DISKAUDIODELAY of about a buffer's
// time). A call made while a buffer is being mixed lands in the next one.
void MeasureStart(bool& goalMet) {
    // The disk driver's output, in the system's temporary folder, one file a process.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("sound-bench-start-" + std::to_string(getpid()) + ".raw")).string();
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    auto blip = std::make_shared<SoundData>();
    blip->samples.assign(64, 0.5f);
    CountingSource source;
    AudioDevice device;
    const AudioOpening opening = device.Open(source);
    if (!opening.silentBecause.empty()) {
        std::printf("start: refused (%s)\n", opening.silentBecause.c_str());
        goalMet = false;
        return;
    }
    std::vector<long> renderedAtCall;
    std::vector<long long> calledAt;
    for (int i = 0; i < 40; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(23 + i % 5));
        renderedAtCall.push_back(source.rendered.load(std::memory_order_acquire));
        calledAt.push_back(CountingSource::Now());
        source.mixer.Play(blip, {1.0f, -1.0f, 1.0f, false});
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    device.Close();
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    std::remove(file.c_str());
    std::vector<long> onsets;
    for (std::size_t f = 0; f * 2 < samples.size(); ++f)
        if (samples[2 * f] != 0.0f && (f == 0 || samples[2 * f - 2] == 0.0f)) onsets.push_back(static_cast<long>(f));
    if (onsets.size() != renderedAtCall.size()) {
        std::printf("start: %zu sounds heard of %zu played\n", onsets.size(), renderedAtCall.size());
        goalMet = false;
        return;
    }
    long worst = 0;
    double sum = 0, wallSum = 0, wallWorst = 0;
    for (std::size_t i = 0; i < onsets.size(); ++i) {
        const long latency = onsets[i] - renderedAtCall[i];
        worst = std::max(worst, latency);
        sum += static_cast<double>(latency);
        const long long pulled = source.pulledAt[static_cast<std::size_t>(onsets[i] / kBuffer) % 4096].load();
        const double wall = static_cast<double>(pulled - calledAt[i]) / 1e6;
        wallSum += wall;
        wallWorst = std::max(wallWorst, wall);
    }
    std::printf("start: frames already mixed at the call to the sound's first: mean %.0f, worst %ld "
                "(the next buffer's first frame is 0)\n",
                sum / onsets.size(), worst);
    std::printf("start: the call to the device's pull that mixes it: mean %.2f ms, worst %.2f ms\n",
                wallSum / onsets.size(), wallWorst);
    const bool met = worst <= kBuffer;
    std::printf("goal: a sound starts within one 256-frame buffer: %s\n", met ? "met" : "NOT met");
    goalMet = goalMet && met;
}

} // namespace

int main() {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0) {
        std::printf("refused: SDL's audio does not start (%s)\n", SDL_GetError());
        return 1;
    }
    const std::vector<float> tone = Tone();
    bool goalMet = true;
    for (const int voices : {32, 256}) CompareMixing(voices, tone, goalMet);
    MeasureStart(goalMet);
    std::printf("%s\n", goalMet ? "all goals met" : "goals NOT all met");
    return 0;
}
