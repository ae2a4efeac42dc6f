#pragma once

#include <cstdint>

#include "platform/core/backend.h"

namespace lawyer2d {

// SDL's audio device, opened at the mixer's format (float, stereo,
// kAudioRate, kAudioBufferFrames a buffer) with no changes allowed, so that
// SDL converts nothing. SDL's callback thread pulls from the source.
//
// Where no device opens (no sound card, no server), SDL's dummy driver is
// started instead: it pulls at the device's pace and plays nothing, so a
// game runs the same, silently.
class AudioDevice {
public:
    ~AudioDevice() { Close(); }
    AudioOpening Open(AudioSource& source);
    void Close();

private:
    std::uint32_t device_ = 0;
};

} // namespace lawyer2d
