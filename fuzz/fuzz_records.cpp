// Color and DrawStyle records read from a memory stream of any bytes: a
// record read from the first 12 or 24 bytes (missing ones as 0) writes back
// exactly those bytes, and reading at a position past the end gives zeros.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/core/stream.h"

using namespace lawyer2d;

namespace {

void Check(bool holds) {
    if (!holds) std::abort();
}

// The record's bytes as read: the input's first `length` bytes, zero-filled.
std::vector<std::uint8_t> Expected(const std::uint8_t* data, std::size_t size, std::size_t length) {
    std::vector<std::uint8_t> bytes(length, 0);
    std::memcpy(bytes.data(), data, size < length ? size : length);
    return bytes;
}

template <typename Record>
void RoundTrip(const std::uint8_t* data, std::size_t size, std::size_t length) {
    MemoryStream in(std::vector<std::uint8_t>(data, data + size));
    const auto record = Record::Load(in);
    Check(record != nullptr);
    Check(in.Position() == (size < length ? size : length));

    MemoryStream out;
    record->Save(out);
    Check(out.Bytes() == Expected(data, size, length));

    MemoryStream copied;
    record->Copy()->Save(copied);
    Check(copied.Bytes() == out.Bytes());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    RoundTrip<Color>(data, size, 12);
    RoundTrip<DrawStyle>(data, size, 24);

    // The first byte, as a position, may lie beyond the end of the rest.
    if (size > 0) {
        MemoryStream in(std::vector<std::uint8_t>(data + 1, data + size));
        in.Seek(data[0]);
        const auto style = DrawStyle::Load(in);
        if (data[0] >= size - 1) {
            Check(style->blend == 0 && style->smooth == 0 && style->color->r == 0 && style->color->b == 0);
            std::uint32_t alphaBits = 1;
            std::memcpy(&alphaBits, &style->alpha, sizeof alphaBits);
            Check(alphaBits == 0);
        }
    }
    return 0;
}
