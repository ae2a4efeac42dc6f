#pragma once

#include <thread>

namespace lawyer2d {

// Loads the X server's OpenGL driver on a thread of its own, through a
// display connection of its own, while the program's thread starts SDL's
// video system. Loading the driver (and the code generator a software
// renderer brings with it) is most of the time a window takes to open; once
// it is loaded, the window's own GLX set-up finds it there.
//
// It does nothing unless SDL will draw on X: DISPLAY is set, and
// SDL_VIDEODRIVER names no other driver. Whatever fails in it (no server, no
// GLX) is left for the window's own set-up to find and report, but for the
// GLX library's crash on a connection the server dropped meanwhile, which
// ends the program with "Unable to set graphics mode" and status 255.
class GlDriverPreload {
public:
    GlDriverPreload();
    // Waits for the thread and closes its connection. Call it once the window
    // has its context, which keeps the driver loaded.
    ~GlDriverPreload();

    GlDriverPreload(const GlDriverPreload&) = delete;
    GlDriverPreload& operator=(const GlDriverPreload&) = delete;

private:
    std::thread thread_;
    void* display_ = nullptr; // the thread's Display, closed here
    bool watching_ = false; // for the GLX library's crash on a dropped connection
};

} // namespace lawyer2d
