/*
 * Checks that linking the SDL backend is enough to make it the default: OpenGraphics selects it,
 * and a pixel read back proves that drawing reaches a real window.
 */
#include <gtest/gtest.h>

#include "platform/core/backend.h"
#include "platform/core/runtime.h"
#include "platform/sdl/sdl_backend.h"

using namespace lawyer2d;

// This program links the SDL backend and never calls SetBackend.
TEST(DefaultBackend, ALinkedSdlBackendOpensTheWindow) {
    OpenGraphics(64, 48, 0, 0);
    auto* sdl = dynamic_cast<SdlBackend*>(&CurrentBackend());
    ASSERT_NE(sdl, nullptr);
    SetClearColor(10, 20, 30);
    ClearFrame();
    const std::vector<std::uint8_t> pixel = sdl->ReadPixels(5, 5, 1, 1);
    EXPECT_EQ(pixel, (std::vector<std::uint8_t>{10, 20, 30, 255}));
}
