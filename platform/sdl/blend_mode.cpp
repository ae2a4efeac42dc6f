/*
 * Turns a blend mode into OpenGL state. BlendFactorsOf supplies the factors, and the alpha test,
 * the blending switch and the blend function are set from them in that order. Both switches are
 * set on every call, so neither depends on the mode applied before.
 */
#include "blend_mode.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "platform/draw/blend_factors.h"

namespace lawyer2d {

static_assert(kBlendZero == GL_ZERO && kBlendOne == GL_ONE && kBlendSourceAlpha == GL_SRC_ALPHA &&
              kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA && kBlendDestinationColour == GL_DST_COLOR);

namespace {

// OpenGL 1.4's, through SDL's loader: the system's GL library need not export it.
void BlendSeparately(const BlendFactors& factors) {
    // Looked up once, on the first call, and kept for the rest of the run.
    static const auto separate =
        reinterpret_cast<PFNGLBLENDFUNCSEPARATEPROC>(SDL_GL_GetProcAddress("glBlendFuncSeparate"));
    if (separate)
        separate(factors.source, factors.destination, factors.sourceAlpha, factors.destinationAlpha);
    else
        glBlendFunc(factors.source, factors.destination);
}

} // namespace

void ApplyBlendMode(int mode, bool premultipliedSource, bool intoCanvas) {
    const BlendFactors factors = BlendFactorsOf(mode, premultipliedSource, intoCanvas);
    if (factors.alphaRef > 0.0f) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, factors.alphaRef);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (!factors.blend) {
        // The blend function keeps its old factors, which have no effect while blending is off.
        glDisable(GL_BLEND);
        return;
    }
    glEnable(GL_BLEND);
    if (factors.AlphaAsColour())
        glBlendFunc(factors.source, factors.destination);
    else
        BlendSeparately(factors);
}

} // namespace lawyer2d
