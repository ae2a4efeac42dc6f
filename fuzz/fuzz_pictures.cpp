// Picture decoding from memory: whatever the bytes, DecodePicture returns
// either nothing or a pixmap within the limits whose pixel buffer matches its
// size, and resampling what it gives stays in bounds.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "platform/core/runtime.h"
#include "platform/image/decode.h"

using namespace lawyer2d;

namespace {

// Smaller than the runtime's limits so that a header claiming the largest
// allowed picture costs milliseconds, not seconds; the checks are the same.
constexpr DecodeLimits kLimits{2048, 2'000'000};

void Check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TPixmap pixels = DecodePicture(data, size, kLimits);
    if (pixels.Empty()) {
        Check(pixels.rgba.empty());
        return 0;
    }
    Check(pixels.width <= kLimits.maxSide && pixels.height <= kLimits.maxSide);
    Check(static_cast<std::int64_t>(pixels.width) * pixels.height <= kLimits.maxPixels);
    Check(pixels.rgba.size() == static_cast<std::size_t>(pixels.width) * pixels.height * 4);

    // The last byte picks a small target size: up- and down-sampling both.
    const int side = 1 + data[size - 1] % 48;
    const TPixmap resized = ResizePixels(pixels, side, 49 - side);
    Check(resized.width == side && resized.height == 49 - side);
    Check(resized.rgba.size() == static_cast<std::size_t>(side) * (49 - side) * 4);
    return 0;
}
