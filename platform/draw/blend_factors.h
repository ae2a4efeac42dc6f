#pragma once

// What each blend mode (drawing_state.h) asks of the GPU, as the desktop's
// OpenGL and the browser's WebGL 2 both set it. The factors are GL's enum
// values, which GL and GLES share; they are written out here so that this
// header needs no GL header, and each executor checks them against its own.

namespace lawyer2d {

constexpr unsigned kBlendZero = 0x0000; // GL_ZERO
constexpr unsigned kBlendOne = 0x0001; // GL_ONE
constexpr unsigned kBlendSourceAlpha = 0x0302; // GL_SRC_ALPHA
constexpr unsigned kBlendOneMinusSourceAlpha = 0x0303; // GL_ONE_MINUS_SRC_ALPHA
constexpr unsigned kBlendDestinationColour = 0x0306; // GL_DST_COLOR

struct BlendFactors {
    bool blend; // off: the fragment replaces the pixel
    unsigned source, destination; // glBlendFunc's factors, when blending
    // The alpha channel's (glBlendFuncSeparate's), the same as the colour's
    // but into a canvas, where the alpha is kept as what covers it.
    unsigned sourceAlpha, destinationAlpha;
    // Fragments less opaque than this are not drawn (an alpha test); 0: all are.
    float alphaRef;

    bool AlphaAsColour() const { return sourceAlpha == source && destinationAlpha == destination; }
};

// For a known mode (KnownBlendMode); any other is drawn as 2.
//
// A canvas (draw_list.h) keeps its colours multiplied by their alpha. Drawn
// from one (premultipliedSource; the executor multiplies the draw colour by
// the draw alpha too), the colour is not multiplied by alpha again. Drawn
// into one (intoCanvas), the colour is stored multiplied by alpha, and the
// alpha covers more of the canvas (alpha blending), stays (additive,
// multiply) or is the source's (the overwriting modes), so that the canvas
// drawn later shows what drawing straight into the window would have.
constexpr BlendFactors BlendFactorsOf(int mode, bool premultipliedSource = false, bool intoCanvas = false) {
    const unsigned source = premultipliedSource ? kBlendOne : kBlendSourceAlpha;
    const float alphaRef = mode == 1 ? 0.5f : 0.0f;
    switch (mode) {
    case 3:
        return {true,    source, kBlendOneMinusSourceAlpha, intoCanvas ? kBlendOne : source, kBlendOneMinusSourceAlpha,
                alphaRef};
    case 4:
        if (intoCanvas) return {true, source, kBlendOne, kBlendZero, kBlendOne, alphaRef};
        return {true, source, kBlendOne, source, kBlendOne, alphaRef};
    case 5:
        if (intoCanvas) return {true, kBlendDestinationColour, kBlendZero, kBlendZero, kBlendOne, alphaRef};
        return {true, kBlendDestinationColour, kBlendZero, kBlendDestinationColour, kBlendZero, alphaRef};
    default:
        // Overwriting; into a canvas a straight colour is multiplied by its alpha on the way.
        if (intoCanvas && !premultipliedSource)
            return {true, kBlendSourceAlpha, kBlendZero, kBlendOne, kBlendZero, alphaRef};
        return {false, kBlendOne, kBlendZero, kBlendOne, kBlendZero, alphaRef};
    }
}

} // namespace lawyer2d
