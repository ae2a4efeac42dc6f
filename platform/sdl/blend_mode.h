#pragma once

namespace lawyer2d {

// Sets the GL alpha test and blend function for a known mode
// (platform/draw/drawing_state.h) as its BlendFactorsOf says; needs a context.
void ApplyBlendMode(int mode);

} // namespace lawyer2d
