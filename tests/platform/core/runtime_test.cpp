/*
 * Checks the free functions that stand between a program and its graphics backend: what they pass
 * on as given, what they clamp and what they refuse before a backend sees it. Some tests read the
 * call log of a scoped recording backend; others check plain arithmetic, the error raised when no
 * backend is set, and the buffers in which pixels travel. SetBackend changes state shared by the
 * whole process, so a test that calls it directly has to leave null behind.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/image/picture_loading.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

TEST(Runtime, ForwardsToTheCurrentBackend) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 60);
    SetBlendMode(3);
    DrawRectangle(1.5f, 2, 3, 4);
    EXPECT_EQ(backend->Ops(), (std::vector<std::string>{"OpenGraphics", "SetBlendMode", "DrawRectangle"}));
    // Call 2 is the rectangle, after OpenGraphics and SetBlendMode. 1.5 is exact in binary, so the
    // float compares equal once widened to double.
    EXPECT_EQ(backend->calls[2].args, (std::vector<double>{1.5, 2, 3, 4}));
}

TEST(Runtime, DrawAlphaIsClampedToZeroToOne) {
    ScopedRecordingBackend backend;
    // NaN is the awkward input: comparisons with it are false, so a simple clamp can let it
    // through. Here it has to come out as 0, while infinity becomes 1.
    const float inputs[] = {-1.0f, 0.0f, 0.25f, 1.0f, 7.0f, std::nanf(""), INFINITY};
    const double expected[] = {0.0, 0.0, 0.25, 1.0, 1.0, 0.0, 1.0};
    for (float alpha : inputs) SetDrawAlpha(alpha);
    auto calls = backend->CallsTo("SetDrawAlpha");
    // The counts must agree first, because the loop below uses the call's position as an index
    // into expected.
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) EXPECT_EQ(calls[i].args[0], expected[i]) << i;
}

// A polygon's outline takes the points a filled one does, a line through
// points at least two; past the limit each raises.
TEST(Runtime, PathShapesReachTheBackendWithinTheirPointLimits) {
    struct Case {
        bool outline;
        std::size_t count;
        bool drawn;
        const char* refused; // the message raised, or null
    };
    // Too few points and too many are treated differently. An outline of 2 points draws nothing
    // and raises nothing, while one point past the maximum raises; the maximum itself is still
    // drawn.
    const Case cases[] = {
        {true, 2, false, nullptr},
        {true, 3, true, nullptr},
        {true, kMaxPolygonPoints, true, nullptr},
        {true, kMaxPolygonPoints + 1, false, kTooManyPolygonPoints},
        {false, 1, false, nullptr},
        {false, 2, true, nullptr},
        {false, kMaxPolygonPoints, true, nullptr},
        {false, kMaxPolygonPoints + 1, false, kTooManyLinePoints},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        std::vector<TPoint> points(c.count);
        for (std::size_t i = 0; i < c.count; ++i) points[i] = {static_cast<float>(i), static_cast<float>(i % 3)};
        try {
            if (c.outline) {
                DrawPolygonOutline(5, 6, points);
            } else {
                DrawPolyline(points);
            }
            // Reached only when nothing was raised, so a row that names a message fails here.
            EXPECT_EQ(c.refused, nullptr) << c.count;
        } catch (const RuntimeError& error) {
            EXPECT_STREQ(error.what(), c.refused) << c.count;
        }
        const std::vector<std::string> drawn{c.outline ? "DrawPolygonOutline" : "DrawPolyline"};
        // A shape that is too short or refused must leave the log empty, so the point count is
        // checked before the backend is called.
        EXPECT_EQ(backend->Ops(), c.drawn ? drawn : std::vector<std::string>{}) << c.count;
        if (c.drawn) {
            // Each point is logged as two numbers, and an outline adds two for its position: 3
            // points give 2 * 3 + 2 = 8, while a polyline of 2 points gives 4.
            EXPECT_EQ(backend->calls[0].args.size(), 2 * c.count + (c.outline ? 2 : 0));
        }
    }
}

TEST(Runtime, TrigonometryInDegrees) {
    EXPECT_DOUBLE_EQ(SinDegrees(90), 1.0);
    EXPECT_DOUBLE_EQ(CosDegrees(180), -1.0);
    // Degrees are turned into radians with a rounded pi, so these results may be off by a tiny
    // amount.
    EXPECT_NEAR(SinDegrees(270), -1.0, 1e-15);
    EXPECT_NEAR(CosDegrees(45), std::sqrt(0.5), 1e-15);
}

TEST(Runtime, CentreHandleUsesHalfTheSize) {
    TImage image;
    image.width = 64;
    // The odd height shows that the half is not rounded: 95 gives 47.5, where integer division
    // would give 47.
    image.height = 95;
    CentreHandle(image);
    EXPECT_EQ(image.handleX, 32.0f);
    EXPECT_EQ(image.handleY, 47.5f);
}

TEST(Runtime, WithNoBackendLinkedOrSetOpenGraphicsFailsAndSaysSo) {
    // This test links no real backend, so the default is the null one.
    SetBackend(nullptr);
    try {
        OpenGraphics(640, 512, 0, 60);
        // Without this line a call that returned quietly would let the test pass.
        ADD_FAILURE() << "a window opened without a backend";
    } catch (const RuntimeError& error) {
        EXPECT_STREQ(error.what(), "Unable to set graphics mode");
        EXPECT_EQ(error.cause(), "no graphics backend is set: link the SDL backend (platform/sdl) or call SetBackend");
    }
}

namespace {

// Notes, for each picture made, which way the pixels came and the buffer they came in.
class BufferNotingBackend : public RecordingBackend {
public:
    struct Made {
        bool taken; // given by move, for the backend to free as it likes
        // Kept only to compare addresses. The memory belongs to the pixmap and may be gone after
        // the call, so the contents are copied into rgba.
        const std::uint8_t* buffer; // where the pixels were
        std::vector<std::uint8_t> rgba;
    };
    std::vector<Made> made;

    TImagePtr CreatePicture(const TPixmap& pixels, int flags) override {
        made.push_back({false, pixels.rgba.data(), pixels.rgba});
        return RecordingBackend::CreatePicture(pixels, flags);
    }
    TImagePtr CreatePicture(TPixmap&& pixels, int flags) override {
        made.push_back({true, pixels.rgba.data(), pixels.rgba});
        // A named rvalue reference is an lvalue, so this picks the base's reading overload; the
        // move is noted here but not passed on.
        return RecordingBackend::CreatePicture(pixels, flags);
    }
};

} // namespace

TEST(Runtime, PixelsGivenByMoveReachTheBackendInTheirOwnBuffer) {
    // Two pixels, black and red, without an alpha channel: masked loading clears the black one.
    const TPixmap source{2, 1, false, {0, 0, 0, 255, 255, 0, 0, 255}};
    const std::vector<std::uint8_t> masked = {0, 0, 0, 0, 255, 0, 0, 255};
    auto backend = std::make_shared<BufferNotingBackend>();
    SetBackend(backend);
    enum class Way { kRead, kMoved, kDecoded };
    struct Case {
        const char* name;
        Way way;
        bool mask;
        bool taken, sameBuffer; // what the backend gets
    };
    // A masked read is the mixed case: the caller's pixels may not change, so masking works on a
    // copy. That copy is then given by move, which makes taken true although the buffer is a new
    // one.
    const Case cases[] = {
        {"read, as it is", Way::kRead, false, false, true},
        {"read, masked", Way::kRead, true, true, false}, // a masked copy, the caller's pixels untouched
        {"moved, as it is", Way::kMoved, false, true, true},
        {"moved, masked", Way::kMoved, true, true, true}, // masked where they are
        {"decoded", Way::kDecoded, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        backend->made.clear();
        // Each case gets a fresh copy, since the moving ones use it up. Moving a vector hands over
        // its buffer, so an unchanged address shows that no pixels were copied on the way.
        TPixmap pixels = source;
        const std::uint8_t* buffer = pixels.rgba.data();
        const int flags = c.mask ? kPictureMasked : 0;
        TImagePtr picture;
        if (c.way == Way::kRead)
            picture = LoadPicture(std::as_const(pixels), flags);
        else if (c.way == Way::kMoved)
            picture = LoadPicture(std::move(pixels), flags);
        else
            picture = MakeDecodedPicture("some.png", {std::move(pixels), ""}, {{}, flags});
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 2);
        ASSERT_EQ(backend->made.size(), 1u);
        EXPECT_EQ(backend->made[0].taken, c.taken);
        EXPECT_EQ(backend->made[0].buffer == buffer, c.sameBuffer);
        EXPECT_EQ(backend->made[0].rgba, c.mask ? masked : source.rgba);
        // Only the reading way leaves the caller with pixels to compare; the other two have moved
        // them away.
        if (c.way == Way::kRead) {
            EXPECT_EQ(pixels.rgba, source.rgba) << "the caller's pixels stay as they were";
        }
    }
    // Takes the noting backend out of the runtime, so tests that run later do not reach it.
    SetBackend(nullptr);
}
