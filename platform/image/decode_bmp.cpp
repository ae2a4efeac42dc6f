// BMP through stb_image (stb_decode.cpp). stb takes the size a header claims
// on trust and allocates for it, and reads zeros past the end of its input,
// so the header is read here first: the size must be within the limits, and
// the file must hold every row it claims.

#include <algorithm>
#include <climits>
#include <string>

#include "decoders.h"

namespace lawyer2d {

namespace decode_detail {

namespace {

constexpr std::uint32_t kBiRgb = 0;
constexpr std::uint32_t kBiRle8 = 1;
constexpr std::uint32_t kBiRle4 = 2;
constexpr std::uint32_t kBiBitfields = 3;
constexpr std::uint32_t kBiAlphaBitfields = 6;

struct BmpHeader {
    std::int64_t width = 0;
    std::int64_t height = 0; // negative: rows stored top to bottom
    std::uint32_t bitsPerPixel = 0;
    std::uint32_t compression = kBiRgb;
    std::uint32_t pixelOffset = 0;
};

bool ParseBmpHeader(const std::uint8_t* data, std::size_t size, BmpHeader& header) {
    if (size < 26 || data[0] != 'B' || data[1] != 'M') return false;
    header.pixelOffset = ReadLe32(data + 10);
    const std::uint32_t infoSize = ReadLe32(data + 14);
    if (infoSize == 12) { // the oldest form: unsigned 16-bit sides
        header.width = ReadLe16(data + 18);
        header.height = ReadLe16(data + 20);
        header.bitsPerPixel = ReadLe16(data + 24);
        return true;
    }
    if (infoSize < 16 || size < 14 + static_cast<std::size_t>(std::min<std::uint32_t>(infoSize, 40))) return false;
    header.width = static_cast<std::int32_t>(ReadLe32(data + 18));
    header.height = static_cast<std::int32_t>(ReadLe32(data + 22));
    header.bitsPerPixel = ReadLe16(data + 28);
    header.compression = infoSize >= 20 ? ReadLe32(data + 30) : kBiRgb;
    return true;
}

} // namespace

bool BmpSides(const std::uint8_t* data, std::size_t size, std::int64_t& width, std::int64_t& height) {
    BmpHeader header;
    if (!ParseBmpHeader(data, size, header)) return false;
    width = header.width;
    height = header.height;
    return true;
}

TPixmap DecodeBmp(const std::uint8_t* data, std::size_t size, const DecodeLimits& limits, std::string& why) {
    BmpHeader header;
    if (!ParseBmpHeader(data, size, header)) {
        why = "the BMP header is damaged or cut short";
        return {};
    }
    const std::int64_t rows = header.height < 0 ? -header.height : header.height;
    if (!SizeAllowed(header.width, rows, limits, why)) return {};
    if (header.compression == kBiRle8 || header.compression == kBiRle4) {
        why = "a run-length compressed BMP, which this toolkit does not read";
        return {};
    }
    if (header.compression == kBiRgb || header.compression == kBiBitfields || header.compression == kBiAlphaBitfields) {
        const std::int64_t stride = (header.width * header.bitsPerPixel + 31) / 32 * 4;
        if (header.pixelOffset > size || stride * rows > static_cast<std::int64_t>(size - header.pixelOffset)) {
            why = "BMP data ends early";
            return {};
        }
    }
    if (size > static_cast<std::size_t>(INT_MAX)) {
        why = "the BMP file is too large";
        return {};
    }

    int channels = 0;
    TPixmap pixels = DecodeWithStb(data, size, channels);
    if (pixels.width != header.width || pixels.height != rows) {
        why = "the BMP data is damaged or of a kind this toolkit does not read";
        return {};
    }
    // Only an alpha channel with data that is not all opaque counts as alpha
    // (stb makes an alpha channel of zeros opaque).
    if (channels == 4)
        for (std::size_t i = 3; i < pixels.rgba.size() && !pixels.hasAlpha; i += 4)
            pixels.hasAlpha = pixels.rgba[i] != 255;
    return pixels;
}

} // namespace decode_detail

} // namespace lawyer2d
