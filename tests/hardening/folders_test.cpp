/*
 * Loads folders that are very large, oddly named, unreadable or hold an entry that is no picture,
 * and checks what the pile holds afterwards and how the trouble is worded. An entry that cannot be
 * loaded raises a RuntimeError with kLoadError as what() and "path: reason" as cause(). A folder
 * that cannot be read raises nothing and adds nothing, so WhyFolderGaveNoPictures is asked for the
 * reason afterwards. Tests build their folders in a TempFolder, but they share the process, so
 * user id is changed only in a forked child and the working directory is put back.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "assets/load_folder.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// A pile that already holds one entry, so that a test can see it kept.
GraphicPilePtr PileWithOne(const TempFolder& folder) {
    // Added before any folder is loaded, this entry has index 0, which is why the tests look at
    // names[0] or start from names.begin() + 1.
    auto pile = GraphicPile::Create();
    pile->AddFromFile("kept", folder.Write("kept.bmp", EncodeBmp(SolidPixmap(2, 2, 9, 9, 9))));
    return pile;
}

// Takes a copy, so sorting leaves the pile's own list as it was. The tests compare sorted names
// and so do not depend on the order in which LoadFolder adds entries.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

TEST(BadFolders, TenThousandTinyPicturesAllLoad) {
    ScopedRecordingBackend backend;
    // kept.bmp goes into a folder of its own, so the timed folder holds just the 10000 PNG files.
    TempFolder stock;
    TempFolder folder;
    const auto png = EncodeRgbaPng(SolidPixmap(1, 1, 200, 100, 50));
    std::vector<std::string> expected{"kept"};
    for (int i = 0; i < 10000; ++i) {
        char name[16];
        // Five digits with leading zeros make text order equal number order: p00002 comes before
        // p00010, and "kept" comes before both. The expected list is therefore built already
        // sorted and can be compared with Sorted(pile->names) as it stands.
        std::snprintf(name, sizeof name, "p%05d", i);
        folder.Write(std::string(name) + ".png", png);
        expected.push_back(name);
    }
    auto pile = PileWithOne(stock);

    const auto start = std::chrono::steady_clock::now();
    LoadFolder(folder.Path().string(), *pile);
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    // The time is printed and not checked, so a slow machine cannot fail the test.
    std::printf("LoadFolder of 10000 1x1 PNG files: %.1f ms\n", took.count());

    // The 10000 files and the kept entry. This must hold before names[0] is read, so it is an
    // ASSERT.
    ASSERT_EQ(pile->count, 10001);
    EXPECT_EQ(pile->names[0], "kept");
    EXPECT_EQ(Sorted(pile->names), expected);
    EXPECT_EQ(pile->GetByName("p09999")->width, 1);
}

TEST(BadFolders, UnicodeAndBlanksInNamesAreKeptExactly) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    // Names that trimming, collapsing of blanks or a change of encoding would alter: bytes outside
    // ASCII, a blank at both ends, two blanks in a row and a tab.
    const std::vector<std::string> names = {"Grüße aus Köln", " leading and trailing ", "走る  二人", "tab\there"};
    for (const std::string& name : names) folder.Write(name + ".png", EncodeRgbaPng(SolidPixmap(2, 3, 1, 2, 3)));
    auto pile = PileWithOne(folder); // kept.bmp is not a picture entry and is skipped
    LoadFolder(folder.Path().string(), *pile);
    ASSERT_EQ(pile->count, 5);
    std::vector<std::string> loaded(pile->names.begin() + 1, pile->names.end());
    EXPECT_EQ(Sorted(loaded), Sorted(names));
    for (const std::string& name : names) EXPECT_EQ(pile->GetByName(name)->height, 3) << name;
}

// Runs `check` where file permissions hold: in this process, or, for root
// (whom permissions do not stop), in a child that has given root up. `check`
// returns what went wrong, or "" when all is well.
std::string WithoutRoot(const TempFolder& folder, const std::function<std::string()>& check) {
    if (geteuid() != 0) return check();
    // The child runs as another user and must pass through this folder to reach what lies in it.
    // Execute permission for others allows that without letting them list the folder; the owner
    // keeps full access.
    std::filesystem::permissions(folder.Path(),
                                 std::filesystem::perms::owner_all | std::filesystem::perms::others_exec);
    // Output still buffered would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0) return "fork failed";
    if (child == 0) {
        const uid_t nobody = 65534;
        // The group goes first: once setuid has given up root, setgid would no longer be
        // permitted.
        std::string problem = setgid(nobody) == 0 && setuid(nobody) == 0 ? check() : "cannot give up root";
        std::fputs(problem.c_str(), stderr);
        std::fflush(stderr);
        // _exit skips exit handlers and destructors, so the TempFolder and the test state copied
        // by fork are left for the parent to clean up.
        _exit(problem.empty() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal counts as a failure too, since WIFEXITED is then false.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? "" : "the unprivileged check failed (see above)";
}

TEST(BadFolders, UnreadableFileRaisesTheLoadErrorAndUnreadableFolderAddsNothing) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "files");
    std::filesystem::create_directories(folder.Path() / "closed");
    const std::string secret = folder.Write("files/secret.png", EncodeRgbaPng(SolidPixmap(2, 2, 1, 2, 3)));
    folder.Write("closed/open.png", EncodeRgbaPng(SolidPixmap(2, 2, 1, 2, 3)));
    std::filesystem::permissions(secret, std::filesystem::perms::none);
    std::filesystem::permissions(folder.Path() / "closed", std::filesystem::perms::none);
    // Others may list and enter this folder, so the refusal comes from secret.png itself and not
    // from the folder around it. The add option keeps the owner's permissions.
    std::filesystem::permissions(folder.Path() / "files",
                                 std::filesystem::perms::others_read | std::filesystem::perms::others_exec,
                                 std::filesystem::perm_options::add);
    const std::string files = (folder.Path() / "files").string();
    const std::string closed = (folder.Path() / "closed").string();

    // The check may run in a child, where a failed EXPECT would never reach the parent's results.
    // It therefore returns its finding as text, and "" means all is well.
    const std::string outcome = WithoutRoot(folder, [&]() -> std::string {
        auto pile = GraphicPile::Create();
        try {
            LoadFolder(files, *pile);
            return "the unreadable file was loaded";
        } catch (const RuntimeError& error) {
            if (std::string(error.what()) != kLoadError) return std::string("wrong message: ") + error.what();
            if (error.cause() != secret + ": not allowed to read it") return "wrong cause: " + error.cause();
        }
        // The refused file must leave the pile as empty as it was, which also makes the count
        // after the next load meaningful.
        if (pile->count != 0) return "the pile changed";
        LoadFolder(closed, *pile);
        if (pile->count != 0) return "an unreadable folder added entries";
        const std::string why = WhyFolderGaveNoPictures(closed);
        return why == "the folder \"" + closed + "\" cannot be read: Permission denied" ? "" : "wrong reason: " + why;
    });
    EXPECT_EQ(outcome, "");
    std::filesystem::permissions(closed, std::filesystem::perms::owner_all); // so that it can be removed
}

TEST(BadFolders, TheEntryThatStopsLoadingIsNamedWithItsReason) {
    ScopedRecordingBackend backend;
    struct Case {
        std::string entry;
        std::function<void(const std::string& path)> make;
        std::string why;
    };
    const std::string gif =
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x01\x00\x01\x00\x00"
        "\x02\x02\x44\x01\x00;";
    const Case cases[] = {
        {"Run Up003.png",
         [](const std::string& path) {
             const auto png = EncodeRgbaPng(SolidPixmap(8, 8, 1, 2, 3));
             std::FILE* file = std::fopen(path.c_str(), "wb");
             // Leaves off the 12 bytes of the closing IEND chunk and 8 bytes of the chunk before
             // it, so the header is whole but the data is not.
             std::fwrite(png.data(), 1, png.size() - 20, file);
             std::fclose(file);
         },
         "PNG data ends early"},
        {"still.gif",
         [&](const std::string& path) {
             std::FILE* file = std::fopen(path.c_str(), "wb");
             std::fwrite(gif.data(), 1, gif.size(), file);
             std::fclose(file);
         },
         "not a picture file this toolkit reads (GIF)"},
        {"pictures.png", [](const std::string& path) { std::filesystem::create_directory(path); },
         "a folder, not a picture file"},
        {"pipe.png", [](const std::string& path) { ASSERT_EQ(mkfifo(path.c_str(), 0600), 0); },
         "not a regular file (a pipe, socket or device)"},
        {"empty.jpg", [](const std::string& path) { std::fclose(std::fopen(path.c_str(), "wb")); },
         "the file is empty"},
    };
    // A fresh folder with a single entry for each case, so the error can name no other.
    for (const Case& c : cases) {
        TempFolder folder;
        const std::string dir = (folder.Path() / "Lawyer Anims").string();
        std::filesystem::create_directory(dir);
        c.make(dir + "/" + c.entry);
        auto pile = GraphicPile::Create();
        try {
            LoadFolder(dir, *pile);
            ADD_FAILURE() << c.entry << " was loaded";
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kLoadError);
            EXPECT_EQ(error.cause(), dir + "/" + c.entry + ": " + c.why);
        }
    }
}

TEST(BadFolders, AFolderThatGivesNoPicturesIsExplained) {
    TempFolder folder;
    folder.Write("a file", std::string("text"));
    std::filesystem::create_directory(folder.Path() / "empty");
    folder.Write("empty/notes.txt", std::string("text"));
    const std::string here = folder.Path().string();
    // Three reasons that must be told apart: nothing at the path, a file at the path, and a folder
    // whose one file has another extension.
    const std::pair<std::string, std::string> cases[] = {
        {here + "/missing", "the folder \"" + here + "/missing\" does not exist"},
        {here + "/a file", "the folder \"" + here + "/a file\" is a file, not a folder"},
        {here + "/empty", "the folder \"" + here + "/empty\" holds no .png, .jpg or .gif files"},
    };
    for (const auto& [path, why] : cases) EXPECT_EQ(WhyFolderGaveNoPictures(path), why);

    // A relative folder is named as given, and where it was looked for.
    const std::filesystem::path before = std::filesystem::current_path();
    // The working directory belongs to the whole process. The check below is an EXPECT, so even
    // when it fails the test goes on to restore the directory.
    std::filesystem::current_path(folder.Path());
    EXPECT_EQ(WhyFolderGaveNoPictures("Lawyer Anims"),
              "the folder \"Lawyer Anims\" (in " + std::filesystem::current_path().string() + ") does not exist");
    std::filesystem::current_path(before);
}

} // namespace
