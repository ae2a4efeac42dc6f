// stb_image, compiled here once for the two formats it decodes for us (BMP
// and TGA). Its decoders read zeros past the end of their input without a
// word, so each caller checks the file's header and length first.

#include <cstring>
#include <memory>

#include "decoders.h"

#define STBI_ONLY_BMP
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
#pragma GCC diagnostic ignored "-Wshadow"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace lawyer2d::decode_detail {

TPixmap DecodeWithStb(const std::uint8_t* data, std::size_t size, int& channels) {
    channels = 0;
    if (size > static_cast<std::size_t>(INT32_MAX)) return {};
    int width = 0, height = 0;
    const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
        stbi_load_from_memory(data, static_cast<int>(size), &width, &height, &channels, 4), &stbi_image_free);
    if (!decoded) return {};
    TPixmap pixels = AllocatePixmap(width, height, false);
    std::memcpy(pixels.rgba.data(), decoded.get(), pixels.rgba.size());
    return pixels;
}

} // namespace lawyer2d::decode_detail
