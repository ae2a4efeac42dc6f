// The soft-edged discs the sprite benchmarks draw: kind k has a colour of
// its own, opaque in the middle and fading to nothing at the rim.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "platform/core/picture.h"

namespace lawyer2d {

inline TPixmap DiscPixmap(int k, int side) {
    TPixmap p;
    p.width = p.height = side;
    p.hasAlpha = true;
    p.rgba.resize(static_cast<std::size_t>(side) * side * 4);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const double d = std::hypot(x + 0.5 - side / 2.0, y + 0.5 - side / 2.0) / (side / 2.0);
            std::uint8_t* px = p.Pixel(x, y);
            px[0] = static_cast<std::uint8_t>(64 + 12 * k);
            px[1] = static_cast<std::uint8_t>(255 - 12 * k);
            px[2] = static_cast<std::uint8_t>((k * 97) % 256);
            px[3] = static_cast<std::uint8_t>(std::clamp((1.0 - d) * 1.5, 0.0, 1.0) * 255.0);
        }
    return p;
}

} // namespace lawyer2d
