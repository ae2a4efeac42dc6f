/*
 * Translates gamepad button and axis numbers to names and back, both directions reading the same
 * two tables.
 */
#include "gamepad_names.h"

#include <array>

namespace lawyer2d {

namespace {

// The index is the button number, so the order must follow GamepadButton. The size comes from the
// enum: a name left out still compiles and leaves a null pointer at the end for Find to compare
// with.
constexpr std::array<const char*, kPadButtonCount> kButtonNames = {
    "a",
    "b",
    "x",
    "y",
    "back",
    "guide",
    "start",
    "leftstick",
    "rightstick",
    "leftshoulder",
    "rightshoulder",
    "dpup",
    "dpdown",
    "dpleft",
    "dpright",
};
constexpr std::array<const char*, kPadAxisCount> kAxisNames = {"leftx",  "lefty",       "rightx",
                                                               "righty", "triggerleft", "triggerright"};

// Matches exactly, case included: "dpup" gives 11, "DPUP" gives -1.
template <std::size_t N>
int Find(const std::array<const char*, N>& names, const std::string& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (name == names[i]) return static_cast<int>(i);
    return -1;
}

} // namespace

const char* GamepadButtonName(int button) {
    return button >= 0 && button < kPadButtonCount ? kButtonNames[static_cast<std::size_t>(button)] : "";
}
int GamepadButtonCode(const std::string& name) { return Find(kButtonNames, name); }
const char* GamepadAxisName(int axis) {
    return axis >= 0 && axis < kPadAxisCount ? kAxisNames[static_cast<std::size_t>(axis)] : "";
}
int GamepadAxisCode(const std::string& name) { return Find(kAxisNames, name); }

} // namespace lawyer2d
