/*
 * Checks the Lua side of the drawing transform (rotation, scale, origin and viewport), of the
 * shape calls that take points, and of DrawPicture's own turn and scale. Scripts set or push state
 * and read it back through the getters, while the recorded calls show what the backend was told.
 * OpenGraphics comes first wherever a script depends on the starting transform, because it resets
 * all four parts and empties the stack. Refused calls must raise an error before anything is
 * drawn.
 */
#include <gmock/gmock.h>

#include "bindings_fixture.h"
#include "platform/core/runtime.h"

namespace {

// Like a plain call row, but without text, since none of these calls carries a string.
struct TransformCase {
    const char* script;
    const char* op;
    std::vector<double> args;
};

TEST_F(BindingsTest, TransformCallsReachTheBackendWithTheirArguments) {
    // Points may come as one table or as loose numbers, and both forms must arrive as the same
    // flat list. For polygons the position comes first: DrawPolygon(1, 2, {0, 0, ...}) is recorded
    // as 1, 2, 0, 0 and so on.
    const TransformCase cases[] = {
        {"SetRotation(30.5)", "SetRotation", {30.5}},
        {"SetScale(2, -0.5)", "SetScale", {2, -0.5}},
        {"SetOrigin(-100.25, 40)", "SetOrigin", {-100.25, 40}},
        {"SetViewport(10, 20, 300, 200)", "SetViewport", {10, 20, 300, 200}},
        {"SetViewport(10, 20, -5, 200)", "SetViewport", {10, 20, 0, 200}}, // no room: nothing drawn
        {"DrawOval(1, 2.5, 30, 40)", "DrawOval", {1, 2.5, 30, 40}},
        {"DrawOvalOutline(1, 2.5, 30, 40)", "DrawOvalOutline", {1, 2.5, 30, 40}},
        {"DrawRectangleOutline(1, 2, 3, 4)", "DrawRectangleOutline", {1, 2, 3, 4}},
        {"DrawPoint(7.25, 8)", "DrawPoint", {7.25, 8}},
        {"DrawPolygon(1, 2, {0, 0, 10, 0, 0, 10.5})", "DrawPolygon", {1, 2, 0, 0, 10, 0, 0, 10.5}},
        {"DrawPolygon(1, 2, 0, 0, 10, 0, 0, 10.5)", "DrawPolygon", {1, 2, 0, 0, 10, 0, 0, 10.5}},
        {"DrawPolygonOutline(1, 2, {0, 0, 10, 0, 0, 10.5})", "DrawPolygonOutline", {1, 2, 0, 0, 10, 0, 0, 10.5}},
        {"DrawPolygonOutline(1, 2, 0, 0, 10, 0, 0, 10.5)", "DrawPolygonOutline", {1, 2, 0, 0, 10, 0, 0, 10.5}},
        {"DrawPolyline({1, 2, 30, 2.5, 30, 40})", "DrawPolyline", {1, 2, 30, 2.5, 30, 40}},
        {"DrawPolyline(1, 2, 30, 2.5)", "DrawPolyline", {1, 2, 30, 2.5}},
    };
    for (const TransformCase& c : cases) {
        // Each row is compared with the whole list of calls, so it has to start empty.
        backend->ClearCalls();
        Run(c.script);
        EXPECT_THAT(backend->calls, testing::ElementsAre(lawyer2d::RecordedCall{c.op, c.args, "", nullptr}))
            << c.script;
    }
}

TEST_F(BindingsTest, PointsOddInNumberNotNumbersOrTooManyAreRefused) {
    // The helper searches for plain text, not a Lua pattern, and wraps the message in tostring
    // because a draw that wrongly succeeds leaves it nil. The table many holds 2050 numbers, that
    // is 1025 points, which is too many for polygons and lines alike. Too few points is a
    // different matter: those calls succeed and draw nothing.
    Run(R"(
        local function refuses(expected, draw, ...)
            local ok, message = pcall(draw, ...)
            assert(not ok and message:find(expected, 1, true), tostring(message))
        end
        local many = {}
        for i = 1, 2 * 1025 do many[i] = i end
        for _, polygon in ipairs({DrawPolygon, DrawPolygonOutline}) do
            refuses("an x and a y", polygon, 0, 0, {0, 0, 10, 0, 5})
            refuses("number expected, got string", polygon, 0, 0, {0, 0, 10, "ten", 5, 5})
            refuses("number expected, got boolean", polygon, 0, 0, 0, 0, 10, true, 5, 5)
            refuses("number expected, got nil", polygon, 0, nil, {0, 0, 10, 0, 5, 5})
            refuses("Asked for a polygon with too many points!", polygon, 0, 0, many)
            polygon(0, 0, {0, 0, 10, 0}) -- fewer than three: nothing drawn
        end
        refuses("an x and a y", DrawPolyline, 0, 0, 10)
        refuses("number expected, got table", DrawPolyline, {0, 0, {}, 1})
        refuses("number expected, got string", DrawPolyline, 0, 0, "ten", 1)
        refuses("Asked for a line with too many points!", DrawPolyline, many)
        DrawPolyline({5, 5}) -- fewer than two: nothing drawn
        DrawPolyline()
    )");
    // Covers the refused calls and the accepted ones with too few points together: neither kind
    // may leave a call behind, so the points are checked before the backend is asked to draw.
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(BindingsTest, TransformGettersAnswerWhatWasSetUntilOpenGraphicsResetsIt) {
    // The second OpenGraphics uses another size on purpose: a viewport of 320 x 200 shows that the
    // reset takes the new window's size and does not restore the old 640 x 480.
    Run(R"(
        OpenGraphics(640, 480, 0, 60)
        assert(GetRotation() == 0 and GetScaleX() == 1 and GetScaleY() == 1)
        assert(GetOriginX() == 0 and GetOriginY() == 0)
        assert(GetViewportX() == 0 and GetViewportY() == 0)
        assert(GetViewportWidth() == 640 and GetViewportHeight() == 480)
        SetRotation(-45) SetScale(-1, 3) SetOrigin(12.5, -7) SetViewport(5, 6, 70, 80)
        assert(GetRotation() == -45 and GetScaleX() == -1 and GetScaleY() == 3)
        assert(GetOriginX() == 12.5 and GetOriginY() == -7)
        assert(GetViewportX() == 5 and GetViewportY() == 6)
        assert(GetViewportWidth() == 70 and GetViewportHeight() == 80)
        OpenGraphics(320, 200, 0, 60)
        assert(GetRotation() == 0 and GetScaleX() == 1 and GetScaleY() == 1)
        assert(GetOriginX() == 0 and GetOriginY() == 0)
        assert(GetViewportWidth() == 320 and GetViewportHeight() == 200)
    )");
}

TEST_F(BindingsTest, PushedTransformsComeBackInTurnAndTheStackHasBounds) {
    // The function now() joins all nine values into one string, so a single comparison covers the
    // whole transform. Pops undo pushes in reverse: the first brings back the hud state, the
    // second the camera. With the stack empty again, 64 pushes fit and the 65th is refused. Those
    // 64 are still there when ResetTransform runs, so the failing pop after it proves the stack
    // was emptied. The text "0 1 1 0 ..." also needs whole values to reach Lua as integers, as a
    // float zero would read "0.0".
    Run(R"(
        OpenGraphics(640, 480, 0, 60)
        local function now()
            return table.concat({GetRotation(), GetScaleX(), GetScaleY(), GetOriginX(), GetOriginY(),
                                 GetViewportX(), GetViewportY(), GetViewportWidth(), GetViewportHeight()}, " ")
        end
        SetRotation(30) SetOrigin(-50, 20)
        local camera = now()
        PushTransform()
        SetOrigin(0, 0) SetScale(2, 2) SetViewport(0, 400, 640, 80)
        local hud = now()
        PushTransform()
        SetRotation(-90)
        PopTransform()
        assert(now() == hud, now())
        PopTransform()
        assert(now() == camera, now())

        local ok, message = pcall(PopTransform)
        assert(not ok and message == "Asked to pop a transform that was never pushed!", message)
        for i = 1, 64 do PushTransform() end
        ok, message = pcall(PushTransform)
        assert(not ok and message == "Asked to push more transforms than the toolkit keeps!", message)
        assert(select(2, LastFailure()):find("64 are kept"))

        ResetTransform()
        assert(now() == "0 1 1 0 0 0 0 640 480", now())
        ok = pcall(PopTransform)
        assert(not ok, "ResetTransform drops what was pushed")
        for i = 1, 3 do PushTransform() end
        OpenGraphics(320, 200, 0, 60)
        ok = pcall(PopTransform)
        assert(not ok, "so does OpenGraphics")
    )");
}

TEST_F(BindingsTest, APopGivesTheBackendTheKeptTransform) {
    // Scale and origin are left at their defaults, so the pop below has to send those too and not
    // just the parts that were set.
    Run("OpenGraphics(640, 480, 0, 60) SetRotation(10) SetViewport(1, 2, 3, 4) PushTransform() SetRotation(20)");
    backend->ClearCalls();
    Run("PopTransform()");
    using lawyer2d::RecordedCall;
    // A pop sends all four parts in this order, even the unchanged ones, and the rotation is the
    // 10 that was kept, not the 20 set after the push.
    EXPECT_THAT(backend->calls, testing::ElementsAre(RecordedCall{"SetRotation", {10}, "", nullptr},
                                                     RecordedCall{"SetScale", {1, 1}, "", nullptr},
                                                     RecordedCall{"SetOrigin", {0, 0}, "", nullptr},
                                                     RecordedCall{"SetViewport", {1, 2, 3, 4}, "", nullptr}));
}

// Given more than four arguments, DrawPicture carries the picture's own turn
// and scale, sy as sx when left out.
TEST_F(BindingsTest, DrawPictureTakesATurnAndScaleOfItsOwn) {
    // Both pictures are globals because a local would end with this script, and loading them in a
    // run of its own lets the clear below drop the calls that loading made. The 8 x 4 sheet gives
    // two frames of 4 x 4.
    Run("picture = LoadPicture(CreatePixels(4, 4)) sheet = LoadAnimPicture(CreatePixels(8, 4), 4, 4, 0, 2)");
    backend->ClearCalls();
    // After the position come the frame, the turn, sx and sy, and a nil counts as left out. So
    // nil, nil, nil, 3 means frame 0, no turn, sx 1 and sy 3, while a lone sx of 2 is used for
    // both.
    Run(R"(
        DrawPicture(picture, 1, 2)
        DrawPicture(picture, 1, 2, 0, 30)
        DrawPicture(picture, 1, 2, 0, -30.5, 2)
        DrawPicture(picture, 1, 2, 0, 30, 2, -1)
        DrawPicture(picture, 1, 2, nil, nil, nil, 3)
        DrawPicture(sheet, 1, 2, 1, 90)
    )");
    struct Drawn {
        const char* op;
        std::vector<double> args;
    };
    // With three arguments the call stays a plain DrawPicture; a turn or scale makes it
    // DrawTurnedPicture, whose numbers are x, y, turn, sx and sy.
    const Drawn want[] = {{"DrawPicture", {1, 2, 0}},
                          {"DrawTurnedPicture", {1, 2, 30, 1, 1}},
                          {"DrawTurnedPicture", {1, 2, -30.5, 2, 2}},
                          {"DrawTurnedPicture", {1, 2, 30, 2, -1}},
                          {"DrawTurnedPicture", {1, 2, 0, 1, 3}},
                          {"DrawTurnedPicture", {1, 2, 90, 1, 1}}};
    // Stops the test here on a mismatch, as the loop would otherwise index past the end of a
    // shorter list.
    ASSERT_EQ(backend->calls.size(), std::size(want));
    for (std::size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(backend->calls[i].op, want[i].op) << i;
        EXPECT_EQ(backend->calls[i].args, want[i].args) << i;
        // The sheet's frame, not the sheet; the picture itself before.
        EXPECT_EQ(backend->calls[i].image == backend->calls[0].image, i < 5) << i;
    }
}

TEST_F(BindingsTest, AWrongTurnOrScaleIsLuasArgumentErrorAndAMissingFrameTheToolkits) {
    Run("picture = LoadPicture(CreatePixels(4, 4))");
    struct Case {
        const char* script;
        const char* message;
    };
    // The first three rows are wrong types, reported with the argument's position. The last has
    // valid types but asks for frame 1 of a plain picture, which has only frame 0.
    const Case cases[] = {
        {"DrawPicture(picture, 1, 2, 0, 'left')", "bad argument #5 to 'DrawPicture' (number expected, got string)"},
        {"DrawPicture(picture, 1, 2, 0, 30, {})", "bad argument #6 to 'DrawPicture' (number expected, got table)"},
        {"DrawPicture(picture, 1, 2, 0, 30, 1, true)",
         "bad argument #7 to 'DrawPicture' (number expected, got boolean)"},
        {"DrawPicture(picture, 1, 2, 1, 30)", "Asked for a frame that the picture doesnt have!"},
    };
    for (const Case& c : cases) EXPECT_THAT(Failure(c.script), testing::EndsWith(c.message)) << c.script;
    // A script that catches the toolkit's error gets its message alone, and goes on.
    Run(R"(
        local ok, message = pcall(DrawPicture, picture, 0, 0, 1, 45, 2)
        assert(not ok and message == "Asked for a frame that the picture doesnt have!", message)
    )");
    // Neither the rows above nor the caught error may have drawn: types and frame are checked
    // first.
    EXPECT_TRUE(backend->CallsTo("DrawTurnedPicture").empty());
}

} // namespace
