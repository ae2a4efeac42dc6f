/*
 * Feeds damaged, truncated, oversized and foreign files to the picture loaders and checks that
 * they come back empty with the expected reason. Small helpers cut, patch or splice the bytes of
 * freshly encoded pictures, so that the damage sits at a known place. The large table runs through
 * three routes, Decode from memory, DecodeFile with a reason string and LoadPixels with
 * LastLoadFailure(), while the peak memory of the process is watched. The last test is the
 * exception: its file has a wrong inner checksum and must still decode.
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
#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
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

Bytes FlipByte(Bytes bytes, std::size_t at) {
    bytes[at] ^= 0x5A;
    return bytes;
}

// Returns the offset of the chunk's length field, four bytes before the type that was matched. The
// scan starts at 8, past the signature, so IHDR matches at 12 and gives 8.
std::size_t FindChunk(const Bytes& png, const char type[4]) {
    for (std::size_t i = 8; i + 8 <= png.size(); ++i)
        if (std::equal(type, type + 4, png.begin() + static_cast<std::ptrdiff_t>(i))) return i - 4;
    throw std::runtime_error("no such chunk");
}

// A BMP file and info header (40 bytes, 24 bits, BI_RGB) and no pixel rows.
Bytes BmpHead(std::int32_t width, std::int32_t height) {
    Bytes bmp = EncodeBmp(SolidPixmap(1, 1, 1, 2, 3));
    // 54 is the 14-byte file header plus the 40-byte info header, so the single pixel row is
    // dropped.
    bmp.resize(54);
    // Width sits at byte 18 and height at 22, low byte first: 60000 is 0xEA60 and is stored as 60
    // EA 00 00. Going through uint32_t turns a negative size into its two's complement bytes.
    for (int i = 0; i < 4; ++i) {
        bmp[18 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(width) >> (8 * i));
        bmp[22 + i] = static_cast<unsigned char>(static_cast<std::uint32_t>(height) >> (8 * i));
    }
    return bmp;
}

// The figure is a peak and never falls, so the difference of two calls shows how far the peak rose
// between them, not what is in use now.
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
    Bytes bmpRle = EncodeBmp(pixels, 24);
    bmpRle[30] = 1; // BI_RLE8

    Bytes hugeText = PngHead(1, 1); // a 1 GiB iTXt claimed in a few bytes
    PutBe32(hugeText, 0x40000000);
    hugeText.insert(hugeText.end(), {'i', 'T', 'X', 't', 'k', 'e', 'y', 0, 0, 0, 0, 0});

    Bytes rleOverflow = EncodeTga(SolidPixmap(4, 4, 1, 2, 3), 24, true);
    // Only the 18-byte header is kept. In the packets a set top bit means a run and the low seven
    // bits hold its length less one: 0x8E fills 15 of the 16 pixels, so the 128 of 0xFF reach past
    // the last one.
    rleOverflow.resize(18);
    rleOverflow.insert(rleOverflow.end(), {0x8E, 1, 2, 3, 0xFF, 4, 5, 6}); // 15 pixels, then a run of 128

    Bytes random(4096);
    // A fixed seed gives the same bytes on every run, so a failure here can be repeated.
    std::mt19937 generator(7);
    for (auto& byte : random) byte = static_cast<unsigned char>(generator());

    const std::string gif = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00"
                            ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;";
    Bytes tgaHuge = EncodeTga(SolidPixmap(1, 1, 1, 2, 3));
    tgaHuge[12] = tgaHuge[13] = tgaHuge[14] = tgaHuge[15] = 0xFF; // 65535 x 65535 in 21 bytes

    struct Case {
        const char* name;
        Bytes bytes;
        std::string why; // what LastLoadFailure() says after the file's path
    };
    // IEND takes 12 bytes, 4 each for length, type and CRC, so cutting 12 removes the whole chunk
    // and cutting 2 only half its CRC. FindChunk(png, "IEND") - 2 lands in the CRC of the chunk
    // before it. For the text chunk, 33 + 8 + 3 skips the header, then length and type, then three
    // data bytes to reach its CRC.
    const std::vector<Case> cases = {
        {"x.png", {}, "the file is empty"},
        {"png-cut-in-signature.png", Prefix(png, 5),
         "not a picture file this toolkit reads (it reads PNG, JPEG, BMP and TGA)"},
        {"png-cut-in-header.png", Prefix(png, 20), "PNG data ends early"},
        {"png-cut-after-header.png", Prefix(png, 33), "PNG data ends early"},
        {"png-cut-in-data.png", Prefix(png, png.size() / 2), "PNG data ends early"},
        {"png-no-iend.png", Prefix(png, png.size() - 12), "PNG data ends early"},
        {"png-cut-iend-crc.png", Prefix(png, png.size() - 2), "PNG data ends early"},
        {"png-bad-data-crc.png", FlipByte(png, FindChunk(png, "IEND") - 2),
         "the PNG data is damaged (a checksum does not match)"},
        {"png-bad-text-crc.png", FlipByte(WithChunkAfterHeader(png, "tEXt", {'a', 0, 'b'}), 33 + 8 + 3),
         "the PNG data is damaged (a checksum does not match)"},
        {"png-100000-square.png", PngHead(100000, 100000),
         "100000 x 100000 is larger than the 16384 pixels a side this toolkit reads"},
        {"png-1-by-4000000000.png", PngHead(1, 4000000000u),
         "1 x 4000000000 is larger than the 16384 pixels a side this toolkit reads"},
        {"png-huge-itxt.png", hugeText, "PNG data ends early"},
        {"random.png", random, "not a picture file this toolkit reads (it reads PNG, JPEG, BMP and TGA)"},
        {"jpeg-cut-in-marker.jpg", Prefix(jpeg, 2),
         "not a picture file this toolkit reads (it reads PNG, JPEG, BMP and TGA)"},
        {"jpeg-cut-in-tables.jpg", Prefix(jpeg, 100), "JPEG data ends early"},
        {"jpeg-cut-in-data.jpg", Prefix(jpeg, jpeg.size() / 2), "JPEG data ends early"},
        {"jpeg-no-end.jpg", Prefix(jpeg, jpeg.size() - 2), "JPEG data ends early"},
        {"progressive-cut-in-data.jpg", Prefix(progressive, progressive.size() * 2 / 3), "JPEG data ends early"},
        {"bmp-60000-square.bmp", BmpHead(60000, 60000),
         "60000 x 60000 is larger than the 16384 pixels a side this toolkit reads"},
        {"bmp-negative-width.bmp", BmpHead(-2000000000, 10), "-2000000000 x 10 has no pixels"},
        {"bmp-zero-height.bmp", BmpHead(10, 0), "10 x 0 has no pixels"},
        {"bmp-short-rows.bmp", Prefix(bmp, bmp.size() - 10), "BMP data ends early"},
        {"bmp-cut-header.bmp", Prefix(bmp, 20), "the BMP header is damaged or cut short"},
        {"bmp-rle8.bmp", bmpRle, "a run-length compressed BMP, which this toolkit does not read"},
        {"tga-rle-overflow.tga", rleOverflow, "TGA data ends early or a run crosses the end of the picture"},
        {"tga-rle-cut.tga", Prefix(rle, rle.size() - 2), "TGA data ends early or a run crosses the end of the picture"},
        {"tga-cut.tga", Prefix(tga, tga.size() - 1), "TGA data ends early or a run crosses the end of the picture"},
        {"tga-65535-square.tga", tgaHuge, "65535 x 65535 is larger than the 16384 pixels a side this toolkit reads"},
        {"picture.gif", {gif.begin(), gif.end()}, "not a picture file this toolkit reads (GIF)"},
    };

    TempFolder folder;
    // Taken after the fixtures are built, so that encoding them is not counted against the
    // decoders.
    const long before = MaxResidentKiB();
    for (const Case& c : cases) {
        std::string why;
        EXPECT_TRUE(Decode(c.bytes).Empty()) << c.name;
        const std::string path = folder.Write(c.name, c.bytes);
        EXPECT_TRUE(DecodeFile(path, {}, &why).Empty()) << c.name;
        EXPECT_EQ(why, c.why) << c.name;
        EXPECT_TRUE(LoadPixels(path).Empty()) << c.name;
        // LastLoadFailure() takes no path, so it is read directly after the LoadPixels call it
        // reports on.
        EXPECT_EQ(LastLoadFailure(), path + ": " + c.why) << c.name;
    }
    // Not a picture at all: a FIFO (opening it must not wait for a writer),
    // a folder, a missing path.
    ASSERT_EQ(mkfifo((folder / "fifo.png").c_str(), 0600), 0);
    std::filesystem::create_directory(folder / "folder.png");
    const std::pair<const char*, const char*> others[] = {
        {"fifo.png", "not a regular file (a pipe, socket or device)"},
        {"folder.png", "a folder, not a picture file"},
        {"missing.png", "no such file"},
    };
    for (const auto& [name, why] : others) {
        EXPECT_TRUE(LoadPixels(folder / name).Empty()) << name;
        EXPECT_EQ(LastLoadFailure(), folder / name + ": " + why);
    }
    // Loosely: nothing near the claimed sizes (gigabytes) was ever touched.
    EXPECT_LT(MaxResidentKiB() - before, 128 * 1024);
}

TEST(DecodeBrokenFiles, OversizedFilesAreRefusedUnread) {
    TempFolder folder;
    const std::string path = folder.Write("big.png", EncodeRgbaPng(PatternPixmap(2, 2)));
    // The file still begins with a complete PNG, so its length of 600 MiB is the only ground for
    // refusing it.
    ASSERT_EQ(truncate(path.c_str(), std::int64_t{600} << 20), 0); // sparse: costs no disk
    EXPECT_TRUE(LoadPixels(path).Empty());
    EXPECT_EQ(LastLoadFailure(), path + ": the file is larger than the 512 MiB a picture file may be");
}

// The chunks' CRCs cover the compressed pixels, so a stream whose own
// checksum of the inflated bytes is wrong still gives the pixels it holds.
TEST(DecodeBrokenFiles, AWrongZlibChecksumUnderMatchingChunkChecksumsStillDecodes) {
    const TPixmap pixels = PatternPixmap(16, 16);
    const Bytes png = EncodeRgbaPng(pixels);
    const std::size_t idat = FindChunk(png, "IDAT");
    // A chunk's length is stored high byte first, so 0, 0, 1, 2 means 258. The upper bytes are
    // widened before the shift, since a shift by 24 could run into the sign bit of an int.
    const std::size_t length = std::size_t{png[idat]} << 24 | std::size_t{png[idat + 1]} << 16 |
                               std::size_t{png[idat + 2]} << 8 | png[idat + 3];
    // Data begins 8 bytes into the chunk, after length and type. Its last bytes are the stream's
    // checksum only while the whole stream lies in one IDAT chunk.
    Bytes data(png.begin() + static_cast<std::ptrdiff_t>(idat + 8),
               png.begin() + static_cast<std::ptrdiff_t>(idat + 8 + length));
    data.back() ^= 0x5A; // the last byte of the stream's Adler-32
    Bytes file = Prefix(png, idat);
    // The chunk is built anew so that its CRC matches the altered data; with the old CRC the file
    // would be refused as damaged.
    AppendPngChunk(file, "IDAT", data);
    file.insert(file.end(), png.begin() + static_cast<std::ptrdiff_t>(idat + 12 + length), png.end());
    ASSERT_EQ(file.size(), png.size());
    EXPECT_EQ(LargestDifference(Decode(file), pixels), 0);
}

} // namespace
