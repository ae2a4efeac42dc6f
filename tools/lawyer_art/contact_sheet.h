#pragma once

// A contact sheet: every picture of a set on one labelled image, a row per
// direction with the still picture first and the run frames after it, on the
// grey the demo draws on.

#include <string>
#include <vector>

#include "picture_set.h"

namespace art {

// Every ".png" file of the folder, by name without the extension, in name order.
// Throws std::runtime_error when the folder or a picture cannot be read.
std::vector<NamedPicture> ReadPictures(const std::string& folder);

// The sheet, enlarged `scale` times (pixels stay square and sharp).
Surface ContactSheet(const std::vector<NamedPicture>& pictures, int scale);

} // namespace art
