#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/text/text.h"

namespace lawyer2d {

// The lines `text` breaks into in `width` pixels of `font`: each '\n' ends
// a line, and a line longer than the width breaks at its last space that
// fits, the spaces at the break dropped. A word wider than the width alone
// breaks between two code points (at least one stays on each line), so a
// width of 0 or less (or NaN) gives a line to each code point. The
// paragraph's leading spaces stay (an indent), and a text of no words is
// its own line, as DrawText lays it out ("" is one empty line).
std::vector<std::string> WrapText(const TFont& font, std::string_view text, float width);

} // namespace lawyer2d
