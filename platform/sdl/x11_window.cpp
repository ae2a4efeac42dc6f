/*
 * Talks to the X server directly, through the Xlib handles SDL gives out, to look for a window
 * manager or place a window.
 */
#include "x11_window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace lawyer2d {

namespace {

bool XWindowOf(SDL_Window* window, SDL_SysWMinfo& info) {
    // SDL reads this version before it fills the struct.
    SDL_VERSION(&info.version);
    return window && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11;
}

} // namespace

bool WithoutWindowManager(SDL_Window* window) {
    SDL_SysWMinfo info;
    if (!XWindowOf(window, info)) return false;
    Display* display = info.info.x11.display;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    // No client has named this atom on the server, so none can have set the property.
    if (check == None) return true;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // A missing property still returns Success, but with count 0.
    const bool found = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data) == Success &&
                       count == 1;
    if (data) XFree(data);
    return !found;
}

void PlaceXWindow(SDL_Window* window, int x, int y, int width, int height) {
    SDL_SysWMinfo info;
    // X rejects a zero size, and a negative one would turn huge as unsigned.
    if (!XWindowOf(window, info) || width <= 0 || height <= 0) return;
    XMoveResizeWindow(info.info.x11.display, info.info.x11.window, x, y, static_cast<unsigned>(width),
                      static_cast<unsigned>(height));
    // Xlib queues requests; this sends the move now.
    XFlush(info.info.x11.display);
}

} // namespace lawyer2d
