/*
 * Loads fonts and offers drawing and measuring on them. Drawing goes through the current backend,
 * while measuring needs the font alone.
 */
#include "text.h"

#include <cmath>

#include "default_font.h"
#include "font.h"
#include "platform/core/backend.h"
#include "platform/core/load_failure.h"
#include "text_layout.h"

namespace lawyer2d {

TFontPtr LoadFont(const std::string& path, int pixelSize) {
    std::string why;
    std::string file = path;
    if (file.empty()) {
        file = DefaultFontPath(why);
        if (file.empty()) {
            SetLoadFailure("the default font: " + why);
            return nullptr;
        }
    }
    // From here the message names the file actually tried, so a default font that fails to open is
    // reported by its path, not as "".
    TFontPtr font = TFont::Open(file, pixelSize, why);
    if (font)
        ClearLoadFailure();
    else
        SetLoadFailure(file + ": " + why);
    return font;
}

void DrawText(const TFont& font, const std::string& text, float x, float y) {
    CurrentBackend().DrawText(font, text, x, y);
}

// Empty text gives 0.
float TextWidth(const TFont& font, const std::string& text) { return static_cast<float>(WidestLine(font, text)); }

float LineHeight(const TFont& font) { return static_cast<float>(font.LineHeight()); }

} // namespace lawyer2d
