/*
 * Forwards wheel, typed text, pointer and gamepad calls to whichever backend is current when the
 * call is made, and keeps no state here. Button and axis numbers outside their range answer 0
 * without reaching the backend, while pad numbers are passed on as given.
 */
#include "input_devices.h"

#include <algorithm>
#include <cmath>

#include "backend.h"

namespace lawyer2d {

int MouseWheelX() { return CurrentBackend().MouseWheel(0); }
int MouseWheelY() { return CurrentBackend().MouseWheel(1); }

std::string TypedText() { return CurrentBackend().TypedText(); }
void StartTextInput() { CurrentBackend().SetTextInput(true); }
void StopTextInput() { CurrentBackend().SetTextInput(false); }
void SetMouseVisible(bool on) { CurrentBackend().SetMouseVisible(on); }
bool IsMouseVisible() { return CurrentBackend().MouseVisible(); }

int GamepadCount() { return CurrentBackend().GamepadCount(); }
int GamepadConnected(int pad) { return CurrentBackend().GamepadConnected(pad); }
std::string GamepadName(int pad) { return CurrentBackend().GamepadName(pad); }

int GamepadButtonDown(int pad, int button) {
    if (button < 0 || button >= kPadButtonCount) return 0;
    return CurrentBackend().GamepadButtonDown(pad, button);
}
int GamepadButtonHit(int pad, int button) {
    if (button < 0 || button >= kPadButtonCount) return 0;
    return CurrentBackend().GamepadButtonHit(pad, button);
}
float GamepadAxis(int pad, int axis) {
    if (axis < 0 || axis >= kPadAxisCount) return 0.0f;
    return CurrentBackend().GamepadAxis(pad, axis);
}

// NaN is tested first because std::clamp hands NaN back unchanged. The top of 0.9 leaves some
// stick travel outside the zone to scale to the full range; a zone of 1 would leave none.
void SetGamepadDeadZone(float zone) {
    CurrentBackend().SetGamepadDeadZone(std::isnan(zone) ? 0.0f : std::clamp(zone, 0.0f, 0.9f));
}

int GamepadRumble(int pad, float low, float high, int milliseconds) {
    // A NaN strength counts as a motor at rest.
    const auto unit = [](float value) { return std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f); };
    return CurrentBackend().GamepadRumble(pad, unit(low), unit(high), std::max(milliseconds, 0));
}

} // namespace lawyer2d
