/*
 * Tests pad numbering, buttons, axes, rumble, names and input events by attaching virtual
 * joysticks and asking the platform's gamepad functions about them. One SdlBackend serves the
 * whole suite, so each test that attaches pads detaches them again before it ends. The helpers
 * address a pad by SDL device index, from 0, while the gamepad functions take a pad number, from
 * 1.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/input_devices.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"

// Pads made by SDL's virtual joystick driver: the same controller layer,
// mapping and events as a pad on a cable, with no hardware.

namespace {

using namespace lawyer2d;

struct Rumbled {
    Uint16 low = 0, high = 0;
    int calls = 0;
};

// A virtual standard controller; its device index, or -1.
int AttachPad(const char* name, Rumbled* rumbled) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    // SDL hands this pointer back to the rumble callback, so the target must outlive the pad; null
    // suits only pads that are never made to rumble.
    desc.userdata = rumbled;
    desc.Rumble = [](void* userdata, Uint16 low, Uint16 high) {
        auto* into = static_cast<Rumbled*>(userdata);
        into->low = low;
        into->high = high;
        ++into->calls;
        // Zero reports success to SDL.
        return 0;
    };
    return SDL_JoystickAttachVirtualEx(&desc);
}

// SDL finds a joystick by instance ID only while it is open, and nothing here opens one. The tests
// therefore call GamepadCount after attaching and before the first Press or Tilt, so that the
// backend has taken up the pad.
SDL_Joystick* Opened(int deviceIndex) {
    return SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(deviceIndex));
}

// Virtual pads report their state on the next update, which the queries make.
void Press(int deviceIndex, int button, bool down) {
    SDL_JoystickSetVirtualButton(Opened(deviceIndex), button, down ? SDL_PRESSED : SDL_RELEASED);
}
void Tilt(int deviceIndex, int axis, Sint16 value) { SDL_JoystickSetVirtualAxis(Opened(deviceIndex), axis, value); }

class Gamepad : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SetBackend(std::make_shared<SdlBackend>());
        // A real pad plugged in stops the suite here, since the tests rely on their own pad being
        // number 1.
        ASSERT_EQ(GamepadCount(), 0) << "no pad before the test attaches one";
    }
    static void TearDownTestSuite() { SetBackend(nullptr); }
};

TEST_F(Gamepad, ConnectAndDisconnectWhileRunning) {
    Rumbled rumbled;
    const int first = AttachPad("First pad", &rumbled);
    ASSERT_GE(first, 0) << SDL_GetError();
    EXPECT_EQ(GamepadCount(), 1);
    EXPECT_EQ(GamepadConnected(1), 1);
    EXPECT_EQ(GamepadName(1), "First pad");
    const int second = AttachPad("Second pad", &rumbled);
    EXPECT_EQ(GamepadCount(), 2);
    EXPECT_EQ(GamepadName(2), "Second pad");

    SDL_JoystickDetachVirtual(first);
    EXPECT_EQ(GamepadCount(), 1);
    EXPECT_EQ(GamepadConnected(1), 0);
    EXPECT_EQ(GamepadName(1), "");
    EXPECT_EQ(GamepadName(2), "Second pad") << "a pad keeps its number";
    const int third = AttachPad("Third pad", &rumbled);
    EXPECT_EQ(GamepadName(1), "Third pad") << "the lowest free number";

    EXPECT_EQ(GamepadRumble(1, 1.0f, 0.5f, 100), 1);
    EXPECT_EQ(rumbled.calls, 1);
    EXPECT_EQ(rumbled.low, 65535);
    // Half of 65535 is 32767.5, so this expects rounding to nearest, not cutting off.
    EXPECT_EQ(rumbled.high, 32768);
    EXPECT_EQ(GamepadRumble(3, 1.0f, 1.0f, 100), 0) << "no such pad";

    // Device indices close up when a pad goes, unlike pad numbers: once the first was detached,
    // the second moved to index 0 and the third came in at 1. Detaching the last index first keeps
    // 0 valid for the other.
    SDL_JoystickDetachVirtual(SDL_NumJoysticks() - 1);
    SDL_JoystickDetachVirtual(0);
    (void)second;
    (void)third;
    EXPECT_EQ(GamepadCount(), 0);
}

TEST_F(Gamepad, ButtonsAreDownAndHitLikeKeys) {
    const int device = AttachPad("Buttons", nullptr);
    ASSERT_EQ(GamepadCount(), 1);
    Press(device, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(GamepadButtonDown(1, kPadA), 1);
    EXPECT_EQ(GamepadButtonDown(1, kPadB), 0);
    // The query between each change matters: a press and release with no update between them would
    // leave the button as it was, and the press would not be counted.
    Press(device, SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_EQ(GamepadButtonDown(1, kPadA), 0);
    Press(device, SDL_CONTROLLER_BUTTON_A, true);
    EXPECT_EQ(GamepadButtonDown(1, kPadA), 1);
    Press(device, SDL_CONTROLLER_BUTTON_A, false);
    Press(device, SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
    // Both presses of A are counted although the button is up again by now.
    EXPECT_EQ(GamepadButtonHit(1, kPadA), 2);
    EXPECT_EQ(GamepadButtonHit(1, kPadA), 0) << "then forgotten";
    // Reading the hits of A leaves those of other buttons alone, so the earlier press of the left
    // direction is still there.
    EXPECT_EQ(GamepadButtonHit(1, GamepadButtonCode("dpleft")), 1);
    EXPECT_EQ(GamepadButtonDown(1, kPadButtonCount), 0) << "no such button";
    EXPECT_EQ(GamepadButtonDown(2, kPadA), 0) << "no such pad";
    SDL_JoystickDetachVirtual(device);
}

TEST_F(Gamepad, AxesWithADeadZone) {
    const int device = AttachPad("Sticks", nullptr);
    ASSERT_EQ(GamepadCount(), 1);
    struct Case {
        int axis;
        Sint16 raw;
        float zone, expected;
    };
    // Past the dead zone the remaining travel is stretched to the full range: 16384 is about 0.5,
    // and (0.5 - 0.2) / 0.8 gives about 0.375. A raw 6000 is about 0.183, which is zero with a
    // zone of 0.2 but comes through unchanged with a zone of 0. A trigger's lowest raw value reads
    // as 0, not -1, because its range is one-sided.
    const Case cases[] = {
        {kPadLeftX, 32767, 0.2f, 1.0f},
        {kPadLeftX, -32768, 0.2f, -1.0f},
        {kPadLeftY, 16384, 0.2f, (16384.0f / 32767.0f - 0.2f) / 0.8f},
        {kPadRightX, 6000, 0.2f, 0.0f}, // within the dead zone
        {kPadRightX, 6000, 0.0f, 6000.0f / 32767.0f},
        {kPadTriggerRight, 32767, 0.2f, 1.0f},
        {kPadTriggerLeft, -32768, 0.2f, 0.0f}, // a trigger at rest
    };
    for (const Case& c : cases) {
        SetGamepadDeadZone(c.zone);
        // The same number picks the raw axis and the queried one, so the kPad axis constants must
        // keep SDL's axis order.
        Tilt(device, c.axis, c.raw);
        EXPECT_NEAR(GamepadAxis(1, c.axis), c.expected, 1e-4f) << GamepadAxisName(c.axis) << " " << c.raw;
    }
    EXPECT_EQ(GamepadAxis(1, kPadAxisCount), 0.0f) << "no such axis";
    // The dead zone is not tied to a pad, so it would outlast this one.
    SetGamepadDeadZone(0.2f);
    SDL_JoystickDetachVirtual(device);
}

TEST_F(Gamepad, NamesBothWays) {
    // The round trip also proves the names distinct: two buttons sharing a name could not both get
    // their own code back.
    for (int button = 0; button < kPadButtonCount; ++button)
        EXPECT_EQ(GamepadButtonCode(GamepadButtonName(button)), button) << GamepadButtonName(button);
    for (int axis = 0; axis < kPadAxisCount; ++axis)
        EXPECT_EQ(GamepadAxisCode(GamepadAxisName(axis)), axis) << GamepadAxisName(axis);
    EXPECT_EQ(GamepadButtonCode("shoulder"), -1);
    EXPECT_STREQ(GamepadButtonName(99), "");
    // SDL's own names are the same.
    for (int button = 0; button < kPadButtonCount; ++button)
        EXPECT_STREQ(GamepadButtonName(button),
                     SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button)));
}

TEST_F(Gamepad, ChangesArriveAsEvents) {
    // Events left over from earlier tests would come first in the queue and spoil the exact
    // comparison below.
    DropPendingInput();
    const int device = AttachPad("Events", nullptr);
    ASSERT_EQ(GamepadCount(), 1);
    Press(device, SDL_CONTROLLER_BUTTON_START, true);
    EXPECT_EQ(GamepadButtonDown(1, kPadStart), 1);
    Press(device, SDL_CONTROLLER_BUTTON_START, false);
    EXPECT_EQ(GamepadButtonDown(1, kPadStart), 0);
    SDL_JoystickDetachVirtual(device);
    // This query comes after the detach and before polling, so the removal has been noticed by the
    // time the queue is read.
    EXPECT_EQ(GamepadCount(), 0);
    // Length and order must match too, so a repeated event, or an extra one caused by a query,
    // fails the test.
    const std::vector<TInputEvent> expected = {
        {.kind = TEventKind::kGamepadAdded, .pad = 1},
        {.kind = TEventKind::kGamepadPressed, .button = kPadStart, .pad = 1},
        {.kind = TEventKind::kGamepadReleased, .button = kPadStart, .pad = 1},
        {.kind = TEventKind::kGamepadRemoved, .pad = 1},
    };
    std::vector<TInputEvent> got;
    for (TInputEvent event; PollEvent(event);) got.push_back(event);
    EXPECT_EQ(got, expected);
}

} // namespace
