/*
 * Checks a GraphicPile's look-ups by name and index, its listing, and the two ways of adding a
 * picture from a file. The pile keeps names and pictures in parallel lists with a separate count,
 * and the look-ups go by that count. PileOf fills all three directly for the tests that need no
 * files; the adding tests write small PNGs to a temporary folder. ExpectError and ExpectUnchanged
 * together show that a failed add raises its error and leaves all three as they were.
 */
#include <gtest/gtest.h>

#include <climits>
#include <optional>

#include "assets/graphic_pile.h"
#include "platform/core/runtime_error.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// A pile whose entries are given directly, pictures without files.
GraphicPilePtr PileOf(const std::vector<std::string>& names) {
    // Both lists and the count grow together for each name. An entry beyond count is not found,
    // and a count beyond the lists would describe entries that do not exist.
    auto pile = GraphicPile::Create();
    for (const std::string& name : names) {
        pile->names.push_back(name);
        pile->pictures.push_back(std::make_shared<TImage>());
        ++pile->count;
    }
    return pile;
}

// The fixed message, and the cause too when one is given.
template <typename Call>
void ExpectError(const std::string& message, Call call, const std::optional<std::string>& cause = std::nullopt) {
    // Catches RuntimeError only; an exception of another type leaves the helper and fails the test
    // by itself. The fixed message and the cause are separate texts, and the cause is compared
    // only where a test gives one.
    try {
        call();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.what(), message);
        if (cause) {
            EXPECT_EQ(error.cause(), *cause);
        }
    }
}

// Count and both lists are checked one by one, since an add that broke off halfway could leave one
// of them longer than the others.
void ExpectUnchanged(const GraphicPile& pile, const std::vector<std::string>& names) {
    EXPECT_EQ(pile.count, static_cast<std::int32_t>(names.size()));
    EXPECT_EQ(pile.names, names);
    EXPECT_EQ(pile.pictures.size(), names.size());
}

} // namespace

TEST(GraphicPile, EmptyPileHoldsNothing) {
    auto pile = GraphicPile::Create();
    EXPECT_EQ(pile->IndexOf(""), -1);
    EXPECT_EQ(pile->IndexOf("Face Right"), -1);
    ExpectError(
        kByNameError, [&] { pile->GetByName("Face Right"); }, "no picture named \"Face Right\" in the pile");
    // An empty pile has no valid range to quote, so its cause is worded differently from the one
    // for a wrong index.
    ExpectError(
        kByIndexError, [&] { pile->GetByIndex(0); }, "index 0 asked of an empty pile");
    testing::internal::CaptureStdout();
    pile->ListNames();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST(GraphicPile, IndexBounds) {
    auto pile = PileOf({"a", "b", "c"});
    EXPECT_EQ(pile->GetByIndex(0), pile->pictures[0]);
    EXPECT_EQ(pile->GetByIndex(2), pile->pictures[2]);
    // The nearest wrong index on each side, then the two ends of the integer range.
    for (std::int32_t index : {-1, 3, INT_MIN, INT_MAX})
        ExpectError(
            kByIndexError, [&] { pile->GetByIndex(index); },
            "index " + std::to_string(index) + " is outside the pile's 3 pictures (0 to 2)");
}

TEST(GraphicPile, NamesCompareExactlyAndTheFirstWins) {
    // Holds a repeated name and an empty one. The empty name is an ordinary entry, found at 1,
    // while the second "Face Right" is hidden behind the first.
    auto pile = PileOf({"Face Right", "", "Run Up000", "Face Right"});
    EXPECT_EQ(pile->IndexOf("Face Right"), 0);
    EXPECT_EQ(pile->GetByName("Face Right"), pile->pictures[0]);
    EXPECT_EQ(pile->GetByIndex(3), pile->pictures[3]); // the second one by index only
    EXPECT_EQ(pile->IndexOf(""), 1);
    EXPECT_EQ(pile->GetByName(""), pile->pictures[1]);
    // Differences in case, a space after, before or doubled inside, and a mere beginning of "Run
    // Up000": each must miss.
    for (const char* other : {"face right", "FACE RIGHT", "Face Right ", " Face Right", "Face  Right", "Run Up"}) {
        EXPECT_EQ(pile->IndexOf(other), -1) << other;
        ExpectError(kByNameError, [&] { pile->GetByName(other); });
    }
}

TEST(GraphicPile, LookUpsFollowEntriesAddedAndRenamedBetweenThem) {
    auto pile = PileOf({"a", "b"});
    // A miss first, so that the look-ups below show it is not remembered once "c" has become an
    // entry.
    EXPECT_EQ(pile->IndexOf("c"), -1);
    pile->names.push_back("c");
    pile->pictures.push_back(std::make_shared<TImage>());
    EXPECT_EQ(pile->IndexOf("c"), -1) << "not an entry until count says so";
    ++pile->count;
    EXPECT_EQ(pile->IndexOf("c"), 2);
    pile->names.push_back("a"); // a repeated name later on does not take over
    pile->pictures.push_back(std::make_shared<TImage>());
    ++pile->count;
    EXPECT_EQ(pile->IndexOf("a"), 0);
    // The entries are now z, b, c, a. With the first "a" renamed, the search has to reach the
    // later one at 3, which a stale index from the line above would not give.
    pile->names[0] = "z";
    EXPECT_EQ(pile->IndexOf("a"), 3);
    EXPECT_EQ(pile->IndexOf("z"), 0);
    EXPECT_EQ(pile->GetByName("b"), pile->pictures[1]);
}

TEST(GraphicPile, ListNamesWritesOneLineEach) {
    auto pile = PileOf({"Run Up000", "Face Up"});
    testing::internal::CaptureStdout();
    pile->ListNames();
    // Each name ends in a carriage return and a line feed, the last one included.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Run Up000\r\nFace Up\r\n");
}

TEST(GraphicPile, AddFromFileCentresTheHandle) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    // An odd height on purpose: half of 95 is 47.5, and integer division would lose the half.
    const std::string path = folder.Write("Face Up.png", EncodeRgbaPng(SolidPixmap(64, 95, 200, 10, 10)));
    // One entry is there already, so the new picture must land at index 1 and the old one stay in
    // front.
    auto pile = PileOf({"first"});
    pile->AddFromFile("Face Up", path);
    ASSERT_EQ(pile->count, 2);
    EXPECT_EQ(pile->names[1], "Face Up");
    const TImagePtr picture = pile->GetByName("Face Up");
    EXPECT_EQ(picture, pile->GetByIndex(1)); // the pile's own object, not a copy
    EXPECT_EQ(picture->width, 64);
    EXPECT_EQ(picture->height, 95);
    EXPECT_EQ(picture->handleX, 32.0f);
    EXPECT_EQ(picture->handleY, 47.5f);
}

TEST(GraphicPile, AddResizedKeepsTheHandleAtTheCorner) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    const std::string path = folder.Write("a.png", EncodeRgbaPng(SolidPixmap(20, 10, 1, 2, 3)));
    auto pile = GraphicPile::Create();
    // 20 x 10 becomes exactly 7 x 33; the proportions are not kept. A centred handle would be at
    // 3.5 and 16.5, so the zeros below tell the two ways of adding apart.
    pile->AddResized("a", path, 7, 33);
    ASSERT_EQ(pile->count, 1);
    const TImagePtr picture = pile->GetByName("a");
    EXPECT_EQ(picture->width, 7);
    EXPECT_EQ(picture->height, 33);
    EXPECT_EQ(picture->handleX, 0.0f);
    EXPECT_EQ(picture->handleY, 0.0f);
}

// A failed add raises the load error and leaves the pile exactly as it was.
TEST(GraphicPile, FailedAddsLeaveThePileAsItWas) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    const std::string good = folder.Write("good.png", EncodeRgbaPng(SolidPixmap(4, 4, 9, 9, 9)));
    std::vector<unsigned char> cut = EncodeRgbaPng(SolidPixmap(16, 16, 9, 9, 9));
    // Half a PNG: it begins like a good file and then stops.
    cut.resize(cut.size() / 2);
    const std::string bad[] = {
        folder / "missing.png", folder.Write("text.png", std::string("not a picture")), folder.Write("cut.png", cut),
        folder.Path().string(), // a folder
    };
    auto pile = PileOf({"kept"});
    // Both ways of adding are tried on each bad path, and the pile is compared after the pair.
    for (const std::string& path : bad) {
        ExpectError(kLoadError, [&] { pile->AddFromFile("x", path); });
        ExpectError(kLoadError, [&] { pile->AddResized("x", path, 8, 8); });
        ExpectUnchanged(*pile, {"kept"});
    }
    // Sizes that cannot be resampled to.
    const std::pair<int, int> sizes[] = {{0, 8},      {8, 0},      {-1, 8}, {8, -5}, {INT_MIN, INT_MIN},
                                         {100000, 8}, {8, INT_MAX}};
    for (const auto& [width, height] : sizes) {
        // Copied into the lambda by name: clang 14 cannot capture a structured binding.
        ExpectError(kLoadError, [&, w = width, h = height] { pile->AddResized("x", good, w, h); });
        ExpectUnchanged(*pile, {"kept"});
    }
}
