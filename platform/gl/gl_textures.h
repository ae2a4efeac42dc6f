#pragma once

#include <cstdint>

// The atlas's textures in GL, the same for both backends; every call needs
// a current context.

namespace lawyer2d {

// An RGBA8 texture of that size with undefined texels, clamped at its
// edges, filtered linearly or not; 0 when GL cannot make it.
unsigned MakeGlTexture(int width, int height, bool filtered);
// Writes RGBA texels into a rectangle of the texture, leaving it bound.
// Unchecked: a backend that wants to know asks glGetError afterwards.
void WriteGlTexels(unsigned texture, int x, int y, int width, int height, const std::uint8_t* rgba);
void DeleteGlTexture(unsigned texture);

} // namespace lawyer2d
