// screen-grab OUTPUT.png [WINDOW]: writes what the X screen shows inside the
// window (a window id, decimal or 0x hex), or the whole screen, as a PNG.

#include <X11/Xlib.h>
#include <cairo-xlib.h>
#include <cairo.h>

#include <cstdio>
#include <cstdlib>

namespace {

bool badWindow = false;

int NoteError(Display*, XErrorEvent*) {
    badWindow = true;
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: screen-grab OUTPUT.png [WINDOW]\n", stderr);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fputs("screen-grab: cannot open the X display\n", stderr);
        return 1;
    }
    const Window root = DefaultRootWindow(display);
    Window window = root;
    if (argc == 3) {
        char* end = nullptr;
        window = static_cast<Window>(std::strtoul(argv[2], &end, 0));
        if (*end != '\0' || window == 0) {
            std::fprintf(stderr, "screen-grab: not a window id: %s\n", argv[2]);
            XCloseDisplay(display);
            return 2;
        }
    }

    XSetErrorHandler(NoteError);
    XWindowAttributes attributes{};
    int x = 0, y = 0;
    Window child = 0;
    const bool known = XGetWindowAttributes(display, window, &attributes) != 0 &&
                       XTranslateCoordinates(display, window, root, 0, 0, &x, &y, &child) && !badWindow;
    if (!known) {
        std::fprintf(stderr, "screen-grab: no such window: %s\n", argv[2]);
        XCloseDisplay(display);
        return 1;
    }

    // Read from the screen rather than from the window itself, so that what
    // is grabbed is what is shown.
    XWindowAttributes screen{};
    XGetWindowAttributes(display, root, &screen);
    cairo_surface_t* source = cairo_xlib_surface_create(display, root, screen.visual, screen.width, screen.height);
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, attributes.width, attributes.height);
    cairo_t* cr = cairo_create(image);
    cairo_set_source_surface(cr, source, -x, -y);
    cairo_paint(cr);
    cairo_destroy(cr);
    const cairo_status_t status = cairo_surface_write_to_png(image, argv[1]);
    cairo_surface_destroy(image);
    cairo_surface_destroy(source);
    XCloseDisplay(display);
    cairo_debug_reset_static_data();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "screen-grab: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
