#include "gl_driver_preload.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lawyer2d {

namespace {

bool DrawsOnX() {
    const char* display = std::getenv("DISPLAY");
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return display && *display && (!driver || !*driver || std::strcmp(driver, "x11") == 0);
}

} // namespace

GlDriverPreload::GlDriverPreload() {
    if (!DrawsOnX() || !XInitThreads()) return;
    try {
        thread_ = std::thread([this] {
            Display* display = XOpenDisplay(nullptr);
            display_ = display;
            if (!display) return;
            // Asking a screen for its GLX extensions makes the GLX library
            // pick the screen's driver and load it. Whether the server has
            // GLX at all is asked first: that question prints nothing where
            // it has not, which the window's own set-up then reports.
            int errorBase = 0, eventBase = 0;
            if (glXQueryExtension(display, &errorBase, &eventBase))
                glXQueryExtensionsString(display, DefaultScreen(display));
        });
    } catch (const std::system_error&) {
        // No thread to spare: the window loads the driver itself.
    }
}

GlDriverPreload::~GlDriverPreload() {
    if (thread_.joinable()) thread_.join();
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

} // namespace lawyer2d
