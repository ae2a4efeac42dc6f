#include "delta_time.h"

namespace lawyer2d {

float deltaTime = 0.0f;

} // namespace lawyer2d
