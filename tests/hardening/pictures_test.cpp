/*
 * Feeds damaged, oversized and unusual picture files to the loading functions and checks that they
 * give either the right pixels or the exact reason for refusing. Cases() builds one table for two
 * tests: LoadPixels decodes its files to plain pixels, and AddFromFile takes them on into a pile.
 * LoadPixels refuses by returning an empty pixmap and leaving the reason in LastLoadFailure(),
 * while the pile's methods raise a RuntimeError with the reason in cause(). LastLoadFailure()
 * tells of the latest load, so it is read straight after the call it belongs to. The last two
 * tests cover limits on picture size and on resizing.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "assets/graphic_pile.h"
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

using Bytes = std::vector<unsigned char>;

// A PNG that is all header: an IHDR claiming any size and no pixel data.
Bytes PngClaiming(std::uint32_t width, std::uint32_t height) {
    Bytes file = PngHead(width, height);
    AppendPngChunk(file, "IDAT", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}); // an empty zlib stream
    AppendPngChunk(file, "IEND", {});
    return file;
}

// A small JPEG whose frame header is changed to claim width x height: what a
// decoder plans from the header is what such a file of that size would take.
Bytes JpegClaiming(Bytes file, std::uint16_t width, std::uint16_t height) {
    // Starts after the two-byte marker that opens a JPEG. The bound i + 9 < size keeps the writes
    // below, which reach i + 8, inside the file; a file without a frame header comes back
    // unchanged.
    for (std::size_t i = 2; i + 9 < file.size(); ++i) {
        const unsigned marker = file[i + 1];
        // Markers C0 to CF start a frame, except C4 (Huffman tables), C8 (reserved) and CC
        // (arithmetic coding settings). Taking one of those for a frame would overwrite table
        // bytes and leave the size as it was.
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (file[i] != 0xFF || !frame) continue;
        // After the marker come two bytes of length and one of precision, so the height is at i +
        // 5 and the width at i + 7, high byte first. 8000 is 0x1F40 and is written as 0x1F, 0x40.
        file[i + 5] = static_cast<unsigned char>(height >> 8);
        file[i + 6] = static_cast<unsigned char>(height);
        file[i + 7] = static_cast<unsigned char>(width >> 8);
        file[i + 8] = static_cast<unsigned char>(width);
        break;
    }
    return file;
}

// 8000 x 8000 progressive arithmetic-coded JPEGs with colour at every pixel:
// decoding either would hold every coefficient beside the pixels, more memory
// than one picture may take.
Bytes HugeProgressiveJpeg(int components) {
    // Only 16 x 16 pixels are really encoded, so the file stays small while its header asks for
    // 8000 x 8000. Full chroma gives each component the same number of blocks, which HugeJpegWhy
    // counts on.
    return JpegClaiming(EncodeJpeg({.width = 16,
                                    .height = 16,
                                    .components = components,
                                    .progressive = true,
                                    .samples = std::vector<std::uint8_t>(16 * 16 * components, 77),
                                    .arithmetic = true,
                                    .fullChroma = true}),
                        8000, 8000);
}

// Why such a file is refused: the file, its coefficients (128 bytes for
// each 8 x 8 block of each component) and its RGBA pixels, with 16 MiB for
// libjpeg's own work, are more than one picture may take.
std::string HugeJpegWhy(const Bytes& file, int components) {
    // 8000 / 8 gives 1000 blocks a side. For three components that is 384,000,000 bytes of
    // coefficients, 256,000,000 of pixels and 16,777,216 for libjpeg, or 626 whole MiB with a
    // small file added; for four components it is 748. The shift by 20 drops the fraction, so the
    // message must be rounded down in the same way.
    const std::uint64_t needs = file.size() + std::uint64_t{1000} * 1000 * 128 * components +
                                std::uint64_t{8000} * 8000 * 4 + (std::uint64_t{16} << 20);
    return "decoding this JPEG would take " + std::to_string(needs >> 20) +
           " MiB, more than the 512 MiB one picture may use (a progressive file keeps every coefficient until its "
           "last scan)";
}

// Red alternates between neighbours, green grows to the right and blue grows downwards, so a
// picture read upside down shows in its first pixel. In the 32 x 24 one, pixel (0, 0) is 20, 0, 0,
// while (0, 23) is 230, 0, 244.
TPixmap Checker(int width, int height) {
    TPixmap pixels = SolidPixmap(width, height, 0, 0, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            std::uint8_t* p = pixels.Pixel(x, y);
            p[0] = static_cast<std::uint8_t>((x + y) % 2 ? 230 : 20);
            p[1] = static_cast<std::uint8_t>(x * 255 / width);
            p[2] = static_cast<std::uint8_t>(y * 255 / height);
        }
    return pixels;
}

// Keeps the first `channels` of the four bytes of each pixel, so 3 drops alpha, which a JPEG
// cannot hold. More than 4 would read into the next pixel.
std::vector<std::uint8_t> Samples(const TPixmap& pixels, int channels) {
    std::vector<std::uint8_t> samples;
    for (std::size_t i = 0; i < pixels.rgba.size(); i += 4)
        for (int c = 0; c < channels; ++c) samples.push_back(pixels.rgba[i + c]);
    return samples;
}

// What a case must give: nothing (the load error), or a picture of this size
// whose top-left pixel is `first` (within `tolerance` for JPEG).
struct Decoded {
    int width, height;
    std::vector<int> first; // r, g, b, a
    // Allowed difference for each channel. JPEG loses detail and needs some; the other formats
    // must match exactly.
    int tolerance = 0;
};

// A case that gives nothing has `why`: what LastLoadFailure() and the load
// error's cause say after the file's path.
struct Case {
    // Serves as the file name, with its extension, and as the entry's name in the pile, so it must
    // be unique within the table.
    std::string name;
    Bytes bytes;
    // Empty when the file must be refused; `why` is then required, and is otherwise left empty.
    std::optional<Decoded> expected;
    std::string why = {};
};

std::vector<Case> Cases() {
    const TPixmap checker = Checker(32, 24);
    const Bytes png = EncodeRgbaPng(checker);
    const Bytes jpeg = EncodeJpeg({.width = 32, .height = 24, .samples = Samples(checker, 3)});

    Bytes badCrc = png;
    // The signature takes 8 bytes, the chunk's length and type 4 each and the IHDR data 13, so
    // byte 29 is the first of the checksum. One changed bit leaves the size readable and only the
    // checksum wrong.
    badCrc[29] ^= 0x01; // the IHDR's CRC

    // Each 16-bit sample must come out as its high byte: 0x1234 gives 0x12 and 0xABCD gives 0xAB.
    // Blue is i * 2000, at most 48000, and differs in every pixel, so the transparent colour
    // matches the first pixel alone, whose alpha becomes 0.
    PngOptions deep{.width = 5, .height = 5, .colorType = PNG_COLOR_TYPE_RGB, .bitDepth = 16, .interlaced = true};
    for (int i = 0; i < 25; ++i)
        deep.samples.insert(deep.samples.end(), {0x1234, 0xABCD, static_cast<std::uint16_t>(i * 2000)});
    deep.transparent = png_color_16{0, 0x1234, 0xABCD, 0, 0}; // the first pixel's colour exactly

    PngOptions palette{.width = 4,
                       .height = 2,
                       .colorType = PNG_COLOR_TYPE_PALETTE,
                       .bitDepth = 8,
                       .samples = {1, 0, 2, 1, 0, 0, 2, 2}};
    palette.palette = {{250, 0, 0}, {0, 250, 0}, {0, 0, 250}};
    // Two alphas for three colours: a PNG palette entry without one is opaque. The first sample is
    // index 1, so the first pixel is 0, 250, 0 with alpha 64.
    palette.paletteAlpha = {255, 64};

    std::vector<std::uint8_t> cmyk;
    for (int i = 0; i < 16 * 8; ++i) cmyk.insert(cmyk.end(), {255, 255, 255, 255}); // no ink: white

    Bytes rleOverflow = EncodeTga(SolidPixmap(4, 4, 1, 2, 3), 24, true);
    // Keeps the 18-byte header, which still promises 4 x 4 pixels, and puts handmade runs in place
    // of the picture data.
    rleOverflow.resize(18);
    // A packet byte with its high bit set is a run of its low seven bits plus one: 0x8E is 15
    // pixels and 0xFF is 128. After the first run one of the 16 pixels is left, so the second
    // would write 127 too many.
    rleOverflow.insert(rleOverflow.end(), {0x8E, 1, 2, 3, 0xFF, 4, 5, 6}); // 15 pixels, then a run of 128

    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00"
                            ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";

    const std::vector<int> checkerFirst{20, 0, 0, 255};
    // Held in variables because the expected message is worked out from the size of the same
    // bytes.
    const Bytes huge444 = HugeProgressiveJpeg(3);
    const Bytes hugeCmyk = HugeProgressiveJpeg(4);
    // The PNG cuts are chosen by place. 4 bytes end inside the signature, so the format cannot be
    // told; 33 end just after the IHDR chunk (8 + 4 + 4 + 13 + 4); and size - 12 drops just the
    // IEND chunk, which must be refused even though the pixel data is complete.
    return {
        {"zero bytes.png", {}, {}, "the file is empty"},
        {"png cut in signature.png",
         Prefix(png, 4),
         {},
         "not a picture file this toolkit reads (it reads PNG, JPEG, BMP and TGA)"},
        {"png cut after header.png", Prefix(png, 33), {}, "PNG data ends early"},
        {"png cut in data.png", Prefix(png, png.size() / 2), {}, "PNG data ends early"},
        {"png cut before end.png", Prefix(png, png.size() - 12), {}, "PNG data ends early"},
        {"jpeg cut in tables.jpg", Prefix(jpeg, 100), {}, "JPEG data ends early"},
        {"jpeg cut in data.jpg", Prefix(jpeg, jpeg.size() * 3 / 4), {}, "JPEG data ends early"},
        {"png 100000 by 100000.png",
         PngClaiming(100000, 100000),
         {},
         "100000 x 100000 is larger than the 16384 pixels a side this toolkit reads"},
        {"png 1 by 4000000000.png",
         PngClaiming(1, 4000000000u),
         {},
         "1 x 4000000000 is larger than the 16384 pixels a side this toolkit reads"},
        {"png bad crc.png", badCrc, {}, "the PNG data is damaged (a checksum does not match)"},
        {"png 16-bit interlaced trns.png", EncodePng(deep), Decoded{5, 5, {0x12, 0xAB, 0, 0}}},
        {"png palette trns.png", EncodePng(palette), Decoded{4, 2, {0, 250, 0, 64}}},
        {"jpeg progressive.jpg",
         EncodeJpeg({.width = 32,
                     .height = 24,
                     .progressive = true,
                     .samples = Samples(SolidPixmap(32, 24, 200, 100, 50), 3)}),
         Decoded{32, 24, {200, 100, 50, 255}, 3}},
        {"jpeg grey.jpg",
         EncodeJpeg({.width = 8, .height = 8, .components = 1, .samples = std::vector<std::uint8_t>(64, 90)}),
         Decoded{8, 8, {90, 90, 90, 255}, 2}},
        {"jpeg cmyk.jpg", EncodeJpeg({.width = 16, .height = 8, .components = 4, .samples = cmyk}),
         Decoded{16, 8, {255, 255, 255, 255}, 2}},
        {"bmp negative height.bmp", EncodeBmp(checker, 24, true), Decoded{32, 24, checkerFirst}},
        {"tga rle overflow.tga", rleOverflow, {}, "TGA data ends early or a run crosses the end of the picture"},
        {"jpeg 8000 by 8000 progressive arithmetic 4-4-4.jpg", huge444, {}, HugeJpegWhy(huge444, 3)},
        {"jpeg 8000 by 8000 progressive arithmetic cmyk.jpg", hugeCmyk, {}, HugeJpegWhy(hugeCmyk, 4)},
        {"picture.gif", Bytes(gif.begin(), gif.end()), {}, "not a picture file this toolkit reads (GIF)"},
    };
}

// The sizes are ASSERTs because the loop reads rgba[0] to rgba[3]. A failure leaves this helper
// but not the caller, which goes on to the next case.
void ExpectPixel(const TPixmap& pixels, const Decoded& expected, const std::string& name) {
    ASSERT_EQ(pixels.width, expected.width) << name;
    ASSERT_EQ(pixels.height, expected.height) << name;
    ASSERT_EQ(pixels.rgba.size(), static_cast<std::size_t>(expected.width) * expected.height * 4) << name;
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(pixels.rgba[c], expected.first[c], expected.tolerance) << name << " channel " << c;
}

// Needs no recording backend, since LoadPixels stops at pixels in memory and makes no picture.
TEST(BadPictureFiles, LoadPixelsDecodesOrGivesNothing) {
    TempFolder folder;
    for (const Case& c : Cases()) {
        const TPixmap pixels = LoadPixels(folder.Write(c.name, c.bytes));
        if (c.expected) {
            ExpectPixel(pixels, *c.expected, c.name);
            // A good load must also clear the reason left by an earlier case: the 16-bit PNG, for
            // one, comes straight after the file with the bad checksum.
            EXPECT_EQ(LastLoadFailure(), "") << c.name;
        } else {
            EXPECT_TRUE(pixels.Empty()) << c.name;
            EXPECT_TRUE(pixels.rgba.empty()) << c.name;
            EXPECT_EQ(LastLoadFailure(), folder / c.name + ": " + c.why);
        }
    }
}

TEST(BadPictureFiles, AddFromFileRaisesTheLoadErrorAndKeepsThePile) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    auto pile = GraphicPile::Create();
    pile->AddFromFile("first", folder.Write("first.png", EncodeRgbaPng(SolidPixmap(3, 3, 1, 2, 3))));
    pile->AddFromFile("second", folder.Write("second.png", EncodeRgbaPng(SolidPixmap(5, 2, 4, 5, 6))));
    // Copies taken before the cases run. Comparing them after each case shows that the first two
    // entries keep their places, names and very pictures, whether the load worked or not.
    const std::vector<std::string> names = pile->names;
    const std::vector<TImagePtr> pictures = pile->pictures;

    for (const Case& c : Cases()) {
        const std::string path = folder.Write(c.name, c.bytes);
        if (c.expected) {
            // Pictures that load stay in the pile, so it grows as the table is worked through and
            // the newest entry is at count - 1.
            ASSERT_NO_THROW(pile->AddFromFile(c.name, path)) << c.name;
            EXPECT_EQ(pile->GetByName(c.name)->width, c.expected->width) << c.name;
            EXPECT_EQ(pile->GetByIndex(pile->count - 1)->height, c.expected->height) << c.name;
        } else {
            try {
                pile->AddFromFile(c.name, path);
                ADD_FAILURE() << c.name << " was added";
            } catch (const RuntimeError& error) {
                EXPECT_STREQ(error.what(), kLoadError) << c.name;
                EXPECT_EQ(error.cause(), path + ": " + c.why);
            }
            EXPECT_EQ(pile->IndexOf(c.name), -1) << c.name;
        }
        // count is kept apart from the two lists, so a load that failed halfway would show as a
        // difference among the three.
        EXPECT_EQ(pile->count, static_cast<std::int32_t>(pile->names.size())) << c.name;
        EXPECT_EQ(pile->names.size(), pile->pictures.size()) << c.name;
        for (std::size_t i = 0; i < names.size(); ++i) {
            EXPECT_EQ(pile->names[i], names[i]) << c.name;
            EXPECT_EQ(pile->pictures[i], pictures[i]) << c.name;
        }
    }
}

TEST(BadPictureFiles, APictureBeyondTheTextureLimitSaysSo) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    struct LimitCase {
        int textureLimit, width, height;
        std::string why;
    };
    // The message names the lower of the two limits, and OpenGL's when they are equal, as in the
    // first case. In the last one OpenGL would take 16385 pixels but the toolkit does not.
    const LimitCase cases[] = {
        {16384, 16385, 1, "16385 x 1 is larger than the 16384 pixels a side this machine's OpenGL allows"},
        {1024, 3, 1025, "3 x 1025 is larger than the 1024 pixels a side this machine's OpenGL allows"},
        {32768, 16385, 1, "16385 x 1 is larger than the 16384 pixels a side this toolkit reads"},
    };
    for (const LimitCase& c : cases) {
        backend->maxPictureSize = c.textureLimit;
        const std::string path = folder.Write("wide.png", EncodeRgbaPng(SolidPixmap(c.width, c.height, 1, 2, 3)));
        auto pile = GraphicPile::Create();
        try {
            pile->AddFromFile("wide", path);
            ADD_FAILURE() << c.why;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kLoadError);
            EXPECT_EQ(error.cause(), path + ": " + c.why);
        }
        // Pixels decoded elsewhere meet the same limit.
        EXPECT_EQ(LoadPicture(SolidPixmap(c.width, c.height, 1, 2, 3)), nullptr);
        // No path stands in front here, because these pixels came from no file.
        EXPECT_EQ(LastLoadFailure(), c.why);
    }
}

TEST(BadPictureFiles, AddResizedSaysWhyItCannotResize) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    const std::string good = folder.Write("good.png", EncodeRgbaPng(SolidPixmap(4, 4, 1, 2, 3)));
    // 40 bytes end 7 bytes after the IHDR chunk, so the size can be read but the chunk that
    // follows is cut.
    const std::string cut = folder.Write("cut.png", Prefix(EncodeRgbaPng(SolidPixmap(4, 4, 1, 2, 3)), 40));
    struct ResizeCase {
        std::string path;
        int width, height;
        std::string cause;
    };
    // The first four cases ask for a bad size of a good file, and the reason repeats the request.
    // 10000 x 10000 keeps each side within 16384 but makes 100,000,000 pixels, so the limit on the
    // total must catch it. The last two fail on the file itself and give the plain loading reason.
    const ResizeCase cases[] = {
        {good, 0, 5, good + ": cannot resize to 0 x 5: both sides must be at least 1 pixel"},
        {good, 7, -1, good + ": cannot resize to 7 x -1: both sides must be at least 1 pixel"},
        {good, 16385, 2,
         good + ": cannot resize to 16385 x 2: 16385 x 2 is larger than the 16384 pixels a side this toolkit reads"},
        {good, 10000, 10000,
         good + ": cannot resize to 10000 x 10000: 10000 x 10000 is more than the 64000000 pixels this toolkit reads "
                "in one picture"},
        {cut, 2, 2, cut + ": PNG data ends early"},
        {folder / "missing.png", 2, 2, folder / "missing.png" + ": no such file"},
    };
    auto pile = GraphicPile::Create();
    for (const ResizeCase& c : cases) {
        try {
            pile->AddResized("x", c.path, c.width, c.height);
            ADD_FAILURE() << c.cause;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kLoadError);
            EXPECT_EQ(error.cause(), c.cause);
        }
    }
}

} // namespace
