/*
 * Checks the file helpers against real temporary folders and the real standard output: cutting a
 * path to its bare name, listing folders, printing lines and telling regular files from other
 * entries. It relies on a system with dup2, /dev/full, /dev/null and /tmp. The test that replaces
 * descriptor 1 must put it back before it ends, because the whole process shares it.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "platform/core/files.h"
#include "platform/core/runtime_error.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

TEST(BareFileName, CutsFolderAndExtension) {
    struct Case {
        const char* text;
        const char* bare;
    } cases[] = {
        {"Run Up000.png", "Run Up000"},
        {"Lawyer Anims/Face Up.png", "Face Up"},
        {"Lawyer Anims\\Face Up.png", "Face Up"},
        {"C:\\pics\\a.b.jpg", "a.b"},
        {"x.tar.png", "x.tar"},
        {".png", ""},
        {"noextension", "noextension"},
        {"folder.d/noextension", "noextension"},
        {"folder.d\\noextension", "noextension"},
        {"trailing/", ""},
        {"", ""},
        {"name.", "name"},
    };
    // Only the last dot of the final part cuts: x.tar.png gives x.tar, while folder.d/noextension
    // stays whole because its dot lies in the folder.
    for (const Case& c : cases) EXPECT_EQ(BareFileName(c.text), c.bare) << c.text;
}

namespace {
// A folder's entries come in no fixed order, so listings are sorted before they are compared.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}
} // namespace

TEST(ListFolder, ListsFilesAndSubfoldersWithoutFolderPart) {
    TempFolder folder;
    folder.Write("b.png", "");
    folder.Write("a", "");
    std::filesystem::create_directory(folder.Path() / "sub.png");
    const std::vector<std::string> expected = {"a", "b.png", "sub.png"};
    const std::string base = folder.Path().string();

    struct Case {
        std::string path;
        int skipDots;
        std::vector<std::string> names;
    } cases[] = {
        {base, 1, expected},        {base + "/", 1, expected},
        {base + "\\", 1, expected}, {base, 0, {".", "..", "a", "b.png", "sub.png"}},
        {base + "/missing", 1, {}}, {base + "/a", 1, {}}, // a file, not a folder
    };
    // A missing folder and a path to a file both give an empty list, not an error.
    for (const Case& c : cases) EXPECT_EQ(Sorted(ListFolder(c.path, c.skipDots)), c.names) << c.path;
}

TEST(ListFolder, BackslashesAndTheRootFolder) {
    TempFolder folder;
    std::filesystem::create_directory(folder.Path() / "in.dir");
    folder.Write("in.dir/x.png", "");
    std::string windowsStyle = folder.Path().string() + "\\in.dir\\";
    EXPECT_EQ(ListFolder(windowsStyle, 1), std::vector<std::string>{"x.png"});

    // The root is nothing but a separator, so cutting trailing separators without care would leave
    // an empty path.
    const auto root = ListFolder("/", 1);
    EXPECT_NE(std::find(root.begin(), root.end(), "tmp"), root.end());
}

TEST(PrintLine, WritesCarriageReturnLineFeed) {
    testing::internal::CaptureStdout();
    PrintLine("Face Right");
    PrintLine("");
    PrintLine("\xC3\xA9t\xC3\xA9");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Face Right\r\n\r\n\xC3\xA9t\xC3\xA9\r\n");
}

TEST(PrintLine, AStandardOutputThatRefusesTheBytesRaisesTheWriteError) {
    // Text still buffered has to go out now, or it would be flushed into /dev/full after the
    // switch.
    std::fflush(stdout);
    const int kept = dup(1);
    // /dev/full can be opened, but each write to it fails as if the disk were full.
    const int full = open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    dup2(full, 1);
    close(full);
    std::string message;
    try {
        PrintLine("Face Right");
    } catch (const RuntimeError& error) {
        message = error.what();
    }
    // Restored before the expectation, so that a failure report reaches the real output.
    dup2(kept, 1);
    close(kept);
    EXPECT_EQ(message, "Error writing to stream");
}

TEST(Files, ExecutableFolderAndRegularFiles) {
    EXPECT_TRUE(std::filesystem::is_directory(ExecutableFolder()));
    TempFolder folder;
    EXPECT_TRUE(IsRegularFile(folder.Write("f.png", "x")));
    EXPECT_FALSE(IsRegularFile(folder.Path().string()));
    EXPECT_FALSE(IsRegularFile("/dev/null"));
    EXPECT_FALSE(IsRegularFile(folder / "missing"));
}
