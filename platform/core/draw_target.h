#pragma once

namespace lawyer2d {

// Lets go of the canvas the runtime holds as the draw target, so that
// drawing goes into the window again. SetBackend calls it: a canvas belongs
// to the backend that made it.
void ReleaseDrawTarget();

} // namespace lawyer2d
