// BMP through SDL2's loader. SDL takes the size a header claims on trust and
// allocates for it, so the header is read here first: the size must be
// within the limits, and an uncompressed file must hold every row it claims.

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>

#include "decoders.h"

namespace lawyer2d {

namespace decode_detail {

namespace {

constexpr std::uint32_t kBiRgb = 0;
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

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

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

    // SDL keeps one list of pixel formats for every surface of the process;
    // files decoded on several threads (LoadFolder) take turns through SDL.
    static std::mutex sdlSurfaces;
    const std::lock_guard sdlTurn(sdlSurfaces);
    SurfacePtr loaded(SDL_LoadBMP_RW(SDL_RWFromConstMem(data, static_cast<int>(size)), 1));
    if (!loaded || loaded->w != header.width || loaded->h != rows) {
        why = std::string("the BMP data is damaged or of a kind this toolkit does not read (") + SDL_GetError() + ")";
        return {};
    }
    const bool alphaMask = loaded->format->Amask != 0;
    SurfacePtr rgba(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGBA32, 0));
    loaded.reset();
    if (!rgba || SDL_MUSTLOCK(rgba.get())) {
        why = std::string("the BMP's pixels could not be converted (") + SDL_GetError() + ")";
        return {};
    }

    TPixmap pixels = AllocatePixmap(rgba->w, rgba->h, false);
    const std::size_t stride = static_cast<std::size_t>(rgba->w) * 4;
    bool translucent = false;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* source = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
        std::uint8_t* target = pixels.Pixel(0, y);
        std::memcpy(target, source, stride);
        if (alphaMask && !translucent)
            for (std::size_t i = 3; i < stride; i += 4) translucent = translucent || target[i] != 255;
    }
    // Only an alpha mask with data that is not all opaque counts as alpha.
    pixels.hasAlpha = translucent;
    return pixels;
}

} // namespace decode_detail

void EndDecodingThread() { SDL_TLSCleanup(); }

} // namespace lawyer2d
