/*
 * Passes window calls on to the current backend, which is looked up anew on each call, so no
 * window state is kept here; only the scale mode names and the floor on minimum sizes are worked
 * out locally.
 */
#include "window.h"

#include <algorithm>
#include <array>
#include <utility>

#include "backend.h"

namespace lawyer2d {

namespace {

// Both lookups below search this table, so a mode missing from it would be named "fit" and its own
// name refused.
constexpr std::array<std::pair<ScaleMode, const char*>, 3> kScaleNames = {
    {{ScaleMode::Fit, "fit"}, {ScaleMode::Whole, "whole"}, {ScaleMode::Unscaled, "none"}}};

} // namespace

const char* ScaleModeName(ScaleMode mode) {
    for (const auto& [known, name] : kScaleNames)
        if (known == mode) return name;
    return "fit";
}

bool ScaleModeFromName(const std::string& name, ScaleMode& mode) {
    for (const auto& [known, known_name] : kScaleNames) {
        // Compares the text exactly, case included: "Fit" does not match "fit".
        if (name == known_name) {
            mode = known;
            return true;
        }
    }
    // The caller's mode is left untouched, so a default set beforehand survives an unknown name.
    return false;
}

void SetWindowOptions(const WindowOptions& options) {
    WindowOptions kept = options;
    // Negative minimums become 0, no limit: -5 by 200 is passed on as 0 by 200.
    kept.minWidth = std::max(kept.minWidth, 0);
    kept.minHeight = std::max(kept.minHeight, 0);
    CurrentBackend().SetWindowOptions(kept);
}
WindowOptions CurrentWindowOptions() { return CurrentBackend().CurrentWindowOptions(); }

void SetFullScreen(bool on) { CurrentBackend().SetFullScreen(on); }
bool IsFullScreen() { return CurrentBackend().IsFullScreen(); }

int GraphicsWidth() { return CurrentBackend().Sizes().graphicsWidth; }
int GraphicsHeight() { return CurrentBackend().Sizes().graphicsHeight; }
int WindowWidth() { return CurrentBackend().Sizes().windowWidth; }
int WindowHeight() { return CurrentBackend().Sizes().windowHeight; }
int DrawableWidth() { return CurrentBackend().Sizes().drawableWidth; }
int DrawableHeight() { return CurrentBackend().Sizes().drawableHeight; }
int DesktopWidth() { return CurrentBackend().Sizes().desktopWidth; }
int DesktopHeight() { return CurrentBackend().Sizes().desktopHeight; }
bool HasFocus() { return CurrentBackend().HasFocus(); }

} // namespace lawyer2d
