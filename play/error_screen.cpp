#include "play/error_screen.h"

#include "platform/runtime.h"

namespace lawyer2d {

void ErrorScreen::Draw(const ScriptFailure&, int width, int height) {
    SetBlendMode(2);
    SetDrawAlpha(1.0f);
    SetDrawColor(48, 16, 24);
    DrawRectangle(0, 0, static_cast<float>(width), static_cast<float>(height));
    SetDrawColor(255, 255, 255);
}

} // namespace lawyer2d
