/*
 * Packs the alpha channel of a pixmap into one bit a pixel, each row starting on a new 64-bit
 * word; an empty pixmap gives an empty mask.
 */
#include "platform/core/opacity_mask.h"

namespace lawyer2d {

OpacityMask MakeOpacityMask(const TPixmap& pixels) {
    OpacityMask mask;
    if (pixels.Empty()) return mask;
    mask.width = pixels.width;
    mask.height = pixels.height;
    // Rounded up: 64 pixels take one word, 65 take two.
    mask.wordsPerRow = (pixels.width + 63) / 64;
    mask.bits.assign(static_cast<std::size_t>(mask.wordsPerRow) * pixels.height, 0);
    for (int y = 0; y < pixels.height; ++y) {
        std::uint64_t* row = mask.bits.data() + static_cast<std::size_t>(y) * mask.wordsPerRow;
        const std::uint8_t* alpha = pixels.Pixel(0, y) + 3;
        for (int x = 0; x < pixels.width; ++x, alpha += 4)
            if (*alpha != 0) row[x >> 6] |= std::uint64_t{1} << (x & 63);
    }
    return mask;
}

} // namespace lawyer2d
