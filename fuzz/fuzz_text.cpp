// Any bytes as text in the default font: laid out, measured and every glyph
// it names rasterised. Malformed UTF-8, control characters and code points
// the font lacks must neither crash nor put a glyph outside its own metrics.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/text/font.h"
#include "platform/text/text.h"
#include "platform/text/text_layout.h"

using namespace lawyer2d;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const TFontPtr font = LoadFont("", 16);
    Check(font != nullptr);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int widest = 0, lines = 0;
    LayOutText(
        *font, text,
        [&](TFont::Glyph& glyph, int, int penY) {
            Check(penY == lines * font->LineHeight());
            const TPixmap pixels = font->Rasterise(glyph);
            Check(pixels.Empty() || (pixels.width == glyph.width && pixels.height == glyph.height));
        },
        [&](int width) {
            widest = width > widest ? width : widest;
            ++lines;
        });
    Check(TextWidth(*font, std::string(text)) == static_cast<float>(widest));
    return 0;
}
