/*
 * Checks how an Animation finds its numbered frames in a pile, steps through them and draws them.
 * Piles are built in memory and time is supplied by setting deltaTime before Update, so no clock
 * or picture file is involved; drawing goes to a recording backend whose calls are read back.
 * deltaTime is shared and is not put back afterwards, so a test that calls Update has to set it
 * first.
 */
#include <gtest/gtest.h>

#include "actors/animation.h"
#include "actors/delta_time.h"
#include "lawyer_pictures.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

namespace {

// Frames of "Walk" interleaved with other pictures, so indices differ from frame numbers.
GraphicPilePtr WalkPile(int frames) {
    // WalkPile(2) gives "Face Up", "Walk000", "other0", "Walk001", "other1": frame i lies at index
    // 1 + 2i, so mixing up the two numbers shows.
    std::vector<std::string> names = {"Face Up"};
    for (int i = 0; i < frames; ++i) {
        names.push_back(FrameName("Walk", i));
        names.push_back("other" + std::to_string(i));
    }
    return PileOf(names);
}

// The frame after each of `updates` Updates at the given delta time.
std::vector<int> FramesAfterUpdates(Animation& animation, float delta, int updates) {
    // The animation's timer and frame carry over between calls, so a second call goes on from
    // where the first ended.
    deltaTime = delta;
    std::vector<int> frames;
    for (int i = 0; i < updates; ++i) {
        animation.Update();
        frames.push_back(animation.frame);
    }
    return frames;
}

} // namespace

TEST(Animation, ZeroPad) {
    // Three is a minimum width, so 1234 stays whole. The zeros go in front of the finished text,
    // sign included, which is why -5 becomes "00-5".
    const std::pair<int, const char*> cases[] = {{0, "000"},   {7, "007"},     {42, "042"}, {99, "099"},
                                                 {100, "100"}, {1234, "1234"}, {-5, "00-5"}};
    for (auto [n, text] : cases) EXPECT_EQ(Animation::ZeroPad(n), text) << n;
}

TEST(Animation, CreateFindsNumberedFramesWithoutGaps) {
    // The search wants "Walk002" next, and neither the lower-case name nor the one with a space
    // matches. It ends there, so "Walk003" is not picked up. The frames hold pile indices, 0 and
    // 2.
    auto pile = PileOf({"Walk000", "x", "Walk001", "Walk003", "walk002", "Walk 002"});
    auto animation = Animation::Create("Walk", pile, 1, 0.25f);
    EXPECT_EQ(animation->frames, (std::vector<std::int32_t>{0, 2}));
    EXPECT_EQ(animation->pile, pile);
    EXPECT_EQ(animation->name, "Walk");
    EXPECT_EQ(animation->loop, 1);
    EXPECT_EQ(animation->frameTime, 0.25f);
    EXPECT_EQ(animation->playing, 0);
    EXPECT_EQ(animation->frame, 0);
    EXPECT_EQ(animation->timer, 0.0f);
    EXPECT_EQ(animation->speed, 1.0f);
}

TEST(Animation, FramesGoOnWithFourDigitNumbers) {
    // Frames 0 to 1002 cross from three digits to four, where a fixed-width name would end the run
    // at 999.
    auto animation = Animation::Create("Walk", WalkPile(1003), 0, 1.0f / 30);
    ASSERT_EQ(animation->frames.size(), 1003u);
    EXPECT_EQ(animation->pile->names[animation->frames[1000]], "Walk1000");
    EXPECT_EQ(animation->pile->names[animation->frames[1002]], "Walk1002");
}

TEST(Animation, NoFrameZeroIsAnError) {
    // The message is the same in all three cases and the cause tells them apart: an empty pile
    // reads like one lacking frame 000, while a null pile has its own text.
    ExpectRuntimeError(
        kMissingAnimationError,
        [] {
            Animation::Create("Walk", PileOf({"Walk001", "Walk002"}), 1, 0.1f);
        },
        "no picture named \"Walk000\" in the pile");
    ExpectRuntimeError(
        kMissingAnimationError, [] { Animation::Create("Walk", GraphicPile::Create(), 1, 0.1f); },
        "no picture named \"Walk000\" in the pile");
    ExpectRuntimeError(
        kMissingAnimationError, [] { Animation::Create("Walk", nullptr, 1, 0.1f); },
        "the animation \"Walk\" was given no pile");
}

TEST(Animation, AdvancesOneFrameWhenTheTimerPassesTheFrameTime) {
    struct Case {
        float delta;
        std::vector<int> frames;
    };
    // Entry i is the frame after i + 1 Updates. The first row also shows that the timer drops what
    // is left over: carrying 0.048 - 0.0333 = 0.0147 forward would bring the second advance at the
    // fifth Update, not the sixth.
    const Case cases[] = {
        {0.016f, {0, 0, 1, 1, 1, 2, 2, 2, 3}}, // 0.048 > 1/30: every third Update
        {0.017f, {0, 1, 1, 2, 2, 3, 3, 4, 4}}, // 0.034 > 1/30: every second
        {1.0f, {1, 2, 3, 4, 5, 6, 7, 8, 9}}, // one frame per call however long the frame
        {0.0f, {0, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        auto animation = Animation::Create("Walk", WalkPile(20), 1, 1.0f / 30);
        animation->Play();
        EXPECT_EQ(FramesAfterUpdates(*animation, c.delta, 9), c.frames) << c.delta;
    }
    auto stillAnimation = Animation::Create("Walk", WalkPile(20), 1, 1.0f / 30);
    stillAnimation->Play();
    // Speed 0 holds the first frame even though each delta is thirty times the frame time.
    stillAnimation->speed = 0.0f;
    EXPECT_EQ(FramesAfterUpdates(*stillAnimation, 1.0f, 3), (std::vector<int>{0, 0, 0}));
    // Never played, so Update must leave the timer alone as well as the frame.
    auto stopped = Animation::Create("Walk", WalkPile(20), 1, 1.0f / 30);
    EXPECT_EQ(FramesAfterUpdates(*stopped, 1.0f, 3), (std::vector<int>{0, 0, 0}));
    EXPECT_EQ(stopped->timer, 0.0f);
}

TEST(Animation, LoopsOrStopsAtTheEnd) {
    auto looping = Animation::Create("Walk", WalkPile(3), 1, 0.01f);
    looping->Play();
    // Each 0.02 step exceeds the 0.01 frame time, so every Update advances, and frame 2 wraps to
    // 0.
    EXPECT_EQ(FramesAfterUpdates(*looping, 0.02f, 7), (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    EXPECT_EQ(looping->playing, 1);

    auto once = Animation::Create("Walk", WalkPile(3), 0, 0.01f);
    once->Play();
    // The third Update finds no frame after 2: it stays on the last picture and clears playing, so
    // the later ones do nothing.
    EXPECT_EQ(FramesAfterUpdates(*once, 0.02f, 5), (std::vector<int>{1, 2, 2, 2, 2}));
    EXPECT_EQ(once->playing, 0);
    once->Play(); // restarts from the first frame
    EXPECT_EQ(once->frame, 0);
    EXPECT_EQ(once->playing, 1);

    // With a single frame the first is also the last, so the animation ends without the frame
    // changing.
    auto single = Animation::Create("Walk", WalkPile(1), 0, 0.01f);
    single->Play();
    EXPECT_EQ(FramesAfterUpdates(*single, 0.02f, 2), (std::vector<int>{0, 0}));
    EXPECT_EQ(single->playing, 0);

    auto other = Animation::Create("Walk", WalkPile(3), 2, 0.01f); // only 1 means looping
    other->Play();
    FramesAfterUpdates(*other, 0.02f, 4);
    EXPECT_EQ(other->frame, 2);
    EXPECT_EQ(other->playing, 0);
}

TEST(Animation, PlayAndStop) {
    auto animation = Animation::Create("Walk", WalkPile(5), 1, 1.0f / 30);
    // The fields are set directly, to values Play would not produce, so that what it resets and
    // what it keeps can be told apart.
    animation->frame = 3;
    animation->timer = 0.02f;
    animation->Play(); // from stopped: back to frame 0, timer kept
    EXPECT_EQ(animation->frame, 0);
    EXPECT_EQ(animation->timer, 0.02f);
    EXPECT_EQ(animation->playing, 1);
    animation->frame = 2;
    animation->Play(); // already playing: nothing changes
    EXPECT_EQ(animation->frame, 2);
    animation->Stop();
    EXPECT_EQ(animation->playing, 0);
    EXPECT_EQ(animation->frame, 2);
    EXPECT_EQ(animation->timer, 0.02f);
    animation->Stop();
    EXPECT_EQ(animation->playing, 0);
    animation->playing = 7; // not 1: counts as stopped
    animation->frame = 4;
    animation->Play();
    EXPECT_EQ(animation->frame, 0);
    EXPECT_EQ(animation->playing, 1);
}

TEST(Animation, CopySharesThePileAndFramesOnly) {
    auto animation = Animation::Create("Walk", WalkPile(4), 1, 0.1f);
    // Speed 2 and frame time 0.1 differ from the defaults on purpose: the copy below is expected
    // to have 1 and 1/30, not these.
    animation->speed = 2.0f;
    animation->Play();
    animation->frame = 2;
    animation->timer = 0.05f;
    auto copy = animation->Copy();
    EXPECT_NE(copy, animation);
    EXPECT_EQ(copy->pile, animation->pile);
    EXPECT_EQ(copy->frames, animation->frames);
    EXPECT_EQ(copy->loop, 1);
    EXPECT_EQ(copy->name, "");
    EXPECT_EQ(copy->frame, 0);
    EXPECT_EQ(copy->playing, 0);
    EXPECT_EQ(copy->speed, 1.0f);
    EXPECT_EQ(copy->frameTime, 1.0f / 30);
    EXPECT_EQ(copy->timer, 0.0f);
    copy->frames.push_back(0);
    EXPECT_EQ(animation->frames.size(), 4u); // its own frame list
}

TEST(Animation, DrawsTheCurrentFrameWhetherPlayingOrNot) {
    ScopedRecordingBackend backend;
    auto animation = Animation::Create("Walk", WalkPile(3), 1, 1.0f / 30);
    animation->Draw(10, -20);
    animation->frame = 2;
    animation->Draw(-7, 300);
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 2u);
    // The expected picture is looked up by name, independently of the animation's own index list.
    EXPECT_EQ(draws[0].image, animation->pile->GetByName("Walk000").get());
    EXPECT_EQ(draws[0].args, (std::vector<double>{10, -20, 0}));
    EXPECT_EQ(draws[1].image, animation->pile->GetByName("Walk002").get());
    EXPECT_EQ(draws[1].args, (std::vector<double>{-7, 300, 0}));
}

TEST(Animation, WithoutFramesUpdateAndDrawRaise) {
    ScopedRecordingBackend backend;
    Animation plain;
    deltaTime = 0.5f;
    plain.Update(); // stopped: nothing to do
    // Play accepts an animation without frames; the error comes from the next Update or Draw.
    plain.Play();
    const std::string noFrames = "the animation has no frames (it was not made by Animation::Create)";
    ExpectRuntimeError(
        kMissingAnimationError, [&] { plain.Update(); }, noFrames);
    ExpectRuntimeError(
        kMissingAnimationError, [&] { plain.Draw(0, 0); }, noFrames);
    auto animation = Animation::Create("Walk", WalkPile(2), 1, 1.0f / 30);
    // Two frames make 0 and 1 valid; 2 is just past the end and -1 just before the start. Both
    // must raise before anything reaches the backend, as the last check confirms.
    animation->frame = 2;
    EXPECT_THROW(animation->Draw(0, 0), RuntimeError);
    animation->frame = -1;
    EXPECT_THROW(animation->Draw(0, 0), RuntimeError);
    EXPECT_TRUE(backend->CallsTo("DrawPicture").empty());
}
