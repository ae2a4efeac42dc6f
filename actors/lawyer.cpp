/*
 * Moves a character by the held keys and draws it running or standing. Create loads the pictures
 * before CreateAnims looks them up, since a run animation cannot be made from an empty pile. Each
 * Update clears moving, lets Move set angle, moving and the position from the keys, then advances
 * the run animations. Render reads the angle and moving that Update left behind and picks either a
 * run animation or a still picture, so Update belongs before Draw in a frame.
 */
#include "lawyer.h"

#include <utility>
#include <vector>

#include "assets/load_folder.h"
#include "delta_time.h"
#include "platform/core/numeric.h"
#include "platform/core/runtime.h"

namespace lawyer2d {

namespace {

constexpr const char* kPictureFolder = "Lawyer Anims";

} // namespace

std::shared_ptr<Lawyer> Lawyer::Create(std::int32_t x, std::int32_t y, const std::shared_ptr<MovementKeys>& scene) {
    auto lawyer = std::make_shared<Lawyer>();
    lawyer->x = static_cast<float>(x);
    lawyer->y = static_cast<float>(y);
    lawyer->scene = scene;
    lawyer->pile = GraphicPile::Create();
    LoadFolder(kPictureFolder, *lawyer->pile);
    try {
        lawyer->CreateAnims();
    } catch (const RuntimeError& error) {
        // An empty pile is a folder problem: say which folder and what is wrong with it.
        if (lawyer->pile->count != 0) throw;
        // Keeps the message of the first error and lengthens only its cause, so the caller still
        // gets the same kind of failure.
        throw RuntimeError(error.what(), error.cause() + "; " + WhyFolderGaveNoPictures(kPictureFolder));
    }
    return lawyer;
}

namespace {

// The run animations in field order, with the base names of their frames.
constexpr std::pair<AnimationPtr Lawyer::*, const char*> kRuns[] = {
    {&Lawyer::runUp, "Run Up"},
    {&Lawyer::runDown, "Run Down"},
    {&Lawyer::runLeft, "Run Left"},
    {&Lawyer::runRight, "Run Right"},
    {&Lawyer::runUpRight, "Run Up Right"},
    {&Lawyer::runUpLeft, "Run Up Left"},
    {&Lawyer::runDownRight, "Run Down Right"},
    {&Lawyer::runDownLeft, "Run Down Left"},
};

} // namespace

// Needs a filled pile: the first run without a frame 000 raises, and the runs after it stay unset.
void Lawyer::CreateAnims() {
    const float frameTime = 1.0f / 30.0f;
    for (const auto& [field, baseName] : kRuns) {
        this->*field = Animation::Create(baseName, pile, 1, frameTime);
        (this->*field)->Play();
    }
}

void Lawyer::Update() {
    // Move only ever sets this to 1, so without the reset the character would keep running after
    // the keys are let go.
    moving = 0;
    Move();
    // The runs that are not on screen advance too, so a change of direction does not start the new
    // run at frame 0.
    for (const auto& [field, baseName] : kRuns)
        if (const AnimationPtr& run = this->*field) run->Update();
}

void Lawyer::Move() {
    // A key the table does not hold (no scene, or fewer than four keys) counts as not held.
    const std::shared_ptr<MovementKeys> owner = scene.lock();
    const std::vector<std::int32_t>* keys = owner ? &owner->keys : nullptr;
    auto held = [&](std::size_t i) { return keys && i < keys->size() && KeyIsDown((*keys)[i]) != 0; };

    if (held(0)) angle = 270, moving = 1;
    if (held(1)) angle = 0, moving = 1;
    if (held(2)) angle = 90, moving = 1;
    if (held(3)) angle = 180, moving = 1;
    // The pairs come after the single keys so that they overwrite them: up and right give 270,
    // then 0, and end at 315. Opposite keys have no pair, so the later test wins: up with down
    // gives 90, right with left gives 180.
    if (held(0) && held(1)) angle = 315, moving = 1;
    if (held(0) && held(3)) angle = 225, moving = 1;
    if (held(2) && held(1)) angle = 45, moving = 1;
    if (held(2) && held(3)) angle = 135, moving = 1;

    const double step = static_cast<double>(speed) * moving;
    // With no key held step is 0 and the position stays. At speed 400 and a deltaTime of 0.02 the
    // move is 8 pixels in any direction; at 45 degrees that is about 5.66 on each axis.
    x = static_cast<float>(x + step * CosDegrees(angle) * static_cast<double>(deltaTime));
    y = static_cast<float>(y + step * SinDegrees(angle) * static_cast<double>(deltaTime));
}

void Lawyer::Draw(std::int32_t offsetX, std::int32_t offsetY) { Render(offsetX, offsetY); }

void Lawyer::Render(std::int32_t offsetX, std::int32_t offsetY) {
    // Takes off one turn only: 450 becomes 90, but 810 becomes 450, which matches no direction,
    // and nothing is drawn.
    if (angle >= 360) angle -= 360;
    if (moving != 0) {
        if (const AnimationPtr run = RunAnimation(angle))
            run->Draw(TruncateToInt32(static_cast<double>(x) + offsetX),
                      TruncateToInt32(static_cast<double>(y) + offsetY));
        return;
    }
    const char* still = StillName(angle);
    if (!still) return;
    // A Lawyer made without Create has no pile, and this raises an error instead of following the
    // null pointer.
    if (!pile) throw RuntimeError(kByNameError);
    const TImagePtr picture = pile->GetByName(still);
    DrawPicture(*picture, static_cast<float>(static_cast<double>(x) + offsetX),
                static_cast<float>(static_cast<double>(y) + offsetY), 0);
}

AnimationPtr Lawyer::RunAnimation(std::int32_t direction) const {
    switch (direction) {
    case 0: return runRight;
    case 45: return runDownRight;
    case 90: return runDown;
    case 135: return runDownLeft;
    case 180: return runLeft;
    case 225: return runUpLeft;
    case 270: return runUp;
    case 315: return runUpRight;
    default: return nullptr;
    }
}

const char* Lawyer::StillName(std::int32_t direction) {
    switch (direction) {
    case 0: return "Face Right";
    case 45: return "Face Down Right";
    case 90: return "Face Down";
    case 135: return "Face Down Left";
    case 180: return "Face Left";
    case 225: return "Face Up Left";
    case 270: return "Face Up";
    case 315: return "Face Up Right";
    default: return nullptr;
    }
}

} // namespace lawyer2d
