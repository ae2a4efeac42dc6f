/*
 * Makes the small pixmaps that the decoder tests encode, decode and compare. PatternPixmap changes
 * sharply from pixel to pixel, which suits lossless formats, and GradientPixmap changes gently,
 * which suits JPEG. Samples8 and Samples16 flatten a pixmap into the encoders' input, and
 * LargestDifference measures what came back.
 */
#pragma once

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "platform/image/decode.h"
#include "support/picture_files.h"

using namespace lawyer2d;

inline TPixmap Decode(const std::vector<unsigned char>& bytes, const DecodeLimits& limits = {}) {
    return DecodePicture(bytes.data(), bytes.size(), limits);
}

// A pixmap whose every pixel differs from its neighbours in every channel.
inline TPixmap PatternPixmap(int width, int height, bool translucent = true) {
    TPixmap pixels = SolidPixmap(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            // The casts keep each value modulo 256, so negative sums work too: at x = 10, y = 10
            // the blue sum is -165 and becomes 91.
            p[0] = static_cast<std::uint8_t>(x * 37 + y * 11);
            p[1] = static_cast<std::uint8_t>(x * 5 + y * 71 + 3);
            p[2] = static_cast<std::uint8_t>(255 - x * 13 - y * 29);
            p[3] = translucent ? static_cast<std::uint8_t>(x * 19 + y * 43 + 7) : 255;
        }
    pixels.hasAlpha = translucent;
    return pixels;
}

// A smooth pixmap that JPEG keeps close to the original.
inline TPixmap GradientPixmap(int width, int height) {
    TPixmap pixels = SolidPixmap(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            // With width 33 red climbs from 40 to 195, about 5 a pixel.
            p[0] = static_cast<std::uint8_t>(40 + x * 160 / width);
            p[1] = static_cast<std::uint8_t>(60 + y * 140 / height);
            p[2] = static_cast<std::uint8_t>(120);
        }
    return pixels;
}

// The largest difference between two pixmaps' channels; 256 when the sizes differ.
inline int LargestDifference(const TPixmap& a, const TPixmap& b) {
    // Two bytes can differ by 255 at most, so a size mismatch fails every tolerance up to that.
    if (a.width != b.width || a.height != b.height || a.rgba.size() != b.rgba.size()) return 256;
    int largest = 0;
    for (std::size_t i = 0; i < a.rgba.size(); ++i) {
        const int d = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i]));
        if (d > largest) largest = d;
    }
    return largest;
}

// The samples of a pixmap for EncodePng/EncodeJpeg: channels 0..count-1 of each pixel.
inline std::vector<std::uint16_t> Samples16(const TPixmap& pixels, int count) {
    std::vector<std::uint16_t> samples;
    // Values are widened, not scaled: 200 stays 200. A count of 3 drops alpha; above 4 it would
    // read into the next pixel.
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        for (int c = 0; c < count; ++c) samples.push_back(pixels.rgba[i + c]);
    return samples;
}
inline std::vector<std::uint8_t> Samples8(const TPixmap& pixels, int count) {
    std::vector<std::uint8_t> samples;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        for (int c = 0; c < count; ++c) samples.push_back(pixels.rgba[i + c]);
    return samples;
}
