#pragma once

#include <cstdint>
#include <memory>

namespace lawyer2d {

class Stream;

// A red, green and blue triple. The channels are meant as 0..255 but are
// stored, written and handed to SetDrawColor exactly as they come.
//
// Stream record, 12 bytes: r, g, b, each a 32-bit signed integer, most
// significant byte first, no header.
class Color {
public:
    std::int32_t r = 255;
    std::int32_t g = 255;
    std::int32_t b = 255;

    Color() = default; // white
    virtual ~Color() = default;

    static std::shared_ptr<Color> Create(std::int32_t r, std::int32_t g, std::int32_t b);
    // Reads one record at the stream's position; missing bytes read as 0.
    static std::shared_ptr<Color> Load(Stream& stream);

    // Makes this the current drawing colour.
    virtual void Set();
    // Writes one record at the stream's position.
    virtual void Save(Stream& stream);
    virtual std::shared_ptr<Color> Copy();
};

} // namespace lawyer2d
