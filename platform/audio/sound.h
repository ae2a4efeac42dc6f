#pragma once

// Sound: effects loaded whole and played as overlapping voices, music
// streamed from a file, a master volume. Mixed by the toolkit (mixer.h) and
// played by the current backend's sound device, which starts at the first
// sound call. Where no device opens, the game runs silent: every call works,
// one line on standard error says why, and SoundAvailable() answers false.
//
// Volumes are 0..1, pans -1 (left) .. 1 (right), pitches playback rates
// (0.5 an octave down); positions and lengths are in seconds. Changes take
// effect at the start of the sound device's next buffer (256 frames, about
// 5 ms). For the game's thread.

#include <memory>
#include <string>

#include "mixer.h"

namespace lawyer2d {

class MusicStream;

// A sound decoded whole (WAV, AIFF, FLAC, Ogg Vorbis, Opus or MP3),
// resampled to the mixer's rate.
class TSound {
public:
    explicit TSound(std::shared_ptr<const SoundData> data) : data_(std::move(data)) {}
    double Length() const { return data_->Seconds(); }
    int Channels() const { return data_->channels; }
    const std::shared_ptr<const SoundData>& Data() const { return data_; }

private:
    std::shared_ptr<const SoundData> data_;
};
using TSoundPtr = std::shared_ptr<TSound>;

// One play of a sound. A voice that has ended (or was never started: no
// device, or every voice in use) answers as a stopped one and ignores the rest.
class TVoice {
public:
    TVoice() = default;
    TVoice(std::shared_ptr<Mixer> mixer, VoiceId id, double length)
        : mixer_(std::move(mixer)), id_(id), length_(length) {}

    void SetVolume(float volume);
    void SetPan(float pan);
    void SetPitch(float pitch);
    void SetLooping(bool looping);
    void Pause();
    void Resume();
    void Stop();
    bool IsPlaying() const; // false once paused, stopped or ended
    bool IsPaused() const;
    double Position() const;
    double Length() const { return length_; }

private:
    std::shared_ptr<Mixer> mixer_;
    VoiceId id_;
    double length_ = 0.0;
};

// Music streamed from its file, decoded ahead on a thread of its own.
class TMusic {
public:
    TMusic(std::shared_ptr<Mixer> mixer, std::shared_ptr<MusicStream> stream);
    ~TMusic();
    TMusic(const TMusic&) = delete;
    TMusic& operator=(const TMusic&) = delete;

    void Play(); // from the start
    void Pause();
    void Resume();
    void Stop();
    void Seek(double seconds);
    void SetLooping(bool looping);
    bool Looping() const;
    void SetVolume(float volume);
    float Volume() const;
    bool IsPlaying() const;
    bool IsPaused() const;
    double Position() const;
    double Length() const;

private:
    std::shared_ptr<Mixer> mixer_; // null when nothing plays (no device)
    std::shared_ptr<MusicStream> stream_;
};
using TMusicPtr = std::shared_ptr<TMusic>;

// nullptr when the file is missing, unreadable, damaged, truncated, empty,
// too long or of another format; LastLoadFailure() (runtime.h) then says
// which file and why.
TSoundPtr LoadSound(const std::string& path);
TMusicPtr LoadMusic(const std::string& path);

TVoice PlaySound(const TSound& sound, float volume = 1.0f, float pan = 0.0f, float pitch = 1.0f, bool looping = false);

void SetMasterVolume(float volume);
float MasterVolume();

// True when a sound device plays what is mixed. Starts sound if need be.
bool SoundAvailable();
// Why nothing is heard; empty when SoundAvailable().
std::string SoundUnavailableBecause();

// Stops sound and lets the backend's device go; the next sound call starts
// it again, on the backend current then. Voices and music of before stay
// silent.
void CloseSound();

} // namespace lawyer2d
