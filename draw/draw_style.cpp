/*
 * Turns a blend mode, alpha, smoothing flag and colour into drawing state, or into one stream
 * record and back. Apply and Set share SetBlendState, so loose values and a stored style follow
 * the same blend rule.
 */
#include "draw_style.h"

#include "platform/core/runtime.h"
#include "platform/core/stream.h"

namespace lawyer2d {

namespace {

// Blend mode first; alpha and line smoothing only for blend numbers above 2.
void SetBlendState(std::int32_t blend, float alpha, std::int32_t smooth) {
    SetBlendMode(blend);
    if (blend > 2) {
        SetDrawAlpha(alpha);
        SetLineSmooth(smooth == 1);
    }
}

} // namespace

std::shared_ptr<DrawStyle> DrawStyle::Load(Stream& stream) {
    auto style = std::make_shared<DrawStyle>();
    style->blend = ReadInt32(stream);
    style->alpha = ReadFloat32(stream);
    style->smooth = ReadInt32(stream);
    style->color = Color::Load(stream);
    return style;
}

void DrawStyle::Apply(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t blend, float alpha,
                      std::int32_t smooth) {
    SetBlendState(blend, alpha, smooth);
    SetDrawColor(r, g, b);
}

std::shared_ptr<DrawStyle> DrawStyle::Create(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t blend,
                                             float alpha, std::int32_t smooth) {
    auto style = std::make_shared<DrawStyle>();
    style->blend = blend;
    style->alpha = alpha;
    style->smooth = smooth;
    style->color = Color::Create(r, g, b);
    return style;
}

void DrawStyle::Set() {
    SetBlendState(blend, alpha, smooth);
    if (color)
        color->Set();
    else
        Color().Set();
}

void DrawStyle::Save(Stream& stream) {
    WriteInt32(stream, blend);
    WriteFloat32(stream, alpha);
    WriteInt32(stream, smooth);
    // A missing colour is written as 255, 255, 255, so after Save and Load the style holds a real
    // white Color and no longer a null pointer.
    if (color)
        color->Save(stream);
    else
        Color().Save(stream);
}

std::shared_ptr<DrawStyle> DrawStyle::Copy() {
    auto copy = std::make_shared<DrawStyle>();
    copy->blend = blend;
    copy->alpha = alpha;
    copy->smooth = smooth;
    // Sharing the pointer instead would let a change to one style's channels show in the other.
    // The call is virtual, so a derived colour decides what its copy is.
    if (color) copy->color = color->Copy();
    return copy;
}

} // namespace lawyer2d
