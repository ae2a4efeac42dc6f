/*
 * Feeds hand-made samples to SampledGamepads and checks the events, pad numbers, button states,
 * hit counts and axis values it derives from them. Each Update is given the full set of pads
 * present at that moment, and the differences from the set before become events in the queue. Pads
 * are numbered from 1 by the lowest free number, apart from the index that the sample carries.
 * State lasts from one Update to the next, so the order of the samples matters.
 */
#include "platform/core/sampled_gamepads.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using namespace lawyer2d;
using Sample = SampledGamepads::Sample;

// Each entry in held is used directly as an index into the sample's buttons, so it has to be a
// valid button code.
Sample Pad(int index, const char* id, std::initializer_list<int> held = {}, bool standard = true) {
    Sample sample{index, id, standard, {}, {}};
    for (int button : held) sample.buttons[static_cast<std::size_t>(button)] = true;
    return sample;
}

// Taking empties the queue, so each comparison sees only the events since the one before.
std::vector<TInputEvent> Taken(InputEventQueue& queue) {
    std::vector<TInputEvent> events;
    for (TInputEvent event; queue.Take(event);) events.push_back(event);
    return events;
}

// Fields not named here keep their defaults, so comparing whole events also catches a field that
// was filled by mistake.
TInputEvent Added(int pad) { return {.kind = TEventKind::kGamepadAdded, .pad = pad}; }
TInputEvent Removed(int pad) { return {.kind = TEventKind::kGamepadRemoved, .pad = pad}; }
TInputEvent Pressed(int pad, int button) { return {.kind = TEventKind::kGamepadPressed, .button = button, .pad = pad}; }
TInputEvent Released(int pad, int button) {
    return {.kind = TEventKind::kGamepadReleased, .button = button, .pad = pad};
}

TEST(SampledGamepads, PadsTakeTheLowestFreeNumberAndKeepIt) {
    struct Step {
        const char* what;
        std::vector<Sample> samples;
        std::vector<TInputEvent> events;
        int count;
    };
    // The rows build on one another. C arrives with index 0 and takes number 1, which A left free,
    // while B keeps 2. When D then appears at B's index, the changed id alone makes it a removal
    // and a new pad, again with number 2.
    const Step steps[] = {
        {"a pad of another layout is left out", {Pad(0, "odd", {}, false)}, {}, 0},
        {"one appears", {Pad(0, "odd", {}, false), Pad(1, "A")}, {Added(1)}, 1},
        {"a second", {Pad(1, "A"), Pad(2, "B")}, {Added(2)}, 2},
        {"the first goes", {Pad(2, "B")}, {Removed(1)}, 1},
        {"the next takes its number", {Pad(2, "B"), Pad(0, "C")}, {Added(1)}, 2},
        {"another pad in the same place is another pad", {Pad(2, "D"), Pad(0, "C")}, {Removed(2), Added(2)}, 2},
        {"all go", {}, {Removed(1), Removed(2)}, 0},
    };
    SampledGamepads pads;
    InputEventQueue queue;
    for (const Step& step : steps) {
        pads.Update(step.samples, queue);
        EXPECT_EQ(Taken(queue), step.events) << step.what;
        EXPECT_EQ(pads.Count(), step.count) << step.what;
    }
    // A number without a pad gives plain answers: not connected, an empty name and index -1.
    EXPECT_FALSE(pads.Connected(1));
    EXPECT_EQ(pads.Name(1), "");
    EXPECT_EQ(pads.BrowserIndex(1), -1);
}

TEST(SampledGamepads, ButtonsAreThePressesBetweenSamples) {
    SampledGamepads pads;
    InputEventQueue queue;
    pads.Update({Pad(3, "A", {kPadA})}, queue); // held as it appears
    EXPECT_EQ(Taken(queue), (std::vector<TInputEvent>{Added(1), Pressed(1, kPadA)}));
    EXPECT_EQ(pads.Name(1), "A");
    EXPECT_EQ(pads.BrowserIndex(1), 3);
    pads.Update({Pad(3, "A", {kPadA, kPadDpadLeft})}, queue);
    pads.Update({Pad(3, "A", {kPadDpadLeft})}, queue);
    pads.Update({Pad(3, "A", {kPadA, kPadDpadLeft})}, queue);
    // The three samples add one change each: left goes down, A goes up, A goes down again. Left
    // stays held after that and gives no second press.
    EXPECT_EQ(Taken(queue),
              (std::vector<TInputEvent>{Pressed(1, kPadDpadLeft), Released(1, kPadA), Pressed(1, kPadA)}));
    EXPECT_TRUE(pads.ButtonDown(1, kPadA));
    EXPECT_FALSE(pads.ButtonDown(1, kPadB));
    EXPECT_FALSE(pads.ButtonDown(2, kPadA));
    // A was pressed twice, once as the pad appeared and once after its release. Hits are counted
    // apart from the queue, which is already empty, and taking them resets the count.
    EXPECT_EQ(pads.TakeHits(1, kPadA), 2);
    EXPECT_EQ(pads.TakeHits(1, kPadA), 0);
    EXPECT_EQ(pads.TakeHits(1, kPadDpadLeft), 1);
    EXPECT_EQ(pads.TakeHits(2, kPadA), 0);
    // A pad that goes takes its presses with it.
    pads.Update({Pad(3, "A", {kPadB})}, queue);
    pads.Update({}, queue);
    // The pad returns with the same index and id, yet the press of B from before it went must not
    // be counted for it.
    pads.Update({Pad(3, "A")}, queue);
    EXPECT_EQ(pads.TakeHits(1, kPadB), 0);
}

TEST(SampledGamepads, AxesHaveADeadZoneAndKeepTheFullRange) {
    struct Case {
        float raw, zone, expected;
    };
    // Past the dead zone the rest is stretched to the full range: -0.6 in a zone of 0.2 gives
    // -(0.6 - 0.2) / (1 - 0.2) = -0.5. A value on the edge of the zone gives 0, -1.5 is held to -1
    // and NaN becomes 0.
    const Case cases[] = {
        {0.1f, 0.2f, 0.0f},   {0.2f, 0.2f, 0.0f},
        {-0.6f, 0.2f, -0.5f}, {1.0f, 0.2f, 1.0f},
        {-1.5f, 0.2f, -1.0f}, {0.1f, 0.0f, 0.1f},
        {0.95f, 0.9f, 0.5f},  {std::numeric_limits<float>::quiet_NaN(), 0.2f, 0.0f},
    };
    for (const Case& c : cases) {
        SampledGamepads pads;
        InputEventQueue queue;
        pads.SetDeadZone(c.zone);
        Sample sample = Pad(0, "A");
        sample.axes[kPadLeftY] = c.raw;
        sample.axes[kPadTriggerRight] = c.raw;
        pads.Update({sample}, queue);
        EXPECT_NEAR(pads.Axis(1, kPadLeftY), c.expected, 1e-5f) << c.raw << " in a zone of " << c.zone;
        // An axis left alone stays at exactly 0, and so does an axis of a pad number that is not
        // in use.
        EXPECT_EQ(pads.Axis(1, kPadLeftX), 0.0f);
        EXPECT_EQ(pads.Axis(2, kPadLeftY), 0.0f);
    }
}

} // namespace
