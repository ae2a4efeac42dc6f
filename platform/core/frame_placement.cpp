/*
 * Fits a logical frame into a drawable area and maps pointer positions back into it.
 * FrameCoordinate handles one axis, so a pointer takes two calls, fed with the x and width, then
 * the y and height, of PlaceFrame's rectangle.
 */
#include "frame_placement.h"

#include <algorithm>
#include <cmath>

namespace lawyer2d {

FramePlacement PlaceFrame(ScaleMode mode, int frameWidth, int frameHeight, int drawableWidth, int drawableHeight) {
    if (mode == ScaleMode::Unscaled || frameWidth <= 0 || frameHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0)
        return {0, 0, std::max(drawableWidth, 0), std::max(drawableHeight, 0)};
    int width = 0, height = 0;
    // A 640x480 frame in 1920x1080 gives min(3, 2) = 2, so 1280x960 at (320, 60). A drawable
    // smaller than the frame gives 0 and takes the fit below.
    const int multiple = std::min(drawableWidth / frameWidth, drawableHeight / frameHeight);
    if (mode == ScaleMode::Whole && multiple >= 1) {
        width = frameWidth * multiple;
        height = frameHeight * multiple;
    } else {
        // Whichever side limits; in 64 bits, as the sizes multiply.
        const long long across = static_cast<long long>(drawableWidth) * frameHeight;
        const long long down = static_cast<long long>(drawableHeight) * frameWidth;
        // The same sizes fitted: 921600 > 691200, so the height limits and the width becomes 1440.
        if (across <= down) {
            width = drawableWidth;
            height = static_cast<int>(std::llround(static_cast<double>(drawableWidth) * frameHeight / frameWidth));
        } else {
            height = drawableHeight;
            width = static_cast<int>(std::llround(static_cast<double>(drawableHeight) * frameWidth / frameHeight));
        }
    }
    return {(drawableWidth - width) / 2, (drawableHeight - height) / 2, width, height};
}

int FrameCoordinate(int windowPosition, int windowSize, int drawableSize, int placedStart, int placedSize,
                    int frameSize) {
    if (windowSize <= 0 || placedSize <= 0) return windowPosition;
    // The centre of the pointer's window pixel, in drawable pixels.
    const double drawable = (windowPosition + 0.5) * drawableSize / windowSize;
    // Floored because a cast truncates towards zero: -0.2, just left of the frame, must become -1
    // and not pixel 0.
    return static_cast<int>(std::floor((drawable - placedStart) * frameSize / placedSize));
}

} // namespace lawyer2d
