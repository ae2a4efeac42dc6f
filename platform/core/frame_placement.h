#pragma once

#include "window.h"

namespace lawyer2d {

// Where the game's logical frame lands in the window's drawable area, in
// drawable pixels with (0, 0) top-left.
struct FramePlacement {
    int x = 0, y = 0, width = 0, height = 0;
    bool operator==(const FramePlacement&) const = default;
};

// The rectangle the scale mode gives a frame of frameWidth x frameHeight in
// a drawable of drawableWidth x drawableHeight, centred. ScaleMode::Unscaled
// gives the whole drawable (the frame takes the drawable's size).
FramePlacement PlaceFrame(ScaleMode mode, int frameWidth, int frameHeight, int drawableWidth, int drawableHeight);

// A pointer position in window coordinates as a frame pixel: window
// coordinates to drawable pixels, then into the placed frame. Outside the
// frame (over a bar) it is below 0 or at least the frame's size.
int FrameCoordinate(int windowPosition, int windowSize, int drawableSize, int placedStart, int placedSize,
                    int frameSize);

} // namespace lawyer2d
