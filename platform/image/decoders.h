#pragma once

// The format decoders behind DecodePicture. Each one checks the size its
// header claims against the limits before it allocates the pixmap, and gives
// an empty pixmap for anything damaged, truncated or oversized, with the
// reason in plain words in why.

#include <cstddef>
#include <cstdint>
#include <string>

#include "decode.h"

namespace lawyer2d {

namespace decode_detail {

TPixmap DecodePng(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why);
TPixmap DecodeJpeg(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why);
TPixmap DecodeBmp(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why);
TPixmap DecodeTga(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why);

// What DecodeJpeg would hold at once for these bytes (file, coefficients,
// pixels, working memory), from the header alone; 0 when it would refuse them.
std::uint64_t JpegFootprint(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits);

// stb_image's RGBA pixels of a BMP or TGA whose header and length its
// decoder has checked, with the file's own channel count (4: it has an alpha
// channel); empty when stb refuses the data.
TPixmap DecodeWithStb(const std::uint8_t* data, std::size_t size, int& channels);

// The sides a BMP header claims (height may be negative); false when the
// bytes do not start with one.
bool BmpSides(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height);

// True when a picture of width x height fits the limits (both sides at least 1).
inline bool WithinLimits(std::int64_t width, std::int64_t height, const DecodeLimits& limits) {
    return width >= 1 && height >= 1 && width <= limits.maxSide && height <= limits.maxSide &&
           width * height <= limits.maxPixels;
}

// Sets why to the size refusal and gives false when the picture does not fit.
inline bool SizeAllowed(std::int64_t width, std::int64_t height, const DecodeLimits& limits, std::string& why) {
    why = SizeRefusal(width, height, limits);
    return why.empty();
}

// An RGBA pixmap of the given size, its bytes allocated (and zeroed).
inline TPixmap AllocatePixmap(int width, int height, bool hasAlpha) {
    TPixmap pixels;
    pixels.width = width;
    pixels.height = height;
    pixels.hasAlpha = hasAlpha;
    pixels.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    return pixels;
}

inline std::uint32_t ReadLe16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
inline std::uint32_t ReadBe32(const std::uint8_t* p) {
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16) |
           (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}
inline std::uint32_t ReadLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

// The TGA header's fields, when the first 18 bytes look like one.
struct TgaHeader {
    int idLength = 0;
    int colorMapType = 0;
    int imageType = 0;
    int colorMapFirst = 0;
    int colorMapLength = 0;
    int colorMapBits = 0;
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    int descriptor = 0;
};
bool ParseTgaHeader(const std::uint8_t* data, std::size_t size, TgaHeader& header);

} // namespace decode_detail

} // namespace lawyer2d
