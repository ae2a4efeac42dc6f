#pragma once

namespace lawyer2d {

// Sets the GL alpha test and blend function for a known mode
// (platform/draw/drawing_state.h) as its BlendFactorsOf says, drawing from
// a canvas or into one as told; needs a context.
void ApplyBlendMode(int mode, bool premultipliedSource = false, bool intoCanvas = false);

} // namespace lawyer2d
