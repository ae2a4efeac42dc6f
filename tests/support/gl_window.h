#pragma once

// One real window per test process. Link the test with platform_sdl and
// mark it DISPLAY.
//
//   TestBackend(): the process's SdlBackend, installed as the runtime's
//                  backend, no window opened yet.
//   TestWindow():  the same backend with a 640 by 512 unpaced window open.
//                  Later calls return it as it is; call OpenGraphics again to
//                  reset the drawing state.
//   PixelAt(x, y): the back buffer's RGBA at one window pixel.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

inline SdlBackend& TestBackend() {
    static const std::shared_ptr<SdlBackend> backend = [] {
        auto made = std::make_shared<SdlBackend>();
        SetBackend(made);
        return made;
    }();
    return *backend;
}

inline SdlBackend& TestWindow() {
    static const bool opened = [] {
        TestBackend();
        OpenGraphics(640, 512, 0, 0);
        return true;
    }();
    (void)opened;
    return TestBackend();
}

inline std::array<int, 4> PixelAt(int x, int y) {
    const std::vector<std::uint8_t> p = TestWindow().ReadPixels(x, y, 1, 1);
    if (p.size() < 4) return {-1, -1, -1, -1};
    return {p[0], p[1], p[2], p[3]};
}
