// Colour picker: hold the left mouse button over the red, green or blue bar
// to set that channel from the pointer's height. The swatch and the line on
// the right are drawn with a DrawStyle of the picked colour (alpha blending,
// smoothed lines). Escape or closing the window ends the program; the style
// is saved to "color-picker.style" beside the executable (or, where that
// folder cannot be written, as for an installed copy, in the user's
// configuration folder) and loaded from there at the next start. A save that
// fails leaves the old file as it was and ends the program with status 255.

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "draw/color_bars.h"
#include "draw/draw_style.h"
#include "platform/core/backend.h"
#include "platform/core/files.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "platform/core/stream.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

namespace {

constexpr int kLeftButton = 1;

// Where the bars sit in the 320 by 240 window.
constexpr int kBarsX = 20, kBarsY = 20, kBarsWidth = 150, kBarsHeight = 200;

constexpr std::uintmax_t kRecordBytes = 24; // one DrawStyle

// Beside the executable when its folder can be written (a build tree);
// otherwise $XDG_CONFIG_HOME/lawyer2d, or ~/.config/lawyer2d, made on demand.
std::string StylePath() {
    const std::string beside = ExecutableFolder();
    std::string folder = beside;
    if (access(beside.c_str(), W_OK) != 0) {
        const char* config = std::getenv("XDG_CONFIG_HOME");
        const char* home = std::getenv("HOME");
        if (config != nullptr && config[0] == '/') {
            folder = std::string(config) + "/lawyer2d";
        } else if (home != nullptr && home[0] == '/') {
            folder = std::string(home) + "/.config/lawyer2d";
        }
        std::error_code ignored; // a folder that cannot be made shows as a failed save
        std::filesystem::create_directories(folder, ignored);
    }
    return folder + "/color-picker.style";
}

// The saved style, or an orange one on the first start. Whatever the file
// holds, the example keeps its own blend mode, alpha and smoothing, so only
// the colour comes from the file. A file that cannot be used (not a file,
// unreadable, not a whole record, channels outside 0 to 255) is left alone
// and the default colour used; standard error says why.
std::shared_ptr<DrawStyle> LoadStyle() {
    std::shared_ptr<DrawStyle> style = DrawStyle::Create(255, 140, 0, 3, 0.8f, 1);
    const std::string path = StylePath();
    const auto UseDefault = [&](const std::string& why) {
        std::fprintf(stderr, "%s %s; starting with the default colour\n", path.c_str(), why.c_str());
        return style;
    };
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) return style; // the first start
    if (error) return UseDefault("cannot be read: " + error.message());
    if (std::filesystem::is_directory(status)) return UseDefault("is a folder");
    // Only a regular file is opened: a FIFO would block the start.
    if (!std::filesystem::is_regular_file(status)) return UseDefault("is not a regular file");
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error) return UseDefault("cannot be read: " + error.message());
    if (size != kRecordBytes)
        return UseDefault("is damaged: " + std::to_string(size) + " bytes where a saved style has " +
                          std::to_string(kRecordBytes));
    auto file = FileStream::TryOpen(path, FileStream::Mode::Read);
    if (!file) return UseDefault(std::string("cannot be read: ") + std::strerror(errno));
    std::shared_ptr<DrawStyle> saved;
    try {
        saved = DrawStyle::Load(*file);
    } catch (const RuntimeError& failure) {
        return UseDefault(std::string("cannot be read: ") + failure.what());
    }
    const Color& color = *saved->color;
    for (int channel : {color.r, color.g, color.b})
        if (channel < 0 || channel > 255)
            return UseDefault("is damaged: a colour channel of " + std::to_string(channel));
    style->color = saved->color;
    return style;
}

// Saves the style over the old file, which keeps its colour when the save
// fails; false, with the reason on standard error, then.
bool SaveStyle(DrawStyle& style) {
    const std::string path = StylePath();
    try {
        FileStream file(path, FileStream::Mode::Write);
        style.Save(file);
        file.Close();
        return true;
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\nThe colour was not saved; %s keeps what it held before\n", error.what(),
                     path.c_str());
        return false;
    }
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

    return SaveStyle(*style) ? 0 : 255;
}

} // namespace

int main() {
    try {
        return Run();
    } catch (const std::exception& error) {
        return ReportFailure(error);
    }
}
