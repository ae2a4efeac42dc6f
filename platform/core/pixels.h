#pragma once

#include "picture.h"

namespace lawyer2d {

// Masked loading: in a pixmap without an alpha channel, pure black
// (0, 0, 0) becomes fully transparent. Pixmaps with alpha are left alone.
void MaskBlack(TPixmap& pixels);

} // namespace lawyer2d
