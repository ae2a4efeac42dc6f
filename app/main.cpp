#include <cstdio>
#include <memory>

#include "platform/files.h"
#include "platform/backend.h"
#include "platform/runtime.h"
#include "platform/sdl/sdl_backend.h"

int main() {
    try {
        EnterExecutableFolder();
        SetBackend(std::make_shared<SdlBackend>());
        OpenGraphics(640, 512, 0, 60);
        SetClearColor(155, 155, 155);
        while (!KeyWasHit(27)) {
            PresentFrame();
            ClearFrame();
        }
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 255;
    }
    return 0;
}
