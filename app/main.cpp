#include <exception>

#include "app/program.h"
#include "platform/core/files.h"
#include "platform/core/runtime.h"
#include "platform/core/runtime_error.h"

using namespace lawyer2d;

int main() {
    // The backend is the one the program links: the SDL window on the
    // desktop, the page's canvas in the web build.
    try {
        EnterExecutableFolder();
        return EndProgram(RunProgram());
    } catch (const std::exception& error) {
        // The fixed message first, then what it is about and why; anything
        // else that escapes (out of memory) ends the program the same way.
        return EndProgram(ReportFailure(error));
    }
}
