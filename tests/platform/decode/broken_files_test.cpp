/*
 * Feeds the decoders files that are cut short, corrupted or claim absurd sizes, and expects an
 * empty pixmap rather than part of a picture. Small helpers derive the bad bytes from valid
 * encodings by cutting, flipping or splicing, which places the damage at a chosen spot. The cases
 * are decoded both from memory and from a file, and the growth of the process's peak memory shows
 * whether a claimed size was believed. FIFOs, folders, missing paths and an oversized file are
 * then tried by path. POSIX calls supply the FIFO, the memory figure and the file of great length.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "decode_fixtures.h"
#include "platform/runtime.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

using Bytes = std::vector<unsigned char>;

// A valid PNG with one more chunk spliced in after IHDR.
Bytes WithChunkAfterHeader(const Bytes& png, const char type[4], const Bytes& data) {
    Bytes file = Prefix(png, 33); // signature (8) + IHDR (25)
    AppendPngChunk(file, type, data);
    file.insert(file.end(), png.begin() + 33, png.end());
    return file;
}

// Takes its own copy, so the valid original can serve other cases. XOR with a nonzero mask is
// certain to change the byte.
Bytes FlipByte(Bytes bytes, std::size_t at) {
    bytes[at] ^= 0x5A;
    return bytes;
}

// Returns the offset of the chunk's length field, which lies four bytes before the type name that
// is matched. The search starts right after the 8-byte signature and throws if the type is not
// found.
std::size_t FindChunk(const Bytes& png, const char type[4]) {
    for (std::size_t i = 8; i + 8 <= png.size(); ++i)
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(i))) return i - 4;
    throw std::runtime_error("no such chunk");
}

// A BMP file and info header (40 bytes, 24 bits, BI_RGB) and no pixel rows.
Bytes BmpHead(std::int32_t width, std::int32_t height) {
    Bytes bmp = EncodeBmp(SolidPixmap(1, 1, 1, 2, 3));
    // 54 bytes are the 14-byte file header and the 40-byte info header, so the cut removes the
    // single pixel row.
    bmp.resize(54);
    // Width sits at offset 18 and height at 22, lowest byte first: 60000 is 0xEA60 and is stored
    // as 60 EA 00 00. Going through an unsigned type keeps the bit pattern of negative sizes.
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (8 * i));
        bmp[22 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (8 * i));
    }
    return bmp;
}

// On Linux ru_maxrss is in KiB and is the highest value so far. It does not fall when memory is
// freed, so even a short-lived huge allocation leaves its mark once touched.
long MaxResidentKiB() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

TEST(DecodeBrokenFiles, EachGivesAnEmptyPixmapWithoutAllocatingWhatItClaims) {
    const TPixmap pixels = PatternPixmap(16, 16);
    const Bytes png = EncodeRgbaPng(pixels);
    // Busy enough that the entropy-coded data, not the tables, makes up most of the file.
    const Bytes jpeg = EncodeJpeg({64, 64, 3, false, 90, Samples8(PatternPixmap(64, 64), 3)});
    const Bytes progressive = EncodeJpeg({64, 64, 3, true, 90, Samples8(PatternPixmap(64, 64), 3)});
    const Bytes bmp = EncodeBmp(pixels);
    const Bytes tga = EncodeTga(pixels);
    const Bytes rle = EncodeTga(SolidPixmap(16, 16, 1, 2, 3), 24, true);

    Bytes hugeText = PngHead(1, 1); // a 1 GiB iTXt claimed in a few bytes
    PutBe32(hugeText, 0x40000000);
    // After the type come the keyword "key" and its ending zero, the compression flag and method,
    // and an empty language tag and translated keyword. The text itself would start next, but the
    // file stops there.
    hugeText.insert(hugeText.end(), {'i', 'T', 'X', 't', 'k', 'e', 'y', 0, 0, 0, 0, 0});

    Bytes rleOverflow = EncodeTga(SolidPixmap(4, 4, 1, 2, 3), 24, true);
    rleOverflow.resize(18);
    // In a TGA packet byte the high bit marks a run and the low seven bits hold its length less
    // one, so 0x8E is 15 pixels. The 4 by 4 picture has room for 16, and the second run would go
    // 127 pixels beyond it.
    rleOverflow.insert(rleOverflow.end(), {0x8E, 1, 2, 3, 0xFF, 4, 5, 6}); // 15 pixels, then a run of 128

    Bytes random(4096);
    // The seed is fixed, so the "random" file has the same bytes on every run and a failure can be
    // repeated.
    std::mt19937 generator(7);
    for (auto& byte : random) byte = static_cast<unsigned char>(generator());

    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00"
                            ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    Bytes tgaHuge = EncodeTga(SolidPixmap(1, 1, 1, 2, 3));
    tgaHuge[12] = tgaHuge[13] = tgaHuge[14] = tgaHuge[15] = 0xFF; // 65535 x 65535 in 21 bytes

    // The name serves twice, as the file name in the temporary folder and as the label in a
    // failure message.
    struct Case {
        const char* name;
        Bytes bytes;
    };
    // Some offsets follow from the PNG layout. The closing IEND chunk is 12 bytes (length, type,
    // CRC), so cutting 12 removes it and cutting 2 splits its CRC. Two bytes before IEND lies
    // inside the CRC of the chunk before it. In the spliced text chunk, 33 is its start, 8 skips
    // length and type and 3 skips the data, which lands on the first CRC byte.
    const std::vector<Case> cases = {
        {"x.png", {}},
        {"png-cut-in-signature.png", Prefix(png, 5)},
        {"png-cut-in-header.png", Prefix(png, 20)},
        {"png-cut-after-header.png", Prefix(png, 33)},
        {"png-cut-in-data.png", Prefix(png, png.size() / 2)},
        {"png-no-iend.png", Prefix(png, png.size() - 12)},
        {"png-cut-iend-crc.png", Prefix(png, png.size() - 2)},
        {"png-bad-data-crc.png", FlipByte(png, FindChunk(png, "IEND") - 2)},
        {"png-bad-text-crc.png", FlipByte(WithChunkAfterHeader(png, "tEXt", {'a', 0, 'b'}), 33 + 8 + 3)},
        {"png-100000-square.png", PngHead(100000, 100000)},
        {"png-1-by-4000000000.png", PngHead(1, 4000000000u)},
        {"png-huge-itxt.png", hugeText},
        {"random.png", random},
        {"jpeg-cut-in-marker.jpg", Prefix(jpeg, 2)},
        {"jpeg-cut-in-tables.jpg", Prefix(jpeg, 100)},
        {"jpeg-cut-in-data.jpg", Prefix(jpeg, jpeg.size() / 2)},
        {"jpeg-no-end.jpg", Prefix(jpeg, jpeg.size() - 2)},
        {"progressive-cut-in-data.jpg", Prefix(progressive, progressive.size() * 2 / 3)},
        {"bmp-60000-square.bmp", BmpHead(60000, 60000)},
        {"bmp-negative-width.bmp", BmpHead(-2000000000, 10)},
        {"bmp-zero-height.bmp", BmpHead(10, 0)},
        {"bmp-short-rows.bmp", Prefix(bmp, bmp.size() - 10)},
        {"bmp-cut-header.bmp", Prefix(bmp, 20)},
        {"tga-rle-overflow.tga", rleOverflow},
        {"tga-rle-cut.tga", Prefix(rle, rle.size() - 2)},
        {"tga-cut.tga", Prefix(tga, tga.size() - 1)},
        {"tga-65535-square.tga", tgaHuge},
        {"picture.gif", {gif.begin(), gif.end()}},
    };

    TempFolder folder;
    // Measured after the inputs have been built, so their own memory is not counted as the
    // decoders'.
    const long before = MaxResidentKiB();
    for (const Case& c : cases) {
        EXPECT_TRUE(Decode(c.bytes).Empty()) << c.name;
        EXPECT_TRUE(DecodeFile(folder.Write(c.name, c.bytes)).Empty()) << c.name;
    }
    // Not a picture at all: a FIFO (opening it must not wait for a writer),
    // a folder, a missing path.
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.png");
    for (const char* name : {"fifo.png", "folder.png", "missing.png"})
        EXPECT_TRUE(DecodeFile(folder / name).Empty()) << name;
    EXPECT_TRUE(LoadPixels(folder / "fifo.png").Empty());
    // Loosely: nothing near the claimed sizes (gigabytes) was ever touched.
    EXPECT_LT(MaxResidentKiB() - before, 128 * 1024);
}

TEST(DecodeBrokenFiles, OversizedFilesAreRefusedUnread) {
    TempFolder folder;
    const std::string path = folder.Write("big.png", EncodeRgbaPng(PatternPixmap(2, 2)));
    // truncate lengthens the file here, to 600 MiB, filling it with zeros. The valid 2 by 2 PNG is
    // still at its start, so only the file's size can be the reason for refusing it.
    ASSERT_EQ(truncate(path.c_str(), std::int64_t{600} << 20), 0); // sparse: costs no disk
    EXPECT_TRUE(DecodeFile(path).Empty());
}

} // namespace
