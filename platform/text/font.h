#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/picture.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

namespace lawyer2d {

// One font face at one pixel size, rasterised by FreeType with its hinting.
// Metrics are whole pixels. Glyphs are looked up (and their metrics read)
// on first use and kept; their pictures are made by the backend that draws
// them, on its atlas. Not for use from several threads at once.
class TFont {
public:
    struct Glyph {
        unsigned int index = 0; // the face's glyph index
        int advance = 0; // how far the pen moves
        int left = 0; // the bitmap's left edge, right of the pen
        int top = 0; // the bitmap's top row, above the baseline
        int width = 0, height = 0; // the bitmap's size; 0 for a blank glyph such as the space
        int slot = 0; // the order in which the font first met it
        TImagePtr picture; // made by the picture owner (see AdoptPictureOwner)
    };

    static constexpr int kMaxPixelSize = 1024;

    // The face in a file at pixelSize; nullptr, with why set, when the file
    // cannot be opened, is not a scalable font FreeType reads, has no
    // Unicode character map, or the size is out of range.
    static std::shared_ptr<TFont> Open(const std::string& path, int pixelSize, std::string& why);

    ~TFont();
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    const std::string& Path() const { return path_; }
    int PixelSize() const { return pixelSize_; }
    int LineHeight() const { return lineHeight_; } // baseline to baseline
    int Ascent() const { return ascent_; } // above the baseline
    int Descent() const { return descent_; } // below the baseline, positive
    bool HasKerning() const { return hasKerning_; }

    // The glyph that draws a code point: its own, else the font's U+FFFD,
    // else the face's missing-glyph box. The reference stays valid as long
    // as the font.
    Glyph& GlyphFor(char32_t codePoint) const;
    // The pen's adjustment between two neighbouring glyphs from the face's
    // kerning table (0 without one).
    int Kerning(const Glyph& left, const Glyph& right) const;
    // The glyph's bitmap as white pixels whose alpha is the coverage; empty
    // for a blank glyph.
    TPixmap Rasterise(const Glyph& glyph) const;

    // Glyph pictures belong to one backend's atlas at a time: a backend
    // names itself (by an object that lives as long as its atlas) before it
    // draws, and the pictures another one made are let go.
    void AdoptPictureOwner(const std::shared_ptr<const void>& owner) const;

private:
    TFont() = default;
    Glyph& GlyphByIndex(unsigned int index) const;

    std::string path_;
    int pixelSize_ = 0;
    int lineHeight_ = 0, ascent_ = 0, descent_ = 0;
    bool hasKerning_ = false;
    FT_LibraryRec_* library_ = nullptr; // one library a font: fonts share no FreeType state
    FT_FaceRec_* face_ = nullptr;

    mutable std::unordered_map<unsigned int, Glyph> byIndex_; // node-based: references stay valid
    mutable std::unordered_map<char32_t, Glyph*> byCodePoint_;
    mutable std::array<Glyph*, 128> ascii_{}; // the common case without hashing
    // Kerning between the first kKernedSlots glyphs met, looked up once.
    static constexpr int kKernedSlots = 128;
    mutable std::vector<std::int16_t> kerning_;
    mutable std::weak_ptr<const void> pictureOwner_;
};

} // namespace lawyer2d
