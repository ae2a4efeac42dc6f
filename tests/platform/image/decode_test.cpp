/*
 * Round-trips small pictures through the encoders and checks the decoded size, RGBA bytes and
 * alpha flag for PNG, JPEG, BMP and TGA. Lossless formats are compared byte for byte, JPEG within
 * a tolerance. The remaining tests cover recognising a format by its bytes, turning away pictures
 * beyond the given limits, and telling from the header how much memory a decode takes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "decode_fixtures.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

std::vector<std::uint8_t> Rgba(std::initializer_list<int> values) {
    return std::vector<std::uint8_t>(values.begin(), values.end());
}

// The argument is a copy, so the caller's pixmap keeps its alpha. Bytes and flag are changed
// together, giving what a decoder should return for a file that stores no alpha.
TPixmap Opaque(TPixmap pixels) {
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4) pixels.rgba[i] = 255;
    pixels.hasAlpha = false;
    return pixels;
}

TEST(DecodePng, RgbaIsPixelExactThroughEveryEntryPoint) {
    const TPixmap pattern = PatternPixmap(7, 5);
    const std::vector<unsigned char> png = EncodeRgbaPng(pattern);
    TempFolder folder;
    const std::string path = folder.Write("pattern.png", png);
    // Memory, file and the loader that takes only a path must agree to the byte. The pattern's
    // varied alpha also shows that colours are not premultiplied on the way.
    for (const TPixmap& decoded : {Decode(png), DecodeFile(path), LoadPixels(path)}) {
        EXPECT_EQ(decoded.width, 7);
        EXPECT_EQ(decoded.height, 5);
        EXPECT_TRUE(decoded.hasAlpha);
        EXPECT_EQ(decoded.rgba, pattern.rgba);
    }
}

TEST(DecodePng, EveryColourTypeAndDepthBecomesRgba) {
    const png_color palette[] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {9, 9, 9}};
    struct Case {
        const char* name;
        PngOptions options;
        std::vector<std::uint8_t> rgba;
        bool hasAlpha;
    };
    // Shallow greys are stretched to the full range: 2-bit samples are multiplied by 85 and 4-bit
    // ones by 17, so 9 becomes 153. Of 16-bit samples the high byte stays, 0x1234 giving 0x12. A
    // grey tRNS value makes just the matching sample transparent, 100 here. The palette's tRNS
    // lists two alphas for four colours, and the colours beyond the list are opaque.
    const Case cases[] = {
        {"grey 1-bit",
         {.width = 4, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 1, .samples = {0, 1, 1, 0}},
         Rgba({0, 0, 0, 255, 255, 255, 255, 255, 255, 255, 255, 255, 0, 0, 0, 255}),
         false},
        {"grey 2-bit",
         {.width = 4, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 2, .samples = {0, 1, 2, 3}},
         Rgba({0, 0, 0, 255, 85, 85, 85, 255, 170, 170, 170, 255, 255, 255, 255, 255}),
         false},
        {"grey 4-bit",
         {.width = 3, .colorType = PNG_COLOR_TYPE_GRAY, .bitDepth = 4, .samples = {5, 15, 9}},
         Rgba({85, 85, 85, 255, 255, 255, 255, 255, 153, 153, 153, 255}),
         false},
        {"grey 8-bit",
         {.width = 2, .colorType = PNG_COLOR_TYPE_GRAY, .samples = {7, 200}},
         Rgba({7, 7, 7, 255, 200, 200, 200, 255}),
         false},
        {"grey with tRNS",
         {.width = 2,
          .colorType = PNG_COLOR_TYPE_GRAY,
          .samples = {100, 200},
          .transparent = png_color_16{0, 0, 0, 0, 100}},
         Rgba({100, 100, 100, 0, 200, 200, 200, 255}),
         true},
        {"grey and alpha",
         {.width = 2, .colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .samples = {10, 20, 200, 255}},
         Rgba({10, 10, 10, 20, 200, 200, 200, 255}),
         true},
        {"grey and alpha 16-bit",
         {.colorType = PNG_COLOR_TYPE_GRAY_ALPHA, .bitDepth = 16, .samples = {0x1234, 0x8000}},
         Rgba({0x12, 0x12, 0x12, 0x80}),
         true},
        {"RGB",
         {.width = 2, .colorType = PNG_COLOR_TYPE_RGB, .samples = {1, 2, 3, 4, 5, 6}},
         Rgba({1, 2, 3, 255, 4, 5, 6, 255}),
         false},
        {"palette 2-bit with tRNS",
         {.width = 4,
          .colorType = PNG_COLOR_TYPE_PALETTE,
          .bitDepth = 2,
          .samples = {0, 1, 2, 3},
          .palette = {palette, palette + 4},
          .paletteAlpha = {0, 128}},
         Rgba({255, 0, 0, 0, 0, 255, 0, 128, 0, 0, 255, 255, 9, 9, 9, 255}),
         true},
        {"palette 8-bit",
         {.width = 2, .colorType = PNG_COLOR_TYPE_PALETTE, .samples = {3, 1}, .palette = {palette, palette + 4}},
         Rgba({9, 9, 9, 255, 0, 255, 0, 255}),
         false},
    };
    for (const Case& c : cases) {
        const TPixmap decoded = Decode(EncodePng(c.options));
        EXPECT_EQ(decoded.width, c.options.width) << c.name;
        EXPECT_EQ(decoded.rgba, c.rgba) << c.name;
        EXPECT_EQ(decoded.hasAlpha, c.hasAlpha) << c.name;
    }
}

// Decodes the same picture four ways, 8 or 16 bits deep and interlaced or not, and expects one
// result.
TEST(DecodePng, SixteenBitInterlacedEqualsItsTwins) {
    // 13 x 11 leaves every Adam7 pass partly filled.
    for (int colorType : {PNG_COLOR_TYPE_RGBA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA}) {
        PngOptions wide{.width = 13, .height = 11, .colorType = colorType, .bitDepth = 16};
        PngOptions narrow{.width = 13, .height = 11, .colorType = colorType};
        const std::size_t count = 13 * 11 * static_cast<std::size_t>(PngChannels(colorType));
        for (std::size_t i = 0; i < count; ++i) {
            const auto high = static_cast<std::uint16_t>((i * 97 + 13) % 256);
            // The narrow picture holds the high bytes of the wide one, so the two match only if
            // the decoder drops the low byte. At i = 8 the parts are 21 and 248: cutting gives 21,
            // while rounding to the nearest 8-bit value would give 22.
            wide.samples.push_back(static_cast<std::uint16_t>(high << 8 | ((i * 31) % 256)));
            narrow.samples.push_back(high);
        }
        const TPixmap plain16 = Decode(EncodePng(wide));
        wide.interlaced = true;
        const TPixmap interlaced16 = Decode(EncodePng(wide));
        const TPixmap plain8 = Decode(EncodePng(narrow));
        narrow.interlaced = true;
        const TPixmap interlaced8 = Decode(EncodePng(narrow));

        // Empty pixmaps would compare equal to each other, so one width is checked before the
        // comparisons, which then tie the other three decodes to it.
        ASSERT_EQ(plain8.width, 13) << colorType;
        EXPECT_EQ(interlaced16.rgba, plain16.rgba) << colorType;
        EXPECT_EQ(plain16.rgba, plain8.rgba) << colorType;
        EXPECT_EQ(interlaced8.rgba, plain8.rgba) << colorType;
        EXPECT_EQ(interlaced16.hasAlpha, (colorType & PNG_COLOR_MASK_ALPHA) != 0) << colorType;
    }
}

TEST(DecodeJpeg, GreyColourAndProgressiveComeOutCloseToTheOriginal) {
    const TPixmap colour = GradientPixmap(33, 17); // not a whole number of blocks
    TPixmap grey = colour;
    // Red is copied to green and blue, so the single channel that Samples8 takes for a grey JPEG
    // stands for all three.
    for (std::size_t i = 0; i < grey.rgba.size(); i += 4) grey.rgba[i + 1] = grey.rgba[i + 2] = grey.rgba[i];
    struct Case {
        int components;
        bool progressive;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{3, false}, Case{3, true}}) {
        const TPixmap& original = c.components == 1 ? grey : colour;
        const TPixmap decoded =
            Decode(EncodeJpeg({33, 17, c.components, c.progressive, 95, Samples8(original, c.components)}));
        // Alpha is among the compared channels, hence Opaque. A wrong size counts as 256 and fails
        // as well.
        EXPECT_LE(LargestDifference(decoded, Opaque(original)), 6) << c.components << " " << c.progressive;
        EXPECT_FALSE(decoded.hasAlpha);
    }
}

TEST(DecodeJpeg, CmykIsConvertedToRgb) {
    // Three 8 x 8 blocks, stored with inverted inks as Adobe's files are:
    // no ink, full cyan, full black.
    const std::uint8_t inks[3][4] = {{255, 255, 255, 255}, {0, 255, 255, 255}, {255, 255, 255, 0}};
    const std::uint8_t expected[3][3] = {{255, 255, 255}, {0, 255, 255}, {0, 0, 0}};
    JpegOptions options{24, 8, 4, false, 100, {}};
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 24; ++x) options.samples.insert(options.samples.end(), inks[x / 8], inks[x / 8] + 4);
    const TPixmap decoded = Decode(EncodeJpeg(options));
    ASSERT_EQ(decoded.width, 24);
    for (int block = 0; block < 3; ++block) {
        // Reads columns 4, 12 and 20 in row 4, the middle of each block, away from the edges where
        // colours meet.
        const std::uint8_t* p = decoded.Pixel(block * 8 + 4, 4);
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], expected[block][c], 4) << block << " " << c;
        EXPECT_EQ(p[3], 255);
    }
}

TEST(DecodeBmp, RowsEitherWayWithAndWithoutAlpha) {
    const TPixmap pattern = PatternPixmap(5, 3); // 15-byte rows padded to 16 at 24 bits
    // A 32-bit BMP whose alpha bytes are all 255 must report no alpha, so the flag follows the
    // values and not the bit depth.
    TPixmap opaque32 = Opaque(pattern);
    struct Case {
        const TPixmap& source;
        int bits;
        bool topDown;
        const TPixmap expected;
    };
    const Case cases[] = {
        {pattern, 24, false, Opaque(pattern)}, {pattern, 24, true, Opaque(pattern)}, {pattern, 32, false, pattern},
        {pattern, 32, true, pattern},          {opaque32, 32, false, opaque32},
    };
    for (const Case& c : cases) {
        const TPixmap decoded = Decode(EncodeBmp(c.source, c.bits, c.topDown));
        EXPECT_EQ(decoded.width, 5) << c.bits << " " << c.topDown;
        EXPECT_EQ(decoded.height, 3) << c.bits << " " << c.topDown;
        EXPECT_EQ(decoded.rgba, c.expected.rgba) << c.bits << " " << c.topDown;
        EXPECT_EQ(decoded.hasAlpha, c.expected.hasAlpha) << c.bits << " " << c.topDown;
    }
}

TEST(DecodeTga, PlainAndRunLengthRowsEitherWay) {
    TPixmap pattern = PatternPixmap(9, 4);
    // Columns 0 to 4 of each row become equal, giving a run of five pixels followed by four that
    // differ from their neighbours, so both kinds of packet have something to hold.
    for (int y = 0; y < 4; ++y) // runs for the run-length packets
        for (int x = 1; x < 5; ++x) std::copy_n(pattern.Pixel(0, y), 4, pattern.Pixel(x, y));
    for (int bits : {24, 32})
        for (bool rle : {false, true})
            for (bool topDown : {false, true}) {
                const std::vector<unsigned char> tga = EncodeTga(pattern, bits, rle, topDown);
                // TGA has no signature at its start, so recognition is checked for each of the
                // eight variants and not just once.
                EXPECT_EQ(SniffFormat(tga.data(), tga.size()), PictureFormat::Tga);
                const TPixmap decoded = Decode(tga);
                const TPixmap expected = bits == 32 ? pattern : Opaque(pattern);
                EXPECT_EQ(decoded.width, 9) << bits << rle << topDown;
                EXPECT_EQ(decoded.rgba, expected.rgba) << bits << rle << topDown;
                EXPECT_EQ(decoded.hasAlpha, bits == 32) << bits << rle << topDown;
            }
}

TEST(DecodePicture, FormatsAreToldByTheirFirstBytes) {
    const TPixmap pixels = PatternPixmap(4, 4);
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    // At 26 bytes this is longer than the 18-byte TGA header, so the text cannot be turned down
    // merely for being too short.
    const std::string text = "Just some words in a file.";
    struct Case {
        std::vector<unsigned char> bytes;
        PictureFormat format;
    };
    const Case cases[] = {
        {EncodeRgbaPng(pixels), PictureFormat::Png},
        {EncodeJpeg({4, 4, 3, false, 90, Samples8(pixels, 3)}), PictureFormat::Jpeg},
        {EncodeBmp(pixels), PictureFormat::Bmp},
        {EncodeTga(pixels, 32, true), PictureFormat::Tga},
        {{gif.begin(), gif.end()}, PictureFormat::Unknown},
        {{text.begin(), text.end()}, PictureFormat::Unknown},
        {{}, PictureFormat::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SniffFormat(c.bytes.data(), c.bytes.size()), c.format);
        // An unknown format must give an empty pixmap, and each recognised one here must decode.
        EXPECT_EQ(Decode(c.bytes).Empty(), c.format == PictureFormat::Unknown);
    }
}

TEST(DecodePicture, LimitsHoldForEveryFormat) {
    const TPixmap pixels = PatternPixmap(20, 10);
    const std::vector<std::vector<unsigned char>> files = {
        EncodeRgbaPng(pixels),
        EncodeJpeg({20, 10, 3, false, 90, Samples8(pixels, 3)}),
        EncodeJpeg({20, 10, 3, true, 90, Samples8(pixels, 3)}),
        EncodeBmp(pixels),
        EncodeTga(pixels),
    };
    struct Case {
        DecodeLimits limits;
        bool decodes;
    };
    // The picture is 20 x 10, so 20 and 200 are both met exactly: limits are inclusive. One less
    // in either refuses it, and 0 allows nothing instead of lifting the limit.
    const Case cases[] = {
        {{20, 200}, true}, {{19, 200}, false}, {{20, 199}, false}, {{0, 200}, false}, {{20, 0}, false},
    };
    for (std::size_t f = 0; f < files.size(); ++f)
        for (const Case& c : cases)
            EXPECT_EQ(!Decode(files[f], c.limits).Empty(), c.decodes)
                << "file " << f << " limits " << c.limits.maxSide << " " << c.limits.maxPixels;
}

} // namespace

namespace {

TEST(DecodeFootprint, ComesFromTheHeaderAloneForEveryFormat) {
    const TPixmap pattern = PatternPixmap(7, 5);
    // 7 x 5 pixels of four bytes make 140, whatever the file stores per pixel. A PNG with nothing
    // after its header still gives 100 * 30 * 4 = 12000. A picture over the size limit and unknown
    // data give 0.
    const struct {
        const char* name;
        std::vector<unsigned char> bytes;
        std::uint64_t footprint;
    } cases[] = {
        {"PNG", EncodeRgbaPng(pattern), 7 * 5 * 4},
        {"PNG cut after its header", PngHead(100, 30), 100 * 30 * 4},
        {"BMP, rows top-down", EncodeBmp(pattern, 24, true), 7 * 5 * 4},
        {"TGA", EncodeTga(pattern), 7 * 5 * 4},
        {"PNG beyond the limits", PngHead(20000, 10), 0},
        {"not a picture", {'G', 'I', 'F', '8', '9', 'a', 0, 0}, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(DecodeFootprint(c.bytes.data(), c.bytes.size()), c.footprint) << c.name;

    // A JPEG also holds its file and working memory, and a progressive one
    // every coefficient besides.
    JpegOptions options{.width = 64, .height = 48};
    options.samples.assign(64 * 48 * 3, 100);
    const std::vector<unsigned char> baseline = EncodeJpeg(options);
    // The same options are reused, so the baseline file has to be encoded before this is set.
    options.progressive = true;
    const std::vector<unsigned char> progressive = EncodeJpeg(options);
    // The encoded sizes differ, so each file's own length is taken off first and only the
    // decoder's memory is compared.
    const std::uint64_t baselineExtra = DecodeFootprint(baseline.data(), baseline.size()) - baseline.size();
    const std::uint64_t progressiveExtra = DecodeFootprint(progressive.data(), progressive.size()) - progressive.size();
    // Four bytes a pixel come to 12288, and the strict comparison demands working memory on top.
    EXPECT_GT(baselineExtra, std::uint64_t{64 * 48 * 4});
    EXPECT_GT(progressiveExtra, baselineExtra);
}

} // namespace
