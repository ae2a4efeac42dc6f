#include <exception>
#include <memory>

#include "app/program.h"
#include "platform/core/backend.h"
#include "platform/core/files.h"
#include "platform/core/runtime_error.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

int main() {
    try {
        EnterExecutableFolder();
        SetBackend(std::make_shared<SdlBackend>());
        return RunProgram();
    } catch (const std::exception& error) {
        // The fixed message first, then what it is about and why; anything
        // else that escapes (out of memory) ends the program the same way.
        return ReportFailure(error);
    }
}
