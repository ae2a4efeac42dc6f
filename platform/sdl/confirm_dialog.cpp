#include "confirm_dialog.h"

#include <SDL.h>
#include <pthread.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <mutex>

#include "dialog_placement.h"
#include "dialog_text.h"

namespace lawyer2d {

namespace {

// SDL shows the box from a process of its own, forked while the box is up.
// That process must end with the program: a signal that kills the program
// would otherwise leave it running, its window still on the screen.
std::atomic<pid_t> askingProcess{0}; // the program's id while a box is up

void EndWithTheProgram() {
    const pid_t parent = askingProcess.load();
    if (parent == 0) return; // a fork that is not the box's
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent) _exit(1); // the program ended before the line above
}

// Marks the time a box is up, for the forks made meanwhile.
class BoxUp {
public:
    BoxUp() {
        static std::once_flag registered;
        std::call_once(registered, [] { pthread_atfork(nullptr, DialogPlacement::ForkHappened, EndWithTheProgram); });
        askingProcess.store(getpid());
    }
    ~BoxUp() { askingProcess.store(0); }
    BoxUp(const BoxUp&) = delete;
    BoxUp& operator=(const BoxUp&) = delete;
};

} // namespace

bool AskToConfirm(SDL_Window* window, const std::string& text, bool serious) {
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "OK"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "Cancel"},
    };
    SDL_MessageBoxData box{};
    box.flags = serious ? SDL_MESSAGEBOX_WARNING : SDL_MESSAGEBOX_INFORMATION;
    box.window = window;
    box.title = "Confirm";
    const std::string question = DialogText(text);
    box.message = question.c_str();
    box.numbuttons = 2;
    box.buttons = buttons;
    int pressed = -1;
    const BoxUp up;
    const DialogPlacement placement(window);
    const bool shown = SDL_ShowMessageBox(&box, &pressed) == 0;
    // Unanswered counts as Cancel; say why, or a player is left wondering why
    // Escape does nothing (an X server without its core fonts refuses the box).
    if (!shown) std::fprintf(stderr, "The \"Confirm\" dialog could not be shown: %s\n", SDL_GetError());
    return shown && pressed == 1;
}

} // namespace lawyer2d
