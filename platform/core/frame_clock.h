#pragma once

#include <cstdint>

namespace lawyer2d {

// Seconds between the starts of the previous and the current frame, always a
// whole number of milliseconds divided by 1000. The frame clock writes it once
// per frame before anything is updated; animations and movement read it.
extern float deltaTime;

// Milliseconds between two readings of the 32-bit clock, across its wrap.
std::int32_t ElapsedMilliseconds(std::int32_t from, std::int32_t to);

// The frame's seconds, measured from Milliseconds(): whole milliseconds over
// 1000, the difference taken across a wrap of the clock.
class FrameClock {
public:
    // The first reading: the first frame's seconds count from here.
    void Start();

    // At the start of a frame: reads the clock, writes the seconds since the
    // last reading to deltaTime and gives them, then reads the clock again,
    // so the next frame counts from after this reading.
    float Tick();

private:
    std::int32_t last_ = 0;
};

} // namespace lawyer2d
