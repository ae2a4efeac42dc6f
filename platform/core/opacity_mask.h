#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/picture.h"

namespace lawyer2d {

// Which pixels of a picture show (alpha above zero), one bit each, rows top
// to bottom. Made once, when a picture is loaded with kPictureCollidable, so
// that collision tests read no pixels back from the graphics system; 1/32 of
// the picture's own pixel memory.
struct OpacityMask {
    int width = 0;
    int height = 0;
    int wordsPerRow = 0;
    std::vector<std::uint64_t> bits; // height * wordsPerRow words, bit x % 64 of word x / 64

    // Whether pixel (x, y) shows; x and y inside the picture.
    bool Opaque(int x, int y) const {
        const std::uint64_t word = bits[static_cast<std::size_t>(y) * wordsPerRow + (x >> 6)];
        return ((word >> (x & 63)) & 1u) != 0;
    }
};

// The mask of decoded pixels (after any masking of black).
OpacityMask MakeOpacityMask(const TPixmap& pixels);

} // namespace lawyer2d
