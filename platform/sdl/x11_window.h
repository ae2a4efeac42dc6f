#pragma once

struct SDL_Window;

namespace lawyer2d {

// Full screen is the window manager's job: SDL asks it and takes the new
// size as given. On an X server with no window manager (a bare Xvfb) nobody
// answers, and the window would keep its size while SDL reports the
// display's. These do the window manager's part there.

// True when the window is on X and no EWMH window manager runs.
bool WithoutWindowManager(SDL_Window* window);
// Moves and resizes the X window itself.
void PlaceXWindow(SDL_Window* window, int x, int y, int width, int height);

} // namespace lawyer2d
