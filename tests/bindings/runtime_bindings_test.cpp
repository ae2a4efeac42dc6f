/*
 * Runs short Lua scripts through the bindings and checks both ends: the calls the backend
 * recorded, and the values or errors the script got back. A test sets the backend's state, runs a
 * script against the fixture's engine, then reads the recorded calls; much of the checking is done
 * by Lua asserts inside the scripts. The quit request and the last toolkit failure are reached
 * through free functions rather than the fixture, so the tests that use them clear them first.
 */
#include <gmock/gmock.h>

#include "bindings/lua_names.h"
#include "bindings_fixture.h"
#include "platform/core/runtime.h"
#include "script/toolkit_failure.h"

namespace {

// One script and the single call it must cause. Every argument is held as a double, whatever its
// type in Lua, and text stays empty for calls that carry no string.
struct CallCase {
    const char* script;
    const char* op;
    std::vector<double> args;
    const char* text = "";
};

TEST_F(BindingsTest, RuntimeFunctionsReachTheBackendWithTheirArguments) {
    // Besides plain passing on, the rows fix how values are converted. Whole-number parameters are
    // cut toward zero (12.9 becomes 12, -3.7 becomes -3) and accept numeric strings ('7' becomes
    // 7). Alpha is held to at most 1, so 7 arrives as 1. SetLineSmooth(0) must arrive as 0 even
    // though Lua itself counts 0 as true.
    const CallCase cases[] = {
        {"OpenGraphics(640, 512, 0, 60)", "OpenGraphics", {640, 512, 0, 60}},
        {"SetClearColor(155, 155, 155)", "SetClearColor", {155, 155, 155}},
        {"SetDrawColor(255, 0, 0)", "SetDrawColor", {255, 0, 0}},
        {"SetDrawColor(12.9, -3.7, '7')", "SetDrawColor", {12, -3, 7}},
        {"SetBlendMode(3)", "SetBlendMode", {3}},
        {"SetDrawAlpha(0.5)", "SetDrawAlpha", {0.5}},
        {"SetDrawAlpha(7)", "SetDrawAlpha", {1}},
        {"SetLineWidth(2.25)", "SetLineWidth", {2.25}},
        {"SetLineSmooth(true)", "SetLineSmooth", {1}},
        {"SetLineSmooth(0)", "SetLineSmooth", {0}},
        {"DrawRectangle(1, 2.5, 3, 4)", "DrawRectangle", {1, 2.5, 3, 4}},
        {"DrawLineSegment(1, 2, 3, 4, 1)", "DrawLineSegment", {1, 2, 3, 4, 1}},
        {"PresentFrame()", "PresentFrame", {}},
        {"ClearFrame()", "ClearFrame", {}},
        {"KeyIsDown(39)", "KeyIsDown", {39}},
        {"KeyWasHit(27)", "KeyWasHit", {27}},
        {"KeyIsDown('left')", "KeyIsDown", {37}}, // keys by name, in any case
        {"KeyIsDown('Left')", "KeyIsDown", {37}},
        {"KeyWasHit('ESCAPE')", "KeyWasHit", {27}},
        {"KeyWasHit('return')", "KeyWasHit", {13}},
        {"KeyIsDown('f5')", "KeyIsDown", {116}},
        {"MouseDown(1)", "MouseDown", {1}},
        {"ConfirmDialog('Sure?', 1)", "ConfirmDialog", {1}, "Sure?"},
    };
    for (const CallCase& c : cases) {
        // The match below wants exactly one call in the list, so the calls of the previous row
        // have to go first.
        backend->ClearCalls();
        Run(c.script);
        EXPECT_THAT(backend->calls, testing::ElementsAre(RecordedCall{c.op, c.args, c.text, nullptr})) << c.script;
    }
}

TEST_F(BindingsTest, QueriesAnswerFromTheBackend) {
    backend->clockNow = 1234;
    backend->keysDown = {39};
    // Two hits are waiting: the first KeyWasHit(27) takes both and returns 2, and the second finds
    // 0.
    backend->keyHits[27] = 2;
    backend->mouseX = 17;
    backend->mouseY = 23;
    backend->buttonsDown = {1};
    // A single answer is queued, so the first ConfirmDialog is true and the second, with the queue
    // used up, is false.
    backend->dialogAnswers = {1};
    Run(R"(
        assert(Milliseconds() == 1234)
        -- yes-or-no answers are booleans; counts stay numbers
        assert(KeyIsDown(39) == true and KeyIsDown(37) == false)
        assert(MouseDown(1) == true and MouseDown(2) == false)
        assert(KeyWasHit(27) == 2 and KeyWasHit(27) == 0)
        assert(MousePosX() == 17 and MousePosY() == 23)
        assert(ConfirmDialog("Quit?", 0) == true and ConfirmDialog("Quit?", 0) == false)
        assert(SinDegrees(90) == 1 and CosDegrees(180) == -1)
        assert(BareFileName("a/b/Run Up000.png") == "Run Up000")
    )");
}

TEST_F(BindingsTest, AWrongArgumentIsLuasArgumentError) {
    // The message is only the tail of what is expected, because Lua puts the script's position in
    // front of it.
    struct Case {
        const char* script;
        const char* message;
    };
    // Argument numbers follow Lua's own counting. Called with a dot, GetByName has the pile as #1;
    // called with a colon, the pile is not counted and the name becomes #1. A field write goes
    // through a metamethod that takes object, key and value, which is why a bad value is #3. 0/0
    // is not a number, so it has no integer form.
    const Case cases[] = {
        {"SetDrawColor('red', 0, 0)", "bad argument #1 to 'SetDrawColor' (number expected, got string)"},
        {"DrawRectangle(1, 2, 3)", "bad argument #4 to 'DrawRectangle' (number expected, got no value)"},
        {"DrawPicture(nil, 0, 0, 0)", "bad argument #1 to 'DrawPicture' (TImage expected, got nil)"},
        {"DrawPicture(GraphicPile.Create(), 0, 0, 0)",
         "bad argument #1 to 'DrawPicture' (TImage expected, got GraphicPile)"},
        {"DrawPictureRect({}, 0, 0, 0, 0, 1, 1)", "bad argument #1 to 'DrawPictureRect' (TImage expected, got table)"},
        {"DrawPictureRect(Color.Create(1, 2, 3), 0, 0, 0, 0, 1, 1)",
         "bad argument #1 to 'DrawPictureRect' (TImage expected, got Color)"},
        {"KeyIsDown(0/0)", "bad argument #1 to 'KeyIsDown' (number has no integer representation)"},
        {"KeyIsDown('Lefty')", "bad argument #1 to 'KeyIsDown' (no key is named 'Lefty')"},
        {"KeyWasHit({})", "bad argument #1 to 'KeyWasHit' (number expected, got table)"},
        {"LoadPicture({})", "bad argument #1 to 'LoadPicture' (text or TPixmap expected, got table)"},
        {"GraphicPile.GetByName(nil, 'x')", "bad argument #1 to 'GetByName' (GraphicPile expected, got nil)"},
        {"local pile = GraphicPile.Create() pile:GetByName({})",
         "bad argument #1 to 'GetByName' (string expected, got table)"},
        {"Animation.Create('Run', nil, 1, 0.1)", "bad argument #2 to 'Create' (GraphicPile expected, got nil)"},
        {"Color.Create(1, 2, 3).r = 'x'", "bad argument #3 to 'newindex' (number expected, got string)"},
        {"GraphicPile.Create().count = 3", "GraphicPile has no field 'count' to write"},
        {"Color.Create(1, 2, 3).alpha = 1", "Color has no field 'alpha' to write"},
    };
    for (const Case& c : cases) {
        EXPECT_THAT(Failure(c.script), testing::EndsWith(c.message)) << c.script;
        // The same error reaches a script that catches it.
        Run(std::string("local ok, message = pcall(function() ") + c.script +
            " end) assert(not ok and type(message) == 'string')");
    }
}

TEST_F(BindingsTest, KeyNamesBothWays) {
    // Unknown codes give an empty name and unknown names give 0. Code 13 is called "Enter", yet
    // "Return" is accepted for it too. The loop demands that every name given to a code from 1 to
    // 255 leads back to that same code, so two codes in that range cannot share a name.
    Run(R"(
        assert(KeyName(37) == "Left" and KeyName(27) == "Escape" and KeyName(65) == "A" and KeyName(48) == "0")
        assert(KeyName(112) == "F1" and KeyName(13) == "Enter" and KeyName(999) == "" and KeyName(0) == "")
        assert(KeyCode("Left") == 37 and KeyCode("left") == 37 and KeyCode("Return") == 13)
        assert(KeyCode("Nothing") == 0)
        for code = 1, 255 do
            local name = KeyName(code)
            assert(name == "" or KeyCode(name) == code, name)
        end
    )");
}

TEST_F(BindingsTest, QuitAsksTheFrameLoopToEnd) {
    // A request left by earlier code would let the check pass without Quit() doing anything; the
    // clear at the end keeps this one from reaching later tests.
    ClearQuitRequest();
    Run("Quit()");
    EXPECT_TRUE(QuitRequested());
    ClearQuitRequest();
}

// The message of a caught toolkit failure is exactly the toolkit's, and its
// cause (the file and why) is still there for the script.
TEST_F(BindingsTest, LastFailureGivesACaughtFailuresCause) {
    // Empties the kept failure, since the script's first assert expects LastFailure() to be nil
    // whatever ran before.
    KeepToolkitFailure({}, {});
    Run(R"(
        assert(LastFailure() == nil)
        local ok, message = pcall(LoadPicture, "missing.png")
        assert(ok and message == nil) -- a load that gives nothing is no failure
        local pile = GraphicPile.Create()
        ok, message = pcall(pile.AddFromFile, pile, "x", "missing.png")
        assert(not ok and message == "Couldnt load image! might not exist!", message)
        local same, cause = LastFailure()
        assert(same == message)
        assert(cause:find("missing.png", 1, true), cause)
    )");
}

// The flags by name reach the backend as the numbers they stand for.
TEST_F(BindingsTest, PictureFlagsHaveNames) {
    TPixmap pixels;
    pixels.width = pixels.height = 1;
    pixels.rgba = {255, 255, 255, 255};
    // PushObject leaves the picture on the Lua stack and lua_setglobal pops it again, so the stack
    // ends as it began.
    bindings::PushObject(engine->luaState, std::make_shared<TPixmap>(pixels));
    lua_setglobal(engine->luaState, "pixels");
    Run(R"(
        assert(kPictureMasked == 1 and kPictureFiltered == 2)
        assert(LoadPicture(pixels, kPictureMasked + kPictureFiltered))
        assert(LoadPicture(pixels, kPictureFiltered + kPictureCollidable))
    )");
    const auto made = backend->CallsTo("CreatePicture");
    ASSERT_EQ(made.size(), 2u);
    // The flags are the third recorded argument: 1 + 2 gives 3, and 2 + 4 gives 6.
    EXPECT_EQ(made[0].args[2], 3);
    EXPECT_EQ(made[1].args[2], 6);
}

TEST_F(BindingsTest, ColourBarsAndPickers) {
    Run("DrawColorBars(0, 0, 30, 100, 255, 128, 0)");
    EXPECT_FALSE(backend->CallsTo("DrawRectangle").empty());
    // The pointer at (5, 0) is on the red bar at its full end, so PickRed gives 255. It is not on
    // the green bar, so PickGreen hands back its last argument, 7.
    backend->mouseX = 5;
    backend->mouseY = 0;
    Run("assert(PickRed(0, 0, 30, 100, 7) == 255 and PickGreen(0, 0, 30, 100, 7) == 7)");
}

} // namespace
