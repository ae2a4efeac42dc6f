#pragma once

// Pictures and pixels from files: PNG, JPEG, BMP and TGA.

#include <string>

#include "platform/core/picture.h"

namespace lawyer2d {

// Decodes the file; without an alpha channel, pure black becomes transparent
// (masked loading). nullptr when the file is missing, unreadable, damaged,
// too large or of another format; LastLoadFailure() (runtime.h) then says
// which and why.
TImagePtr LoadPicture(const std::string& path, int flags = kPictureDefaults);

TPixmap LoadPixels(const std::string& path); // empty on failure

// A sprite sheet from a file, as runtime.h's LoadAnimPicture makes one from pixels.
TImagePtr LoadAnimPicture(const std::string& path, int cellWidth, int cellHeight, int firstCell, int cellCount,
                          int flags = kPictureDefaults);

} // namespace lawyer2d
