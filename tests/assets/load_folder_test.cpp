/*
 * Checks LoadFolder and LoadFolderResized against real temporary folders. Some tests pass a pile
 * that just notes the add calls, which shows the names, paths and order the loaders produce.
 * Others fill a real pile on a recording backend and look at the pictures, handles and error texts
 * that result. Where order matters, the expected order is read back from ListFolder, because the
 * order in which files were written says nothing about how the folder lists them.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "assets/load_folder.h"
#include "platform/core/files.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// A pile that records what the loaders hand it instead of loading anything.
struct AddCall {
    // Equality covers the four fields, so a whole list of calls can be compared at once. Width and
    // height stay 0 for adds that carry no target size.
    std::string name, path;
    int width = 0, height = 0;
    bool operator==(const AddCall&) const = default;
};

class RecordingPile : public GraphicPile {
public:
    std::vector<AddCall> adds;
    // While unset it equals no name, not even the empty one that ".png" yields, so by default no
    // add fails.
    std::optional<std::string> failOn; // an add of this name raises the load error

    void AddFromFile(const std::string& name, const std::string& path) override { Add({name, path, 0, 0}); }
    // The decoded pixels are dropped and the same record is made as for AddFromFile. Tests
    // therefore hold whichever of the two ways a loader chooses.
    void AddDecoded(const std::string& name, const std::string& path, DecodedPicture, const PictureDecoding&) override {
        Add({name, path, 0, 0});
    }
    void AddResized(const std::string& name, const std::string& path, std::int32_t width,
                    std::int32_t height) override {
        Add({name, path, width, height});
    }

private:
    // The call is noted before the error is raised, so a failed add is the last element of adds.
    void Add(AddCall call) {
        adds.push_back(call);
        if (call.name == failOn) throw RuntimeError(kLoadError);
    }
};

// Takes a copy and orders it, for comparisons that should not depend on listing order. Duplicates
// stay, so two files that share a bare name still count as two.
std::vector<std::string> Sorted(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> NamesOf(const std::vector<AddCall>& adds) {
    std::vector<std::string> names;
    for (const AddCall& add : adds) names.push_back(add.name);
    return names;
}

// Gives the message of the failed load, or an empty text when nothing was raised, which then fails
// the caller's comparison with kLoadError. It also expects the pile to be empty after the error,
// so the folder passed in should hold nothing but the bad entry.
std::string LoadErrorOf(const std::string& folder) {
    auto pile = GraphicPile::Create();
    try {
        LoadFolder(folder, *pile);
    } catch (const RuntimeError& error) {
        EXPECT_EQ(pile->count, 0);
        return error.what();
    }
    return "";
}

// Keeps every picture made, with its pixels and the thread that made it.
class PixelKeepingBackend : public RecordingBackend {
public:
    // The thread is part of the equality, so comparing two runs also compares where their pictures
    // were made.
    struct Made {
        int width, height, flags;
        std::vector<std::uint8_t> rgba;
        std::thread::id thread;
        bool operator==(const Made&) const = default;
    };
    std::vector<Made> made;

    using RecordingBackend::CreatePicture;
    // Copies the pixels and the calling thread's id before handing on to the base, which still
    // makes the picture the pile receives.
    TImagePtr CreatePicture(const TPixmap& pixels, int flags) override {
        made.push_back({pixels.width, pixels.height, flags, pixels.rgba, std::this_thread::get_id()});
        return RecordingBackend::CreatePicture(pixels, flags);
    }
};

struct LoadOutcome {
    std::vector<std::string> names;
    std::vector<std::pair<float, float>> handles;
    std::vector<PixelKeepingBackend::Made> made;
    std::string error, cause;
};

// Runs one load with a backend and pile of its own, so two runs can be compared field by field. A
// RuntimeError is kept as text instead of ending the run, and what the pile held at that moment is
// still collected.
LoadOutcome Load(const std::function<void(GraphicPile&)>& load) {
    auto backend = std::make_shared<PixelKeepingBackend>();
    SetBackend(backend);
    LoadOutcome outcome;
    auto pile = GraphicPile::Create();
    try {
        load(*pile);
    } catch (const RuntimeError& error) {
        outcome.error = error.what();
        outcome.cause = error.cause();
    }
    // The backend is uninstalled before the results are read. The local shared pointer keeps it
    // alive, so its list of made pictures can still be copied below.
    SetBackend(nullptr);
    outcome.names = pile->names;
    for (const TImagePtr& picture : pile->pictures) outcome.handles.emplace_back(picture->handleX, picture->handleY);
    outcome.made = backend->made;
    return outcome;
}

} // namespace

TEST(LoadFolder, DecodingOnWorkersGivesWhatLoadingOneByOneGives) {
    // Pictures of many sizes (so the workers finish out of order), masked and
    // with alpha (BMP content under a .png name), with a damaged file in the middle of the listing and a
    // quicker failure after it.
    TempFolder folder;
    for (int i = 0; i < 24; ++i) {
        // Sides run 1, 38, 75, 22 and so on, within 1 to 90 and without a repeat over the 24
        // files. The height is one more than the width, so swapped dimensions would show.
        const int side = 1 + (i * 37) % 90;
        TPixmap pixels = SolidPixmap(side, side + 1, static_cast<std::uint8_t>(i * 10), 0, 0);
        // Every third file, starting with p0, holds BMP data although its name ends in .png.
        folder.Write("p" + std::to_string(i) + ".png", i % 3 ? EncodeRgbaPng(pixels) : EncodeBmp(pixels));
    }
    // Keeps the names in listing order, so the bad files below can be placed by position: with 24
    // entries, index 12 is damaged and index 22 is no picture.
    std::vector<std::string> listed;
    for (const std::string& entry : ListFolder(folder.Path().string(), 1)) listed.push_back(entry);
    std::vector<unsigned char> damaged = EncodeRgbaPng(SolidPixmap(80, 80, 9, 9, 9));
    // Losing 30 bytes takes away the 12-byte end chunk of the PNG and the tail of the chunk before
    // it, while the start of the file remains valid.
    damaged.resize(damaged.size() - 30);
    folder.Write(listed[listed.size() / 2], damaged); // rewritten in place: the listing keeps its order
    folder.Write(listed[listed.size() - 2], std::string("not a picture"));

    const LoadOutcome parallel = Load([&](GraphicPile& pile) { LoadFolder(folder.Path().string(), pile); });
    // The reference run: plain adds in listing order on this thread. The loop ends at the first
    // entry that raises, just as the folder load should.
    const LoadOutcome oneByOne = Load([&](GraphicPile& pile) {
        for (const std::string& entry : listed) pile.AddFromFile(BareFileName(entry), folder / entry);
    });
    EXPECT_EQ(parallel.error, kLoadError);
    // The cause must name the damaged file at index 12. The text file at index 22 may fail sooner
    // on its worker, but it comes later in the listing and must not be the one reported.
    EXPECT_NE(parallel.cause.find(listed[listed.size() / 2]), std::string::npos) << parallel.cause;
    EXPECT_EQ(parallel.cause, oneByOne.cause);
    // The 12 entries before the damaged one stay in the pile; a failure does not take back earlier
    // adds.
    EXPECT_EQ(parallel.names.size(), listed.size() / 2);
    EXPECT_EQ(parallel.names, oneByOne.names);
    EXPECT_EQ(parallel.handles, oneByOne.handles);
    EXPECT_EQ(parallel.made, oneByOne.made); // the same pixels, all made on this thread
    for (const auto& made : parallel.made) EXPECT_EQ(made.thread, std::this_thread::get_id());
}

TEST(LoadFolder, TakesOnlyTheThreeSuffixesExactly) {
    TempFolder folder;
    const char* accepted[] = {"Face Up.png", "Run Up000.png", "x.tar.png", ".png",
                              "a.png",       "a.jpg",         "b.gif",     "c d .jpg"};
    // Near misses: other letter case, a suffix with more after it (even one trailing space), a
    // suffix cut short, and names without a dot.
    const char* skipped[] = {"A.PNG", "b.Png", "c.jPg", "d.GIF", "e.jpeg",     "f.pngx", "g.png.txt", "h.bmp",
                             "i",     "png",   "pn",    "jpg",   "readme.txt", "j.png ", "k.pn"};
    for (const char* name : accepted) folder.Write(name, std::string("x"));
    for (const char* name : skipped) folder.Write(name, std::string("x"));
    // A folder without an accepted suffix is passed over like a file. One called "sub.png" is not,
    // as EntriesThatAreNoPictureGiveTheLoadError shows.
    std::filesystem::create_directory(folder / "folder.txt");

    RecordingPile pile;
    LoadFolder(folder.Path().string(), pile);
    // Only the last suffix is cut off: "x.tar.png" becomes "x.tar", ".png" becomes an empty name,
    // and a.png and a.jpg both become "a".
    EXPECT_EQ(Sorted(NamesOf(pile.adds)), Sorted({"Face Up", "Run Up000", "x.tar", "", "a", "a", "b", "c d "}));
    for (const AddCall& add : pile.adds) {
        // Searching backwards from position 0 can match only at the start, so a result of 0 means
        // the path begins with the folder and a slash.
        EXPECT_EQ(add.path.rfind(folder.Path().string() + "/", 0), 0u) << add.path;
        EXPECT_EQ(BareFileName(add.path), add.name);
    }
    // In the order the folder lists its entries.
    std::vector<std::string> listed;
    for (const std::string& entry : ListFolder(folder.Path().string(), 1))
        if (std::find(std::begin(accepted), std::end(accepted), entry) != std::end(accepted))
            listed.push_back(folder / entry);
    std::vector<std::string> paths;
    for (const AddCall& add : pile.adds) paths.push_back(add.path);
    EXPECT_EQ(paths, listed);
}

TEST(LoadFolder, HandsThePileTheRelativePathAndName) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "Lawyer Anims");
    folder.Write("Lawyer Anims/Face Up.png", std::string("x"));
    // The relative folder name needs the process's working directory changed. It is put back
    // before the checks and before the temporary folder goes out of scope.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(folder.Path());
    RecordingPile pile;
    LoadFolder("Lawyer Anims", pile);
    // The size reaches the pile unchanged, the negative height included; the loader itself does
    // not judge it.
    LoadFolderResized("Lawyer Anims", pile, 12, -3);
    std::filesystem::current_path(previous);
    EXPECT_EQ(pile.adds, (std::vector<AddCall>{{"Face Up", "Lawyer Anims/Face Up.png", 0, 0},
                                               {"Face Up", "Lawyer Anims/Face Up.png", 12, -3}}));
}

TEST(LoadFolder, MissingOrEmptyFolderAddsNothing) {
    TempFolder folder;
    auto pile = GraphicPile::Create();
    // Neither a missing nor an empty folder raises an error: an exception here would fail the
    // test.
    LoadFolder(folder / "missing", *pile);
    LoadFolder(folder.Path().string(), *pile);
    LoadFolderResized(folder / "missing", *pile, 4, 4);
    EXPECT_EQ(pile->count, 0);
    EXPECT_TRUE(pile->names.empty());
}

// A name asked of a pile whose last folder load added nothing says why in
// its cause: a misspelt folder shows where the missing pictures went.
TEST(LoadFolder, AByNameFailureTellsOfAFolderLoadThatAddedNothing) {
    TempFolder folder;
    folder.Write("Ball000.png", EncodeRgbaPng(SolidPixmap(2, 2, 1, 2, 3)));
    ScopedRecordingBackend backend;
    // Asks for a name that is not there and returns the cause of the failure. If nothing is
    // raised, the text "no failure" makes the comparisons below fail.
    const auto cause = [](GraphicPile& pile) {
        try {
            pile.GetByName("Ball000x");
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), kByNameError);
            return error.cause();
        }
        return std::string("no failure");
    };
    auto pile = GraphicPile::Create();
    LoadFolder(folder / "pictre", *pile);
    EXPECT_EQ(cause(*pile), "no picture named \"Ball000x\" in the pile; its last folder load added nothing: the "
                            "folder \"" +
                                folder / "pictre" + "\" does not exist");
    // A load that adds something clears the note, and the resized loader counts as a load here
    // too.
    LoadFolderResized(folder.Path().string(), *pile, 1, 1);
    EXPECT_EQ(cause(*pile), "no picture named \"Ball000x\" in the pile") << "the next load added pictures";
    // The pile now holds a picture, yet the note returns: it depends on what the last load added,
    // not on the pile being empty.
    LoadFolder(folder / "missing", *pile);
    EXPECT_NE(cause(*pile).find("does not exist"), std::string::npos);
}

TEST(LoadFolder, AFailedEntryStopsTheLoad) {
    TempFolder folder;
    for (const char* name : {"a.png", "b.png", "c.png", "d.png", "e.png"}) folder.Write(name, std::string("x"));
    RecordingPile pile;
    pile.failOn = "c";
    try {
        LoadFolder(folder.Path().string(), pile);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.what(), std::string(kLoadError));
    }
    // Asserted, because back() on an empty vector is undefined. Which names came before "c"
    // depends on the listing, so they are left unchecked.
    ASSERT_FALSE(pile.adds.empty());
    EXPECT_EQ(pile.adds.back().name, "c"); // nothing after it was reached
}

TEST(LoadFolder, LoadsRealPicturesInListingOrder) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    // Each file has a width of its own, so a picture found by name can be traced to its file by
    // size.
    folder.Write("a.png", EncodeRgbaPng(SolidPixmap(3, 5, 1, 1, 1)));
    folder.Write("a.jpg", EncodeRgbaPng(SolidPixmap(7, 9, 2, 2, 2))); // named .jpg; read by its content
    folder.Write("x.tar.png", EncodeRgbaPng(SolidPixmap(2, 2, 3, 3, 3)));
    folder.Write(".png", EncodeRgbaPng(SolidPixmap(4, 4, 4, 4, 4)));
    folder.Write("notes.txt", std::string("skipped"));

    auto pile = GraphicPile::Create();
    LoadFolder(folder.Path().string(), *pile);
    ASSERT_EQ(pile->count, 4);
    EXPECT_EQ(Sorted(pile->names), Sorted({"a", "a", "x.tar", ""}));
    // Half of the width 2: a plain folder load centres the handles, while the resized load further
    // down leaves them at 0.
    EXPECT_EQ(pile->GetByName("x.tar")->handleX, 1.0f);
    // Of the two called "a", the name finds the one listed first.
    std::string firstA;
    for (const std::string& entry : ListFolder(folder.Path().string(), 1))
        if (entry == "a.png" || entry == "a.jpg") {
            firstA = entry;
            break;
        }
    EXPECT_EQ(pile->GetByName("a")->width, firstA == "a.png" ? 3 : 7);

    auto resized = GraphicPile::Create();
    LoadFolderResized(folder.Path().string(), *resized, 6, 5);
    // The same four files count, and each becomes exactly 6 x 5 whatever its original proportions.
    ASSERT_EQ(resized->count, 4);
    for (const TImagePtr& picture : resized->pictures) {
        EXPECT_EQ(picture->width, 6);
        EXPECT_EQ(picture->height, 5);
        EXPECT_EQ(picture->handleX, 0.0f);
    }
}

TEST(LoadFolder, EntriesThatAreNoPictureGiveTheLoadError) {
    ScopedRecordingBackend backend;
    {
        TempFolder folder;
        std::vector<unsigned char> damaged = EncodeRgbaPng(SolidPixmap(16, 16, 5, 5, 5));
        damaged.resize(damaged.size() - 20);
        folder.Write("damaged.png", damaged);
        EXPECT_EQ(LoadErrorOf(folder.Path().string()), kLoadError);
    }
    {
        TempFolder folder;
        // The suffix alone selects an entry, so this folder is tried as a picture and fails.
        std::filesystem::create_directory(folder / "sub.png");
        EXPECT_EQ(LoadErrorOf(folder.Path().string()), kLoadError);
    }
    {
        TempFolder folder;
        // The length is given because the text contains zero bytes; without it the string would
        // end after 7 of the 14.
        folder.Write("anim.gif", std::string("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14));
        EXPECT_EQ(LoadErrorOf(folder.Path().string()), kLoadError);
    }
    {
        // A FIFO must not block the load (nothing ever writes to it).
        TempFolder folder;
        // Asserted, since without the FIFO the folder would be empty and load without error. Mode
        // 0600 lets the owner read it, so permissions are not what makes the load fail.
        ASSERT_EQ(mkfifo((folder / "pipe.png").c_str(), 0600), 0);
        EXPECT_EQ(LoadErrorOf(folder.Path().string()), kLoadError);
    }
}
