/*
 * Checks the binary streams from both ends: 32-bit integers and floats that go out through
 * WriteInt32 and WriteFloat32 must come back through ReadInt32 and ReadFloat32, in memory and on
 * disk. The middle tests fix when errors surface, because FileStream buffers its writes and a full
 * device may be noticed only at Flush, Close or destruction. The last ones cover replacing an
 * existing file, which takes effect at Close or normal destruction, and opens that must fail. The
 * failure cases lean on Linux behaviour: /dev/full, and a folder that can be opened but not read.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

#include "platform/core/runtime_error.h"
#include "platform/core/stream.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

using Bytes = std::vector<std::uint8_t>;

// The expected bytes are the values' bit patterns, highest byte first: -2 is FF FF FF FE in two's
// complement, 0.5f is 3F 00 00 00 in IEEE 754, and the smallest integer is 80 00 00 00.
TEST(Stream, WritesBigEndianWhateverTheHost) {
    MemoryStream stream;
    WriteInt32(stream, 1);
    WriteInt32(stream, -2);
    WriteFloat32(stream, 0.5f);
    WriteInt32(stream, std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(stream.Bytes(), (Bytes{0, 0, 0, 1, 0xFF, 0xFF, 0xFF, 0xFE, 0x3F, 0, 0, 0, 0x80, 0, 0, 0}));
}

TEST(Stream, ReadsBackWhatItWrote) {
    MemoryStream stream;
    // The smallest integer is written as a subtraction because the literal 2147483648 does not fit
    // a 32-bit int.
    const std::int32_t ints[] = {0, 1, -1, 255, 256, 2147483647, -2147483647 - 1};
    const float floats[] = {0.0f, -0.0f, 1.5f, -3.25e10f, std::numeric_limits<float>::infinity()};
    for (std::int32_t v : ints) WriteInt32(stream, v);
    for (float v : floats) WriteFloat32(stream, v);
    stream.Seek(0);
    for (std::int32_t v : ints) EXPECT_EQ(ReadInt32(stream), v);
    // 0.0f == -0.0f holds, so comparing values cannot show a lost minus sign. This pass compares
    // signs, and the one below goes over the same floats again for their values.
    for (float v : floats) EXPECT_EQ(std::signbit(ReadFloat32(stream)), std::signbit(v));
    // Seven integers of four bytes each put the first float at offset 28, which is just sizeof
    // ints.
    stream.Seek(sizeof ints);
    for (float v : floats) EXPECT_EQ(ReadFloat32(stream), v);
}

TEST(Stream, ReadingPastTheEndGivesZeroForTheMissingBytes) {
    // The two bytes present are the highest of a big-endian integer, so they give 0x1234 shifted
    // up by 16 bits. Running out of data is not an error here: the reads after it give plain zeros
    // and nothing is thrown.
    MemoryStream stream(Bytes{0x12, 0x34});
    EXPECT_EQ(ReadInt32(stream), 0x12340000);
    EXPECT_EQ(ReadInt32(stream), 0);
    EXPECT_EQ(ReadFloat32(stream), 0.0f);
}

TEST(Stream, FileStreamRoundTrip) {
    TempFolder folder;
    const std::string path = folder / "record.bin";
    {
        // The inner scope matters: the file gets its contents only when the writer is closed or
        // destroyed, so it has to be gone before the reader opens the same path.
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
    // TryOpen reports a failed open with a null pointer instead of an exception, so the pointer
    // has to be checked before it is dereferenced.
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
        // The 40000 bytes may overflow the buffer inside the loop, so the exception can come from
        // a WriteInt32 or, at the latest, from Flush. Either one passes.
        for (int i = 0; i < 10000; ++i) WriteInt32(*writer, i); // past stdio's buffer
        writer->Flush();
        FAIL() << "expected a write error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Error writing to stream");
    }
    EXPECT_THROW(writer->Close(), RuntimeError); // a stream that failed stays failed
}

TEST(Stream, CloseRaisesWhatTheBufferHid) {
    FileStream writer("/dev/full", FileStream::Mode::Write);
    WriteInt32(writer, 1); // buffered: nothing has failed yet
    try {
        // The four bytes are still in the buffer, so Close has to push them out and is the first
        // call able to see the device refuse them.
        writer.Close();
        FAIL() << "expected a write error";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Error writing to stream");
    }
    // The Close that failed still closed the stream, so a second one has nothing left to report.
    // In the test before, a write had failed first, and there the first Close throws.
    EXPECT_NO_THROW(writer.Close()); // closed already
}

TEST(Stream, DestroyedUnclosedWithBytesItCannotWriteSaysSo) {
    // The destructor reports on stderr because it has no caller to hand an exception to. The
    // writer's scope must end before the captured text is fetched, or the message would not be in
    // it yet.
    testing::internal::CaptureStderr();
    {
        FileStream writer("/dev/full", FileStream::Mode::Write);
        WriteInt32(writer, 1);
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error writing to stream\n");
}

// Writing replaces a file whole, and only once the stream is closed (or
// destroyed normally); until then, and after any failure, the old bytes stay.
TEST(Stream, WritingReplacesTheFileWholeOrNotAtAll) {
    TempFolder folder;
    const std::string path = folder.Write("record.bin", std::string("old record"));
    // Opens the path anew on each call, so it sees whichever file has that name at the moment, not
    // one that has since been replaced.
    const auto Contents = [&] {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    };
    // Lists everything in the folder, so a temporary file left behind by a commit or a discarded
    // write would show up as an extra name.
    const auto Entries = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
            names.push_back(entry.path().filename().string());
        return names;
    };
    const std::vector<std::string> justTheRecord = {"record.bin"};

    {
        FileStream writer(path, FileStream::Mode::Write);
        // Big-endian order makes the integers readable as text: 0x41424344 is written as 41 42 43
        // 44, which is "ABCD".
        WriteInt32(writer, 0x41424344);
        writer.Flush();
        EXPECT_EQ(Contents(), "old record"); // not replaced while open
        writer.Close();
        EXPECT_EQ(Contents(), "ABCD");
    }
    EXPECT_EQ(Entries(), justTheRecord);

    { // destroyed without Close: committed
        FileStream writer(path, FileStream::Mode::Write);
        WriteInt32(writer, 0x45464748);
    }
    EXPECT_EQ(Contents(), "EFGH");

    try { // an exception leaving the writing code: discarded
        FileStream writer(path, FileStream::Mode::Write);
        WriteInt32(writer, 0x494A4B4C);
        // The writer is destroyed while the exception unwinds the stack, and that is what
        // separates this from the block above, where the same destructor commits. "IJKL" must
        // never reach the file.
        throw std::runtime_error("stopped half-way");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Contents(), "EFGH");
    EXPECT_EQ(Entries(), justTheRecord);

    // The replacement keeps the old file's permissions, and a link stays a link.
    std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const std::string link = (folder.Path() / "link.bin").string();
    // The target is relative, so it is resolved from the link's own folder and names the record
    // next to it.
    std::filesystem::create_symlink("record.bin", link);
    {
        FileStream writer(link, FileStream::Mode::Write);
        WriteInt32(writer, 0x4D4E4F50);
        writer.Close();
    }
    EXPECT_EQ(Contents(), "MNOP");
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // A newly created file would usually be readable by others too, so finding exactly owner read
    // and write shows that the mode was carried over.
    EXPECT_EQ(std::filesystem::status(path).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);

    // A dangling link, or a chain of links that ends nowhere: the file at its
    // end is made, and the links stay.
    std::filesystem::create_directory(folder.Path() / "saves");
    std::filesystem::create_symlink("saves/style.bin", folder.Path() / "dangling.bin");
    // This makes two hops, chain.bin to dangling.bin to saves/style.bin, so the writer has to
    // follow links until it reaches a name that is not one.
    std::filesystem::create_symlink("dangling.bin", folder.Path() / "chain.bin");
    for (const char* name : {"dangling.bin", "chain.bin"}) {
        // Makes the links dangle again, since the first round created the file. In that first
        // round there is nothing to remove, which std::filesystem::remove reports by returning
        // false, not by throwing.
        std::filesystem::remove(folder.Path() / "saves" / "style.bin");
        {
            FileStream writer((folder.Path() / name).string(), FileStream::Mode::Write);
            WriteInt32(writer, 0x51525354);
            writer.Close();
        }
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / name)) << name;
        EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "dangling.bin")) << name;
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.Path() / "saves" / "style.bin")) << name;
        EXPECT_EQ(std::filesystem::file_size(folder.Path() / "saves" / "style.bin"), 4u) << name;
    }
    // A link into a folder that does not exist cannot be written.
    std::filesystem::create_symlink("nowhere/style.bin", folder.Path() / "lost.bin");
    // The missing folder is noticed at the open, not at the first write or at Close, and the link
    // itself is left alone.
    EXPECT_EQ(FileStream::TryOpen((folder.Path() / "lost.bin").string(), FileStream::Mode::Write), nullptr);
    EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "lost.bin"));

    // A folder is not a file to write.
    EXPECT_EQ(FileStream::TryOpen(folder.Path().string(), FileStream::Mode::Write), nullptr);
}

TEST(Stream, OpeningAMissingFileFails) {
    // The same failure shows in two ways: TryOpen returns null, while the constructor, having
    // nothing to return, throws.
    EXPECT_EQ(FileStream::TryOpen("/nonexistent/folder/file", FileStream::Mode::Read), nullptr);
    EXPECT_THROW(FileStream("/nonexistent/folder/file", FileStream::Mode::Read), RuntimeError);
}
