#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "sound_data.h"

namespace lawyer2d {

// The longest sound loaded whole: ten minutes at the mixer's rate. Longer
// ones are music, decoded as they play.
inline constexpr std::int64_t kMaxSoundFrames = std::int64_t{10} * 60 * kAudioRate;

// Decodes WAV, AIFF, FLAC, Ogg Vorbis, Opus or MP3 bytes (libsndfile) and
// resamples them to the mixer's rate (libsamplerate). nullptr for damaged,
// truncated, empty, too long or unknown data, with *why (when given) saying
// which, for a person to read.
std::shared_ptr<const SoundData> DecodeSound(const std::uint8_t* data, std::size_t size, std::string* why = nullptr);

// Reads a regular file whole (FIFOs, devices and folders are refused without
// blocking) and decodes it as DecodeSound does.
std::shared_ptr<const SoundData> DecodeSoundFile(const std::string& path, std::string* why = nullptr);

// A sound file decoded a piece at a time, for music: always two channels at
// the mixer's rate. Used by one thread at a time.
class SoundFileReader {
public:
    // nullptr with *why as DecodeSoundFile gives it.
    static std::unique_ptr<SoundFileReader> Open(const std::string& path, std::string* why);
    virtual ~SoundFileReader() = default;

    // Up to `frames` stereo frames into out; fewer only at the end of the file.
    virtual int Read(float* out, int frames) = 0;
    // Goes to frame `frame` (at the mixer's rate); false when the file cannot seek.
    virtual bool Seek(std::int64_t frame) = 0;
    // The whole length at the mixer's rate.
    virtual std::int64_t Frames() const = 0;
};

} // namespace lawyer2d
