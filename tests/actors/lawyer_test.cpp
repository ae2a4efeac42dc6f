/*
 * Puts a Lawyer through Update and Draw against a recording backend and checks its direction, its
 * position and the calls it leaves behind. Stage supplies the key table, the pile and the eight
 * runs without touching the disk. Update takes its input from the held keys and the global
 * deltaTime, so both are set before it is called; Draw then picks a picture from the angle and
 * moving flag that Update left. Pictures are told apart by comparing the recorded image with the
 * pile's own object.
 */
#include <gtest/gtest.h>

#include <climits>

#include "actors/delta_time.h"
#include "actors/lawyer.h"
#include "lawyer_pictures.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

namespace {

// Virtual-key codes of the arrow keys. They serve both as entries of the key table and as members
// of the backend's keysDown, so the two must agree.
constexpr int kUp = 38, kRight = 39, kDown = 40, kLeft = 37;

// A key table with the arrow keys, as its Scene holds them, and a Lawyer at
// (320, 240) built on a pile without files, as Lawyer::Create builds it from
// the folder.
struct Stage {
    // The Lawyer refers to its scene weakly, so this pointer is what keeps the key table alive for
    // as long as the Stage.
    std::shared_ptr<MovementKeys> scene = std::make_shared<MovementKeys>();
    LawyerPtr lawyer = std::make_shared<Lawyer>();

    explicit Stage(const std::vector<std::string>& pictures = LawyerPictureNames(4)) {
        // The position in the table gives the direction: up, right, down, left. Another order
        // would turn the Lawyer the wrong way for every key that moved.
        scene->keys = {kUp, kRight, kDown, kLeft};
        lawyer->x = 320;
        lawyer->y = 240;
        lawyer->scene = scene;
        lawyer->pile = PileOf(pictures);
        // Comes after the pile is set, because the runs find their frames in it. A run without
        // pictures makes this call throw, and with it the constructor.
        lawyer->CreateAnims();
    }
};

} // namespace

TEST(Lawyer, CreateAnimsStartsEightLoopingRuns) {
    Stage stage;
    Lawyer& lawyer = *stage.lawyer;
    // Listed in the order of kRunNames, since the loop pairs the two by index.
    const AnimationPtr runs[] = {lawyer.runUp,      lawyer.runDown,   lawyer.runLeft,      lawyer.runRight,
                                 lawyer.runUpRight, lawyer.runUpLeft, lawyer.runDownRight, lawyer.runDownLeft};
    for (std::size_t i = 0; i < std::size(runs); ++i) {
        // A fatal check, so that a null run ends the test instead of being dereferenced on the
        // next line.
        ASSERT_TRUE(runs[i]);
        EXPECT_EQ(runs[i]->name, kRunNames[i]);
        EXPECT_EQ(runs[i]->pile, lawyer.pile);
        EXPECT_EQ(runs[i]->frames.size(), 4u);
        EXPECT_EQ(runs[i]->loop, 1);
        // The float nearest to 1/30 of a second, compared exactly.
        EXPECT_EQ(runs[i]->frameTime, 0.033333335f);
        EXPECT_EQ(runs[i]->playing, 1);
        EXPECT_EQ(runs[i]->frame, 0);
    }
    // With no run pictures at all, the message names the first frame of the up run, so that run is
    // the one reported.
    ExpectRuntimeError(
        kMissingAnimationError, [] { Stage missingRun(LawyerPictureNames(0)); },
        "no picture named \"Run Up000\" in the pile");
}

TEST(Lawyer, KeysChooseTheDirection) {
    struct Case {
        bool up, right, down, left;
        int angle, moving;
    };
    // All sixteen combinations. Angles grow clockwise on screen: 0 right, 90 down, 180 left, 270
    // up. The results fit a chain in which a later match replaces an earlier one: the single keys
    // in table order, then up+right, up+left, down+right, down+left. For up, right and down
    // together that gives 270, 0, 90, 315 and at last 45.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},   {1, 0, 0, 0, 270, 1}, {0, 1, 0, 0, 0, 1},   {0, 0, 1, 0, 90, 1},
        {0, 0, 0, 1, 180, 1}, {1, 1, 0, 0, 315, 1}, {1, 0, 1, 0, 90, 1},  {1, 0, 0, 1, 225, 1},
        {0, 1, 1, 0, 45, 1},  {0, 1, 0, 1, 180, 1}, {0, 0, 1, 1, 135, 1}, {1, 1, 1, 0, 45, 1},
        {1, 1, 0, 1, 225, 1}, {1, 0, 1, 1, 135, 1}, {0, 1, 1, 1, 135, 1}, {1, 1, 1, 1, 135, 1},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        Stage stage;
        if (c.up) backend->keysDown.insert(kUp);
        if (c.right) backend->keysDown.insert(kRight);
        if (c.down) backend->keysDown.insert(kDown);
        if (c.left) backend->keysDown.insert(kLeft);
        // No time passes, so only the choice of direction is at work. The variable is global and
        // keeps what an earlier test left in it, hence the assignment before Update.
        deltaTime = 0.0f;
        stage.lawyer->Update();
        EXPECT_EQ(stage.lawyer->angle, c.angle) << c.up << c.right << c.down << c.left;
        EXPECT_EQ(stage.lawyer->moving, c.moving) << c.up << c.right << c.down << c.left;
    }
}

TEST(Lawyer, PairTestsAskTheSecondKeyOnlyWhenTheFirstIsDown) {
    ScopedRecordingBackend backend;
    Stage stage;
    deltaTime = 0.0f;
    stage.lawyer->Update();
    std::vector<double> asked;
    for (const RecordedCall& call : backend->CallsTo("KeyIsDown")) asked.push_back(call.args[0]);
    // Nothing is held, so after the four single questions each pair test stops at its first key:
    // up, up, down, down, and no second question for right or left.
    EXPECT_EQ(asked, (std::vector<double>{kUp, kRight, kDown, kLeft, kUp, kUp, kDown, kDown}));
}

TEST(Lawyer, StandingKeepsTheLastDirection) {
    ScopedRecordingBackend backend;
    Stage stage;
    deltaTime = 0.016f;
    backend->keysDown = {kUp, kLeft};
    stage.lawyer->Update();
    backend->keysDown.clear();
    // With no key down the angle stays at the 225 of up and left, and only moving drops to 0; Draw
    // therefore shows the still picture of that direction.
    stage.lawyer->Update();
    EXPECT_EQ(stage.lawyer->angle, 225);
    EXPECT_EQ(stage.lawyer->moving, 0);
    backend->ClearCalls();
    stage.lawyer->Draw(0, 0);
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].image, stage.lawyer->pile->GetByName("Face Up Left").get());
}

TEST(Lawyer, RunsFourHundredPixelsASecondInEveryDirection) {
    struct Case {
        std::set<int> keys;
        float dx, dy;
    };
    // 400 pixels a second for 0.016 s is 6.4 pixels. A diagonal step splits that length over both
    // axes, about 4.53 each, so slanting runs are no faster than straight ones.
    const float diagonal = 6.4f * 0.70710678f;
    const Case cases[] = {
        {{}, 0, 0},
        {{kRight}, 6.4f, 0},
        {{kLeft}, -6.4f, 0},
        {{kDown}, 0, 6.4f},
        {{kUp}, 0, -6.4f},
        {{kDown, kRight}, diagonal, diagonal},
        {{kUp, kLeft}, -diagonal, -diagonal},
        {{kUp, kRight}, diagonal, -diagonal},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        Stage stage;
        backend->keysDown = c.keys;
        deltaTime = 0.016f;
        stage.lawyer->Update();
        // Floats near 320 lie about 0.00003 apart, so the difference cannot be expected to match
        // to the last digit.
        EXPECT_NEAR(stage.lawyer->x - 320.0f, c.dx, 1e-4) << c.dx << "," << c.dy;
        EXPECT_NEAR(stage.lawyer->y - 240.0f, c.dy, 1e-4) << c.dx << "," << c.dy;
    }
    // Single-precision fields, the arithmetic in double.
    ScopedRecordingBackend backend;
    Stage stage;
    backend->keysDown = {kRight};
    deltaTime = 0.016f;
    stage.lawyer->Update();
    // Exact on purpose: the sum is made in double and rounded to float once at the end. Rounding
    // at an earlier step could give a neighbouring value.
    EXPECT_EQ(stage.lawyer->x, static_cast<float>(320.0 + 400.0 * 1.0 * static_cast<double>(0.016f)));
}

TEST(Lawyer, RunFramesOnWholePixelsStillsAtTheExactPosition) {
    struct Case {
        float x, y;
        int offsetX, offsetY;
        float runX, runY; // the sum truncated toward zero, saturated at the integer range
        float standX, standY;
    };
    const float top = 2147483648.0f; // INT_MAX as the float DrawPicture receives
    // Truncation is not rounding down: -1.75 becomes -1, not -2. The last row also shows that the
    // still position is added up in more than float precision: 2147483520 + 2147483647 is
    // 4294967167, which rounds to 4294967040. Had the offset been turned into a float first, the
    // sum would be 4294967168, a tie that rounds to 4294967296.
    const Case cases[] = {
        {100.9f, 50.5f, 0, 0, 100, 50, 100.9f, 50.5f},
        {-0.5f, -1.75f, 0, 0, 0, -1, -0.5f, -1.75f},
        {100.9f, 50.5f, 10, -20, 110, 30, 110.9f, 30.5f},
        {3e10f, -3e10f, 0, 0, top, -top, 3e10f, -3e10f},
        {2147483520.0f, 0, INT_MAX, INT_MIN, top, -top, 4294967040.0f, -top},
    };
    for (const Case& c : cases) {
        ScopedRecordingBackend backend;
        Stage stage;
        deltaTime = 0.0f; // running without moving
        backend->keysDown = {kRight};
        stage.lawyer->Update();
        // Set after Update, so that the run is already chosen and still on frame 000 when the
        // position under test goes in.
        stage.lawyer->x = c.x;
        stage.lawyer->y = c.y;
        stage.lawyer->Draw(c.offsetX, c.offsetY);
        backend->keysDown.clear();
        stage.lawyer->Update();
        stage.lawyer->Draw(c.offsetX, c.offsetY);
        const auto draws = backend->CallsTo("DrawPicture");
        ASSERT_EQ(draws.size(), 2u);
        EXPECT_EQ(draws[0].image, stage.lawyer->pile->GetByName("Run Right000").get());
        EXPECT_EQ(draws[0].args, (std::vector<double>{c.runX, c.runY, 0})) << c.x;
        EXPECT_EQ(draws[1].image, stage.lawyer->pile->GetByName("Face Right").get());
        EXPECT_EQ(draws[1].args, (std::vector<double>{c.standX, c.standY, 0})) << c.x;
        EXPECT_EQ(stage.lawyer->x, c.x); // the offset does not move the Lawyer
    }
}

TEST(Lawyer, AllEightRunsAdvanceWhicheverIsShown) {
    ScopedRecordingBackend backend;
    Stage stage;
    Lawyer& lawyer = *stage.lawyer;
    // Four updates of 0.017 s make 0.068 s, just past two frame times of 0.0333 s, so every run
    // stands at frame 2. Down is held for two of them, nothing for one and left for one; a run
    // that advanced only while shown would lag behind.
    deltaTime = 0.017f;
    backend->keysDown = {kDown};
    lawyer.Update();
    lawyer.Update();
    backend->keysDown.clear();
    lawyer.Update();
    backend->keysDown = {kLeft};
    lawyer.Update();
    for (const AnimationPtr& run : {lawyer.runUp, lawyer.runDown, lawyer.runLeft, lawyer.runRight, lawyer.runUpRight,
                                    lawyer.runUpLeft, lawyer.runDownRight, lawyer.runDownLeft})
        EXPECT_EQ(run->frame, 2) << run->name;
    backend->ClearCalls();
    lawyer.Draw(0, 0); // the new direction goes on at the frame its run has reached
    ASSERT_EQ(backend->CallsTo("DrawPicture").size(), 1u);
    EXPECT_EQ(backend->CallsTo("DrawPicture")[0].image, lawyer.pile->GetByName("Run Left002").get());
}

TEST(Lawyer, AnAngleOutsideTheEightDrawsNothing) {
    ScopedRecordingBackend backend;
    Stage stage;
    stage.lawyer->angle = 405; // one turn too many: brought back to 45 and kept
    stage.lawyer->Draw(0, 0);
    EXPECT_EQ(stage.lawyer->angle, 45);
    stage.lawyer->angle = 10;
    stage.lawyer->Draw(0, 0);
    stage.lawyer->moving = 1;
    stage.lawyer->Draw(0, 0);
    // 720 becomes 360, which is not taken as 0 and has no picture. Of the four Draw calls only the
    // first, at 45, draws; the angle 10 draws nothing either standing or moving.
    stage.lawyer->angle = 720; // only one turn is taken off
    stage.lawyer->Draw(0, 0);
    EXPECT_EQ(stage.lawyer->angle, 360);
    const auto draws = backend->CallsTo("DrawPicture");
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0].image, stage.lawyer->pile->GetByName("Face Down Right").get());
}

TEST(Lawyer, MissingKeysCountAsNotHeld) {
    ScopedRecordingBackend backend;
    backend->keysDown = {kUp, kRight, kDown, kLeft};
    deltaTime = 0.016f;
    Stage shortTable;
    // All four arrows are held, but a table with one entry leaves right, down and left unasked
    // for, so up alone decides.
    shortTable.scene->keys = {kUp};
    shortTable.lawyer->Update();
    EXPECT_EQ(shortTable.lawyer->angle, 270);
    shortTable.scene->keys.clear();
    shortTable.lawyer->Update();
    EXPECT_EQ(shortTable.lawyer->moving, 0);

    Stage orphan;
    // Without a scene no key is even asked about, and the Lawyer stays put although time passes
    // and all arrows are held.
    orphan.lawyer->scene.reset();
    backend->ClearCalls();
    orphan.lawyer->Update();
    EXPECT_EQ(orphan.lawyer->moving, 0);
    EXPECT_EQ(orphan.lawyer->x, 320.0f);
    EXPECT_TRUE(backend->CallsTo("KeyIsDown").empty());

    // The table is read afresh every frame.
    Stage changed;
    changed.scene->keys = {87, 68, 83, 65};
    // The first slot means up whatever code it holds, so 87 now gives 270.
    backend->keysDown = {87};
    changed.lawyer->Update();
    EXPECT_EQ(changed.lawyer->angle, 270);
}

TEST(Lawyer, WithoutFaceRightTheFirstFrameRaises) {
    ScopedRecordingBackend backend;
    // Leaves out one still picture. The runs do not need it, so building the Stage and Update both
    // succeed; the first Draw, standing at angle 0, is what asks for it.
    Stage stage(LawyerPictureNames(2, "Face Right"));
    deltaTime = 0.5f;
    stage.lawyer->Update();
    ExpectRuntimeError(
        kByNameError, [&] { stage.lawyer->Draw(0, 0); }, "no picture named \"Face Right\" in the pile");
}

TEST(Lawyer, PlainLawyerNeitherCrashesNorMoves) {
    ScopedRecordingBackend backend;
    // No scene, no pile, no runs. Standing, Draw raises the by-name error as if the picture were
    // missing; with moving set and no run to show, it returns without drawing.
    Lawyer plain;
    plain.Update();
    EXPECT_EQ(plain.moving, 0);
    ExpectRuntimeError(kByNameError, [&] { plain.Draw(0, 0); });
    plain.moving = 1;
    plain.Draw(0, 0);
    EXPECT_TRUE(backend->CallsTo("DrawPicture").empty());
}
