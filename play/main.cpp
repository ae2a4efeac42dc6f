// play FOLDER: runs the game whose main.lua lies in FOLDER.
#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>

#include "platform/core/backend.h"
#include "platform/core/runtime_error.h"
#include "platform/sdl/sdl_backend.h"
#include "play/game_runner.h"

using namespace lawyer2d;

int main(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[1], "--help") == 0) {
        std::fprintf(
            stderr,
            "usage: play FOLDER\n  runs FOLDER/main.lua; F5 or saving a .lua file of FOLDER starts it afresh\n");
        return 2;
    }
    try {
        SetBackend(std::make_shared<SdlBackend>());
        return RunGame(argv[1]);
    } catch (const std::exception& error) {
        // The window cannot be opened: nothing can show an error screen.
        return ReportFailure(error);
    }
}
