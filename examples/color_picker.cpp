// Colour picker: hold the left mouse button over the red, green or blue bar
// to set that channel from the pointer's height. The swatch and the line on
// the right are drawn with a DrawStyle of the picked colour (alpha blending,
// smoothed lines). Escape or closing the window ends the program; the style
// is saved to "color-picker.style" beside the executable and loaded from
// there at the next start.

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/stream.h"

using namespace lawyer2d;

namespace {

constexpr int kLeftButton = 1;

// Where the bars sit in the 320 by 240 window.
constexpr int kBarsX = 20, kBarsY = 20, kBarsWidth = 150, kBarsHeight = 200;

std::string StylePath() { return ExecutableFolder() + "/color-picker.style"; }

// The saved style, or an orange one on the first start. A short or damaged
// file reads as zeros where bytes are missing; whatever it holds, the example
// keeps its own blend mode, alpha and smoothing, so only the colour comes
// from the file.
std::shared_ptr<DrawStyle> LoadStyle() {
    std::shared_ptr<DrawStyle> style = DrawStyle::Create(255, 140, 0, 3, 0.8f, 1);
    if (auto file = FileStream::TryOpen(StylePath(), FileStream::Mode::Read))
        style->color = DrawStyle::Load(*file)->color;
    return style;
}

void SaveStyle(DrawStyle& style) {
    auto file = FileStream::TryOpen(StylePath(), FileStream::Mode::Write);
    if (!file) {
        std::fprintf(stderr, "Cannot write %s\n", StylePath().c_str());
        return;
    }
    style.Save(*file);
    file->Flush();
}

void DrawFrame(DrawStyle& style) {
    Color& color = *style.color;

    // The picker, opaque and with sharp markers.
    DrawStyle::Apply(255, 255, 255, 3, 1.0f, 0);
    DrawColorBars(kBarsX, kBarsY, kBarsWidth, kBarsHeight, color.r, color.g, color.b);

    // A white band behind the swatch shows the blending.
    DrawStyle::Apply(255, 255, 255, 3, 1.0f, 0);
    DrawRectangle(190, 60, 120, 20);

    style.Set();
    DrawRectangle(200, 20, 100, 100);
    SetLineWidth(4.0f);
    DrawLineSegment(200, 150, 300, 210, 1);
}

int Run() {
    SetBackend(std::make_shared<SdlBackend>());
    std::shared_ptr<DrawStyle> style = LoadStyle();

    OpenGraphics(320, 240, 0, 60);
    SetClearColor(60, 60, 60);
    ClearFrame();

    while (!KeyWasHit(kKeyEscape)) {
        if (MouseDown(kLeftButton)) {
            Color& color = *style->color;
            color.r = PickRed(kBarsX, kBarsY, kBarsWidth, kBarsHeight, color.r);
            color.g = PickGreen(kBarsX, kBarsY, kBarsWidth, kBarsHeight, color.g);
            color.b = PickBlue(kBarsX, kBarsY, kBarsWidth, kBarsHeight, color.b);
        }
        DrawFrame(*style);
        PresentFrame();
        ClearFrame();
    }

    SaveStyle(*style);
    return 0;
}

} // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 255;
    }
}
