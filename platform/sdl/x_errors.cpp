#include "x_errors.h"

#include <X11/Xlib.h>

#include <signal.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace lawyer2d {

namespace {

std::atomic<int> settingUp{0};

int ReportProtocolError(Display* display, XErrorEvent* error) {
    char text[256] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "X error: %s (request %d.%d)\n", text, error->request_code, error->minor_code);
    return 0;
}

int EndOnLostConnection(Display* display) {
    const char* name = display ? DisplayString(display) : "";
    if (settingUp.load() > 0) std::fprintf(stderr, "Unable to set graphics mode\n");
    std::fprintf(stderr, "the connection to the X server \"%s\" was lost\n", name ? name : "");
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(255);
}

void IgnoreBrokenPipe(int) {}

// A write to the socket of a server that has just gone raises SIGPIPE, whose
// default action ends the process (status 141) before Xlib sees the lost
// connection. With a handler of ours the write fails with EPIPE instead and
// Xlib calls EndOnLostConnection. A handler, not SIG_IGN, so that programs
// the game starts get the default action back. A handler the program set
// itself is kept.
void CatchBrokenPipes() {
    struct sigaction current {};
    if (sigaction(SIGPIPE, nullptr, &current) != 0 || current.sa_handler != SIG_DFL) return;
    struct sigaction ignore {};
    ignore.sa_handler = IgnoreBrokenPipe;
    ignore.sa_flags = SA_RESTART;
    sigemptyset(&ignore.sa_mask);
    sigaction(SIGPIPE, &ignore, nullptr);
}

} // namespace

void KeepXErrorsFromEndingTheProgram() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        XSetErrorHandler(ReportProtocolError);
        XSetIOErrorHandler(EndOnLostConnection);
        CatchBrokenPipes();
    });
}

SettingUpGraphics::SettingUpGraphics() { ++settingUp; }

SettingUpGraphics::~SettingUpGraphics() { --settingUp; }

} // namespace lawyer2d
