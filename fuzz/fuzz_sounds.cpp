// Sound decoding from memory: whatever the bytes, DecodeSound returns either
// nothing with a cause, or a sound of one or two channels within the length
// limit whose every sample is a finite number.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/audio/sound_decoding.h"

using namespace lawyer2d;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string why;
    const auto sound = DecodeSound(data, size, &why);
    if (!sound) {
        Check(!why.empty());
        return 0;
    }
    Check(sound->channels == 1 || sound->channels == 2);
    Check(sound->Frames() > 0 && sound->Frames() <= kMaxSoundFrames + 16);
    Check(sound->samples.size() % static_cast<std::size_t>(sound->channels) == 0);
    for (const float sample : sound->samples) Check(std::isfinite(sample));
    return 0;
}
