#pragma once

#include <cstdint>
#include <memory>

#include "color.h"

namespace lawyer2d {

class Stream;

// Blend mode, alpha, line smoothing and colour, made current in one call.
// alpha and smooth take effect only for blend numbers above 2; with 2 or
// below the runtime's alpha and the line smoothing stay as they were.
//
// Stream record, 24 bytes, most significant byte first, no header:
// blend (int32), alpha (IEEE-754 single), smooth (int32), then the colour's
// 12-byte record.
//
// A plain construction has no colour. Set and Save treat a missing colour as
// white (so the record keeps its 24 bytes); Copy copies it as missing.
class DrawStyle {
public:
    std::int32_t blend = 1;
    float alpha = 1.0f;
    std::int32_t smooth = 0; // 1 = on, anything else = off
    std::shared_ptr<Color> color;

    DrawStyle() = default;
    virtual ~DrawStyle() = default;

    // Reads one record at the stream's position; missing bytes read as 0.
    static std::shared_ptr<DrawStyle> Load(Stream& stream);
    // Makes these values the current drawing state without making a style.
    static void Apply(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t blend, float alpha,
                      std::int32_t smooth);
    static std::shared_ptr<DrawStyle> Create(std::int32_t r, std::int32_t g, std::int32_t b, std::int32_t blend,
                                             float alpha, std::int32_t smooth);

    virtual void Set();
    virtual void Save(Stream& stream);
    // A style with its own copy of the colour.
    virtual std::shared_ptr<DrawStyle> Copy();
};

} // namespace lawyer2d
