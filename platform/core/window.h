#pragma once

// The window beyond OpenGraphics: resizing, scaling of the game's frame,
// full screen while running, the sizes involved, and the focus.
//
// The game draws in its logical frame, the width and height OpenGraphics was
// given. When the window's drawable area has another size (the player
// resized it, or full screen covers a larger display), the frame is shown
// as the scale mode says, and MousePosX/Y give the pointer in the frame's
// pixels. Window sizes are in the system's window coordinates; the drawable
// is in pixels, larger on a HiDPI display.

#include <string>

namespace lawyer2d {

enum class ScaleMode {
    Fit, // as large as fits, aspect kept, bars of the clear colour beside it; filtered
    Whole, // by the largest whole multiple that fits, unfiltered (sharp pixel art); Fit when none does
    Unscaled, // no scaling: the frame takes the drawable's size ("none"; Xlib takes the word None)
};

// The name in a game's window table ("fit", "whole", "none") and back; false for another name.
const char* ScaleModeName(ScaleMode mode);
bool ScaleModeFromName(const std::string& name, ScaleMode& mode);

struct WindowOptions {
    bool resizable = false; // the player may resize or maximise the window
    ScaleMode scale = ScaleMode::Fit;
    int minWidth = 0; // the smallest window a resizable one may become; 0: no limit
    int minHeight = 0;

    bool operator==(const WindowOptions&) const = default;
};

// Applies to the open window at once and to every window opened later.
void SetWindowOptions(const WindowOptions& options);
WindowOptions CurrentWindowOptions();

// Full screen at the desktop's own size, or back to the window it was.
// Does nothing before a window is open.
void SetFullScreen(bool on);
bool IsFullScreen();

int GraphicsWidth(); // the logical frame the game draws in; 0 before a window is open
int GraphicsHeight();
int WindowWidth(); // the window, in window coordinates
int WindowHeight();
int DrawableWidth(); // the window's drawable area, in pixels
int DrawableHeight();
int DesktopWidth(); // the desktop of the display the window is on (the first before one is open)
int DesktopHeight();
bool HasFocus(); // the window has the keyboard focus

} // namespace lawyer2d
