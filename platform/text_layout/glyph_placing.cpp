#include "glyph_placing.h"

#include <cmath>
#include <memory>

#include "platform/atlas/picture_placing.h"
#include "platform/text/text_layout.h"

namespace lawyer2d {

namespace {

// The glyph's picture, made on the atlas unless it is there already.
const TImage& GlyphPicture(PictureAtlas& atlas, const TFont& font, TFont::Glyph& glyph) {
    // A picture whose page went past the glyph budget keeps its size and is made again.
    if (!glyph.picture || (!glyph.picture->texture && glyph.picture->width > 0)) {
        const TPixmap pixels = font.Rasterise(glyph);
        glyph.picture = pixels.Empty() ? nullptr : atlas.UploadGlyph(pixels);
        // One that cannot be made draws nothing, and is not tried again.
        if (!glyph.picture) glyph.picture = std::make_shared<TImage>();
    }
    return *glyph.picture;
}

} // namespace

void PlaceText(PictureAtlas& atlas, DrawList& list, const DrawTransform& transform, std::uint32_t colour,
               const TFont& font, std::string_view text, float x, float y) {
    const float ox = transform.OriginX(), oy = transform.OriginY();
    if (!(std::fabs(x + ox) < 1e9f) || !(std::fabs(y + oy) < 1e9f)) return;
    font.AdoptPictureOwner(atlas.Owner());
    const bool turned = transform.Turned();
    const float anchorX = turned ? x + ox : std::floor(x + ox + 0.5f);
    const float anchorY = turned ? y + oy : std::floor(y + oy + 0.5f);
    // The origin is already in the anchor: the glyphs go in without it.
    DrawTransform unmoved = transform;
    unmoved.SetOrigin(0.0f, 0.0f);
    LayOutText(
        font, text,
        [&](TFont::Glyph& glyph, std::int64_t penX, std::int64_t penY) {
            if (glyph.width <= 0 || glyph.height <= 0) return;
            const TImage& picture = GlyphPicture(atlas, font, glyph);
            atlas.GlyphDrawn(picture);
            TextureStore* store = picture.texture.get();
            if (!store) return;
            if (const PictureAtlas::Resolved* found = atlas.Resolve(store))
                PlacePicture(list, unmoved, colour, *found, picture, anchorX, anchorY,
                             static_cast<float>(penX + glyph.left), static_cast<float>(penY - glyph.top));
        },
        [](std::int64_t) {});
}

} // namespace lawyer2d
