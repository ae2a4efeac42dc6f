#include <gmock/gmock.h>

#include "bindings_fixture.h"

namespace {

struct CallCase {
    const char* script;
    const char* op;
    std::vector<double> args;
    const char* text = "";
};

TEST_F(BindingsTest, RuntimeFunctionsReachTheBackendWithTheirArguments) {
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
        {"MouseDown(1)", "MouseDown", {1}},
        {"ConfirmDialog('Sure?', 1)", "ConfirmDialog", {1}, "Sure?"},
    };
    for (const CallCase& c : cases) {
        backend->ClearCalls();
        Run(c.script);
        EXPECT_THAT(backend->calls, testing::ElementsAre(RecordedCall{c.op, c.args, c.text, nullptr})) << c.script;
    }
}

TEST_F(BindingsTest, QueriesAnswerFromTheBackend) {
    backend->clockNow = 1234;
    backend->keysDown = {39};
    backend->keyHits[27] = 2;
    backend->mouseX = 17;
    backend->mouseY = 23;
    backend->dialogAnswers = {1};
    Run(R"(
        assert(Milliseconds() == 1234)
        assert(KeyIsDown(39) == 1 and KeyIsDown(37) == 0)
        assert(KeyWasHit(27) == 2 and KeyWasHit(27) == 0)
        assert(MousePosX() == 17 and MousePosY() == 23)
        assert(ConfirmDialog("Quit?", 0) == 1 and ConfirmDialog("Quit?", 0) == 0)
        assert(SinDegrees(90) == 1 and CosDegrees(180) == -1)
        assert(math.type(KeyIsDown(39)) == "integer")
        assert(BareFileName("a/b/Run Up000.png") == "Run Up000")
    )");
}

TEST_F(BindingsTest, AWrongArgumentIsLuasArgumentError) {
    struct Case {
        const char* script;
        const char* message;
    };
    const Case cases[] = {
        {"SetDrawColor('red', 0, 0)", "bad argument #1 to 'SetDrawColor' (number expected, got string)"},
        {"DrawRectangle(1, 2, 3)", "bad argument #4 to 'DrawRectangle' (number expected, got no value)"},
        {"DrawPicture(nil, 0, 0, 0)", "bad argument #1 to 'DrawPicture' (TImage expected, got nil)"},
        {"DrawPicture(GraphicPile.Create(), 0, 0, 0)",
         "bad argument #1 to 'DrawPicture' (TImage expected, got GraphicPile)"},
        {"KeyIsDown(0/0)", "bad argument #1 to 'KeyIsDown' (number has no integer representation)"},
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

TEST_F(BindingsTest, ColourBarsAndPickers) {
    Run("DrawColorBars(0, 0, 30, 100, 255, 128, 0)");
    EXPECT_FALSE(backend->CallsTo("DrawRectangle").empty());
    backend->mouseX = 5;
    backend->mouseY = 0;
    Run("assert(PickRed(0, 0, 30, 100, 7) == 255 and PickGreen(0, 0, 30, 100, 7) == 7)");
}

} // namespace
