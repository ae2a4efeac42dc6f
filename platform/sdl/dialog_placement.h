#pragma once

struct SDL_Window;

namespace lawyer2d {

// While SDL's message box is up, centres it on the game's window and gives
// it the keyboard focus, as a window manager would: without one (a bare X
// server) the box opens where SDL put it and takes no keys, so Return and
// Escape did nothing. A no-op where the window is not an X11 window.
//
// SDL shows the box from a forked process. A thread of ours that held a
// lock at that moment would leave the lock taken in the fork, so the
// placing thread is started, and sleeps without locks, before the box
// opens; it starts its work (a display connection of its own) only once
// the fork has happened, and ends when the box is answered.
class DialogPlacement {
public:
    explicit DialogPlacement(SDL_Window* window);
    ~DialogPlacement();
    DialogPlacement(const DialogPlacement&) = delete;
    DialogPlacement& operator=(const DialogPlacement&) = delete;

    // Called in the program's process after a fork (pthread_atfork).
    static void ForkHappened();

private:
    struct Work;
    Work* work_ = nullptr;
};

} // namespace lawyer2d
