#pragma once

#include <cstddef>
#include <string>

namespace lawyer2d {

// A question as a dialog can show it: each line wrapped at a space (or cut
// between characters in a word too long) to at most kDialogColumns
// characters, and at most kDialogLines lines, the last ending in "..." when
// some of the text is left off. The dialog sizes its window to its text and
// does not wrap, so an unbounded line asks the X server for a window it
// cannot make.
constexpr std::size_t kDialogColumns = 80;
constexpr std::size_t kDialogLines = 24;
std::string DialogText(const std::string& text);

} // namespace lawyer2d
