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
    // Fragments less opaque than this are not drawn (an alpha test); 0: all are.
    float alphaRef;
};

// For a known mode (KnownBlendMode); any other is drawn as 2.
constexpr BlendFactors BlendFactorsOf(int mode) {
    switch (mode) {
    case 1: return {false, kBlendOne, kBlendZero, 0.5f};
    case 3: return {true, kBlendSourceAlpha, kBlendOneMinusSourceAlpha, 0.0f};
    case 4: return {true, kBlendSourceAlpha, kBlendOne, 0.0f};
    case 5: return {true, kBlendDestinationColour, kBlendZero, 0.0f};
    default: return {false, kBlendOne, kBlendZero, 0.0f};
    }
}

} // namespace lawyer2d
