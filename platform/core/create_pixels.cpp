/*
 * Makes a zero-filled, fully transparent pixel buffer, or records why the size was refused and
 * returns an empty one.
 */
#include <string>

#include "load_failure.h"
#include "picture_limits.h"
#include "runtime.h"

namespace lawyer2d {

TPixmap CreatePixels(int width, int height) {
    if (std::string refusal = SizeRefusal(width, height, DecodeLimits{}); !refusal.empty()) {
        SetLoadFailure(std::move(refusal));
        return {};
    }
    TPixmap pixels;
    pixels.width = width;
    pixels.height = height;
    // Widened first, so the product isn't computed in int.
    pixels.rgba.assign(static_cast<std::size_t>(width) * height * 4, 0);
    ClearLoadFailure();
    return pixels;
}

} // namespace lawyer2d
