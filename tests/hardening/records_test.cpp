#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "draw/color.h"
#include "draw/draw_style.h"
#include "platform/core/runtime_error.h"
#include "platform/core/stream.h"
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

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> FolderEntries(const TempFolder& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        names.push_back(entry.path().filename().string());
    return names;
}

// Saves with `save` into a file stream on path and closes it, in a child
// process whose files cannot grow beyond fileSizeLimit bytes (SIGXFSZ
// ignored, so the write fails instead). The child's exit status: 0 saved,
// 1 "Error writing to stream", 2 anything else.
int SaveInChild(const std::string& path, rlim_t fileSizeLimit, const std::function<void(Stream&)>& save) {
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{fileSizeLimit, fileSizeLimit};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        int status = 2;
        try {
            FileStream stream(path, FileStream::Mode::Write);
            save(stream);
            stream.Close();
            status = 0;
        } catch (const RuntimeError& error) {
            status = std::string(error.what()) == "Error writing to stream" ? 1 : 2;
        } catch (...) {
        }
        _exit(status);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

// A record saved over an older one on a disk that will not take it: the save
// fails with the stream's message, and the old record is still there, whole,
// with nothing left beside it. Without the limit the same save replaces it.
TEST(BadRecords, ASaveThatCannotBeWrittenKeepsTheOldRecord) {
    const std::string oldRecord(kStyle.begin(), kStyle.end());
    struct Case {
        const char* what;
        std::function<void(Stream&)> save;
        std::size_t size;
    };
    const Case cases[] = {
        {"Color", [](Stream& s) { Color::Create(1, 2, 3)->Save(s); }, 12},
        {"DrawStyle", [](Stream& s) { DrawStyle::Create(1, 2, 3, 4, 0.5f, 1)->Save(s); }, 24},
        {"two DrawStyles",
         [](Stream& s) {
             DrawStyle::Create(1, 2, 3, 4, 0.5f, 1)->Save(s);
             DrawStyle::Create(5, 6, 7, 3, 1.0f, 0)->Save(s);
         },
         48},
    };
    for (const Case& c : cases) {
        for (rlim_t limit : {rlim_t{0}, rlim_t{4}, rlim_t{c.size - 1}}) {
            SCOPED_TRACE(testing::Message() << c.what << " under a file-size limit of " << limit << " bytes");
            TempFolder folder;
            const std::string path = folder.Write("saved.style", kStyle);
            EXPECT_EQ(SaveInChild(path, limit, c.save), 1);
            EXPECT_EQ(ReadBytes(path), oldRecord);
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"saved.style"});

            EXPECT_EQ(SaveInChild(path, RLIM_INFINITY, c.save), 0);
            MemoryStream expected;
            c.save(expected);
            EXPECT_EQ(ReadBytes(path), std::string(expected.Bytes().begin(), expected.Bytes().end()));
            EXPECT_EQ(FolderEntries(folder), std::vector<std::string>{"saved.style"});
        }
    }
}

// A device cannot be replaced, only written: /dev/full refuses the bytes, and
// the Close that finds out says so.
TEST(BadRecords, ASaveToAFullDeviceRaisesTheWriteError) {
    FileStream stream("/dev/full", FileStream::Mode::Write);
    DrawStyle::Create(1, 2, 3, 4, 0.5f, 1)->Save(stream);
    try {
        stream.Close();
        FAIL() << "the save to /dev/full raised nothing";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Error writing to stream");
    }
}

} // namespace
