// Apply and Set against the recording backend: which runtime calls, in which order.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "draw/draw_style.h"
#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "recorded_call.h"

using namespace lawyer2d;

namespace {

// The action is stored as a function because the table is built before any recording backend is
// installed. It runs later, once the backend for its case is in place.
struct StateCase {
    const char* name;
    std::function<void()> run;
    std::vector<RecordedCall> expected;
};

} // namespace

// The blend mode comes first and the colour last. Alpha and smoothing are sent in between only
// from blend 3 upwards, so with 2 or -7 the runtime keeps whatever it had. Smoothing is on for 1
// and off for 0 and 2. Channels such as -1 and 256 pass through unclamped.
TEST(DrawStyleState, ApplyAndSetCallTheRuntimeInOrder) {
    const StateCase cases[] = {
        {"Apply blend 2 leaves alpha and smoothing alone",
         [] { DrawStyle::Apply(1, 2, 3, 2, 0.5f, 1); },
         {Call("SetBlendMode", {2}), Call("SetDrawColor", {1, 2, 3})}},
        {"Apply with a negative blend number is below 2",
         [] { DrawStyle::Apply(1, 2, 3, -7, 0.5f, 1); },
         {Call("SetBlendMode", {-7}), Call("SetDrawColor", {1, 2, 3})}},
        {"Apply blend 3 smooth 2 sets alpha, smoothing off",
         [] { DrawStyle::Apply(10, 20, 30, 3, 0.25f, 2); },
         {Call("SetBlendMode", {3}), Call("SetDrawAlpha", {0.25}), Call("SetLineSmooth", {0}),
          Call("SetDrawColor", {10, 20, 30})}},
        {"Apply blend 9 smooth 1 sets alpha, smoothing on",
         [] { DrawStyle::Apply(-1, 256, 0, 9, 0.75f, 1); },
         {Call("SetBlendMode", {9}), Call("SetDrawAlpha", {0.75}), Call("SetLineSmooth", {1}),
          Call("SetDrawColor", {-1, 256, 0})}},
        {"Set blend 4 smooth 1 switches smoothing on",
         [] { DrawStyle::Create(5, 6, 7, 4, 0.5f, 1)->Set(); },
         {Call("SetBlendMode", {4}), Call("SetDrawAlpha", {0.5}), Call("SetLineSmooth", {1}),
          Call("SetDrawColor", {5, 6, 7})}},
        {"Set blend 4 smooth 0 switches smoothing off",
         [] { DrawStyle::Create(5, 6, 7, 4, 0.5f, 0)->Set(); },
         {Call("SetBlendMode", {4}), Call("SetDrawAlpha", {0.5}), Call("SetLineSmooth", {0}),
          Call("SetDrawColor", {5, 6, 7})}},
        {"Set blend 2 leaves alpha and smoothing alone",
         [] { DrawStyle::Create(5, 6, 7, 2, 0.5f, 1)->Set(); },
         {Call("SetBlendMode", {2}), Call("SetDrawColor", {5, 6, 7})}},
        {"Set without a colour draws white",
         [] {
             // Only blend is changed, since the default of 1 would skip the alpha and smoothing
             // calls. The expected alpha 1 and smoothing 0 are the style's own defaults.
             DrawStyle style;
             style.blend = 3;
             style.Set();
         },
         {Call("SetBlendMode", {3}), Call("SetDrawAlpha", {1}), Call("SetLineSmooth", {0}),
          Call("SetDrawColor", {255, 255, 255})}},
    };
    // A new backend for each case keeps the calls of earlier cases out of the comparison.
    for (const StateCase& c : cases) {
        ScopedRecordingBackend backend;
        c.run();
        EXPECT_EQ(backend->calls, c.expected) << c.name;
    }
}

// Set must go through the colour's virtual Set and not read its channels. Grey leaves r, g and b
// at their default of 255, so 128 can only come from the override.
TEST(DrawStyleState, SetUsesTheColorsOwnSet) {
    struct Grey : Color {
        void Set() override { SetDrawColor(128, 128, 128); }
    };
    ScopedRecordingBackend backend;
    DrawStyle style;
    style.color = std::make_shared<Grey>();
    style.Set();
    // The last call is enough here, because Set sends the colour after everything else.
    EXPECT_EQ(backend->calls.back(), Call("SetDrawColor", {128, 128, 128}));
}
