#include "frame_clock.h"

#include "runtime.h"

namespace lawyer2d {

float deltaTime = 0.0f;

std::int32_t ElapsedMilliseconds(std::int32_t from, std::int32_t to) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to) - static_cast<std::uint32_t>(from));
}

void FrameClock::Start() { last_ = Milliseconds(); }

float FrameClock::Tick() {
    const std::int32_t now = Milliseconds();
    // Divided in double precision, rounded to single precision when stored.
    deltaTime = static_cast<float>(static_cast<double>(ElapsedMilliseconds(last_, now)) / 1000.0);
    last_ = Milliseconds();
    return deltaTime;
}

} // namespace lawyer2d
