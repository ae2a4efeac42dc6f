/*
 * Sets window sizes, wheel, typed text and gamepad state on the backend and reads them back from
 * Lua. Wheel movement, typed text and button hits are used up by reading, while buttons held and
 * axes are not. Bad option values and unknown button or axis names must raise errors.
 */
#include "bindings_fixture.h"
#include "platform/core/gamepad_names.h"
#include "platform/core/window.h"

namespace {

TEST_F(BindingsTest, WindowFromLua) {
    // Four width and height pairs, in the order graphics, window, drawable and desktop.
    backend->sizes = {320, 240, 640, 480, 1280, 960, 1920, 1080};
    Run(R"(
        SetWindowOptions{resizable = true, scale = "whole", minWidth = 160}
        SetWindowOptions{minHeight = 120} -- the fields not given stay
        SetFullScreen(true)
        assert(IsFullScreen() == true)
        assert(GraphicsWidth() == 320 and GraphicsHeight() == 240)
        assert(WindowWidth() == 640 and WindowHeight() == 480)
        assert(DrawableWidth() == 1280 and DrawableHeight() == 960)
        assert(DesktopWidth() == 1920 and DesktopHeight() == 1080)
        assert(HasFocus() == true)
    )");
    // Both option calls show here: minHeight came from the second, and the other three values
    // survived from the first.
    EXPECT_EQ(CurrentWindowOptions(), (WindowOptions{true, ScaleMode::Whole, 160, 120}));
    EXPECT_EQ(backend->CallsTo("SetFullScreen").size(), 1u);
    EXPECT_NE(Failure("SetWindowOptions{scale = 'stretch'}").find("scale must be \"fit\", \"whole\" or \"none\""),
              std::string::npos);
    EXPECT_NE(Failure("SetWindowOptions(3)").find("table expected"), std::string::npos);
}

TEST_F(BindingsTest, WheelTextAndGamepadsFromLua) {
    backend->wheelY = 2;
    backend->typedText = "n\xc3\xa9";
    // Pad 1 holds A down, has two waiting hits on B and its left stick at -0.5; there is no pad 2,
    // so queries about it give false or an empty name.
    backend->pads[1] = {"Pad", {kPadA}, {{kPadB, 2}}, {{kPadLeftX, -0.5f}}};
    Run(R"(
        assert(MouseWheelY() == 2 and MouseWheelY() == 0 and MouseWheelX() == 0)
        StartTextInput()
        assert(TypedText() == "n\u{e9}" and TypedText() == "")
        StopTextInput()
        assert(IsMouseVisible())
        SetMouseVisible(false)
        assert(not IsMouseVisible())
        assert(GamepadCount() == 1 and GamepadConnected(1) and not GamepadConnected(2))
        assert(GamepadName(1) == "Pad" and GamepadName(2) == "")
        assert(GamepadButtonDown(1, "a") and GamepadButtonDown(1, 0) and not GamepadButtonDown(1, "b"))
        assert(GamepadButtonHit(1, "b") == 2 and GamepadButtonHit(1, "b") == 0)
        assert(GamepadAxis(1, "leftx") == -0.5 and GamepadAxis(1, "righty") == 0)
        assert(GamepadRumble(1, 1, 0.5, 200) and not GamepadRumble(2, 1, 1, 200))
    )");
    // Being first in the list also shows that the wheel reads before it recorded no call.
    EXPECT_EQ(backend->Ops()[0], "StartTextInput");
    EXPECT_EQ(backend->CallsTo("SetMouseVisible").size(), 1u);
    EXPECT_NE(Failure("GamepadButtonDown(1, 'z')").find("no gamepad button of that name"), std::string::npos);
    // Buttons and axes have separate names: 'a' is a button, so it is refused as an axis.
    EXPECT_NE(Failure("GamepadAxis(1, 'a')").find("no gamepad axis of that name"), std::string::npos);
}

} // namespace
