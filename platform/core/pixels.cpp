/*
 * Makes pure black pixels transparent in place by zeroing their alpha; (1, 0, 0) stays visible.
 */
#include "pixels.h"

namespace lawyer2d {

void MaskBlack(TPixmap& pixels) {
    if (pixels.hasAlpha) return;
    for (int y = 0; y < pixels.height; ++y)
        for (int x = 0; x < pixels.width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            if (p[0] == 0 && p[1] == 0 && p[2] == 0) p[3] = 0;
        }
}

} // namespace lawyer2d
