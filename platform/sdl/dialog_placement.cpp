/*
 * Moves SDL's message box to the middle of the game's window from a helper thread. The constructor
 * records the window's place and size and starts the thread, which then polls two flags: `forked`,
 * set by the fork handler, and `answered`, set by the destructor. Between the two it finds the box
 * by its title, places it and gives it the keys. The destructor joins the thread before it frees
 * the Work they share.
 */
#include "dialog_placement.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <latch>
#include <thread>

namespace lawyer2d {

namespace {

// Global because a pthread_atfork handler takes no argument.
std::atomic<bool> forked{false};

// Must equal the title AskToConfirm gives the box, or the search finds nothing.
constexpr const char* kDialogTitle = "Confirm";

// The top-level window titled "Confirm" other than `game`, or 0.
Window FindDialog(Display* display, Window game) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) return 0;
    Window found = 0;
    // XQueryTree lists windows from bottom to top, so counting down meets the topmost match first.
    for (unsigned i = count; i-- > 0 && found == 0;) {
        if (children[i] == game) continue;
        // The title's bytes, whatever its encoding says: "Confirm" is ASCII.
        XTextProperty name{};
        if (XGetWMName(display, children[i], &name) && name.value != nullptr) {
            const std::size_t size = std::strlen(kDialogTitle);
            if (name.nitems == size && std::memcmp(name.value, kDialogTitle, size) == 0) found = children[i];
            XFree(name.value);
        }
    }
    if (children != nullptr) XFree(children);
    return found;
}

} // namespace

struct DialogPlacement::Work {
    std::atomic<bool> answered{false};
    std::latch asleep{1};
    std::string display;
    Window game = 0;
    int x = 0, y = 0, width = 0, height = 0; // the game's window on the screen
    std::thread thread;

    void Run() {
        asleep.count_down();
        while (!forked.load() && !answered.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // Answered without a fork being seen: there is nothing to place, so no connection is
        // opened.
        if (answered.load()) return;
        Display* connection = XOpenDisplay(display.c_str());
        if (connection == nullptr) return;
        bool placed = false;
        while (!answered.load()) {
            const Window dialog = FindDialog(connection, game);
            XWindowAttributes attributes{};
            // The box may not exist or be mapped yet, so the loop tries again every 5 ms. Focusing
            // a window that is not viewable is an X error.
            if (dialog != 0 && XGetWindowAttributes(connection, dialog, &attributes) &&
                attributes.map_state == IsViewable) {
                // A box 200 wide over a window 800 wide at x = 100 goes to 100 + (800 - 200) / 2 =
                // 400.
                XMoveWindow(connection, dialog, x + (width - attributes.width) / 2,
                            y + (height - attributes.height) / 2);
                XRaiseWindow(connection, dialog);
                XSetInputFocus(connection, dialog, RevertToParent, CurrentTime);
                XSync(connection, False);
                placed = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Once answered, the keys go back to the game's window (the focus
        // would revert to the root window, which passes them to nobody).
        while (placed && !answered.load()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        if (placed) {
            XSetInputFocus(connection, game, RevertToParent, CurrentTime);
            XSync(connection, False);
        }
        XCloseDisplay(connection);
    }
};

void DialogPlacement::ForkHappened() { forked.store(true); }

DialogPlacement::DialogPlacement(SDL_Window* window) {
    if (window == nullptr) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    work_ = new Work;
    work_->display = DisplayString(info.info.x11.display);
    work_->game = info.info.x11.window;
    SDL_GetWindowPosition(window, &work_->x, &work_->y);
    SDL_GetWindowSize(window, &work_->width, &work_->height);
    // Cleared before the thread starts, so that an earlier fork is not taken for this box's.
    forked.store(false);
    work_->thread = std::thread([work = work_] { work->Run(); });
    work_->asleep.wait();
}

DialogPlacement::~DialogPlacement() {
    if (work_ == nullptr) return;
    work_->answered.store(true);
    work_->thread.join();
    delete work_;
}

} // namespace lawyer2d
