#pragma once

// Input beyond the keys and the mouse's buttons and position (runtime.h):
// the mouse wheel, typed text, the pointer's visibility and gamepads. Like the other queries, each
// handles pending window events first.

#include <string>

#include "gamepad_names.h"

namespace lawyer2d {

// Wheel steps since the last call for that axis, then 0: y up (away from
// the player) is positive, x right is positive.
int MouseWheelX();
int MouseWheelY();

// The text typed since the last call (UTF-8, with the system's key repeat,
// dead keys and input methods), then "". Text is taken only between
// StartTextInput and StopTextInput; it starts off.
std::string TypedText();
void StartTextInput();
void StopTextInput();

// The mouse pointer over the window: shown to begin with; a game that
// draws its own (or none) hides it. Its buttons and position still count.
void SetMouseVisible(bool on);
bool IsMouseVisible();

// Gamepads through the system's game controller layer: its own mapping
// database and the user's SDL_GAMECONTROLLERCONFIG. Pads are numbered from 1
// in the order they connect; a number stays with its pad while it is
// connected, and the next pad to connect takes the lowest free number.
int GamepadCount(); // pads connected now
int GamepadConnected(int pad); // 1 while the pad of that number is connected
std::string GamepadName(int pad); // "" when not connected
int GamepadButtonDown(int pad, int button); // 1 while held
int GamepadButtonHit(int pad, int button); // presses since the last call for that button, then 0
// -1..1 for the sticks (y down positive), 0..1 for the triggers; values
// within the dead zone of rest are 0 and the rest is scaled to keep the full range.
float GamepadAxis(int pad, int axis);
void SetGamepadDeadZone(float zone); // 0..0.9; 0.2 to begin with
// Shakes the pad: low and high frequency motors 0..1, for some milliseconds.
// 1 when the pad can, else 0.
int GamepadRumble(int pad, float low, float high, int milliseconds);

} // namespace lawyer2d
