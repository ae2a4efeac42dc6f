/*
 * Builds Scenes from picture folders on disk and checks what gets loaded, which faults stop the
 * loading, and what Update and Draw send to the backend. Scene::Create takes no path: it looks for
 * "Lawyer Anims" in the working folder, so a test enters its temporary folder before calling it.
 * Update passes through to the Lawyer, which reads the Scene's key table, and Draw sets the blend
 * mode before the Lawyer draws.
 */
#include <gtest/gtest.h>

#include "actors/delta_time.h"
#include "actors/lawyer_pictures.h"
#include "app/scene.h"
#include "platform/recording/recording_backend.h"

using namespace lawyer2d;

TEST(Scene, CreateBuildsTheLawyerFromItsFolder) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    WriteLawyerFolder(folder, LawyerPictureNames(3));
    // Declared after the temporary folder and so destroyed before it.
    WorkingFolder inside(folder.Path());
    const ScenePtr scene = Scene::Create();
    EXPECT_EQ(scene->keys, (std::vector<std::int32_t>{38, 39, 40, 37}));
    ASSERT_TRUE(scene->lawyer);
    const Lawyer& lawyer = *scene->lawyer;
    EXPECT_EQ(lawyer.x, 320.0f);
    EXPECT_EQ(lawyer.y, 240.0f);
    EXPECT_EQ(lawyer.angle, 0);
    EXPECT_EQ(lawyer.moving, 0);
    EXPECT_EQ(lawyer.speed, 400.0f);
    EXPECT_EQ(lawyer.scene.lock(), scene);
    ASSERT_TRUE(lawyer.pile);
    // Eight still pictures and eight runs of three frames: 32.
    EXPECT_EQ(lawyer.pile->count, 8 + 8 * 3);
    EXPECT_EQ(lawyer.runUp->frames.size(), 3u);
    EXPECT_EQ(lawyer.pile->GetByName("Face Up")->handleX, 4.0f); // centred: 8 x 12 pictures
    EXPECT_EQ(lawyer.pile->GetByName("Face Up")->handleY, 6.0f);
    EXPECT_EQ(scene.use_count(), 1); // the Lawyer does not own its Scene
}

TEST(Scene, CreateStopsOnAMissingRunOrABrokenPicture) {
    ScopedRecordingBackend backend;
    {
        TempFolder folder; // no "Lawyer Anims" at all
        WorkingFolder inside(folder.Path());
        // The expected text reads the current path while the test is still inside the temporary
        // folder, so it names the same place as the error.
        ExpectRuntimeError(
            kMissingAnimationError, [] { Scene::Create(); },
            "no picture named \"Run Up000\" in the pile; the folder \"Lawyer Anims\" (in " +
                std::filesystem::current_path().string() + ") does not exist");
    }
    {
        TempFolder folder;
        std::vector<std::string> names = LawyerPictureNames(2);
        // Frame 001 of this run is still written, but without its frame 000 the run counts as
        // missing.
        std::erase(names, "Run Down Left000");
        WriteLawyerFolder(folder, names);
        WorkingFolder inside(folder.Path());
        ExpectRuntimeError(
            kMissingAnimationError, [] { Scene::Create(); }, "no picture named \"Run Down Left000\" in the pile");
    }
    {
        TempFolder folder;
        WriteLawyerFolder(folder, LawyerPictureNames(2));
        // No run or still picture has this name, yet one unreadable picture in the folder stops
        // the loading. The 15 bytes are the 8-byte PNG signature, which gets the file treated as a
        // PNG, and 7 characters that are no picture data.
        folder.Write("Lawyer Anims/Broken.png", std::string("\x89PNG\r\n\x1a\n broken", 15));
        WorkingFolder inside(folder.Path());
        ExpectRuntimeError(
            kLoadError, [] { Scene::Create(); }, "Lawyer Anims/Broken.png: PNG data ends early");
    }
}

TEST(Scene, DrawSetsAlphaBlendingAndShiftsTheLawyer) {
    ScopedRecordingBackend backend;
    TempFolder folder;
    WriteLawyerFolder(folder, LawyerPictureNames(2));
    WorkingFolder inside(folder.Path());
    const ScenePtr scene = Scene::Create();
    // Drops the calls made while loading, so the indices below count from Update: 0 to 7 are the
    // key questions, 8 and 10 the blend mode, 9 and 11 the drawings.
    backend->ClearCalls();
    deltaTime = 0.0f;
    scene->Update();
    scene->Draw(0, 0);
    scene->Draw(15, -40);
    EXPECT_EQ(backend->Ops(), (std::vector<std::string>{"KeyIsDown", "KeyIsDown", "KeyIsDown", "KeyIsDown", "KeyIsDown",
                                                        "KeyIsDown", "KeyIsDown", "KeyIsDown", "SetBlendMode",
                                                        "DrawPicture", "SetBlendMode", "DrawPicture"}));
    EXPECT_EQ(backend->calls[8].args, (std::vector<double>{3}));
    EXPECT_EQ(backend->calls[9].args, (std::vector<double>{320, 240, 0}));
    EXPECT_EQ(backend->calls[9].image, scene->lawyer->pile->GetByName("Face Right").get());
    // 320 + 15 and 240 - 40. The shift goes into the drawing only; the Lawyer's own position is
    // checked next.
    EXPECT_EQ(backend->calls[11].args, (std::vector<double>{335, 200, 0}));
    EXPECT_EQ(scene->lawyer->x, 320.0f);
    EXPECT_EQ(scene->lawyer->y, 240.0f);

    // Update moves the Lawyer by the Scene's keys.
    backend->keysDown = {40};
    deltaTime = 0.25f;
    scene->Update();
    // 240 + 400 * 0.25 = 340.
    EXPECT_EQ(scene->lawyer->y, 340.0f);
    EXPECT_EQ(scene->lawyer->angle, 90);
}

TEST(Scene, PlainSceneDrawsNothingButTheBlendMode) {
    ScopedRecordingBackend backend;
    // Has no Lawyer, so Update asks for no keys and Draw stops after the blend mode.
    Scene plain;
    plain.Update();
    plain.Draw(1, 2);
    EXPECT_EQ(backend->Ops(), (std::vector<std::string>{"SetBlendMode"}));
}
