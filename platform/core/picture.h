#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace lawyer2d {

struct OpacityMask; // platform/core/opacity_mask.h

// Decoded pixels in memory: rows top to bottom, 4 bytes a pixel (R, G, B, A),
// no padding. An empty pixmap (width or height 0) stands for "nothing decoded".
struct TPixmap {
    int width = 0;
    int height = 0;
    bool hasAlpha = false; // the source file carried an alpha channel or tRNS
    std::vector<std::uint8_t> rgba; // width * height * 4 bytes

    bool Empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* Pixel(int x, int y) { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
    const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4;
    }
};

// Whatever a backend keeps for a picture's texture (an atlas page, a GL name).
class TextureStore {
public:
    virtual ~TextureStore() = default;
};

// A picture ready to draw. The handle is the point of the picture that lands
// on the drawing position. u0..v1 locate the picture inside its texture, which
// may be an atlas page shared with other pictures.
class TImage {
public:
    int width = 0;
    int height = 0;
    float handleX = 0.0f;
    float handleY = 0.0f;
    std::shared_ptr<TextureStore> texture;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    // A sprite sheet's cells (LoadAnimPicture), each a picture of the cell's
    // size, drawn with this picture's handle. Empty: the picture is its own
    // one frame.
    std::vector<std::shared_ptr<TImage>> frames;
    // Which pixels show, for collision tests; only for pictures loaded with
    // kPictureCollidable.
    std::shared_ptr<const OpacityMask> opacity;
    // Made by CreateCanvas: drawing can go into it (SetDrawTarget).
    bool canvas = false;
};

using TImagePtr = std::shared_ptr<TImage>;

// LoadPicture flags. -1 asks for the runtime's current defaults, which
// OpenGraphics resets to masked | filtered.
enum PictureFlags : int {
    kPictureMasked = 1, // without an alpha channel, pure black becomes transparent
    kPictureFiltered = 2, // bilinear filtering when drawn scaled or at sub-pixel positions
    kPictureCollidable = 4, // keeps which pixels show, for the pixel-exact collision test
    kPictureDefaults = -1,
};

} // namespace lawyer2d
