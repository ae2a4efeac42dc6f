#pragma once

#include <cstdint>
#include <string>

namespace lawyer2d {

// The largest picture the toolkit takes, from a file or from pixels. Every
// decoder checks the size its header claims against the limits before it
// allocates a single pixel row.
struct DecodeLimits {
    int maxSide = 16384; // pixels on either side
    std::int64_t maxPixels = 64'000'000; // width * height
    bool sideSetByGraphics = false; // maxSide is the OpenGL texture limit (for the wording of refusals)
};

// Why a picture of width x height is refused under the limits, in words for a
// person ("16385 x 1 is larger than the 16384 pixels a side this machine's
// OpenGL allows"); empty when it fits.
std::string SizeRefusal(std::int64_t width, std::int64_t height, const DecodeLimits& limits);

// The limits in force now: the defaults, with the side lowered to the
// backend's texture limit when that is smaller.
DecodeLimits PictureLimits();

// Picture flags with kPictureDefaults (-1) resolved to the defaults in force.
int ResolvePictureFlags(int flags);

} // namespace lawyer2d
