#pragma once

#include <string>

namespace lawyer2d {

// Gamepad buttons and axes, numbered as the standard controller layout
// numbers them, with the names games use for them ("a", "dpleft",
// "leftshoulder"; "leftx", "triggerright").
enum GamepadButton {
    kPadA,
    kPadB,
    kPadX,
    kPadY,
    kPadBack,
    kPadGuide,
    kPadStart,
    kPadLeftStick,
    kPadRightStick,
    kPadLeftShoulder,
    kPadRightShoulder,
    kPadDpadUp,
    kPadDpadDown,
    kPadDpadLeft,
    kPadDpadRight,
    kPadButtonCount
};

enum GamepadAxis { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadTriggerLeft, kPadTriggerRight, kPadAxisCount };

// "" for a number outside the range; -1 for a name that is none.
const char* GamepadButtonName(int button);
int GamepadButtonCode(const std::string& name);
const char* GamepadAxisName(int axis);
int GamepadAxisCode(const std::string& name);

} // namespace lawyer2d
