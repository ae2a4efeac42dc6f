/*
 * Exercises canvases, grabbed pictures and the draw target through the free drawing functions,
 * then reads what reached a recording backend. Each test puts its own ScopedRecordingBackend in
 * place first and opens graphics before a canvas can succeed, since creation needs a window.
 * Failures show in two ways: making a canvas or a grab returns null and leaves the reason in
 * LastLoadFailure, while misuse of the draw target raises a RuntimeError, which Raised turns into
 * text that can be compared.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/runtime.h"
#include "platform/recording/recording_backend.h"
#include "support/picture_files.h"

using namespace lawyer2d;

namespace {

// The RuntimeError's message and cause, or "none" when nothing was raised.
template <typename F>
std::array<std::string, 2> Raised(F&& call) {
    // Only RuntimeError is caught, so an exception of another type leaves the helper and fails the
    // test instead of passing for "none".
    try {
        call();
    } catch (const RuntimeError& error) {
        return {error.what(), error.cause()};
    }
    return {"none", ""};
}

} // namespace

TEST(Canvas, IsMadeByTheBackendBecomesTheTargetAndOpenGraphicsGoesBackToTheWindow) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 0);
    TImagePtr canvas = CreateCanvas(200, 100, 0);
    ASSERT_TRUE(canvas) << LastLoadFailure();
    EXPECT_TRUE(canvas->canvas);
    EXPECT_EQ(canvas->width, 200);
    EXPECT_EQ(canvas->height, 100);
    // Making a canvas does not select it; drawing stays in the window until SetDrawTarget is
    // called.
    EXPECT_EQ(GetDrawTarget(), nullptr);

    SetDrawTarget(canvas);
    EXPECT_EQ(GetDrawTarget(), canvas);
    DrawRectangle(1, 2, 3, 4);
    SetDrawTarget(nullptr);
    EXPECT_EQ(GetDrawTarget(), nullptr);
    SetDrawTarget(canvas);
    OpenGraphics(640, 512, 0, 0);
    EXPECT_EQ(GetDrawTarget(), nullptr);

    // The three calls are canvas, null, canvas. The second OpenGraphics puts the target back to
    // the window without adding a fourth SetDrawTarget to the log.
    const std::vector<RecordedCall> targets = backend->CallsTo("SetDrawTarget");
    ASSERT_EQ(targets.size(), 3u);
    EXPECT_EQ(targets[0].image, canvas.get());
    EXPECT_EQ(targets[1].image, nullptr);
    EXPECT_EQ(backend->CallsTo("CreateCanvas")[0].args, (std::vector<double>{200, 100, 0}));
    // The default flags resolve as for any picture.
    CreateCanvas(8, 8);
    EXPECT_EQ(backend->CallsTo("CreateCanvas")[1].args[2], kPictureMasked | kPictureFiltered);
}

TEST(Canvas, SizesThePictureLimitsRefuseAndAMissingWindowGiveNoCanvasAndSayWhy) {
    ScopedRecordingBackend backend;
    // This must come before OpenGraphics, which removes this reason for refusal for the rest of
    // the test.
    EXPECT_EQ(CreateCanvas(10, 10), nullptr);
    EXPECT_EQ(LastLoadFailure(), "no window is open yet to make a canvas in");
    OpenGraphics(640, 512, 0, 0);
    backend->maxPictureSize = 4096;
    struct Case {
        int width, height;
        const char* failure;
    };
    const Case cases[] = {
        {0, 10, "0 x 10 has no pixels"},
        {10, -1, "10 x -1 has no pixels"},
        {4097, 1, "4097 x 1 is larger than the 4096 pixels a side this machine's OpenGL allows"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreateCanvas(c.width, c.height), nullptr);
        EXPECT_EQ(LastLoadFailure(), c.failure);
        // A grab is held to the same size rules as a canvas and gives the same text, so each row
        // is tried with both.
        EXPECT_EQ(GrabPicture(0, 0, c.width, c.height), nullptr);
        EXPECT_EQ(LastLoadFailure(), c.failure);
    }
    // Zero lifts the limit on a side and leaves the one on the total: 16000 x 16000 is 256,000,000
    // pixels and is refused, while 4096 x 4096 is 16,777,216 and passes.
    backend->maxPictureSize = 0;
    EXPECT_EQ(CreateCanvas(16000, 16000), nullptr);
    EXPECT_EQ(LastLoadFailure(), "16000 x 16000 is more than the 64000000 pixels this toolkit reads in one picture");
    // No refused size may get as far as the backend. The check stands before the one creation that
    // succeeds, which adds a record.
    EXPECT_TRUE(backend->CallsTo("CreateCanvas").empty());
    EXPECT_TRUE(CreateCanvas(4096, 4096));
    // Success empties the failure text, so an old reason cannot be read as a new one.
    EXPECT_EQ(LastLoadFailure(), "");
}

TEST(Canvas, APictureNotMadeAsOneAndTheTargetDrawnIntoItselfAreRefused) {
    ScopedRecordingBackend backend;
    OpenGraphics(640, 512, 0, 0);
    TImagePtr loaded = LoadPicture(SolidPixmap(4, 3, 255, 255, 255), 0);
    TImagePtr canvas = CreateCanvas(64, 32, 0);
    EXPECT_EQ(Raised([&] { SetDrawTarget(loaded); }),
              (std::array<std::string, 2>{kNotACanvas, "a 4 x 3 picture that CreateCanvas did not make"}));
    // A refused picture leaves the target as it was, here still the window.
    EXPECT_EQ(GetDrawTarget(), nullptr);

    SetDrawTarget(canvas);
    const std::array<std::string, 2> intoItself{
        kCanvasIntoItself, "the 64 x 32 canvas is the draw target; SetDrawTarget(nullptr) draws into the window"};
    EXPECT_EQ(Raised([&] { DrawPicture(*canvas, 0, 0, 0); }), intoItself);
    EXPECT_EQ(Raised([&] { DrawPictureRect(*canvas, 0, 0, 1, 1, 8, 8); }), intoItself);
    // A picture made to share its texture is the canvas too.
    canvas->texture = std::make_shared<TextureStore>();
    // The copy is another TImage at another address, so comparing pointers would miss it; the
    // shared texture is what marks it as the same canvas.
    TImage copy = *canvas;
    EXPECT_EQ(Raised([&] { DrawPicture(copy, 0, 0, 0); }), intoItself);
    // Other pictures, and the canvas once it is no longer the target, draw.
    DrawPicture(*loaded, 0, 0, 0);
    SetDrawTarget(nullptr);
    DrawPicture(*canvas, 5, 6, 0);
    // The refused DrawPicture calls raise before the backend is reached, so the log holds two: the
    // loaded picture first, then the canvas.
    const std::vector<RecordedCall> drawn = backend->CallsTo("DrawPicture");
    ASSERT_EQ(drawn.size(), 2u);
    EXPECT_EQ(drawn[1].image, canvas.get());
}

TEST(Canvas, AGrabIsAPictureOfTheSizeAsked) {
    ScopedRecordingBackend backend;
    EXPECT_EQ(GrabPicture(0, 0, 4, 4), nullptr);
    EXPECT_EQ(LastLoadFailure(), "no window is open yet to grab from");
    OpenGraphics(640, 512, 0, 0);
    // The area may reach past the window: x 638 plus 4 runs beyond 640, and y -1 starts above it.
    // The picture still has the size asked for, and the backend gets the coordinates unclipped.
    TImagePtr grab = GrabPicture(638, -1, 4, 3, 0);
    ASSERT_TRUE(grab) << LastLoadFailure();
    EXPECT_EQ(grab->width, 4);
    EXPECT_EQ(grab->height, 3);
    EXPECT_EQ(backend->CallsTo("GrabPixels")[0].args, (std::vector<double>{638, -1, 4, 3}));
    const std::vector<RecordedCall> made = backend->CallsTo("CreatePicture");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].image, grab.get());
}

// A canvas belongs to the backend that made it: a new backend draws into its
// window, and the old canvas is no longer held as the target.
TEST(Canvas, ANewBackendDrawsIntoTheWindowAndLetsTheOldTargetGo) {
    ScopedRecordingBackend first;
    OpenGraphics(640, 512, 0, 0);
    TImagePtr canvas = CreateCanvas(16, 16, 0);
    ASSERT_TRUE(canvas) << LastLoadFailure();
    SetDrawTarget(canvas);
    // The weak pointer watches the canvas without keeping it alive. After the reset only the hold
    // kept as draw target is left, so expiry shows that this hold was given up.
    const std::weak_ptr<TImage> held = canvas;
    canvas.reset();

    // The first backend is still in scope here, so it is the change of backend, not the end of the
    // first, that has to clear the target.
    ScopedRecordingBackend second;
    EXPECT_EQ(GetDrawTarget(), nullptr);
    EXPECT_TRUE(held.expired());
}
