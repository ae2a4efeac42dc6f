#pragma once

#include <string>

struct SDL_Window;

namespace lawyer2d {

// Shows a modal "Confirm" box over the window (or on its own when there is
// none) with the buttons "OK" (Return) and "Cancel" (Escape); a warning box
// when serious. The text is fitted to what a dialog can show (dialog_text.h). True when OK was pressed; false for
// Cancel or when no box could be shown.
bool AskToConfirm(SDL_Window* window, const std::string& text, bool serious);

} // namespace lawyer2d
