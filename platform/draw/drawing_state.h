#pragma once

// The colours and blend mode a backend draws with, kept the same way by
// every backend: what the runtime sets, clamped as the backends take it, and
// the colour packed for the draw list.

#include <cstdint>

namespace lawyer2d {

// Blend modes by number: 1 solid with alpha test (fragments under half alpha
// are not drawn), 2 solid, 3 alpha blend, 4 additive (source times alpha
// added), 5 multiply (destination times source). Any other number is 2.
inline int KnownBlendMode(int mode) { return mode < 1 || mode > 5 ? 2 : mode; }

class DrawingState {
public:
    // As a new window draws: a black clear colour, opaque white, mode 1, lines 1 wide.
    void Reset() { *this = DrawingState{}; }

    // Each component clamped to 0..255.
    void SetClearColor(int r, int g, int b);
    // The list clamps the draw colour as it packs it.
    void SetDrawColor(int r, int g, int b);
    // Clamped to 0..1; NaN is 0.
    void SetDrawAlpha(float alpha);
    // Returns the mode it took (KnownBlendMode).
    int SetBlendMode(int mode);
    void SetLineWidth(float width) { lineWidth_ = width; }

    // The draw colour and alpha as the draw list takes them.
    std::uint32_t Colour() const { return colour_; }
    int BlendMode() const { return blendMode_; }
    float LineWidth() const { return lineWidth_; }

    // The clear colour's components from 0 to 1, as GL clears with them.
    struct ClearColour {
        float r, g, b;
    };
    ClearColour Clear() const;

private:
    void UpdateColour();

    int clearR_ = 0, clearG_ = 0, clearB_ = 0;
    int drawR_ = 255, drawG_ = 255, drawB_ = 255;
    float alpha_ = 1.0f;
    int blendMode_ = 1;
    float lineWidth_ = 1.0f;
    std::uint32_t colour_ = 0xffffffffu;
};

} // namespace lawyer2d
