#pragma once

// Names for the blend modes of SetBlendMode (and DrawStyle's blend field).
// SetBlendMode takes a plain int: SetBlendMode(kBlendAlpha) and
// SetBlendMode(3) are the same call.

namespace lawyer2d {

// Blend modes for SetBlendMode.
enum TBlendMode : int {
    kBlendMask = 1, // alpha below 0.5 is skipped, the rest overwrites
    kBlendSolid = 2, // overwrites; any number that names no mode acts as this
    kBlendAlpha = 3, // mixed by alpha
    kBlendAdditive = 4, // added, scaled by alpha
    kBlendMultiply = 5, // multiplies what is there
};

} // namespace lawyer2d
