// The runner on the recording backend: the window table, failures shown
// instead of the game, and starting the script afresh.
#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "play/runaway_watch.h"
#include "runner_stage.h"

using namespace lawyer2d;
using testing::HasSubstr;
using testing::StartsWith;

namespace {

// The tests below read this game's progress from its calls. load() sets the clear color once per
// start, so the number of SetClearColor calls is the number of starts, and draw() leaves the
// rectangle that Markers() counts once per frame.
const char* kGame = R"(
function load() SetClearColor(1, 2, 3) end
function update(dt) assert(type(dt) == "number") end
function draw() DrawRectangle(1, 2, 3, 4) end
)";

TEST(Runner, OpensTheWindowItsTableAsksFor) {
    Stage stage;
    stage.Write(R"(window = {width = 320, height = 200, hertz = 30, fullscreen = true, title = "Tiny"} )" +
                std::string(kGame));
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_TRUE(stage.failures.empty());
    const auto& calls = stage.backend->calls;
    ASSERT_GE(calls.size(), 4u);
    // The first calls are checked by position because their order matters: the title is set before
    // the window opens, and the clock is read after that but before load() runs.
    EXPECT_EQ(calls[0], (RecordedCall{"SetWindowTitle", {}, "Tiny", nullptr}));
    // The third number is 32 for full screen; a window gets 0 there, as in the next test.
    EXPECT_EQ(calls[1], (RecordedCall{"OpenGraphics", {320, 200, 32, 30}, "", nullptr}));
    EXPECT_EQ(calls[2].op, "Milliseconds");
    EXPECT_EQ(calls[3], (RecordedCall{"SetClearColor", {1, 2, 3}, "", nullptr}));
    // Three frames give three markers: the frame in which the closing Escape is handled is drawn
    // too.
    EXPECT_EQ(stage.Markers(), 3);
}

// The script sets no window table, so OpenGraphics has to be the very first call, with no title
// set before it.
TEST(Runner, WithoutATableTheWindowIsTheDemos) {
    Stage stage;
    stage.Write(kGame);
    EXPECT_EQ(stage.Run(2, false), 0);
    EXPECT_EQ(stage.backend->calls[0], (RecordedCall{"OpenGraphics", {640, 512, 0, 60}, "", nullptr}));
    EXPECT_TRUE(stage.backend->CallsTo("SetWindowTitle").empty());
}

// Each case fails at another stage, from reading the file to drawing a frame, and all must end on
// the same screen. Those that fail before any function of the game runs have no traceback to show.
TEST(Runner, AFailureShowsTheErrorScreenWithItsPlaceAndTraceback) {
    struct Case {
        const char* what;
        std::string script;
        std::string message; // the start of the failure's message
        bool traceback;
    };
    const Case cases[] = {
        {"syntax error", "function draw() DrawRectangle(1, 2, 3, 4)\nlocal = 5", "main.lua:2:", false},
        {"runtime error", "function update()\n  local t = nil\n  return t.x\nend", "main.lua:3: attempt to index",
         true},
        {"toolkit error", "function load()\n  GraphicPile.Create():GetByName('x')\nend",
         std::string("main.lua:2: ") + kByNameError, true},
        {"picture not loaded", "function load()\n  GraphicPile.Create():AddFromFile('x', 'missing.png')\nend",
         std::string("main.lua:2: ") + kLoadError + "\nmissing.png", true}, // the cause below the message
        {"error value", "function draw() error({}) end", "main.lua:1: (error object is a table value)", true},
        {"bad window", "window = {width = 'wide'}", "main.lua: ", false},
        {"no main.lua", "", "cannot open main.lua", false},
    };
    for (const Case& c : cases) {
        Stage stage;
        // An empty script stands for no file at all, which is the "no main.lua" case.
        if (!c.script.empty()) stage.Write(c.script);
        EXPECT_EQ(stage.Run(4), 0) << c.what; // Escape still asks, and ends it
        // The run goes on for four frames, yet the failure is reported once: a script that failed
        // is not run again until something changes.
        ASSERT_EQ(stage.failures.size(), 1u) << c.what;
        const ScriptFailure& failure = stage.failures[0];
        EXPECT_THAT(failure.message, StartsWith(c.message)) << c.what;
        if (c.traceback) {
            EXPECT_THAT(failure.traceback, StartsWith("stack traceback:")) << c.what;
            EXPECT_THAT(failure.traceback, HasSubstr("main.lua:")) << c.what;
        }
        // The syntax error case has a sound draw() on its first line; no marker means that no part
        // of a file that does not compile is run.
        EXPECT_EQ(stage.Markers(), 0) << c.what;
        // The window shows the message, the traceback under it.
        std::string shown;
        for (const RecordedCall& call : stage.backend->CallsTo("DrawText")) shown += call.text + "\n";
        // The screen may wrap a long message over several DrawText calls, so only its first 12
        // characters are looked for, enough for "main.lua:2: ".
        EXPECT_THAT(shown, HasSubstr(c.message.substr(0, 12))) << c.what;
        if (c.traceback) {
            EXPECT_THAT(shown, HasSubstr("stack traceback:")) << c.what;
        }
        // The screen covers the window in every frame.
        int panels = 0;
        for (const RecordedCall& call : stage.backend->CallsTo("DrawRectangle"))
            panels += call.args == std::vector<double>{0, 0, 640, 512};
        // The count equals the frames of the run, so the screen already stands in for the game in
        // frame 1, the frame that failed.
        EXPECT_EQ(panels, 4) << c.what;
    }
}

TEST(Runner, TheErrorScreenIsDrawnIntoTheWindowWhateverCanvasTheGameDrewInto) {
    Stage stage;
    // The error comes right after SetDrawTarget, so the script has no chance to go back to the
    // window itself.
    stage.Write("local canvas\n"
                "function load() canvas = CreateCanvas(32, 32) end\n"
                "function draw() SetDrawTarget(canvas) error('drawn astray') end\n");
    EXPECT_EQ(stage.Run(3), 0);
    ASSERT_EQ(stage.failures.size(), 1u);
    // Between the game's canvas and the screen's first panel, the window again.
    const std::vector<RecordedCall>& calls = stage.backend->calls;
    auto into = [](const RecordedCall& call) { return call.op == "SetDrawTarget" && call.image != nullptr; };
    // The game draws no rectangle, so the first one after its canvas was set must belong to the
    // error screen.
    auto panel = [](const RecordedCall& call) { return call.op == "DrawRectangle"; };
    const auto canvas = std::find_if(calls.begin(), calls.end(), into);
    ASSERT_NE(canvas, calls.end());
    const auto screen = std::find_if(canvas, calls.end(), panel);
    ASSERT_NE(screen, calls.end());
    EXPECT_TRUE(std::any_of(
        canvas, screen, [](const RecordedCall& call) { return call.op == "SetDrawTarget" && call.image == nullptr; }));
}

TEST(Runner, ASavedChangeStartsTheScriptAfreshAndAFixBringsItBack) {
    Stage stage;
    stage.Write("count = 0 " + std::string(kGame));
    // The broken script still has a draw() that would leave a marker, so the count of 4 also shows
    // that the old game is gone and this one did not run.
    stage.atFrame[2] = [&] {
        stage.Write("function draw() DrawRectangle(1, 2, 3, 4) end\nfunction update() oops( end");
    };
    stage.atFrame[4] = [&] { stage.Write(kGame); };
    EXPECT_EQ(stage.Run(6), 0);
    ASSERT_EQ(stage.failures.size(), 1u);
    EXPECT_THAT(stage.failures[0].message, StartsWith("main.lua:2:"));
    // Frames 1-2 the game, 3-4 the error screen, 5-6 the game again with load() called afresh.
    EXPECT_EQ(stage.Markers(), 4);
    EXPECT_EQ(stage.backend->CallsTo("SetClearColor").size(), 2u);
    EXPECT_EQ(stage.backend->CallsTo("OpenGraphics").size(), 1u); // the window stays
}

// main.lua stays as it is; the change is in a module two folders down. The new text is as long as
// the old, so a change in size is not what gives it away.
TEST(Runner, ASavedModuleInASubfolderStartsTheScriptAfresh) {
    Stage stage;
    std::filesystem::create_directories(stage.folder.Path() / "ui" / "parts");
    stage.folder.Write("ui/parts/menu.lua", std::string("return 1"));
    stage.Write("require 'ui.parts.menu' " + std::string(kGame));
    stage.atFrame[1] = [&] { stage.folder.Write("ui/parts/menu.lua", std::string("return 2")); };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_EQ(stage.backend->CallsTo("SetClearColor").size(), 2u) << "load() ran again";
}

// No file changes here, so the second load() can come only from the key.
TEST(Runner, F5StartsTheScriptAfresh) {
    Stage stage;
    stage.Write("loads = (loads or 0) + 1 " + std::string(kGame));
    stage.atFrame[1] = [&] { stage.Press(kKeyF5); };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_EQ(stage.backend->CallsTo("SetClearColor").size(), 2u);
    EXPECT_TRUE(stage.failures.empty());
}

// A game started afresh does not inherit the old one's turn, camera,
// pushed transforms or hidden pointer.
TEST(Runner, AGameStartedAfreshBeginsWithTheWindowsTransformAndPointer) {
    Stage stage;
    // The load() and draw() given here replace those of kGame, as the later definition wins in
    // Lua. Frame 1's draw() leaves the transform turned and moved, one transform pushed and the
    // pointer hidden, and the second load() checks each of these. PopTransform has to fail there,
    // which shows that nothing is left on the stack.
    stage.Write(std::string(kGame) + R"(
        function load()
            SetClearColor(1, 2, 3)
            assert(GetRotation() == 0 and GetOriginX() == 0 and not pcall(PopTransform))
            assert(IsMouseVisible())
        end
        function draw() SetRotation(45) SetOrigin(100, 0) PushTransform() SetMouseVisible(false) end
    )");
    stage.atFrame[1] = [&] { stage.Press(kKeyF5); };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_EQ(stage.backend->CallsTo("SetClearColor").size(), 2u) << "the game started twice";
}

// The runner calls the game's functions as the game defined them: they stay
// Lua functions (string.dump takes no other), not wrappers of the runner's.
TEST(Runner, TheGamesFunctionsStayItsOwn) {
    Stage stage;
    // string.dump raises an error for a function not written in Lua, so a wrapper in place of
    // update or draw would be reported as a failure in the first frame.
    stage.Write(std::string(kGame) + "function update() assert(string.dump(update)) assert(string.dump(draw)) end");
    EXPECT_EQ(stage.Run(3, false), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_EQ(stage.Markers(), 3);
}

TEST(Runner, TheWorkingFolderIsTheGames) {
    Stage stage;
    stage.folder.Write("data.txt", std::string("here"));
    // The file is opened by a bare name while the script itself is still being run, so the working
    // folder must be set before that, not just before load().
    stage.Write("local f = assert(io.open('data.txt')) assert(f:read('a') == 'here') f:close() " + std::string(kGame));
    EXPECT_EQ(stage.Run(2, false), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
}

// While the call runs no frame is presented, so the runner has to look for keys and saved files
// from inside it. Escape ends the call as a failure; F5 and a save drop it and start the script
// again.
TEST(Runner, ACallThatNeverReturnsIsStoppedFromTheWindow) {
    struct Case {
        const char* what;
        int key; // pressed while the call runs; 0 for none
        bool fixed; // main.lua is fixed (saved) while the call runs
    };
    const Case cases[] = {
        {"Escape stops it", kKeyEscape, false},
        {"F5 runs it afresh", kKeyF5, true},
        {"a save runs it afresh", 0, true},
    };
    for (const Case& c : cases) {
        Stage stage;
        stage.Write("function update()\n  while true do end\nend\nfunction draw() end");
        // The key is queued before the run, since atFrame acts only after a presented frame and
        // the endless update lets none through.
        if (c.key != 0) stage.Press(c.key);
        // Each reading 100 ms on; the fix is saved before the call has run a second.
        std::int32_t now = 0;
        // Time moves by readings and not by waiting, so the test need not sit through real
        // seconds. The sixth reading finds now at 500, saves the fixed game and returns 600.
        stage.runawayClock = [&] {
            if (now == 500 && c.fixed) stage.Write(kGame);
            return now += 100;
        };
        EXPECT_EQ(stage.Run(5), 0) << c.what;
        if (c.fixed) {
            // A call dropped for a fresh start is not a failure, so nothing is reported and the
            // error screen is not shown for it.
            EXPECT_TRUE(stage.failures.empty()) << c.what;
            EXPECT_GE(stage.Markers(), 2) << c.what; // the fixed game drew
            continue;
        }
        ASSERT_EQ(stage.failures.size(), 1u) << c.what;
        const ScriptFailure& failure = stage.failures[0];
        // The place is the loop's own line, the second of the script, as for an error raised
        // there.
        EXPECT_EQ(failure.message, std::string("main.lua:2: ") + RunawayWatch::kStopped) << c.what;
        EXPECT_THAT(failure.traceback, HasSubstr("main.lua:2: in function 'update'")) << c.what;
        std::string shown;
        for (const RecordedCall& call : stage.backend->CallsTo("DrawText")) shown += call.text;
        EXPECT_THAT(shown, HasSubstr("stopped")) << c.what;
        // The Escape that stopped it asked nothing more: one dialog, the last frame's.
        EXPECT_EQ(stage.backend->CallsTo("ConfirmDialog").size(), 1u) << c.what;
    }
}

// Opening a FIFO to read waits until someone opens it to write, and nobody does here, so the
// runner must look at the kind of file before it opens it or Run would hang.
TEST(Runner, AMainLuaThatIsAFifoIsRefusedWithoutWaiting) {
    Stage stage;
    ASSERT_EQ(mkfifo((stage.folder.Path() / "main.lua").c_str(), 0600), 0);
    EXPECT_EQ(stage.Run(3, false), 0);
    ASSERT_EQ(stage.failures.size(), 1u);
    EXPECT_EQ(stage.failures[0].message, "cannot open main.lua: not a regular file");
}

} // namespace
