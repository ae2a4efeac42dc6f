#include "gl_driver_preload.h"

#include <GL/glx.h>
#include <X11/Xlib.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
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

// The socket of the preload's connection while its thread runs, and
// whether the server refused or had gone before it could connect.
std::atomic<int> watched{-1};
std::atomic<bool> unreachable{false};
struct sigaction previousSegv {};

// The GLX library reads replies from a connection the server has just
// dropped without looking whether it got one, and crashes. A crash while
// the preload's own connection is broken, or while the server it asked
// for could not be reached at all (it was killed before the preload
// connected, after the window's own connection was made), is that, and ends
// the program as a lost connection does (x_errors.h); any other is left to
// crash as it would.
void OnCrash(int signal) {
    const int socket = watched.load();
    pollfd connection{socket, 0, 0};
    const bool broken = socket >= 0 && poll(&connection, 1, 0) == 1 && (connection.revents & (POLLHUP | POLLERR));
    if (broken || unreachable.load()) {
        static const char message[] = "Unable to set graphics mode\nthe connection to the X server was lost\n";
        [[maybe_unused]] const ssize_t written = write(2, message, sizeof message - 1);
        _exit(255);
    }
    sigaction(signal, &previousSegv, nullptr);
}

} // namespace

GlDriverPreload::GlDriverPreload() {
    if (!DrawsOnX() || !XInitThreads()) return;
    struct sigaction onCrash {};
    onCrash.sa_handler = OnCrash;
    sigemptyset(&onCrash.sa_mask);
    watching_ = sigaction(SIGSEGV, &onCrash, &previousSegv) == 0;
    try {
        thread_ = std::thread([this] {
            Display* display = XOpenDisplay(nullptr);
            display_ = display;
            if (!display) {
                unreachable = true;
                return;
            }
            watched = ConnectionNumber(display);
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
    if (watching_) sigaction(SIGSEGV, &previousSegv, nullptr);
    watched = -1;
    unreachable = false;
    if (display_) XCloseDisplay(static_cast<Display*>(display_));
}

} // namespace lawyer2d
