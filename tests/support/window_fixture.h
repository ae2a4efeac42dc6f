#pragma once

// What the window's pixel tests share (see gl_window.h): a fixture that
// starts each test in the window as OpenGraphics leaves it, and a region of
// the window's pixels as text.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/gl_window.h"

// Each test draws in the process's window, its drawing state reset by
// OpenGraphics.
class WindowFixture : public ::testing::Test {
protected:
    void SetUp() override {
        TestWindow();
        OpenGraphics(640, 512, 0, 0);
    }
};

// '#' for every pixel that is not black, '.' for the rest, one line a row.
inline std::string Coverage(int x0, int y0, int width, int height) {
    const std::vector<std::uint8_t> p = TestWindow().ReadPixels(x0, y0, width, height);
    std::string out;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint8_t* px = &p[(static_cast<std::size_t>(y) * width + x) * 4];
            out += (px[0] | px[1] | px[2]) ? '#' : '.';
        }
        out += '\n';
    }
    return out;
}
