// The Color and DrawStyle stream records: byte layouts, round trips, short
// streams and copies.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/core/stream.h"

using namespace lawyer2d;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Returns the bytes by value, because the stream they come from ends with this function.
template <typename Record>
Bytes Saved(Record& record) {
    MemoryStream stream;
    record.Save(stream);
    return stream.Bytes();
}

} // namespace

TEST(ColorRecord, DefaultIsWhite) {
    const Color color;
    EXPECT_EQ((std::vector<int>{color.r, color.g, color.b}), (std::vector<int>{255, 255, 255}));
}

// Each channel takes four bytes, most significant first, in the order red, green, blue.
TEST(ColorRecord, SavesTwelveBigEndianBytes) {
    EXPECT_EQ(Saved(*Color::Create(1, 2, 3)), (Bytes{0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3}));
}

// Channels are stored as full signed 32-bit integers, so values outside 0..255 must come back as
// they were, neither clamped nor cut to a byte.
TEST(ColorRecord, RoundTripKeepsAnyChannelValue) {
    const std::int32_t cases[][3] = {
        {0, 128, 255},
        {-1, 256, 1000},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(), -255},
    };
    for (const auto& c : cases) {
        MemoryStream stream;
        Color::Create(c[0], c[1], c[2])->Save(stream);
        // Saving leaves the position behind the record, so it must go back to the start before
        // loading.
        stream.Seek(0);
        auto loaded = Color::Load(stream);
        EXPECT_EQ((std::vector<int>{loaded->r, loaded->g, loaded->b}), (std::vector<int>{c[0], c[1], c[2]}));
        EXPECT_EQ(stream.Position(), 12u); // just behind the record
    }
}

// Missing bytes count as zero, so an empty stream loads as black and not as the white of a new
// Color.
TEST(ColorRecord, ShortStreamReadsZerosForMissingBytes) {
    MemoryStream empty;
    auto none = Color::Load(empty);
    EXPECT_EQ((std::vector<int>{none->r, none->g, none->b}), (std::vector<int>{0, 0, 0}));

    // Red is complete and green has only its two high bytes. These keep their place and zeros fill
    // the rest, giving 0x12340000 and not 0x1234.
    MemoryStream cut(Bytes{0, 0, 0, 7, 0x12, 0x34});
    auto partial = Color::Load(cut);
    EXPECT_EQ((std::vector<int>{partial->r, partial->g, partial->b}), (std::vector<int>{7, 0x12340000, 0}));
}

TEST(ColorRecord, CopyIsIndependent) {
    auto source = Color::Create(10, 20, 30);
    auto copy = source->Copy();
    ASSERT_NE(copy, source);
    copy->r = 99;
    copy->b = -5;
    EXPECT_EQ((std::vector<int>{source->r, source->g, source->b}), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ((std::vector<int>{copy->r, copy->g, copy->b}), (std::vector<int>{99, 20, -5}));
}

// A style built without Create has no colour object at all. Code that reads style.color has to
// allow for null.
TEST(DrawStyleRecord, PlainConstructionDefaults) {
    const DrawStyle style;
    EXPECT_EQ(style.blend, 1);
    EXPECT_EQ(style.alpha, 1.0f);
    EXPECT_EQ(style.smooth, 0);
    EXPECT_EQ(style.color, nullptr);
}

// The order is blend, alpha, smooth and then the twelve bytes of the colour record. Alpha is
// stored as its IEEE single-precision bits, so 0.5 becomes 3F 00 00 00.
TEST(DrawStyleRecord, SavesTwentyFourBigEndianBytes) {
    EXPECT_EQ(Saved(*DrawStyle::Create(10, 20, 30, 3, 0.5f, 1)),
              (Bytes{0, 0, 0, 3, 0x3F, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0x0A, 0, 0, 0, 0x14, 0, 0, 0, 0x1E}));
}

// The record has no mark for a missing colour: white is written in its place and the length stays
// at 24 bytes. A null colour therefore does not survive saving and loading.
TEST(DrawStyleRecord, StyleWithoutColorSavesWhite) {
    DrawStyle style;
    EXPECT_EQ(Saved(style),
              (Bytes{0, 0, 0, 1, 0x3F, 0x80, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255}));
}

// Alpha is compared exactly, which works because its bits are stored unchanged. The cases include
// negative and extreme numbers to show that no field is limited to a sensible range.
TEST(DrawStyleRecord, RoundTripGivesEqualFieldsAndItsOwnColor) {
    struct Case {
        std::int32_t r, g, b, blend;
        float alpha;
        std::int32_t smooth;
    };
    const Case cases[] = {
        {10, 20, 30, 3, 0.5f, 1},
        {-7, 300, 70000, -2, -1.25f, 2},
        {0, 0, 0, std::numeric_limits<std::int32_t>::max(), 1e30f, std::numeric_limits<std::int32_t>::min()},
    };
    for (const Case& c : cases) {
        auto source = DrawStyle::Create(c.r, c.g, c.b, c.blend, c.alpha, c.smooth);
        MemoryStream stream;
        source->Save(stream);
        stream.Seek(0);
        auto loaded = DrawStyle::Load(stream);
        EXPECT_EQ(stream.Position(), 24u);
        EXPECT_EQ(loaded->blend, c.blend);
        EXPECT_EQ(loaded->alpha, c.alpha);
        EXPECT_EQ(loaded->smooth, c.smooth);
        // Stops the test here on null, since the lines below read through the pointer.
        ASSERT_NE(loaded->color, nullptr);
        EXPECT_NE(loaded->color, source->color);
        EXPECT_EQ((std::vector<int>{loaded->color->r, loaded->color->g, loaded->color->b}),
                  (std::vector<int>{c.r, c.g, c.b}));
    }
}

// The cut falls inside alpha, but the missing low bytes of 0.5 are zeros anyway, so it still loads
// as 0.5. The colour is then read from nothing: it exists and is black, not null or white.
TEST(DrawStyleRecord, ShortStreamReadsZerosForMissingBytes) {
    // blend 4 and the first two bytes of alpha 0.5; the rest is missing.
    MemoryStream cut(Bytes{0, 0, 0, 4, 0x3F, 0x00});
    auto style = DrawStyle::Load(cut);
    EXPECT_EQ(style->blend, 4);
    EXPECT_EQ(style->alpha, 0.5f);
    EXPECT_EQ(style->smooth, 0);
    ASSERT_NE(style->color, nullptr);
    EXPECT_EQ((std::vector<int>{style->color->r, style->color->g, style->color->b}), (std::vector<int>{0, 0, 0}));
}

// Changes every kind of field in the copy and then checks the source. The colour matters most: if
// both styles shared one object, setting green to 200 would change the source's 20 as well.
TEST(DrawStyleRecord, CopyHasItsOwnColor) {
    auto source = DrawStyle::Create(10, 20, 30, 3, 0.5f, 1);
    auto copy = source->Copy();
    ASSERT_NE(copy->color, nullptr);
    EXPECT_NE(copy->color, source->color);
    copy->blend = 5;
    copy->alpha = 0.25f;
    copy->smooth = 0;
    copy->color->g = 200;
    EXPECT_EQ(source->blend, 3);
    EXPECT_EQ(source->alpha, 0.5f);
    EXPECT_EQ(source->smooth, 1);
    EXPECT_EQ(source->color->g, 20);
}

// Copying keeps null as null, whereas saving the same style would write white.
TEST(DrawStyleRecord, CopyOfStyleWithoutColorHasNone) {
    DrawStyle source;
    source.blend = 4;
    auto copy = source.Copy();
    EXPECT_EQ(copy->blend, 4);
    EXPECT_EQ(copy->color, nullptr);
}
