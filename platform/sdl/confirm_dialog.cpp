#include "confirm_dialog.h"

#include <SDL.h>

#include <cstdio>

namespace lawyer2d {

bool AskToConfirm(SDL_Window* window, const std::string& text, bool serious) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = "Confirm";
    box.message = text.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    // Unanswered counts as Cancel; say why, or a player is left wondering why
    // Escape does nothing (an X server without its core fonts refuses the box).
    if (!shown) std::fprintf(stderr, "The \"Confirm\" dialog could not be shown: %s\n", SDL_GetError());
    return shown && pressed == 1;
}

} // namespace lawyer2d
