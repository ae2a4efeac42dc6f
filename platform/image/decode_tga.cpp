// TGA through stb_image (stb_decode.cpp). stb reads zeros past the end of its
// input and stops a run that crosses the end of the picture without a word,
// so the file is walked once first: every run-length packet must fit the
// picture and every byte the pixels need must be there.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "decoders.h"

namespace lawyer2d {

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

    int channels = 0;
    TPixmap pixels = DecodeWithStb(data, size, channels);
    if (pixels.width != header.width || pixels.height != header.height) {
        why = "the TGA data is damaged";
        return {};
    }
    pixels.hasAlpha = channels == 2 || channels == 4;
    return pixels;
}

} // namespace decode_detail

} // namespace lawyer2d
