#pragma once

namespace lawyer2d {

// Seconds between the starts of the previous and the current frame, always a
// whole number of milliseconds divided by 1000. The frame loop writes it once
// per frame before anything is updated; animations and movement read it.
extern float deltaTime;

} // namespace lawyer2d
