#pragma once

#include "backend.h"
#include "runtime_error.h"

namespace lawyer2d {

// What the runtime answers when no backend is linked or set: nothing drawn,
// the clock standing at 0, no keys or buttons, the dialog declined. Pictures
// are made (with their size) so that code that only loads works headless.
// It opens no window and never pretends to: OpenGraphics fails.
class NullBackend : public Backend {
public:
    void OpenGraphics(int, int, int, int) override {
        throw RuntimeError("Unable to set graphics mode",
                           "no graphics backend is set: link the SDL backend (platform/sdl) or call SetBackend");
    }
    void PresentFrame() override {}
    void ClearFrame() override {}
    void SetClearColor(int, int, int) override {}
    void SetDrawColor(int, int, int) override {}
    void SetBlendMode(int) override {}
    void SetDrawAlpha(float) override {}
    void SetLineWidth(float) override {}
    void SetLineSmooth(bool) override {}
    void DrawRectangle(float, float, float, float) override {}
    void DrawLineSegment(float, float, float, float, int) override {}
    void DrawPicture(const TImage&, float, float, int) override {}
    void DrawText(const TFont&, const std::string&, float, float) override {}
    using Backend::CreatePicture;
    TImagePtr CreatePicture(const TPixmap& pixels, int) override {
        auto image = std::make_shared<TImage>();
        image->width = pixels.width;
        image->height = pixels.height;
        return image;
    }
    int MaxPictureSize() override { return 0; }
    std::int32_t Milliseconds() override { return 0; }
    int KeyWasHit(int) override { return 0; }
    int KeyIsDown(int) override { return 0; }
    int MouseDown(int) override { return 0; }
    int MousePosX() override { return 0; }
    int MousePosY() override { return 0; }
    int ConfirmDialog(const std::string&, int) override { return 0; }
};

} // namespace lawyer2d
