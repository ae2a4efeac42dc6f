#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/backend.h"
#include "sound_data.h"
#include "spsc_queue.h"

namespace lawyer2d {

class MusicStream;

// What a voice plays with. Volume 0..1, pan -1 (left) .. 1 (right), pitch a
// playback rate (0.5 an octave down, 2 an octave up).
struct VoiceSettings {
    float volume = 1.0f;
    float pan = 0.0f;
    float pitch = 1.0f;
    bool looping = false;
};

// One play of a sound: its slot in the mixer and which of the slot's plays.
struct VoiceId {
    int slot = -1;
    std::uint32_t generation = 0;
    bool Valid() const { return slot >= 0; }
};

// The toolkit's mixer: voices of whole sounds and music streams, summed in
// float at kAudioRate in stereo, then the master volume, then clipped to
// -1..1.
//
// Pan: a one-channel sound is panned at constant power (left gain
// sin((1 - pan) * pi / 4), right sin((1 + pan) * pi / 4); each -3 dB in the
// middle);
// a two-channel sound keeps both channels at full gain in the middle, and
// panning fades the other side out linearly. Pitch steps through the sound
// at that rate with linear interpolation; past the last frame a looping voice
// interpolates towards its first frame, another towards silence.
//
// Two threads use it: the game's (every method but RenderAudio, which may be
// called from several game threads: they are serialised under a lock the
// audio thread never takes) and the audio thread (RenderAudio). The game's
// commands reach the audio thread through a lock-free queue and take effect
// at the start of the next buffer it renders. RenderAudio never allocates,
// locks or touches a file.
class Mixer : public AudioSource {
public:
    static constexpr int kMaxVoices = 512;
    static constexpr int kMaxMusic = 16;

    Mixer();
    ~Mixer() override;

    // The game's side. An invalid id (no free slot) plays nothing; every
    // call on it does nothing.
    VoiceId Play(std::shared_ptr<const SoundData> sound, const VoiceSettings& settings);
    void Stop(VoiceId voice);
    void Pause(VoiceId voice);
    void Resume(VoiceId voice);
    void SetVolume(VoiceId voice, float volume);
    void SetPan(VoiceId voice, float pan);
    void SetPitch(VoiceId voice, float pitch);
    void SetLooping(VoiceId voice, bool looping);
    bool IsPlaying(VoiceId voice); // started, not paused, not ended or stopped
    bool IsPaused(VoiceId voice);
    double Position(VoiceId voice); // seconds into the sound, as of the last buffer rendered
    void SetMasterVolume(float volume);
    float MasterVolume() const { return master_; }

    // Music streams mixed while attached (at most kMaxMusic; false when full).
    bool Attach(const std::shared_ptr<MusicStream>& music);
    void Detach(const std::shared_ptr<MusicStream>& music);

    // The audio thread's side.
    void RenderAudio(float* frames, int count) override;

private:
    enum class Op : std::uint8_t { Start, Stop, Pause, Resume, Volume, Pan, Pitch, Looping, Master, Attach, Detach };
    struct Command {
        Op op = Op::Stop;
        int slot = 0;
        std::uint32_t generation = 0;
        const SoundData* sound = nullptr;
        MusicStream* music = nullptr;
        VoiceSettings settings;
        float value = 0.0f;
    };

    // The audio thread's own record of a voice.
    struct Voice {
        const SoundData* sound = nullptr;
        std::uint32_t generation = 0;
        std::uint64_t position = 0; // frames, 32.32 fixed point
        std::uint64_t step = 0; // pitch, 32.32
        float volume = 1.0f, pan = 0.0f;
        float gainLeft = 1.0f, gainRight = 1.0f;
        bool looping = false, paused = false, active = false;
    };

    // The game's record of a slot.
    struct Slot {
        std::uint32_t generation = 0;
        std::shared_ptr<const SoundData> sound; // kept alive until the slot is reused
        bool paused = false;
        bool stopped = false;
    };

    static Command Make(Op op, VoiceId voice);
    void Send(const Command& command); // the game's side; waits a while when the queue is full
    bool Current(VoiceId voice) const; // the id's play is the slot's latest
    void Apply(const Command& command); // the audio thread's side
    void End(int slot);
    void MixVoice(Voice& voice, float* mix, int count);
    void ReleaseDetached(); // the game's side: frees music the audio thread let go of

    std::mutex gameLock_;
    SpscQueue<Command, 4096> commands_;
    std::array<Slot, kMaxVoices> slots_;
    std::array<Voice, kMaxVoices> voices_;
    std::array<std::atomic<std::uint32_t>, kMaxVoices> ended_{}; // the generation that last ended
    std::array<std::atomic<std::uint64_t>, kMaxVoices> position_{}; // generation << 40 | frame
    std::vector<std::shared_ptr<MusicStream>> attached_; // the game's side
    struct Detaching {
        std::uint64_t sequence; // the how-manieth detach it was
        std::shared_ptr<MusicStream> music;
    };
    std::vector<Detaching> detaching_; // kept alive until the audio thread has let go
    std::uint64_t detachesSent_ = 0;
    std::atomic<std::uint64_t> detachesDone_{0}; // the audio thread's count
    std::array<MusicStream*, kMaxMusic> music_{}; // the audio thread's side
    std::array<float, kAudioBufferFrames * kAudioChannels> mix_{};
    float master_ = 1.0f; // the game's copy
    std::atomic<std::uint64_t> renders_{0}; // buffers the audio thread began
    std::uint64_t stalledAt_ = ~std::uint64_t{0}; // renders_ when a full queue last went unemptied
    float audioMaster_ = 1.0f;
};

// Gains for a voice's left and right channels (the pan law above).
void PanGains(int channels, float volume, float pan, float& left, float& right);

} // namespace lawyer2d
