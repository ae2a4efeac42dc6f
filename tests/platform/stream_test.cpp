/*
 * Checks the byte layout of 32-bit integers and floats, and how memory and file streams behave at
 * their ends and on errors. Running out of data gives zeros, while a failing read or write throws
 * a RuntimeError. Most tests write through WriteInt32 and WriteFloat32, then read back in the same
 * order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/runtime_error.h"
#include "platform/stream.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

using Bytes = std::vector<std::uint8_t>;

TEST(Stream, WritesBigEndianWhateverTheHost) {
    MemoryStream stream;
    WriteInt32(stream, 1);
    WriteInt32(stream, -2);
    WriteFloat32(stream, 0.5f);
    WriteInt32(stream, std::numeric_limits<std::int32_t>::min());
    // Most significant byte first: -2 is FF FF FF FE, 0.5f is 3F 00 00 00, and the lowest integer
    // is 80 00 00 00.
    EXPECT_EQ(stream.Bytes(), (Bytes{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0, 0, 0, 0x80, 0, 0, 0}));
}

TEST(Stream, ReadsBackWhatItWrote) {
    MemoryStream stream;
    const std::int32_t ints[] = {0, 1, -1, 255, 256, 2147483647, -2147483647 - 1};
    const float floats[] = {0.0f, -0.0f, 1.5f, -3.25e10f, std::numeric_limits<float>::infinity()};
    for (std::int32_t v : ints) WriteInt32(stream, v);
    for (float v : floats) WriteFloat32(stream, v);
    stream.Seek(0);
    for (std::int32_t v : ints) EXPECT_EQ(ReadInt32(stream), v);
    // -0.0f equals 0.0f, so a comparison of values would miss a lost sign. The signs get a pass of
    // their own.
    for (float v : floats) EXPECT_EQ(std::signbit(ReadFloat32(stream)), std::signbit(v));
    // The seven integers take 28 bytes, as many as the array itself, so its size is the offset of
    // the first float.
    stream.Seek(sizeof ints);
    for (float v : floats) EXPECT_EQ(ReadFloat32(stream), v);
}

TEST(Stream, ReadingPastTheEndGivesZeroForTheMissingBytes) {
    MemoryStream stream(Bytes{0x12, 0x34});
    // The two bytes present are the high ones, and the missing low ones count as zero.
    EXPECT_EQ(ReadInt32(stream), 0x12340000);
    EXPECT_EQ(ReadInt32(stream), 0);
    EXPECT_EQ(ReadFloat32(stream), 0.0f);
}

TEST(Stream, FileStreamRoundTrip) {
    TempFolder folder;
    const std::string path = folder / "record.bin";
    {
        // The inner block destroys the writer, so the file is closed before it is opened for
        // reading.
        FileStream out(path, FileStream::Mode::Write);
        WriteInt32(out, 0x01020304);
        WriteFloat32(out, -2.0f);
    }
    FileStream in(path, FileStream::Mode::Read);
    EXPECT_EQ(ReadInt32(in), 0x01020304);
    EXPECT_EQ(ReadFloat32(in), -2.0f);
    EXPECT_EQ(ReadInt32(in), 0);
}

TEST(Stream, FailingStreamsEndWithTheirMessages) {
    // A folder opens for reading with fopen but every read fails.
    TempFolder folder;
    auto reader = FileStream::TryOpen(folder.Path().string(), FileStream::Mode::Read);
    ASSERT_NE(reader, nullptr);
    try {
        ReadInt32(*reader);
        FAIL() << "expected a read error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Error reading from stream");
    }

    // /dev/full accepts the open and refuses every byte written.
    auto writer = FileStream::TryOpen("/dev/full", FileStream::Mode::Write);
    ASSERT_NE(writer, nullptr);
    try {
        for (int i = 0; i < 10000; ++i) WriteInt32(*writer, i); // past stdio's buffer
        // Pushes out whatever is still buffered, so the error must show here at the latest.
        writer->Flush();
        FAIL() << "expected a write error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Error writing to stream");
    }
}

TEST(Stream, OpeningAMissingFileFails) {
    // The same failure in two forms: TryOpen returns null, the constructor throws.
    EXPECT_EQ(FileStream::TryOpen("/nonexistent/folder/file", FileStream::Mode::Read), nullptr);
    EXPECT_THROW(FileStream("/nonexistent/folder/file", FileStream::Mode::Read), RuntimeError);
}
