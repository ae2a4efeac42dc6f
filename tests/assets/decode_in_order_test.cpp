/*
 * Runs DecodeInOrder over ten files, large, small and faulty, and checks that results arrive in
 * path order while the memory let in keeps to the budget. Watch stands between DecodeInOrder and
 * DecodePictureFile: it passes on the admit question, books the footprint of a file that is let
 * in, and books it out again when the take callback calls Taken. Decoding can run on several
 * threads at once, so Watch keeps its counters under a mutex; the tests read them after
 * DecodeInOrder has ended.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>

#include "assets/decode_in_order.h"
#include "platform/core/runtime_error.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

using namespace lawyer2d;

namespace {

// 200 x 200 pictures are large against the budget (more than half of it);
// 10 x 10 ones are small.
constexpr std::uint64_t kLarge = 200 * 200 * 4;
// 160000 + 80000 = 240000 bytes: room for one large picture and many small ones of 400 bytes, but
// not for two large ones, which need 320000.
constexpr std::uint64_t kBudget = kLarge + kLarge / 2;

struct Folder {
    TempFolder temp;
    std::vector<std::string> paths;
    std::vector<bool> large;

    Folder() {
        // Fills paths and large together, because one index serves both, and Watch's heldBy as
        // well.
        const auto add = [&](const std::string& name, const std::vector<unsigned char>& bytes, bool big) {
            paths.push_back(temp.Write(name, bytes));
            large.push_back(big);
        };
        const auto png = [](int side) { return EncodeRgbaPng(SolidPixmap(side, side, 9, 8, 7)); };
        add("s0.png", png(10), false);
        add("s1.png", png(10), false);
        add("l2.png", png(200), true);
        add("l3.png", png(200), true);
        paths.push_back(temp / "missing.png"); // fails before it is read
        large.push_back(false);
        add("s5.png", png(10), false);
        add("l6.png", png(200), true);
        add("cut7.png", PngHead(200, 200), true); // its header claims a large picture, its data ends
        add("s8.png", png(10), false);
        add("s9.png", png(10), false);
    }
};

// Decodes as DecodeInOrder does, and watches what is let in: the footprints
// held (let in, not yet taken) pass the budget only for a file whose every
// predecessor was taken, two large files are never held at once, and small
// files decode side by side (each waits, within a generous limit, until two
// have been in flight at once).
struct Watch {
    // A reference, so the Folder has to outlive the Watch.
    const Folder& folder;
    const PictureDecoding how{};
    // With a single core small files need not overlap, so neither the wait in Decode nor the final
    // check for overlap applies.
    const bool cores = UsableCores() > 1;
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::uint64_t> heldBy;
    std::uint64_t held = 0;
    std::size_t taken = 0;
    int largeHeld = 0;
    bool overBudget = false, largeAtOnce = false;
    int smallInFlight = 0;
    bool smallOverlapped = false;

    explicit Watch(const Folder& watched) : folder(watched), heldBy(watched.paths.size()) {}

    DecodedPicture Decode(std::size_t i, const AdmitDecode& admit) {
        return DecodePictureFile(folder.paths[i], how, [&, i](std::uint64_t footprint) {
            // Asked before the mutex is taken. The question can wait for room, and Taken needs the
            // mutex; holding it here could block both sides for good. A refused file is not
            // booked.
            if (!admit(footprint)) return false;
            std::unique_lock lock(mutex);
            // Results are taken in order, so taken equals i once every earlier file is done. From
            // then on file i may exceed the budget, or a picture bigger than the whole budget
            // could never be decoded.
            if (held + footprint > kBudget && taken < i) overBudget = true;
            held += footprint;
            heldBy[i] = footprint;
            if (folder.large[i] && ++largeHeld > 1) largeAtOnce = true;
            if (!folder.large[i] && cores) {
                ++smallInFlight;
                smallOverlapped = smallOverlapped || smallInFlight > 1;
                changed.notify_all();
                // The wait lets go of the mutex, so a second small file can get in, raise the
                // count to 2 and wake this one. smallOverlapped stays true afterwards, so later
                // small files pass straight through; if no partner comes, the limit ends the wait
                // and the test fails instead of hanging.
                changed.wait_for(lock, std::chrono::seconds(30), [&] { return smallOverlapped; });
                --smallInFlight;
            }
            return true;
        });
    }

    void Taken(std::size_t i) {
        const std::lock_guard lock(mutex);
        held -= heldBy[i];
        // A file that failed before it was let in, like missing.png, has 0 here and was never
        // counted as large or held.
        if (folder.large[i] && heldBy[i]) --largeHeld;
        ++taken;
    }
};

DecodeOne DecodeWatched(Watch& watch) {
    return [&watch](const std::string& path, const AdmitDecode& admit) {
        // The callback receives only the path, so its index is searched for; that works because
        // the names in Folder are all different.
        const auto at = std::find(watch.folder.paths.begin(), watch.folder.paths.end(), path);
        return watch.Decode(static_cast<std::size_t>(at - watch.folder.paths.begin()), admit);
    };
}

TEST(DecodeInOrder, LargeFilesWaitForRoomWhileSmallOnesOverlapAndResultsStayInOrder) {
    const Folder folder;
    Watch watch(folder);
    std::vector<std::size_t> order;
    std::vector<DecodedPicture> results;
    DecodeInOrder(folder.paths, kBudget, DecodeWatched(watch), [&](std::size_t i, DecodedPicture decoded) {
        watch.Taken(i);
        order.push_back(i);
        results.push_back(std::move(decoded));
    });

    EXPECT_FALSE(watch.overBudget);
    EXPECT_FALSE(watch.largeAtOnce);
    EXPECT_EQ(watch.heldBy[2], kLarge); // footprints from the headers
    EXPECT_EQ(watch.heldBy[7], kLarge);
    EXPECT_EQ(watch.heldBy[0], 10u * 10 * 4);
    if (watch.cores) {
        EXPECT_TRUE(watch.smallOverlapped);
    }
    ASSERT_EQ(order.size(), folder.paths.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i], i);
        // Each file decoded again on its own gives the expected pixels and failure text, so the
        // two faulty files are compared like the others.
        const DecodedPicture alone = DecodePictureFile(folder.paths[i], PictureDecoding{});
        EXPECT_EQ(results[i].pixels.rgba, alone.pixels.rgba) << i;
        EXPECT_EQ(results[i].failure, alone.failure) << i;
    }
    EXPECT_FALSE(results[4].failure.empty());
    EXPECT_FALSE(results[7].failure.empty());
}

TEST(DecodeInOrder, AFailingTakeStopsTheFilesWaitingForRoom) {
    const Folder folder;
    Watch watch(folder);
    std::vector<std::size_t> order;
    EXPECT_THROW(DecodeInOrder(folder.paths, kBudget, DecodeWatched(watch),
                               [&](std::size_t i, DecodedPicture) {
                                   watch.Taken(i);
                                   order.push_back(i);
                                   // Thrown at the second large file, with two more large ones
                                   // still to come. The call has to end with this error rather
                                   // than wait on them, and no file after 3 may be taken.
                                   if (i == 3) throw RuntimeError("no room in the pile");
                               }),
                 RuntimeError);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3}));
    EXPECT_FALSE(watch.overBudget);
}

} // namespace
