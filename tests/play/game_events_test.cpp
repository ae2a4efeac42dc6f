// What a game gets from the runner beside load, update and draw: the input
// callbacks, the runner's Escape question and quitting, and what a reload
// brings (the new window table, no presses left over from the error screen).
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/core/gamepad_names.h"
#include "platform/core/window.h"
#include "runner_stage.h"

using namespace lawyer2d;
using testing::ElementsAre;

namespace {

// Each callback reports itself as a window title.
const char* kCallbacks = R"(
function keypressed(key, name) SetWindowTitle("keypressed " .. key .. " " .. name) end
function keyreleased(key, name) SetWindowTitle("keyreleased " .. key .. " " .. name) end
function mousepressed(x, y, button) SetWindowTitle("mousepressed " .. x .. " " .. y .. " " .. button) end
function mousereleased(x, y, button) SetWindowTitle("mousereleased " .. x .. " " .. y .. " " .. button) end
function mousemoved(x, y, dx, dy) SetWindowTitle("mousemoved " .. x .. " " .. y .. " " .. dx .. " " .. dy) end
)";

// Run(3) sends its own Escape after frame 2, so the expected list ends with that key's two
// callbacks: the game hears Escape even when the press goes on to end the run.
TEST(GameEvents, CallbacksGetEveryEventAndPollingStillSeesThePress) {
    Stage stage;
    stage.Write(std::string(kCallbacks) + R"(
function update() if KeyWasHit("left") > 0 then SetWindowTitle("polled Left") end end
)");
    // This runs after the first PresentFrame, so frame 2 gets all of it. Press adds a hit to
    // keyHits as well as two events, which lets one press serve both keypressed and KeyWasHit. The
    // mouse events are filled by position (kind, key, button, x, y): 3 is the button, 10 and 20
    // the place.
    stage.atFrame[1] = [&] {
        stage.Press(kKeyLeft);
        stage.backend->events.push_back({TEventKind::kMousePressed, 0, 3, 10, 20});
        stage.backend->events.push_back({.kind = TEventKind::kMouseMoved, .x = 11, .y = 21, .dx = 1, .dy = 1});
        stage.backend->events.push_back({TEventKind::kMouseReleased, 0, 3, 11, 21});
    };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    // The order is part of the check. Callbacks run in the order the events were queued, and
    // update comes after them in the same frame, so "polled Left" follows the mouse release.
    EXPECT_THAT(stage.Titles(),
                ElementsAre("keypressed 37 Left", "keyreleased 37 Left", "mousepressed 10 20 3", "mousemoved 11 21 1 1",
                            "mousereleased 11 21 3", "polled Left", "keypressed 27 Escape", "keyreleased 27 Escape"));
}

// With the escape setting left alone, the runner's question must come up even though update reads
// the same key's hits in each frame: the game's polling may not use up the press the runner looks
// for.
TEST(GameEvents, EscapeAsksWhateverTheGamePolls) {
    Stage stage;
    stage.Write("function update(dt) KeyWasHit(27) end");
    stage.atFrame[1] = [&] { stage.Press(kKeyEscape); };
    stage.backend->dialogAnswers = {1};
    EXPECT_EQ(stage.Run(10), 0);
    EXPECT_EQ(stage.backend->CallsTo("ConfirmDialog").size(), 1u);
    // Run(10) would send its own Escape after frame 9. A count of 2 shows that the press made
    // after frame 1 ended the run, with frame 2 still presented.
    EXPECT_EQ(stage.frame, 2) << "ended by the Escape of frame 2";
}

// With escape = false the key is the game's alone: the runner asks nothing, and the run ends
// because keypressed calls Quit(), which leads to the game's quit().
TEST(GameEvents, WithEscapeOffTheGameHandlesItAndQuits) {
    Stage stage;
    stage.Write(R"(
window = {escape = false}
function keypressed(key) if key == KeyCode("escape") then Quit() end end
function quit() SetWindowTitle("bye") end
)");
    stage.atFrame[2] = [&] { stage.Press(kKeyEscape); };
    EXPECT_EQ(stage.Run(10), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_TRUE(stage.backend->CallsTo("ConfirmDialog").empty());
    // The press comes after frame 2 and is handled in frame 3, which is still presented before the
    // run ends. Run's own Escape, due after frame 9, plays no part.
    EXPECT_EQ(stage.frame, 3);
    EXPECT_THAT(stage.Titles(), ElementsAre("bye"));
}

// A true result from quit() keeps the game running, and any later Quit() asks again. Here the
// first call returns asked == 1, which is true and declines; the second returns false, so the run
// ends.
TEST(GameEvents, QuitReturningTrueDeclines) {
    Stage stage;
    stage.Write(R"(
asked = 0
function update() if asked < 2 then Quit() end end
function quit() asked = asked + 1 SetWindowTitle("asked " .. asked) return asked == 1 end
)");
    EXPECT_EQ(stage.Run(10), 0);
    EXPECT_THAT(stage.Titles(), ElementsAre("asked 1", "asked 2"));
    // One Quit() is made per update, so two questions take two frames, and the second one ends the
    // run at the frame that asked it.
    EXPECT_EQ(stage.frame, 2);
}

// Each save starts the script afresh, but the window is touched just where its table differs from
// the one before: a new title does not reopen it, and a new size or rate does not set the title
// again.
TEST(GameEvents, AReloadAppliesTheWindowTableWhereItChanged) {
    Stage stage;
    stage.Write(R"(window = {title = "One", width = 320, height = 200})");
    // Only the rate changes here, from the default 60 to 30, so the window is opened again under
    // the title it has.
    stage.atFrame[1] = [&] { stage.Write(R"(window = {title = "One", width = 320, height = 200, hertz = 30})"); };
    // Only the title changes here, so this save adds "Two" to the titles and nothing to the
    // OpenGraphics calls.
    stage.atFrame[2] = [&] { stage.Write(R"(window = {title = "Two", width = 320, height = 200, hertz = 30})"); };
    // Leaving hertz out means the default, not the last value: the third opening has 60 again, not
    // the 30 of the table before it.
    stage.atFrame[3] = [&] { stage.Write(R"(window = {title = "Two", width = 400, height = 300})"); };
    EXPECT_EQ(stage.Run(6), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_THAT(stage.Titles(), ElementsAre("One", "Two"));
    std::vector<std::vector<double>> opened;
    for (const RecordedCall& call : stage.backend->CallsTo("OpenGraphics")) opened.push_back(call.args);
    EXPECT_THAT(opened, ElementsAre(std::vector<double>{320, 200, 0, 60}, std::vector<double>{320, 200, 0, 30},
                                    std::vector<double>{400, 300, 0, 60}));
}

// The broken update fails in frame 1, so the A pressed after frame 2 falls on the error screen,
// and the fixed game is saved one frame later. Both traces of the press must be gone by then: its
// events, which would call keypressed, and its hit, which would give "polled A".
TEST(GameEvents, PressesAtTheErrorScreenAreDroppedAtTheReload) {
    Stage stage;
    stage.Write("function update() error('broken') end");
    stage.atFrame[2] = [&] { stage.Press(kKeyA); };
    stage.atFrame[3] = [&] {
        stage.Write(std::string(kCallbacks) +
                    "function update() if KeyWasHit('a') > 0 then SetWindowTitle('polled A') end end");
    };
    EXPECT_EQ(stage.Run(6), 0);
    ASSERT_EQ(stage.failures.size(), 1u);
    // Only the Escape that ends the run reaches the fixed game.
    EXPECT_THAT(stage.Titles(), ElementsAre("keypressed 27 Escape", "keyreleased 27 Escape"));
}

// The script defines no key callbacks, so the Escape that ends the run leaves no title and the
// list holds just the eight events queued below.
TEST(GameEvents, WheelTextGamepadFocusAndResizeCallbacks) {
    Stage stage;
    stage.Write(R"(
function wheelmoved(x, y) SetWindowTitle("wheelmoved " .. x .. " " .. y) end
function textinput(text) SetWindowTitle("textinput " .. text) end
function gamepadadded(pad) SetWindowTitle("gamepadadded " .. pad) end
function gamepadremoved(pad) SetWindowTitle("gamepadremoved " .. pad) end
function gamepadpressed(pad, button) SetWindowTitle("gamepadpressed " .. pad .. " " .. button) end
function gamepadreleased(pad, button) SetWindowTitle("gamepadreleased " .. pad .. " " .. button) end
function focus(has) SetWindowTitle("focus " .. tostring(has)) end
function resize(w, h) SetWindowTitle("resize " .. w .. " " .. h) end
)");
    stage.atFrame[1] = [&] {
        // The fields are named because these kinds use different ones: the wheel's steps and the
        // new size both travel in x and y, while the pad's number has its own field. The button
        // let go is not the one pressed, so each callback must take its name from its own event.
        auto& events = stage.backend->events;
        events.push_back({.kind = TEventKind::kWheelMoved, .x = -1, .y = 2});
        events.push_back({.kind = TEventKind::kTextTyped, .text = "\xc3\xa9"});
        events.push_back({.kind = TEventKind::kGamepadAdded, .pad = 2});
        events.push_back({.kind = TEventKind::kGamepadPressed, .button = kPadDpadLeft, .pad = 2});
        events.push_back({.kind = TEventKind::kGamepadReleased, .button = kPadA, .pad = 2});
        events.push_back({.kind = TEventKind::kGamepadRemoved, .pad = 2});
        events.push_back({.kind = TEventKind::kFocusChanged, .hasFocus = false});
        events.push_back({.kind = TEventKind::kResized, .x = 800, .y = 600});
    };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_TRUE(stage.failures.empty()) << stage.failures[0].Text();
    EXPECT_THAT(stage.Titles(),
                ElementsAre("wheelmoved -1 2", "textinput \xc3\xa9", "gamepadadded 2", "gamepadpressed 2 dpleft",
                            "gamepadreleased 2 a", "gamepadremoved 2", "focus false", "resize 800 600"));
}

TEST(GameEvents, TheWindowTableScalesAndAltEnterTogglesFullScreen) {
    Stage stage;
    stage.Write(R"(window = {width = 320, height = 240, resizable = true, scale = "whole", minWidth = 160,
                             minHeight = 120})" +
                std::string(kCallbacks));
    stage.atFrame[1] = [&] {
        // Alt is held through keysDown and stays down for the rest of the run. Enter is queued as
        // a bare event, without Press, so there is one key event to act on and one toggle to
        // expect.
        stage.backend->keysDown.insert(kKeyAlt);
        stage.backend->events.push_back({TEventKind::kKeyPressed, kKeyEnter, 0, 0, 0});
    };
    EXPECT_EQ(stage.Run(3), 0);
    EXPECT_EQ(CurrentWindowOptions(), (WindowOptions{true, ScaleMode::Whole, 160, 120}));
    EXPECT_EQ(stage.backend->CallsTo("SetFullScreen").size(), 1u);
    EXPECT_TRUE(stage.backend->fullScreen);
    EXPECT_THAT(stage.Titles(), ElementsAre("keypressed 27 Escape", "keyreleased 27 Escape"))
        << "Alt+Enter is the runner's";

    // A scale that is not one of the known words is a script failure with a message naming the
    // field, not a silent fall back to a default. It needs a Stage of its own, as the first one's
    // run is over.
    Stage wrong;
    wrong.Write(R"(window = {scale = "stretch"})");
    wrong.Run(2);
    ASSERT_EQ(wrong.failures.size(), 1u);
    EXPECT_NE(wrong.failures[0].Text().find("window.scale must be"), std::string::npos);
}

} // namespace
