#pragma once

// Include this last: Xlib's macros clash with common names.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>

#include <cstdlib>
#include <string>

// Releases every key that the X server holds down, and says whether none is
// left down. A key that an earlier program pressed and never released (one
// stopped between the two, or a release that went astray) keeps repeating
// into whichever window has the focus: a window then sees it held, and a
// press of that key counts as no press at all.
inline bool ReleaseHeldKeys() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return false;
    const auto HeldKeyNames = [display] {
        char keys[32];
        XQueryKeymap(display, keys);
        std::string names;
        for (int code = 8; code < 256; ++code) {
            if (!(keys[code / 8] & (1 << (code % 8)))) continue;
            const KeySym symbol = XkbKeycodeToKeysym(display, static_cast<KeyCode>(code), 0, 0);
            const char* name = symbol == NoSymbol ? nullptr : XKeysymToString(symbol);
            names += " " + std::string(name ? name : "?");
        }
        return names;
    };
    std::string held = HeldKeyNames();
    if (!held.empty()) {
        std::system(("xdotool keyup" + held + " > /dev/null 2>&1").c_str());
        held = HeldKeyNames();
    }
    XCloseDisplay(display);
    return held.empty();
}
