/*
 * Tests the toolkit's objects as scripts use them: piles, pictures, animations, colours, styles,
 * pixels and fonts. The fixture writes four small pictures to a temporary folder and hands its
 * path to Lua. Each test then runs scripts that assert on results, and several go on to check the
 * draw calls the backend recorded. Globals set by one script remain for the next within a test,
 * which the failure checks rely on.
 */
#include <gmock/gmock.h>

#include <filesystem>

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "assets/graphic_pile.h"
#include "bindings_fixture.h"
#include "support/picture_files.h"
#include "support/temp_folder.h"

namespace {

// A folder with the pictures Run000..Run002 (8 x 12) and Still (4 x 6).
class ObjectBindingsTest : public BindingsTest {
protected:
    void SetUp() override {
        // The engine must exist before anything can be run or called on it.
        BindingsTest::SetUp();
        for (const char* name : {"Run000", "Run001", "Run002"})
            folder.Write(std::string(name) + ".png", EncodeRgbaPng(SolidPixmap(8, 12, 10, 20, 30)));
        folder.Write("Still.png", EncodeRgbaPng(SolidPixmap(4, 6, 10, 20, 30)));
        engine->ClearCall();
        // The path goes in as a call argument rather than as part of the script text, so no
        // character in it needs escaping. ClearCall comes before it, and SetFolder then stores it
        // in the global `folder`.
        engine->AddTextArg(folder.Path().string());
        Run("function SetFolder(path) folder = path end");
        ASSERT_EQ(engine->CallFunction("SetFolder", 0), 1) << engine->LastError();
    }
    TempFolder folder;
};

TEST_F(ObjectBindingsTest, APileFilledFromAFolderHandsOutItsPictures) {
    // The loaded 4 x 6 picture has its handle at (2, 3), its centre. IndexOf minds letter case and
    // gives -1 for an unknown name. The methods can also be called through the class table with
    // the pile as first argument.
    Run(R"(
        local pile = GraphicPile.Create()
        assert(pile.count == 0 and #pile.names == 0)
        LoadFolder(folder, pile)
        assert(pile.count == 4)
        local still = pile:GetByName("Still")
        assert(still.width == 4 and still.height == 6)
        assert(still.handleX == 2 and still.handleY == 3)
        assert(pile:IndexOf("Run001") >= 0 and pile:IndexOf("run001") == -1)
        assert(pile:GetByIndex(pile:IndexOf("Still")).width == 4)
        assert(GraphicPile.IndexOf(pile, "Still") == pile:IndexOf("Still"))
        still.handleX = 1.5
        assert(pile:GetByName("Still").handleX == 1.5)   -- the same picture, not a copy
        DrawPicture(still, 10, 20, 0)
    )");
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{10, 20, 0}));
}

TEST_F(ObjectBindingsTest, APictureOutlivesThePileItCameFrom) {
    // Only `kept` still refers to the picture once the pile is dropped. Two collections are run
    // because Lua calls an object's finalizer in one cycle and frees its memory in a later one.
    Run(R"(
        local pile = GraphicPile.Create()
        pile:AddFromFile("Still", folder .. "/Still.png")
        kept = pile:GetByName("Still")
        pile = nil
        collectgarbage() collectgarbage()
        DrawPicture(kept, 1, 2, 0)
        assert(kept.width == 4)
    )");
    EXPECT_EQ(backend->CallsTo("DrawPicture").size(), 1u);
}

TEST_F(ObjectBindingsTest, ToolkitFailuresAreLuaErrorsWithTheExactMessage) {
    struct Case {
        const char* call;
        // Null where the text depends on the path; then only the file name is looked for in it.
        const char* message;
    };
    const Case cases[] = {
        {"pile:GetByName('Nobody')", kByNameError},
        {"pile:GetByIndex(99)", kByIndexError},
        {"pile:AddFromFile('x', folder .. '/missing.png')", kLoadError},
        {"pile:AddResized('x', folder .. '/Still.png', 0, 5)", kLoadError},
        {"Animation.Create('Walk', pile, 1, 0.1)", kMissingAnimationError},
        {"Color.Load(folder .. '/missing.col')", nullptr},
    };
    // Global, so that the function F built below for each case can reach the pile.
    Run("pile = GraphicPile.Create() LoadFolder(folder, pile)");
    for (const Case& c : cases) {
        // Wraps the call in pcall and returns the message, so the error arrives as an ordinary
        // result. If the call succeeds, the assert makes F itself fail.
        const std::string script =
            std::string("local ok, message = pcall(function() ") + c.call + " end) assert(not ok) return message";
        ASSERT_EQ(engine->LoadScript("function F() " + script + " end"), 1);
        // Running the script only defines F; the call under test happens in CallFunction.
        ASSERT_EQ(engine->Execute(), 1);
        engine->ClearCall();
        ASSERT_EQ(engine->CallFunction("F", 1), 1) << engine->LastError();
        ASSERT_EQ(engine->ResultKind(), 1) << c.call;
        if (c.message)
            EXPECT_EQ(engine->ResultText(), c.message) << c.call;
        else
            EXPECT_THAT(engine->ResultText(), testing::HasSubstr("missing.col")) << c.call;
    }
    // Uncaught, the engine keeps the same message.
    EXPECT_EQ(Failure("pile:GetByName('Nobody')"), kByNameError);
}

TEST_F(ObjectBindingsTest, AnAnimationPlaysThroughItsFieldsAndMethods) {
    Run(R"(
        local pile = GraphicPile.Create()
        LoadFolder(folder, pile)
        run = Animation.Create("Run", pile, 1, 1 / 30)
        assert(run.name == "Run" and run.loop == 1 and run.playing == 0 and run.frame == 0)
        assert(#run.frames == 3 and run.pile ~= nil)
        assert(run.frameTime == 0.033333335071802139)     -- single precision
        assert(Animation.ZeroPad(7) == "007" and Animation.ZeroPad(-5) == "00-5")
        run:Play()
        assert(run.playing == 1)
    )");
    // Longer than the frame time of about 0.033, so each Update moves on by one frame: 0 to 1,
    // then 2, then back to 0.
    deltaTime = 0.05f;
    // Speed 0 holds the frame. A copy starts stopped and without a name but keeps its three
    // frames, and Stop leaves the frame where it was. Setting frames to a single entry then makes
    // 0 the one valid frame.
    Run(R"(
        run:Update() assert(run.frame == 1)
        run:Update() run:Update() assert(run.frame == 0)       -- looped
        run.speed = 0 run:Update() assert(run.frame == 0)
        run.frame = 2 run:Draw(10.9, -3.9)
        local copy = run:Copy()
        assert(copy.playing == 0 and copy.name == "" and #copy.frames == 3)
        run:Stop() assert(run.playing == 0 and run.frame == 2)
        run.frames = {0} run.frame = 0 run:Draw(0, 0)
    )");
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0].args, (std::vector<double>{10, -3, 0})); // integer position, cut toward zero
    // `run` is still the global from the scripts above, now with one frame, so 5 is out of range.
    EXPECT_EQ(Failure("run.frame = 5 run:Draw(0, 0)"), "Animation frame out of range!");
    // The frame is still 5 from the line before, so the missing pile has to be noticed ahead of
    // the frame range for this message to appear.
    EXPECT_EQ(Failure("run.pile = nil run:Draw(0, 0)"), kMissingAnimationError);
}

TEST_F(ObjectBindingsTest, ColorsAndStylesAreSavedToAndLoadedFromFiles) {
    // A channel value of 300 survives saving and loading without being cut to 255. Copying a style
    // copies its colour as well: changing the copy's red to 99 leaves the original at 1.
    Run(R"(
        local color = Color.Create(10, 20, 300)
        color.g = 21
        color:Save(folder .. "/c.col")
        local back = Color.Load(folder .. "/c.col")
        assert(back.r == 10 and back.g == 21 and back.b == 300)
        local style = DrawStyle.Create(1, 2, 3, 4, 0.25, 1)
        style:Save(folder .. "/s.style")
        local loaded = DrawStyle.Load(folder .. "/s.style")
        assert(loaded.blend == 4 and loaded.alpha == 0.25 and loaded.smooth == 1)
        assert(loaded.color.r == 1 and loaded.color.b == 3)
        local copy = loaded:Copy()
        copy.color.r = 99
        assert(loaded.color.r == 1)
        loaded.color = nil
        assert(loaded.color == nil)
        back:Set()
        style:Set()
    )");
    // Three values of 4 bytes each; the style file holds six, its colour among them.
    EXPECT_EQ(std::filesystem::file_size(folder / "c.col"), 12u);
    EXPECT_EQ(std::filesystem::file_size(folder / "s.style"), 24u);
    const auto colours = backend->CallsTo("SetDrawColor");
    ASSERT_FALSE(colours.empty());
    // The first recorded call comes from back:Set(), which runs ahead of style:Set(), and it still
    // carries the 300.
    EXPECT_EQ(colours[0].args, (std::vector<double>{10, 21, 300}));
}

TEST_F(ObjectBindingsTest, PixelsBecomePictures) {
    // Pictures made from pixels start with handle 0 here, and CentreHandle moves it to half the
    // size: 16 x 24 gives (8, 12). Unlike the pile's methods, LoadPicture and ResizePixels report
    // failure by returning nil. getmetatable yields just the type name, so scripts do not get hold
    // of the real metatable.
    Run(R"(
        local pixels = LoadPixels(folder .. "/Run000.png")
        assert(pixels.width == 8 and pixels.height == 12)
        local bigger = ResizePixels(pixels, 16, 24)
        local picture = LoadPicture(bigger, -1)
        assert(picture.width == 16 and picture.handleX == 0)
        CentreHandle(picture)
        assert(picture.handleX == 8 and picture.handleY == 12)
        assert(LoadPicture(folder .. "/Still.png").width == 4)
        local none, why = LoadPicture(folder .. "/missing.png")
        assert(none == nil and type(why) == "string" and #why > 0)
        assert(ResizePixels(pixels, 0, 5) == nil)
        assert(tostring(picture):find("^TImage: "))
        assert(getmetatable(picture) == "TImage")
    )");
}

} // namespace

namespace {

TEST_F(ObjectBindingsTest, TextInTheDefaultFont) {
    // Text of several lines is as wide as its widest line. A file that is no font and a size of 0
    // both give nil instead of raising an error.
    Run(R"(
        local font = assert(LoadFont("", 16))
        assert(TextWidth(font, "Hello") > 0 and TextWidth(font, "") == 0)
        assert(TextWidth(font, "wide line\nx") == TextWidth(font, "wide line"))
        assert(LineHeight(font) >= 16)
        DrawText(font, "Hello", 10, 20.5)
        local none, why = LoadFont(folder .. "/Still.png", 12)
        assert(none == nil and why:find("Still.png", 1, true))
        assert(LoadFont("", 0) == nil)
    )");
    const auto texts = backend->CallsTo("DrawText");
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, "Hello");
    EXPECT_EQ(texts[0].args, (std::vector<double>{10, 20.5}));
    // Matches only the end, as the start of the message is not part of what is being checked.
    EXPECT_THAT(Failure("DrawText(nil, 'x', 0, 0)"), testing::EndsWith("(TFont expected, got nil)"));
}

TEST_F(ObjectBindingsTest, TextInABox) {
    // The box is exactly as wide as "one two", so those words stay together and "three" wraps. A
    // line that just fits is not broken.
    Run(R"(
        local font = assert(LoadFont("", 16))
        local width = TextWidth(font, "one two")
        local lines = WrapText(font, "one two three", width)
        assert(#lines == 2 and lines[1] == "one two" and lines[2] == "three", table.concat(lines, "|"))
        DrawTextBox(font, "one two three", 10, 20, width, "right")
        DrawTextBox(font, "left", 10, 20, width)
        local ok, message = pcall(DrawTextBox, font, "x", 0, 0, 10, "middle")
        assert(not ok and message:find("invalid option 'middle'"), message)
    )");
    const auto texts = backend->CallsTo("DrawText");
    // Two lines from the first box and one from the second; the call with the invalid alignment
    // draws nothing.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, "one two");
    EXPECT_EQ(texts[0].args[0], 10);
    EXPECT_EQ(texts[1].text, "three");
    // "three" is narrower than the box, so right alignment starts it further in, while "one two"
    // fills the width and starts at 10.
    EXPECT_GT(texts[1].args[0], 10) << "pushed right";
    EXPECT_EQ(texts[2].text, "left");
    EXPECT_EQ(texts[2].args[0], 10);
    EXPECT_THAT(Failure("WrapText(nil, 'x', 10)"), testing::EndsWith("(TFont expected, got nil)"));
}

TEST_F(ObjectBindingsTest, AFinalizerThatMakesObjectsWhileTheStateClosesLeavesNothing) {
    // Run under LeakSanitizer, a pile made then and never freed is a leak.
    Run(R"(
        setmetatable({}, {__gc = function() pile = GraphicPile.Create() end})
        setmetatable({}, {__gc = function() ok, why = pcall(GraphicPile.Create) end})
    )");
    engine->Start(); // closes the state, running its finalizers
    // Start leaves a fresh state without the toolkit, so it is registered again before the next
    // script needs GraphicPile.
    ASSERT_TRUE(RegisterToolkit(*engine));
    // Before the state closes, a finalizer makes objects as ever.
    Run(R"(
        setmetatable({}, {__gc = function() made = GraphicPile.Create() end})
        collectgarbage() collectgarbage()
        assert(made)
    )");
}

} // namespace
