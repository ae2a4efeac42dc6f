// examples/salvage played by `play` on the X server: Up held from xdotool
// thrusts the ship, and the camera that follows it scrolls the level's tiles
// down the window, every star the same distance.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/image/picture_files.h"
#include "support/environment.h"
#include "support/spawn.h"
#include "support/temp_folder.h"
#include "support/x_windows.h"

using namespace lawyer2d;

namespace {

using namespace std::chrono_literals;
using Point = std::pair<int, int>;

constexpr int kFieldHeight = 448; // the play field, above the panel

int Shell(const std::string& command) { return std::system((command + " > /dev/null 2>&1").c_str()); }

std::optional<TPixmap> Grab(const TempFolder& folder, const std::string& window) {
    const std::string file = folder / "shot.png";
    if (Shell(std::string(SCREEN_GRAB) + " '" + file + "' " + window) != 0) return std::nullopt;
    TPixmap pixels = LoadPixels(file);
    if (pixels.width != 640 || pixels.height != 512) return std::nullopt;
    return pixels;
}

// The stars of the tiles the field shows: the sheet's one colour (255, 255, 230).
std::vector<Point> Stars(const TPixmap& shot) {
    std::vector<Point> stars;
    for (int y = 0; y < kFieldHeight; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint8_t* p = shot.Pixel(x, y);
            if (p[0] == 255 && p[1] == 255 && p[2] == 230) stars.emplace_back(x, y);
        }
    return stars;
}

// The move that takes the most stars of `before` onto stars of `after`, and how many it takes.
std::pair<Point, int> Scroll(const std::vector<Point>& before, const std::vector<Point>& after) {
    std::map<Point, int> votes;
    for (const Point& b : before)
        for (const Point& a : after) ++votes[{a.first - b.first, a.second - b.second}];
    std::pair<Point, int> best{{0, 0}, 0};
    for (const auto& [move, count] : votes)
        if (count > best.second) best = {move, count};
    return best;
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

} // namespace

TEST(Salvage, TheCameraFollowsTheShipOverTheTiles) {
    ASSERT_TRUE(OnTestXServer()) << kNotOnTestXServer;
    TempFolder folder;
    // The game writes its pictures and sounds into a save folder of the test's own.
    const std::vector<std::string> environment = EnvironmentWith(
        {"XDG_DATA_HOME", "SDL_AUDIODRIVER"}, {"XDG_DATA_HOME=" + folder.Path().string(), "SDL_AUDIODRIVER=dummy"});
    const pid_t pid = SpawnWithErrorsTo({PLAY_EXECUTABLE, SALVAGE_GAME}, environment, folder / "errors.txt");
    ASSERT_NE(pid, 0);
    struct Stop {
        pid_t pid;
        ~Stop() {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
    } stop{pid};

    const std::string window = WaitForWindow("Salvage", 60000ms);
    ASSERT_FALSE(window.empty()) << ReadText(folder / "errors.txt");
    Shell("xdotool windowfocus --sync " + window);

    // The game is running once the panel below the field shows its colour
    // (the error screen would be another).
    std::optional<TPixmap> before;
    const auto until = std::chrono::steady_clock::now() + 60s;
    while (std::chrono::steady_clock::now() < until) {
        before = Grab(folder, window);
        if (before) {
            const std::uint8_t* panel = before->Pixel(540, 505);
            if (panel[0] == 30 && panel[1] == 30 && panel[2] == 50) break;
        }
        before.reset();
        std::this_thread::sleep_for(50ms);
    }
    ASSERT_TRUE(before) << "the panel never showed: " << ReadText(folder / "errors.txt");
    std::vector<Point> starsBefore = Stars(*before);
    ASSERT_GE(starsBefore.size(), 20u) << "stars of the tiles in the field";

    // Up, held a moment at a time until the level has scrolled: the ship,
    // nose up, flies up, so the camera above it does, and the tiles move
    // down the window. (A busy machine may miss a short press.)
    std::pair<Point, int> scroll{{0, 0}, 0};
    for (int tries = 0; tries < 20 && scroll.first.second <= 0; ++tries) {
        ASSERT_EQ(Shell("xdotool keydown Up sleep 0.2 keyup Up"), 0);
        std::this_thread::sleep_for(200ms);
        const std::optional<TPixmap> after = Grab(folder, window);
        ASSERT_TRUE(after);
        // Against the shot before, so that however far it flew, the step is small.
        std::vector<Point> starsAfter = Stars(*after);
        scroll = Scroll(starsBefore, starsAfter);
        // Most stars moved by the same step (some may be under a rock now).
        if (scroll.second < static_cast<int>(starsBefore.size()) / 2) scroll = {{0, 0}, 0};
        starsBefore = std::move(starsAfter);
    }
    EXPECT_GT(scroll.first.second, 0) << "the tiles scrolled down";
    EXPECT_LE(std::abs(scroll.first.first), 1) << "and not sideways";
    EXPECT_EQ(ReadText(folder / "errors.txt"), "");
}
