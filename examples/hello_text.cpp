// Hello text: "Hello, Lawyer" in the default font (DejaVu Sans) at 24 pixels
// in the demo's 640 by 512 grey window, with a second, smaller line in a
// picked colour under alpha blending. Escape ends the program.

#include <cstdio>
#include <exception>
#include <memory>

#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/text/text.h"

using namespace lawyer2d;

namespace {

constexpr int kEscape = 27;

int Run() {
    SetBackend(std::make_shared<SdlBackend>());
    OpenGraphics(640, 512, 0, 60);
    SetClearColor(155, 155, 155);

    const TFontPtr title = LoadFont("", 24);
    const TFontPtr small = LoadFont("", 14);
    if (!title || !small) {
        std::fprintf(stderr, "Cannot load the default font\n%s\n", LastLoadFailure().c_str());
        return 255;
    }
    const std::string greeting = "Hello, Lawyer";
    const std::string hint = "DejaVu Sans at 24 and 14 pixels.\nEscape ends the program.";

    SetBlendMode(3);
    while (!KeyWasHit(kEscape)) {
        ClearFrame();
        // Centred on the window: the width from TextWidth, the baseline a
        // little below the middle.
        SetDrawColor(255, 255, 255);
        SetDrawAlpha(1.0f);
        DrawText(*title, greeting, (640.0f - TextWidth(*title, greeting)) / 2.0f, 256.0f);
        SetDrawColor(30, 40, 90);
        SetDrawAlpha(0.8f);
        DrawText(*small, hint, (640.0f - TextWidth(*small, hint)) / 2.0f, 256.0f + 2.0f * LineHeight(*small));
        PresentFrame();
    }
    return 0;
}

} // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
