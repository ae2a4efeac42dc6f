#include <cstdio>
#include <exception>
#include <memory>

#include "app/program.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/runtime_error.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

int main() {
    try {
        EnterExecutableFolder();
        SetBackend(std::make_shared<SdlBackend>());
        return RunProgram();
    } catch (const RuntimeError& error) {
        // The fixed message first, then what it is about and why.
        std::fprintf(stderr, "%s\n", error.what());
        if (!error.cause().empty()) std::fprintf(stderr, "%s\n", error.cause().c_str());
        return 255;
    } catch (const std::exception& error) {
        // Anything else that escapes (out of memory) ends the program the same way.
        std::fprintf(stderr, "%s\n", error.what());
        return 255;
    }
}
