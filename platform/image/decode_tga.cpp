// TGA through stb_image, compiled here for TGA alone. stb reads zeros past
// the end of its input and stops a run that crosses the end of the picture
// without a word, so the file is walked once first: every run-length packet
// must fit the picture and every byte the pixels need must be there.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "decoders.h"

#define STBI_ONLY_TGA
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_NO_FAILURE_STRINGS
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>

namespace lawyer2d {
#pragma GCC diagnostic pop

namespace decode_detail {

namespace {

// Bytes from the start of the file to the first pixel, when they are all there.
bool PixelDataOffset(const TgaHeader& header, std::size_t size, std::size_t& offset) {
    offset = 18 + static_cast<std::size_t>(header.idLength);
    if (header.colorMapType == 1)
        offset += static_cast<std::size_t>(header.colorMapLength) * ((header.colorMapBits + 7) / 8);
    return offset <= size;
}

// True when the pixel data that follows the header covers the whole picture.
bool PixelDataComplete(const TgaHeader& header, const std::uint8_t* data, std::size_t size) {
    std::size_t at = 0;
    if (!PixelDataOffset(header, size, at)) return false;
    const std::size_t pixelBytes = static_cast<std::size_t>((header.bitsPerPixel + 7) / 8);
    std::size_t remaining = static_cast<std::size_t>(header.width) * static_cast<std::size_t>(header.height);
    if (header.imageType < 8) return remaining * pixelBytes <= size - at;
    while (remaining > 0) {
        if (at >= size) return false;
        const std::uint8_t packet = data[at++];
        const std::size_t count = (packet & 0x7F) + 1u;
        if (count > remaining) return false; // the run overflows the picture
        const std::size_t bytes = (packet & 0x80) ? pixelBytes : count * pixelBytes;
        if (bytes > size - at) return false;
        at += bytes;
        remaining -= count;
    }
    return true;
}

} // namespace

TPixmap DecodeTga(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why) {
    TgaHeader header;
    if (!ParseTgaHeader(data, size, header)) {
        why = "the TGA header is damaged";
        return {};
    }
    if (!SizeAllowed(header.width, header.height, limits, why)) return {};
    // stb takes the first palette index for a byte offset; such files are
    // too rare to be worth decoding wrongly.
    if (header.colorMapType == 1 && header.colorMapFirst != 0) {
        why = "a TGA whose palette does not start at entry 0, which this toolkit does not read";
        return {};
    }
    if (!PixelDataComplete(header, data, size)) {
        why = "TGA data ends early or a run crosses the end of the picture";
        return {};
    }
    if (size > static_cast<std::size_t>(INT32_MAX)) {
        why = "the TGA file is too large";
        return {};
    }

    int width = 0, height = 0, channels = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), &stbi_image_free);
    if (!decoded || width != header.width || height != header.height) {
        why = "the TGA data is damaged";
        return {};
    }
    TPixmap pixels = AllocatePixmap(width, height, channels == 2 || channels == 4);
    std::memcpy(pixels.rgba.data(), decoded.get(), pixels.rgba.size());
    return pixels;
}

} // namespace decode_detail

} // namespace lawyer2d
