// Key names both ways, and the input event queue's own rules.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/input_event.h"
#include "platform/core/key_codes.h"
#include "platform/core/key_names.h"

using namespace lawyer2d;

TEST(KeyNames, NameAndCodeBothWays) {
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {kKeyLeft, "Left"},   {kKeyEscape, "Escape"},
        {kKeyEnter, "Enter"}, {kKeyA, "A"},
        {kKey0, "0"},         {kKeyF1, "F1"},
        {kKeyF24, "F24"},     {kKeyPad5, "Pad5"},
        {kKeySpace, "Space"}, {kKeyRightBracket, "RightBracket"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(KeyName(c.code), c.name);
        EXPECT_EQ(KeyCode(c.name), c.code) << c.name;
    }
    // Every name there is leads back to its code.
    for (int code = 1; code <= 255; ++code) {
        // Codes without a name are skipped. Were two codes to share a name, the round trip would
        // fail for one of them, since a name leads back to a single code.
        if (!KeyName(code).empty()) {
            EXPECT_EQ(KeyCode(KeyName(code)), code) << code;
        }
    }
}

TEST(KeyNames, AnyCaseOtherNamesAndNone) {
    EXPECT_EQ(KeyCode("left"), kKeyLeft);
    EXPECT_EQ(KeyCode("LEFT"), kKeyLeft);
    EXPECT_EQ(KeyCode("pagedown"), kKeyPageDown);
    EXPECT_EQ(KeyCode("Return"), kKeyEnter);
    EXPECT_EQ(KeyCode("esc"), kKeyEscape);
    // The whole name has to match: a longer word, a trailing space or a number past F24 gives 0,
    // the answer for no key.
    for (const char* none : {"", "Lefty", "Left ", "F25", "0x25"}) EXPECT_EQ(KeyCode(none), 0) << none;
    for (int none : {0, 7, 256, -1, 1000}) EXPECT_EQ(KeyName(none), "") << none;
}

TEST(InputEventQueue, FirstInFirstOutAndBounded) {
    InputEventQueue queue;
    TInputEvent out;
    EXPECT_FALSE(queue.Take(out));
    // Five more than the limit are pushed, with x counting from 0, so events 0 to 4 fall out and 5
    // is the oldest left.
    for (int i = 0; i < static_cast<int>(InputEventQueue::kLimit) + 5; ++i)
        queue.Push({TEventKind::kKeyPressed, i % 256, 0, i, 0});
    EXPECT_EQ(queue.Size(), InputEventQueue::kLimit);
    ASSERT_TRUE(queue.Take(out));
    EXPECT_EQ(out.x, 5) << "the oldest went first";
    // Keeps the two oldest, 6 and 7, and drops the newer ones, so a third Take finds nothing.
    queue.KeepFirst(2);
    ASSERT_TRUE(queue.Take(out));
    EXPECT_EQ(out.x, 6);
    ASSERT_TRUE(queue.Take(out));
    EXPECT_FALSE(queue.Take(out));
}
