#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "actors/lawyer.h"
#include "actors/movement_keys.h"

namespace lawyer2d {

// The demo's top-level object: the Lawyer and the movement keys it reads
// (keys, up, right, down, left, from MovementKeys).
class Scene : public MovementKeys {
public:
    LawyerPtr lawyer;

    // A Scene with its Lawyer at (320, 240) and the arrow keys 38, 39, 40, 37.
    static std::shared_ptr<Scene> Create();

    virtual void Update();
    // Sets alpha blending and draws the Lawyer shifted by (x, y).
    virtual void Draw(std::int32_t x, std::int32_t y);
};

using ScenePtr = std::shared_ptr<Scene>;

} // namespace lawyer2d
