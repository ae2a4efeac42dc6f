#include "x_errors.h"

#include <X11/Xlib.h>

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

} // namespace

void KeepXErrorsFromEndingTheProgram() {
    static std::once_flag installed;
    std::call_once(installed, [] {
        XSetErrorHandler(ReportProtocolError);
        XSetIOErrorHandler(EndOnLostConnection);
    });
}

SettingUpGraphics::SettingUpGraphics() { ++settingUp; }

SettingUpGraphics::~SettingUpGraphics() { --settingUp; }

} // namespace lawyer2d
