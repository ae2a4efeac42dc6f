// play FOLDER (installed as lawyer2d FOLDER): runs the game whose main.lua
// lies in FOLDER.
#include <cstdio>
#include <cstring>
#include <exception>

#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"
#include "play/game_runner.h"

using namespace lawyer2d;

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        // Installed, the runner is named lawyer2d; in the build tree, play.
        const char* program = argc > 0 ? argv[0] : "play";
        const char* slash = std::strrchr(program, '/');
        std::fprintf(stderr,
                     "usage: %s FOLDER\n  runs FOLDER/main.lua; F5 or saving a .lua file of FOLDER starts it afresh\n",
                     slash ? slash + 1 : program);
        return 2;
    }
    // The backend is the one the program links: the SDL window on the
    // desktop, the page's canvas in the web build.
    try {
        return EndProgram(RunGame(argv[1]));
    } catch (const std::exception& error) {
        // The window cannot be opened: nothing can show an error screen.
        return EndProgram(ReportFailure(error));
    }
}
