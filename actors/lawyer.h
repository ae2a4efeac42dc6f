#pragma once

#include <cstdint>
#include <memory>

#include "animation.h"
#include "assets/graphic_pile.h"
#include "movement_keys.h"

namespace lawyer2d {

// The demo's character: eight looping run animations and eight still
// pictures from the folder "Lawyer Anims", steered by its Scene's four
// movement keys (up, right, down, left) at `speed` pixels a second.
class Lawyer {
public:
    GraphicPilePtr pile;
    AnimationPtr runUp;
    AnimationPtr runDown;
    AnimationPtr runLeft;
    AnimationPtr runRight;
    AnimationPtr runUpRight;
    AnimationPtr runUpLeft;
    AnimationPtr runDownRight;
    AnimationPtr runDownLeft;
    float x = 0.0f; // centre of the drawn picture, window pixels
    float y = 0.0f;
    std::int32_t angle = 0; // whole degrees, 0 right, 90 down, 180 left, 270 up
    float speed = 400.0f;
    std::weak_ptr<MovementKeys> scene; // the Scene that owns this Lawyer; not owned back
    std::int32_t moving = 0; // 1 when a movement key was held this frame

    // A Lawyer standing at (x, y) facing right, its pictures loaded and its
    // run animations playing.
    static std::shared_ptr<Lawyer> Create(std::int32_t x, std::int32_t y, const std::shared_ptr<MovementKeys>& scene);

    virtual ~Lawyer() = default;

    virtual void CreateAnims();
    virtual void Update();
    virtual void Draw(std::int32_t offsetX, std::int32_t offsetY); // calls Render with the offset
    virtual void Render(std::int32_t offsetX, std::int32_t offsetY);
    virtual void Move();

    // The run animation and the still picture's name for one of the eight
    // angles; nullptr for any other angle.
    AnimationPtr RunAnimation(std::int32_t angle) const;
    static const char* StillName(std::int32_t angle);
};

using LawyerPtr = std::shared_ptr<Lawyer>;

} // namespace lawyer2d
