#pragma once

#include <string>

namespace lawyer2d {

// The file of the default font, DejaVu Sans, as fontconfig finds it (or the
// closest match fontconfig offers when it is not installed); empty, with why
// set, when fontconfig finds nothing. Asked once a process.
std::string DefaultFontPath(std::string& why);

} // namespace lawyer2d
