#include "font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "platform/core/files.h"
#include "utf8.h"

namespace lawyer2d {

namespace {

// Hinted outlines (never a face's embedded bitmaps, which may be one bit
// deep), so that advances and kerning come grid-fitted.
constexpr FT_Int32 kLoadFlags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_NORMAL;

// A damaged or hostile font can claim metrics of any size; real ones stay
// within a few em, and every metric is kept within kMaxEms.
constexpr int kMaxEms = 8;
// A glyph's picture may be at most this many em on a side: a real glyph
// fits in two (the widest ligatures too), while one a font blows up (an em
// square it claims far too small) would take hundreds of megabytes at the
// largest sizes.
constexpr int kMaxGlyphEms = 2;

// 26.6 fixed point to whole pixels, rounded (or, with up, rounded up), within +-limit.
int WholePixels(FT_Pos value, int limit, bool up = false) {
    const double pixels = static_cast<double>(value) / 64.0;
    return static_cast<int>(std::clamp(up ? std::ceil(pixels) : std::round(pixels), -double(limit), double(limit)));
}

std::string OpenFailure(FT_Error error) {
    switch (error) {
    case FT_Err_Cannot_Open_Resource: return "the file cannot be opened";
    case FT_Err_Unknown_File_Format: return "not a font file (or one damaged beyond reading)";
    case FT_Err_Out_Of_Memory: return "out of memory while reading the font";
    default: return "the font file is damaged (FreeType error " + std::to_string(error) + ")";
    }
}

} // namespace

std::shared_ptr<TFont> TFont::Open(const std::string& path, int pixelSize, std::string& why) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        why = "the size " + std::to_string(pixelSize) + " is not between 1 and " + std::to_string(kMaxPixelSize) +
              " pixels";
        return nullptr;
    }
    std::shared_ptr<TFont> font(new TFont);
    font->path_ = path;
    font->pixelSize_ = pixelSize;
    if (FT_Init_FreeType(&font->library_) != 0) {
        font->library_ = nullptr;
        why = "the font engine could not start";
        return nullptr;
    }
    // Asked first: opening a FIFO would wait for a writer, a device may never end.
    if (std::error_code error; !IsRegularFile(path) && std::filesystem::exists(path, error)) {
        why = "not a regular file (a folder, a FIFO or a device)";
        return nullptr;
    }
    if (const FT_Error error = FT_New_Face(font->library_, path.c_str(), 0, &font->face_); error != 0) {
        font->face_ = nullptr;
        why = OpenFailure(error);
        return nullptr;
    }
    FT_Face face = font->face_;
    if (!FT_IS_SCALABLE(face)) {
        why = "a bitmap font, which this toolkit does not draw (it needs outlines)";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        why = "the font has no Unicode character map";
        return nullptr;
    }
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        why = "the font cannot be set to " + std::to_string(pixelSize) + " pixels";
        return nullptr;
    }
    const FT_Size_Metrics& metrics = face->size->metrics;
    const int limit = kMaxEms * pixelSize;
    font->ascent_ = WholePixels(metrics.ascender, limit, true);
    font->descent_ = WholePixels(-metrics.descender, limit, true);
    font->lineHeight_ = WholePixels(metrics.height, limit);
    if (font->lineHeight_ <= 0) font->lineHeight_ = font->ascent_ + font->descent_;
    if (font->lineHeight_ <= 0) font->lineHeight_ = pixelSize;
    font->hasKerning_ = FT_HAS_KERNING(face);
    return font;
}

TFont::~TFont() {
    if (face_) FT_Done_Face(face_);
    if (library_) FT_Done_FreeType(library_);
}

TFont::Glyph& TFont::GlyphByIndex(unsigned int index) const {
    auto [found, added] = byIndex_.try_emplace(index);
    Glyph& glyph = found->second;
    if (!added) return glyph;
    glyph.index = index;
    glyph.slot = static_cast<int>(byIndex_.size()) - 1;
    // A glyph FreeType cannot load (a damaged font) stays blank and takes no room.
    if (FT_Load_Glyph(face_, index, kLoadFlags) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    const int limit = kMaxEms * pixelSize_;
    glyph.advance = WholePixels(slot->advance.x, limit);
    // FreeType presets the bitmap's box on loading, without rendering. A
    // glyph larger than kMaxGlyphEms, or placed beyond kMaxEms, draws nothing.
    const unsigned side = static_cast<unsigned>(kMaxGlyphEms * pixelSize_);
    if (slot->bitmap.width > side || slot->bitmap.rows > side || std::abs(slot->bitmap_left) > limit ||
        std::abs(slot->bitmap_top) > limit)
        return glyph;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(slot->bitmap.width);
    glyph.height = static_cast<int>(slot->bitmap.rows);
    return glyph;
}

TFont::Glyph& TFont::GlyphFor(char32_t codePoint) const {
    if (codePoint < ascii_.size() && ascii_[codePoint]) return *ascii_[codePoint];
    if (auto found = byCodePoint_.find(codePoint); found != byCodePoint_.end()) return *found->second;
    unsigned int index = FT_Get_Char_Index(face_, codePoint);
    if (index == 0) index = FT_Get_Char_Index(face_, kReplacementCharacter);
    Glyph& glyph = GlyphByIndex(index);
    if (codePoint < ascii_.size())
        ascii_[codePoint] = &glyph;
    else
        byCodePoint_.emplace(codePoint, &glyph);
    return glyph;
}

int TFont::Kerning(const Glyph& left, const Glyph& right) const {
    if (!hasKerning_) return 0;
    constexpr std::int16_t kUnknown = INT16_MIN;
    const bool kept = left.slot < kKernedSlots && right.slot < kKernedSlots;
    std::int16_t* entry = nullptr;
    if (kept) {
        if (kerning_.empty()) kerning_.assign(kKernedSlots * kKernedSlots, kUnknown);
        entry = &kerning_[static_cast<std::size_t>(left.slot) * kKernedSlots + right.slot];
        if (*entry != kUnknown) return *entry;
    }
    FT_Vector delta{};
    const int kerning = FT_Get_Kerning(face_, left.index, right.index, FT_KERNING_DEFAULT, &delta) == 0
                            ? WholePixels(delta.x, kMaxEms * pixelSize_)
                            : 0;
    if (entry) *entry = static_cast<std::int16_t>(kerning); // within 8 em of at most 1024 pixels
    return kerning;
}

TPixmap TFont::Rasterise(const Glyph& glyph) const {
    TPixmap pixels;
    if (glyph.width <= 0 || glyph.height <= 0) return pixels;
    if (FT_Load_Glyph(face_, glyph.index, kLoadFlags | FT_LOAD_RENDER) != 0) return pixels;
    const FT_Bitmap& bitmap = face_->glyph->bitmap;
    if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY || bitmap.width == 0 || bitmap.rows == 0) return pixels;
    // The picture takes the size the metrics promised; rendering gives the
    // same box, and any difference is cut off or left clear.
    pixels.width = glyph.width;
    pixels.height = glyph.height;
    pixels.hasAlpha = true;
    pixels.rgba.assign(static_cast<std::size_t>(glyph.width) * glyph.height * 4, 0);
    const int dx = face_->glyph->bitmap_left - glyph.left, dy = glyph.top - face_->glyph->bitmap_top;
    const int levels = bitmap.num_grays > 1 ? bitmap.num_grays - 1 : 255;
    for (int y = 0; y < glyph.height; ++y) {
        const int sy = y - dy;
        for (int x = 0; x < glyph.width; ++x) {
            std::uint8_t* px = pixels.Pixel(x, y);
            px[0] = px[1] = px[2] = 255;
            const int sx = x - dx;
            if (sy < 0 || sx < 0 || sy >= static_cast<int>(bitmap.rows) || sx >= static_cast<int>(bitmap.width))
                continue;
            // A negative pitch stores the rows bottom up.
            const std::ptrdiff_t row = bitmap.pitch >= 0 ? sy : static_cast<std::ptrdiff_t>(bitmap.rows) - 1 - sy;
            const unsigned char coverage = bitmap.buffer[row * std::abs(bitmap.pitch) + sx];
            px[3] = static_cast<std::uint8_t>(coverage * 255 / levels);
        }
    }
    return pixels;
}

void TFont::AdoptPictureOwner(const std::shared_ptr<const void>& owner) const {
    // Same control block: the same owner, and still alive (a weak pointer
    // keeps its block, so a new owner can never share it).
    if (!pictureOwner_.owner_before(owner) && !owner.owner_before(pictureOwner_)) return;
    for (auto& [index, glyph] : byIndex_) glyph.picture.reset();
    pictureOwner_ = owner;
}

} // namespace lawyer2d
