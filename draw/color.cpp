/*
 * Builds colours from numbers or a stream and passes their channels on, unchecked, to the runtime
 * or a stream.
 */
#include "color.h"

#include "platform/core/runtime.h"
#include "platform/core/stream.h"

namespace lawyer2d {

std::shared_ptr<Color> Color::Create(std::int32_t r, std::int32_t g, std::int32_t b) {
    auto color = std::make_shared<Color>();
    color->r = r;
    color->g = g;
    color->b = b;
    return color;
}

std::shared_ptr<Color> Color::Load(Stream& stream) {
    auto color = std::make_shared<Color>();
    // Separate statements fix the read order r, g, b; as arguments of one Create call the reads
    // could run in any order.
    color->r = ReadInt32(stream);
    color->g = ReadInt32(stream);
    color->b = ReadInt32(stream);
    return color;
}

void Color::Set() { SetDrawColor(r, g, b); }

void Color::Save(Stream& stream) {
    WriteInt32(stream, r);
    WriteInt32(stream, g);
    WriteInt32(stream, b);
}

std::shared_ptr<Color> Color::Copy() { return Create(r, g, b); }

} // namespace lawyer2d
