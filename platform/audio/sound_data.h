#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/backend.h"

namespace lawyer2d {

// A sound decoded whole, at the mixer's rate (kAudioRate): one channel or
// two, interleaved floats.
struct SoundData {
    int channels = 1;
    std::vector<float> samples;

    std::int64_t Frames() const { return static_cast<std::int64_t>(samples.size()) / channels; }
    double Seconds() const { return static_cast<double>(Frames()) / kAudioRate; }
};

} // namespace lawyer2d
