/*
 * Exercises the free runtime functions against a recording backend, which logs each call with its
 * arguments and replays scripted clock readings. This shows what reaches the backend after the
 * runtime's own work, such as clamping the alpha, without opening a window. The last test replaces
 * the backend with none to check the error raised.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/recording/recording_backend.h"
#include "platform/runtime.h"

using namespace lawyer2d;

TEST(Runtime, ForwardsToTheCurrentBackend) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 60);
    SetBlendMode(3);
    DrawRectangle(1.5f, 2, 3, 4);
    EXPECT_EQ(backend->Ops(), (std::vector<std::string>{"OpenGraphics", "SetBlendMode", "DrawRectangle"}));
    EXPECT_EQ(backend->calls[2].args, (std::vector<double>{1.5, 2, 3, 4}));
}

TEST(Runtime, DrawAlphaIsClampedToZeroToOne) {
    ScopedRecordingBackend backend;
    // NaN fails ordinary comparisons, so a clamp must handle it on purpose: it has to arrive as 0,
    // while infinity becomes 1.
    const float inputs[] = {-1.0f, 0.0f, 0.25f, 1.0f, 7.0f, std::nanf(""), INFINITY};
    const double expected[] = {0.0, 0.0, 0.25, 1.0, 1.0, 0.0, 1.0};
    for (float alpha : inputs) SetDrawAlpha(alpha);
    auto calls = backend->CallsTo("SetDrawAlpha");
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].args[0], expected[i]) << i;
}

TEST(Runtime, ClockDifferenceSurvivesA32BitWrap) {
    ScopedRecordingBackend backend;
    // From 2147483600 it takes 48 steps to wrap to -2147483648, and 52 more to reach -2147483596.
    backend->clockReadings = {2147483600, -2147483596}; // 100 ms across the wrap
    const std::int32_t before = Milliseconds();
    const std::int32_t after = Milliseconds();
    // Unsigned subtraction wraps modulo 2^32, whereas subtracting the signed values would
    // overflow, which is undefined.
    const auto elapsed = static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - static_cast<std::uint32_t>(before));
    EXPECT_EQ(elapsed, 100);
}

TEST(Runtime, TrigonometryInDegrees) {
    EXPECT_DOUBLE_EQ(SinDegrees(90), 1.0);
    EXPECT_DOUBLE_EQ(CosDegrees(180), -1.0);
    EXPECT_NEAR(SinDegrees(270), -1.0, 1e-15);
    EXPECT_NEAR(CosDegrees(45), std::sqrt(0.5), 1e-15);
}

TEST(Runtime, CentreHandleUsesHalfTheSize) {
    TImage image;
    image.width = 64;
    image.height = 95;
    CentreHandle(image);
    EXPECT_EQ(image.handleX, 32.0f);
    // 95 / 2 must keep its half, so the division cannot be done in integers.
    EXPECT_EQ(image.handleY, 47.5f);
}

TEST(Runtime, WithNoBackendLinkedOrSetOpenGraphicsFailsAndSaysSo) {
    // This test links no real backend, so the default is the null one.
    SetBackend(nullptr);
    try {
        OpenGraphics(640, 512, 0, 60);
        // Reached only if OpenGraphics returns instead of throwing.
        ADD_FAILURE() << "a window opened without a backend";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Unable to set graphics mode");
        EXPECT_EQ(error.cause(), "no graphics backend is set: link the SDL backend (platform/sdl) or call SetBackend");
    }
}
