#include <gmock/gmock.h>

#include "bindings_fixture.h"
#include "platform/core/runtime.h"

namespace {

struct TransformCase {
    const char* script;
    const char* op;
    std::vector<double> args;
};

TEST_F(BindingsTest, TransformCallsReachTheBackendWithTheirArguments) {
    const TransformCase cases[] = {
        {"SetRotation(30.5)", "SetRotation", {30.5}},
        {"SetScale(2, -0.5)", "SetScale", {2, -0.5}},
        {"SetOrigin(-100.25, 40)", "SetOrigin", {-100.25, 40}},
        {"SetViewport(10, 20, 300, 200)", "SetViewport", {10, 20, 300, 200}},
        {"SetViewport(10, 20, -5, 200)", "SetViewport", {10, 20, 0, 200}}, // no room: nothing drawn
        {"DrawOval(1, 2.5, 30, 40)", "DrawOval", {1, 2.5, 30, 40}},
        {"DrawRectangleOutline(1, 2, 3, 4)", "DrawRectangleOutline", {1, 2, 3, 4}},
        {"DrawPoint(7.25, 8)", "DrawPoint", {7.25, 8}},
        {"DrawPolygon(1, 2, {0, 0, 10, 0, 0, 10.5})", "DrawPolygon", {1, 2, 0, 0, 10, 0, 0, 10.5}},
        {"DrawPolygon(1, 2, 0, 0, 10, 0, 0, 10.5)", "DrawPolygon", {1, 2, 0, 0, 10, 0, 0, 10.5}},
    };
    for (const TransformCase& c : cases) {
        backend->ClearCalls();
        Run(c.script);
        EXPECT_THAT(backend->calls, testing::ElementsAre(lawyer2d::RecordedCall{c.op, c.args, "", nullptr}))
            << c.script;
    }
}

TEST_F(BindingsTest, APolygonWithAnOddNumberOrTooManyCornersIsRefused) {
    Run(R"(
        local ok, message = pcall(DrawPolygon, 0, 0, {0, 0, 10, 0, 5})
        assert(not ok and message:find("an x and a y"), message)
        local corners = {}
        for i = 1, 2 * 1025 do corners[i] = i end
        ok, message = pcall(DrawPolygon, 0, 0, corners)
        assert(not ok and message == "Asked for a polygon with too many points!", message)
        DrawPolygon(0, 0, {0, 0, 10, 0}) -- fewer than three: nothing drawn
    )");
    EXPECT_TRUE(backend->calls.empty());
}

TEST_F(BindingsTest, TransformGettersAnswerWhatWasSetUntilOpenGraphicsResetsIt) {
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

} // namespace
