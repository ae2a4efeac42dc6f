// The runner's own globals: require of the game's modules, and SaveFolder.
#include <gmock/gmock.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "play/save_folder.h"
#include "runner_stage.h"
#include "support/environment.h"

using namespace lawyer2d;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

// levels.lua counts its own runs in the global loads. Three requires name it, one of them inside
// ui/menu.lua, and loads must still be 1 with the same table handed back each time.
TEST(GameLibrary, RequireLoadsTheGamesModulesOnce) {
    Stage stage;
    std::filesystem::create_directory(stage.folder.Path() / "ui");
    // The chunk's ... is the name it was required by, which is how "levels" comes to end the
    // title.
    stage.folder.Write("levels.lua", std::string("loads = (loads or 0) + 1 return {count = 3, name = ...}"));
    stage.folder.Write("ui/menu.lua",
                       std::string("local levels = require 'levels' return {title = 'Menu of ' .. levels.count}"));
    // A module that returns nothing still counts as loaded, and require gives true for it.
    stage.folder.Write("plain.lua", std::string("plainRan = true"));
    stage.Write(R"(
local levels = require "levels"
local menu = require "ui.menu"
assert(require "levels" == levels and loads == 1)
assert(require "plain" == true and plainRan)
function load() SetWindowTitle(menu.title .. ", " .. levels.name) end
)");
    // The asserts in main.lua report through the runner: one that fails lands in stage.failures,
    // not in Run's result.
    EXPECT_EQ(stage.Run(2), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_THAT(stage.Titles(), ElementsAre("Menu of 3, levels"));
}

// Names that are no plain module names and names that lead out through a link are both refused,
// with different messages. The script catches the error itself and shows it as the title, so the
// runner must see no failure.
TEST(GameLibrary, RequireFindsNothingOutsideTheGameFolder) {
    TempFolder outside;
    outside.Write("secret.lua", std::string("return 'out'"));
    const struct {
        const char* call;
        const char* message;
    } cases[] = {
        {"require 'missing'", "module 'missing' not found: no file missing.lua in the game folder"},
        {"require '..secret'", "module '..secret' is not a name of the game's own"},
        {"require '/etc/passwd'", "is not a name of the game's own"},
        {"require 'linked.secret'", "module 'linked.secret' not found"},
        {"require 'selfish'", "module 'selfish' requires itself"},
        {"require 'broken'", "broken.lua:1:"},
        {"require(nil)", "bad argument #1 to 'require'"},
    };
    for (const auto& c : cases) {
        Stage stage;
        // linked/secret.lua can be opened through this link, so 'linked.secret' is a proper name
        // for an existing file. It must still be reported as not found, because the file lies
        // outside the game folder.
        std::filesystem::create_directory_symlink(outside.Path(), stage.folder.Path() / "linked");
        // Without a check for a module still being loaded, this one would call itself until the
        // stack ran out.
        stage.folder.Write("selfish.lua", std::string("require 'selfish'"));
        stage.folder.Write("broken.lua", std::string("this is not Lua"));
        stage.Write(std::string("local ok, message = pcall(function() ") + c.call +
                    " end) assert(not ok) SetWindowTitle(message)");
        EXPECT_EQ(stage.Run(2), 0) << c.call;
        ASSERT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
        ASSERT_EQ(stage.Titles().size(), 1u) << c.call;
        EXPECT_THAT(stage.Titles()[0], HasSubstr(c.message)) << c.call;
    }
}

// A high score kept in the save folder, which is made on first use.
TEST(GameLibrary, SaveFolderIsTheGamesOwnUnderTheDataFolder) {
    // The data folder is pointed at a temporary one before the game runs, so the test leaves
    // nothing in the user's own.
    TempFolder data;
    const ScopedVariable dataHome("XDG_DATA_HOME", data.Path().string());
    Stage stage;
    // The script joins the file name straight on, so SaveFolder() has to end with a separator. It
    // does not create the folder itself, so the first open for writing works only if SaveFolder()
    // has made it.
    stage.Write(R"(
local file = assert(io.open(SaveFolder() .. "score.txt", "w"))
file:write("1200") file:close()
local again = assert(io.open(SaveFolder() .. "score.txt"))
SetWindowTitle(again:read("a")) again:close()
)");
    EXPECT_EQ(stage.Run(2), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_THAT(stage.Titles(), ElementsAre("1200"));
    // The game's part of the path is the name of its folder, which keeps two games' scores apart
    // under the shared lawyer2d folder.
    const auto saved = data.Path() / "lawyer2d" / stage.folder.Path().filename() / "score.txt";
    std::ifstream in(saved);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "1200") << saved;
}

TEST(GameLibrary, SaveFolderRefusesWhatIsNoPlainName) {
    // Joined to the shared folder, "." would be that folder itself, ".." the one above it and
    // "a/b" one a level deeper; none is a game's own folder directly below it.
    for (const char* game : {"", ".", "..", "a/b"}) EXPECT_THROW(SaveFolder(game), RuntimeError) << game;
}

} // namespace

namespace {

// The example game in modules: it runs, serves on Space, quits on Q through
// Quit(), and its quit() keeps the best score in its save folder.
TEST(GameLibrary, TheBricksExamplePlaysAndKeepsItsBest) {
    TempFolder data;
    const ScopedVariable dataHome("XDG_DATA_HOME", data.Path().string());
    Stage stage;
    std::filesystem::copy(BRICKS_FOLDER, stage.folder.Path(), std::filesystem::copy_options::recursive);
    stage.backend->clockStep = 8;
    // Space is seen in frame 3, which leaves the ball almost 200 frames to hit something before Q
    // is pressed. Q is seen in frame 201, and Run's own Escape would not come before frame 399.
    stage.atFrame[2] = [&] { stage.Press(kKeySpace); };
    stage.atFrame[200] = [&] { stage.Press(kKeyQ); };
    EXPECT_EQ(stage.Run(400), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_EQ(stage.frame, 201) << "Q quit after the frame";
    EXPECT_TRUE(stage.backend->CallsTo("ConfirmDialog").empty());
    std::ifstream best(data.Path() / "lawyer2d" / stage.folder.Path().filename() / "best.txt");
    // A file that cannot be opened leaves the -1, and one without a number gives 0, so both fail
    // the check below.
    int score = -1;
    best >> score;
    EXPECT_GT(score, 0) << "the served ball broke bricks";
}

} // namespace
