#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/stream.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

using Bytes = std::vector<std::uint8_t>;

// A style record whose every byte differs: blend 0x01020304, alpha 0.8
// (0x3F4CCCCD), smooth 0x05060708, then r, g, b.
const Bytes kStyle = {0x01, 0x02, 0x03, 0x04, 0x3F, 0x4C, 0xCC, 0xCD, 0x05, 0x06, 0x07, 0x08,
                      0x00, 0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x7F, 0x10, 0x20, 0x30};

// The big-endian value of the four bytes at `at` of the record cut to
// `length` bytes, the missing ones read as 0.
std::uint32_t Field(std::size_t length, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = at; i < at + 4; ++i) value = (value << 8) | (i < length ? kStyle[i] : 0u);
    return value;
}

std::int32_t IntField(std::size_t length, std::size_t at) { return static_cast<std::int32_t>(Field(length, at)); }

float FloatField(std::size_t length, std::size_t at) {
    const std::uint32_t bits = Field(length, at);
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Every length of record from nothing to a whole style, from memory and from
// a file: the bytes there are read, the missing ones give 0, and reading on
// past the end keeps giving zeros.
TEST(BadRecords, EveryLengthFromZeroToTwentyFourBytes) {
    TempFolder folder;
    for (std::size_t length = 0; length <= kStyle.size(); ++length) {
        const Bytes bytes(kStyle.begin(), kStyle.begin() + static_cast<std::ptrdiff_t>(length));
        const std::string path = folder.Write("record", std::vector<unsigned char>(bytes.begin(), bytes.end()));
        for (int source = 0; source < 2; ++source) {
            SCOPED_TRACE(testing::Message() << length << " bytes from " << (source ? "a file" : "memory"));
            std::unique_ptr<Stream> colorStream, styleStream;
            if (source == 0) {
                colorStream = std::make_unique<MemoryStream>(bytes);
                styleStream = std::make_unique<MemoryStream>(bytes);
            } else {
                colorStream = std::make_unique<FileStream>(path, FileStream::Mode::Read);
                styleStream = std::make_unique<FileStream>(path, FileStream::Mode::Read);
            }

            const auto color = Color::Load(*colorStream);
            EXPECT_EQ(color->r, IntField(length, 0));
            EXPECT_EQ(color->g, IntField(length, 4));
            EXPECT_EQ(color->b, IntField(length, 8));

            const auto style = DrawStyle::Load(*styleStream);
            EXPECT_EQ(style->blend, IntField(length, 0));
            EXPECT_EQ(style->alpha, FloatField(length, 4));
            EXPECT_EQ(style->smooth, IntField(length, 8));
            ASSERT_NE(style->color, nullptr);
            EXPECT_EQ(style->color->r, IntField(length, 12));
            EXPECT_EQ(style->color->g, IntField(length, 16));
            EXPECT_EQ(style->color->b, IntField(length, 20));

            const auto beyond = DrawStyle::Load(*styleStream);
            EXPECT_EQ(beyond->blend, 0);
            EXPECT_EQ(beyond->alpha, 0.0f);
            EXPECT_EQ(beyond->color->b, 0);

            // What was read writes back as the record cut to its length, zero-filled.
            MemoryStream out;
            style->Save(out);
            Bytes expected = bytes;
            expected.resize(kStyle.size(), 0);
            EXPECT_EQ(out.Bytes(), expected);
        }
    }
}

} // namespace
