#pragma once

namespace lawyer2d {

// Blend modes by number: 1 solid with alpha test (fragments under half alpha
// are not drawn), 2 solid, 3 alpha blend, 4 additive (source times alpha
// added), 5 multiply (destination times source). Any other number is 2.
inline int KnownBlendMode(int mode) { return mode < 1 || mode > 5 ? 2 : mode; }

// Sets the GL alpha test and blend function for a known mode; needs a context.
void ApplyBlendMode(int mode);

} // namespace lawyer2d
