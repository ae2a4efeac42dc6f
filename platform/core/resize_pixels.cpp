// ResizePixels through stb_image_resize: a box filter (the average of the
// area each target pixel covers) on an axis that shrinks, so that thin lines
// fade in rather than fall between samples; a triangle filter (bilinear) on
// an axis that grows. The values are taken as they are (no gamma), and the
// colours are weighted by their alpha while they are filtered, so the colour
// of transparent pixels never bleeds into what is visible.

#include <string>

#include "load_failure.h"
#include "picture_limits.h"
#include "runtime.h"

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wold-style-cast"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#include <stb/stb_image_resize.h>
#pragma GCC diagnostic pop

namespace lawyer2d {

namespace {

stbir_filter FilterFor(int from, int to) { return to < from ? STBIR_FILTER_BOX : STBIR_FILTER_TRIANGLE; }

} // namespace

TPixmap ResizePixels(const TPixmap& pixels, int width, int height) {
    const DecodeLimits limits;
    if (pixels.Empty() || pixels.rgba.size() != static_cast<std::size_t>(pixels.width) * pixels.height * 4) {
        SetLoadFailure("the picture to resize has no pixels");
        return {};
    }
    if (std::string refusal = SizeRefusal(width, height, limits); !refusal.empty()) {
        SetLoadFailure(std::move(refusal));
        return {};
    }

    TPixmap out;
    out.width = width;
    out.height = height;
    out.hasAlpha = pixels.hasAlpha;
    out.rgba.resize(static_cast<std::size_t>(width) * height * 4);
    const int done = stbir_resize(pixels.rgba.data(), pixels.width, pixels.height, pixels.width * 4, out.rgba.data(),
                                  width, height, width * 4, STBIR_TYPE_UINT8, 4, 3, 0, STBIR_EDGE_CLAMP,
                                  STBIR_EDGE_CLAMP, FilterFor(pixels.width, width), FilterFor(pixels.height, height),
                                  STBIR_COLORSPACE_LINEAR, nullptr);
    if (!done) {
        SetLoadFailure("there is not enough memory to resize " + std::to_string(pixels.width) + " x " +
                       std::to_string(pixels.height) + " to " + std::to_string(width) + " x " + std::to_string(height));
        return {};
    }
    ClearLoadFailure();
    return out;
}

} // namespace lawyer2d
