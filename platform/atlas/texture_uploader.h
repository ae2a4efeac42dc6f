#pragma once

#include <cstdint>

namespace lawyer2d {

class AtlasTexture;

// The GPU side of a picture atlas, which each backend gives it: making
// textures, filling them, and letting them go. The atlas does the packing,
// the borders, the tiles and the glyph budget; this does the uploads.
class TextureUploader {
public:
    virtual ~TextureUploader() = default;
    // A new RGBA texture of width x height texels, bilinear or nearest and
    // clamped at its edges, its texels not yet given; 0 when the GPU cannot
    // make it.
    virtual unsigned int MakeTexture(int width, int height, bool filtered) = 0;
    // Writes width x height RGBA texels (rows top to bottom, no padding) at
    // (x, y) of the texture `name`; false when the GPU refused them.
    virtual bool WriteTexels(unsigned int name, int x, int y, int width, int height, const std::uint8_t* rgba) = 0;
    // A framebuffer that draws into the texture `name`, which it clears to
    // transparent, left bound; 0 when the GPU cannot make one.
    virtual unsigned int MakeTarget(unsigned int name) = 0;
    // The texture goes: what the draw list still holds on it is drawn, and
    // its name deleted while the context lives.
    virtual void ReleaseTexture(const AtlasTexture& texture) = 0;
};

} // namespace lawyer2d
