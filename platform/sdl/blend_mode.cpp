#include "blend_mode.h"

#include <SDL_opengl.h>

#include "platform/draw/blend_factors.h"

namespace lawyer2d {

static_assert(kBlendZero == GL_ZERO && kBlendOne == GL_ONE && kBlendSourceAlpha == GL_SRC_ALPHA &&
              kBlendOneMinusSourceAlpha == GL_ONE_MINUS_SRC_ALPHA && kBlendDestinationColour == GL_DST_COLOR);

void ApplyBlendMode(int mode) {
    const BlendFactors factors = BlendFactorsOf(mode);
    if (factors.alphaRef > 0.0f) {
        glEnable(GL_ALPHA_TEST);
        glAlphaFunc(GL_GEQUAL, factors.alphaRef);
    } else {
        glDisable(GL_ALPHA_TEST);
    }
    if (factors.blend) {
        glEnable(GL_BLEND);
        glBlendFunc(factors.source, factors.destination);
    } else {
        glDisable(GL_BLEND);
    }
}

} // namespace lawyer2d
