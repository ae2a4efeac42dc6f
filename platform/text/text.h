#pragma once

// Text on screen: fonts rasterised by FreeType, their glyphs kept on the
// picture atlas and drawn in the same batch as pictures, tinted by the draw
// colour and draw alpha.
//
// Text is UTF-8; a byte sequence that is not UTF-8 draws U+FFFD, and a code
// point the font lacks draws the font's U+FFFD (or its missing-glyph box).
// '\n' starts a new line LineHeight below the last, a tab is four spaces and
// '\r' is skipped; there is no wrapping. Layout is in whole pixels: advances
// and kerning are rounded, and DrawText rounds (x, y) to the nearest pixel,
// so glyphs always land on the pixel grid and stay sharp.
//
// A glyph is a picture of white ink whose alpha is the coverage, and each
// blend mode treats it as it treats any picture: 3 (alpha blend) draws
// smooth text, 1 (mask) hard-edged text, 4 adds it; 2 (solid) and 5
// (multiply) ignore alpha and so fill each glyph's whole cell.

#include <memory>
#include <string>

namespace lawyer2d {

class TFont;
using TFontPtr = std::shared_ptr<TFont>;

// A font file (TrueType, OpenType, Type 1, ... anything scalable FreeType
// reads) at a size in pixels (1 to 1024; the em square's height). "" is the
// default font: DejaVu Sans, found through fontconfig. nullptr when the file
// is missing or not a scalable font, or the size is out of range;
// LastLoadFailure() (runtime.h) then says why.
TFontPtr LoadFont(const std::string& path, int pixelSize);

// Draws text with (x, y) the left end of the first line's baseline.
void DrawText(const TFont& font, const std::string& text, float x, float y);

// The pen advance of the widest line (advances and kerning), in pixels.
float TextWidth(const TFont& font, const std::string& text);

// Baseline to baseline, in pixels.
float LineHeight(const TFont& font);

} // namespace lawyer2d
