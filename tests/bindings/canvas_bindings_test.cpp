/*
 * Drives canvases from Lua: creating one, making it the draw target, drawing it and grabbing
 * pixels as a picture. The script checks the results and error texts it can see, and the backend's
 * recorded calls then show what got through.
 */
#include <gmock/gmock.h>

#include "bindings_fixture.h"
#include "platform/core/runtime.h"

namespace {

TEST_F(BindingsTest, ACanvasBecomesTheTargetIsDrawnAndAGrabIsAPicture) {
    Run(R"(
        local none, why = CreateCanvas(16, 8)
        assert(none == nil and why == "no window is open yet to make a canvas in", why)
        OpenGraphics(320, 240, 0, 0)
        local canvas = CreateCanvas(16, 8, 0)
        assert(canvas.width == 16 and canvas.height == 8)
        assert(GetDrawTarget() == nil)
        SetDrawTarget(canvas)
        assert(GetDrawTarget() == canvas)
        DrawRectangle(1, 2, 3, 4)
        local ok, message = pcall(DrawPicture, canvas, 0, 0)
        assert(not ok and message == "Asked to draw a canvas into itself!", message)
        SetDrawTarget(nil)
        assert(GetDrawTarget() == nil)
        DrawPicture(canvas, 10, 20)
        local grab = GrabPicture(300, 230, 40, 20)
        assert(grab.width == 40 and grab.height == 20)
        local empty, reason = GrabPicture(0, 0, 0, 5)
        assert(empty == nil and reason == "0 x 5 has no pixels", reason)
        ok, message = pcall(SetDrawTarget, grab)
        assert(not ok and message == "Asked to draw into a picture that is not a canvas!", message)
    )");
    const auto targets = backend->CallsTo("SetDrawTarget");
    // One call sets the canvas and one clears it; the refused attempt with the grabbed picture
    // never reaches the backend.
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NE(targets[0].image, nullptr);
    EXPECT_EQ(targets[1].image, nullptr);
    // The grab runs past the 320 x 240 window, yet its rectangle is passed on uncut.
    EXPECT_EQ(backend->CallsTo("GrabPixels")[0].args, (std::vector<double>{300, 230, 40, 20}));
}

} // namespace
